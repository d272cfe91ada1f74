#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace kesu::web {

// The open connections, in total and per client address, against their caps.
// Shared by the accept loop and every connection (which gives its place back
// when it ends, on any thread).
class TConnectionCounter {
 public:
  // `exemptAddress` (the trusted reverse proxy, whose connections carry many
  // clients) is held only to the total cap; empty: none.
  TConnectionCounter(std::size_t maxTotal, std::size_t maxPerAddress, std::string exemptAddress);

  enum class EAdmission { Admitted, ServerFull, AddressFull };
  // Counts a new connection from `address`, unless a cap refuses it.
  EAdmission Admit(const std::string& address);
  // A connection admitted from `address` has ended.
  void Release(const std::string& address);

  std::size_t Open() const;
  std::size_t MaxTotal() const { return maxTotal_; }

 private:
  const std::size_t maxTotal_;
  const std::size_t maxPerAddress_;
  const std::string exemptAddress_;
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  std::map<std::string, std::size_t, std::less<>> perAddress_;
};

// One admitted connection's place in the counter, given back when destroyed.
class TConnectionSlot {
 public:
  TConnectionSlot(std::shared_ptr<TConnectionCounter> counter, std::string address)
      : counter_(std::move(counter)), address_(std::move(address)) {}
  TConnectionSlot(const TConnectionSlot&) = delete;
  TConnectionSlot& operator=(const TConnectionSlot&) = delete;
  ~TConnectionSlot() { counter_->Release(address_); }

 private:
  std::shared_ptr<TConnectionCounter> counter_;
  std::string address_;
};

// How many connections the process can hold: its descriptor limit less
// `reserve` for the files, folders and reports the requests open (half the
// limit when it is too small for that reserve).
std::size_t ConnectionsTheDescriptorsAllow(std::size_t reserve);

// Lets a repeated log line through at most once per interval and counts the
// ones held back, so that a flood of failures cannot flood the log. Used by
// one thread at a time (the accept loop).
class TLogThrottle {
 public:
  using TClock = std::chrono::steady_clock;
  explicit TLogThrottle(TClock::duration interval) : interval_(interval) {}
  // True when the line may be written at `now`; `suppressed` then receives
  // how many were held back since the last one written.
  bool Allow(TClock::time_point now, std::size_t& suppressed);

 private:
  TClock::duration interval_;
  TClock::time_point last_{};
  bool any_ = false;
  std::size_t held_ = 0;
};

}  // namespace kesu::web
