#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/Http.h"
#include "web/Sessions.h"

namespace kesu::web {

// What the request handlers share: the installed files and the sessions.
struct TServerContext {
  std::filesystem::path FilesFolder;
  TSessionRegistry& Sessions;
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

// The answer for a request naming an unknown or ended session.
THttpResponse TimeoutResponse(const TServerContext& context);

// Simple answers, e.g. for requests refused by a limit.
THttpResponse ErrorResponse(int status, std::string_view text);

}  // namespace kesu::web
