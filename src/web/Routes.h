#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/Http.h"
#include "web/Limits.h"
#include "web/Sessions.h"
#include "workflow/LoginThrottle.h"

namespace kesu::web {

// What the request handlers share: the installed files, the sessions, the
// session timeout the timeout page names, and the administrator login's
// record of failures.
struct TServerContext {
  TServerContext(std::filesystem::path filesFolder, TSessionRegistry& sessions,
                 std::chrono::seconds sessionTimeout = limits::kSessionTimeout,
                 std::shared_ptr<TLoginThrottle> loginThrottle = nullptr);

  std::filesystem::path FilesFolder;
  TSessionRegistry& Sessions;
  std::chrono::seconds SessionTimeout;
  std::shared_ptr<TLoginThrottle> LoginThrottle;  // never null
};

// The session identifier of a target /s/{id}/..., if it has one.
std::optional<std::string> SessionIdOfTarget(std::string_view target);

// Requests outside a session: GET / (starts a session), /files/{path}.
// `sessionStarted` receives a new session to be registered by the caller.
THttpResponse HandleRequest(const TServerContext& context, const THttpRequest& request,
                            std::shared_ptr<TSession>* sessionStarted);

// Requests of a live session: its page, events, cached files and download.
// Runs while no other request of the session runs.
THttpResponse HandleSessionRequest(const TServerContext& context, TSession& session,
                                   const THttpRequest& request);

// The answer for a request naming an unknown or ended session: the installed
// Timeout.htm with the session timeout filled into its element of id
// "SessionTimeout".
THttpResponse TimeoutResponse(const TServerContext& context);

// A duration as the timeout page names it: "20 minutes", "1 hour", "90 seconds".
std::string DurationText(std::chrono::seconds duration);

// Simple answers, e.g. for requests refused by a limit.
THttpResponse ErrorResponse(int status, std::string_view text);

}  // namespace kesu::web
