#include "web/Sessions.h"

#include <malloc.h>

#include <algorithm>

namespace kesu::web {

TSession::TSession(std::string id, const std::filesystem::path& filesFolder,
                   const std::filesystem::path& sessionDataFolder)
    : Id(std::move(id)), App(Id, filesFolder, sessionDataFolder) {}

void ReleaseFreedMemory() {
  // Returns the free pages of every heap arena, not only the top of the main
  // one; the result says only whether anything was returned.
  malloc_trim(0);
}

TSessionRegistry::TSessionRegistry(std::size_t maxSessions, std::size_t maxPerAddress,
                                   TClock::duration entryPageTimeout,
                                   std::function<void()> releaseMemory)
    : maxSessions_(maxSessions),
      maxPerAddress_(maxPerAddress),
      entryPageTimeout_(entryPageTimeout),
      releaseMemory_(std::move(releaseMemory)) {}

bool TSessionRegistry::Add(std::shared_ptr<TSession> session, TClock::time_point now) {
  const std::lock_guard lock(mutex_);
  if (sessions_.size() >= maxSessions_) return false;
  const std::string& address = session->ClientAddress;
  const bool counted = !address.empty();
  if (counted) {
    const auto it = perAddress_.find(address);
    if (it != perAddress_.end() && it->second >= maxPerAddress_) return false;
  }
  const std::string id = session->Id;
  const std::string addressKey = address;
  if (!sessions_.emplace(id, Entry{std::move(session), now}).second) return false;
  if (counted) ++perAddress_[addressKey];
  return true;
}

bool TSessionRegistry::AddressFull(std::string_view address) const {
  if (address.empty()) return false;
  const std::lock_guard lock(mutex_);
  const auto it = perAddress_.find(address);
  return it != perAddress_.end() && it->second >= maxPerAddress_;
}

bool TSessionRegistry::Full() const {
  const std::lock_guard lock(mutex_);
  return sessions_.size() >= maxSessions_;
}

void TSessionRegistry::Forget(const TSession& session) {
  if (session.ClientAddress.empty()) return;
  const auto it = perAddress_.find(session.ClientAddress);
  if (it == perAddress_.end()) return;
  if (--it->second == 0) perAddress_.erase(it);
}

std::shared_ptr<TSession> TSessionRegistry::Touch(std::string_view id, TClock::time_point now) {
  const std::lock_guard lock(mutex_);
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return nullptr;
  it->second.LastRequest = now;
  return it->second.Session;
}

std::vector<std::shared_ptr<TSession>> TSessionRegistry::TakeExpired(TClock::time_point now,
                                                                     TClock::duration timeout) {
  const TClock::duration entryTimeout = std::min(timeout, entryPageTimeout_);
  std::vector<std::shared_ptr<TSession>> expired;
  bool released = false;
  {
    const std::lock_guard lock(mutex_);
    released = std::erase_if(ending_, [](const auto& w) { return w.expired(); }) > 0;
    for (auto it = sessions_.begin(); it != sessions_.end();) {
      const TSession& session = *it->second.Session;
      const TClock::duration limit = session.LeftEntryPage ? timeout : entryTimeout;
      if (now - it->second.LastRequest > limit) {
        Forget(session);
        ending_.push_back(it->second.Session);
        expired.push_back(std::move(it->second.Session));
        it = sessions_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The sessions are destroyed on other threads after they have ended, so
  // their memory is given back on the next round, once they are gone.
  if (released && releaseMemory_) releaseMemory_();
  return expired;
}

std::vector<std::shared_ptr<TSession>> TSessionRegistry::TakeAll() {
  std::vector<std::shared_ptr<TSession>> all;
  const std::lock_guard lock(mutex_);
  for (auto& [id, entry] : sessions_) all.push_back(std::move(entry.Session));
  sessions_.clear();
  perAddress_.clear();
  return all;
}

std::vector<std::shared_ptr<TSession>> TSessionRegistry::All() const {
  std::vector<std::shared_ptr<TSession>> all;
  const std::lock_guard lock(mutex_);
  all.reserve(sessions_.size());
  for (const auto& [id, entry] : sessions_) all.push_back(entry.Session);
  return all;
}

std::size_t TSessionRegistry::Count() const {
  const std::lock_guard lock(mutex_);
  return sessions_.size();
}

std::size_t TSessionRegistry::CountOf(std::string_view address) const {
  const std::lock_guard lock(mutex_);
  const auto it = perAddress_.find(address);
  return it == perAddress_.end() ? 0 : it->second;
}

}  // namespace kesu::web
