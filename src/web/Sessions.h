#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/WebApplication.h"
#include "web/Limits.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::web {

using TClock = std::chrono::steady_clock;

// One browser user's session. Everything but the registry's bookkeeping is
// touched only by the session's own requests, which run one after another.
struct TSession {
  // The session's own folder is `sessionDataFolder` (empty: `filesFolder`)
  // joined with the identifier.
  TSession(std::string id, const std::filesystem::path& filesFolder,
           const std::filesystem::path& sessionDataFolder = {});

  const std::string Id;
  // The address of the client that started the session (set before the
  // session is registered, never changed after); empty when the request did
  // not come over the network.
  std::string ClientAddress;
  ui::TWebApplication App;
  std::unique_ptr<TIWUserSession> UserSession;
  // A file a handler sent, fetched by the browser at /s/{id}/download.
  std::optional<ui::TDownload> PendingDownload;
  // Set when the session has ended; a request still queued then gets the
  // timeout page.
  bool Ended = false;
  // Set once a request of the session has left the entry page; until then
  // the session ends after the short entry-page timeout. Read by the reaper
  // while a request may be running, hence atomic.
  std::atomic<bool> LeftEntryPage{false};
  // The server's executor that runs this session's requests in order. Kept
  // opaque so the network library stays out of this header.
  std::shared_ptr<void> Strand;
};

// Gives memory freed by ended sessions back to the system (glibc keeps
// freed heap pages otherwise, so the process would stay at its peak size).
void ReleaseFreedMemory();

// The live sessions by identifier, with the time of each one's last request,
// counted per client address.
class TSessionRegistry {
 public:
  // `releaseMemory` runs (outside the lock) in TakeExpired when sessions an
  // earlier TakeExpired returned have been destroyed; tests pass their own.
  explicit TSessionRegistry(std::size_t maxSessions,
                            std::size_t maxPerAddress = limits::kMaxSessionsPerAddress,
                            TClock::duration entryPageTimeout = limits::kEntryPageTimeout,
                            std::function<void()> releaseMemory = ReleaseFreedMemory);

  // Adds a session; false when the registry is full or the session's client
  // address holds its maximum of sessions already.
  bool Add(std::shared_ptr<TSession> session, TClock::time_point now);
  // Whether that address holds its maximum of sessions. An empty address (a
  // request that did not come over the network) is never limited.
  bool AddressFull(std::string_view address) const;
  // Whether the registry holds its maximum of sessions.
  bool Full() const;
  // The session of that identifier, marked as used at `now`; null if unknown.
  std::shared_ptr<TSession> Touch(std::string_view id, TClock::time_point now);
  // Removes and returns the sessions without a request for longer than
  // `timeout`, or than the entry-page timeout for those that never left the
  // entry page. When sessions returned by earlier calls have been destroyed
  // since the last call, gives their memory back first.
  std::vector<std::shared_ptr<TSession>> TakeExpired(TClock::time_point now,
                                                     TClock::duration timeout);
  // Removes and returns every session.
  std::vector<std::shared_ptr<TSession>> TakeAll();
  // The live sessions, left in place.
  std::vector<std::shared_ptr<TSession>> All() const;
  std::size_t Count() const;
  std::size_t CountOf(std::string_view address) const;
  std::size_t MaxPerAddress() const { return maxPerAddress_; }

 private:
  struct Entry {
    std::shared_ptr<TSession> Session;
    TClock::time_point LastRequest;
  };
  void Forget(const TSession& session);  // the address count of a removed session

  const std::size_t maxSessions_;
  const std::size_t maxPerAddress_;
  const TClock::duration entryPageTimeout_;
  const std::function<void()> releaseMemory_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> sessions_;
  std::map<std::string, std::size_t, std::less<>> perAddress_;
  // Sessions handed out to be ended, watched until they are destroyed.
  std::vector<std::weak_ptr<TSession>> ending_;
};

}  // namespace kesu::web
