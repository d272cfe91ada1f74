#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/WebApplication.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::web {

using TClock = std::chrono::steady_clock;

// One browser user's session. Everything but the registry's bookkeeping is
// touched only by the session's own requests, which run one after another.
struct TSession {
  TSession(std::string id, const std::filesystem::path& filesFolder);

  const std::string Id;
  ui::TWebApplication App;
  std::unique_ptr<TIWUserSession> UserSession;
  // A file a handler sent, fetched by the browser at /s/{id}/download.
  std::optional<ui::TDownload> PendingDownload;
  // Set when the session has ended; a request still queued then gets the
  // timeout page.
  bool Ended = false;
  // The server's executor that runs this session's requests in order. Kept
  // opaque so the network library stays out of this header.
  std::shared_ptr<void> Strand;
};

// The live sessions by identifier, with the time of each one's last request.
class TSessionRegistry {
 public:
  explicit TSessionRegistry(std::size_t maxSessions) : maxSessions_(maxSessions) {}

  // Adds a session; false when the registry is full.
  bool Add(std::shared_ptr<TSession> session, TClock::time_point now);
  // The session of that identifier, marked as used at `now`; null if unknown.
  std::shared_ptr<TSession> Touch(std::string_view id, TClock::time_point now);
  // Removes and returns the sessions without a request for longer than `timeout`.
  std::vector<std::shared_ptr<TSession>> TakeExpired(TClock::time_point now,
                                                     TClock::duration timeout);
  // Removes and returns every session.
  std::vector<std::shared_ptr<TSession>> TakeAll();
  // The live sessions, left in place.
  std::vector<std::shared_ptr<TSession>> All() const;
  std::size_t Count() const;

 private:
  struct Entry {
    std::shared_ptr<TSession> Session;
    TClock::time_point LastRequest;
  };
  const std::size_t maxSessions_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> sessions_;
};

}  // namespace kesu::web
