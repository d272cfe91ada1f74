#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "web/Sessions.h"

namespace kesu::web {

// Where the sessions a server starts live: the instance tag their
// identifiers carry (empty: none) and the folder that holds their own
// folders (empty: the installed files folder).
struct TSessionPlace {
  std::string InstanceTag;
  std::filesystem::path DataFolder;
};

// The server controller: what happens when a session starts and ends.
class TIWServerController {
 public:
  // A new session with its session object and the entry page shown. The
  // cookies are those of the request that starts it.
  static std::shared_ptr<TSession> StartSession(
      const std::filesystem::path& filesFolder,
      std::vector<std::pair<std::string, std::string>> requestCookies,
      const TSessionPlace& place = {});

  // Ends a session: runs the close hook once and releases its pages.
  static void EndSession(TSession& session);
};

// Called when a session starts, before any page of it is built: creates the
// session object.
void IWServerControllerBaseNewSession(TSession& session);

// Called when a session ends (timeout or shutdown): deletes every file in the
// session's folder (the session data folder joined with the identifier) and then the
// folder. Failures are ignored; what cannot be deleted stays.
void IWServerControllerBaseCloseSession(TSession& session);

}  // namespace kesu::web
