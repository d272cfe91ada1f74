#include "web/Sessions.h"

namespace kesu::web {

TSession::TSession(std::string id, const std::filesystem::path& filesFolder)
    : Id(std::move(id)), App(Id, filesFolder) {}

bool TSessionRegistry::Add(std::shared_ptr<TSession> session, TClock::time_point now) {
  const std::lock_guard lock(mutex_);
  if (sessions_.size() >= maxSessions_) return false;
  const std::string id = session->Id;
  return sessions_.emplace(id, Entry{std::move(session), now}).second;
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
  std::vector<std::shared_ptr<TSession>> expired;
  const std::lock_guard lock(mutex_);
  for (auto it = sessions_.begin(); it != sessions_.end();) {
    if (now - it->second.LastRequest > timeout) {
      expired.push_back(std::move(it->second.Session));
      it = sessions_.erase(it);
    } else {
      ++it;
    }
  }
  return expired;
}

std::vector<std::shared_ptr<TSession>> TSessionRegistry::TakeAll() {
  std::vector<std::shared_ptr<TSession>> all;
  const std::lock_guard lock(mutex_);
  for (auto& [id, entry] : sessions_) all.push_back(std::move(entry.Session));
  sessions_.clear();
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

}  // namespace kesu::web
