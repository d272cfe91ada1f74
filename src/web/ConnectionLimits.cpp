/*
 * Keeps the connection caps under one mutex, works out the descriptor-based ceiling, and throttles
 * log lines for a single thread. Each Admit that returns Admitted must be paired with a Release of
 * the same address, which TConnectionSlot does; perAddress_ then holds only addresses with a
 * nonzero count.
 */
#include "web/ConnectionLimits.h"

#include <sys/resource.h>

#include <limits>

namespace kesu::web {

TConnectionCounter::TConnectionCounter(std::size_t maxTotal, std::size_t maxPerAddress,
                                       std::string exemptAddress)
    : maxTotal_(maxTotal),
      maxPerAddress_(maxPerAddress),
      exemptAddress_(std::move(exemptAddress)) {}

TConnectionCounter::EAdmission TConnectionCounter::Admit(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (open_ >= maxTotal_) return EAdmission::ServerFull;
  // operator[] inserts a zero entry for a new address. When the per-address cap is zero, that
  // address is refused and the fresh entry is erased below, so no empty entry is left behind.
  std::size_t& fromAddress = perAddress_[address];
  if (address != exemptAddress_ && fromAddress >= maxPerAddress_) {
    if (fromAddress == 0) perAddress_.erase(address);
    return EAdmission::AddressFull;
  }
  ++fromAddress;
  ++open_;
  return EAdmission::Admitted;
}

void TConnectionCounter::Release(const std::string& address) {
  std::lock_guard lock(mutex_);
  --open_;
  const auto it = perAddress_.find(address);
  if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

std::size_t TConnectionCounter::Open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::size_t ConnectionsTheDescriptorsAllow(std::size_t reserve) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::numeric_limits<std::size_t>::max();
  const auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
  // For example, with a limit of 1024 and a reserve of 256 this gives 768; a limit of 300 is not
  // above 512, so it gives 150.
  return descriptors > 2 * reserve ? descriptors - reserve : descriptors / 2;
}

bool TLogThrottle::Allow(TClock::time_point now, std::size_t& suppressed) {
  // The first call always passes; a later call within interval_ of the last line written is only
  // counted.
  if (any_ && now - last_ < interval_) {
    ++held_;
    return false;
  }
  any_ = true;
  last_ = now;
  suppressed = held_;
  held_ = 0;
  return true;
}

}  // namespace kesu::web
