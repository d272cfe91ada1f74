#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/Http.h"
#include "web/Limits.h"
#include "web/Metrics.h"
#include "web/ServerController.h"
#include "web/Sessions.h"
#include "web/StaticFiles.h"
#include "workflow/LoginThrottle.h"

namespace kesu::web {

// What the request handlers share: the installed files, the sessions, the
// session timeout the timeout page names, and the administrator login's
// record of failures.
struct TServerContext {
  TServerContext(std::filesystem::path filesFolder, TSessionRegistry& sessions,
                 std::chrono::seconds sessionTimeout = limits::kSessionTimeout,
                 std::shared_ptr<TLoginThrottle> loginThrottle = nullptr,
                 std::shared_ptr<TMetrics> metrics = nullptr);

  std::filesystem::path FilesFolder;
  TSessionRegistry& Sessions;
  std::chrono::seconds SessionTimeout;
  std::shared_ptr<TLoginThrottle> LoginThrottle;  // never null
  std::shared_ptr<TMetrics> Metrics;              // never null
  // The installed files under FilesFolder, as /files/ serves them.
  std::shared_ptr<TInstalledFileCache> InstalledFiles;  // never null
  // The instance tag and data folder of the sessions started here.
  TSessionPlace NewSessions;
};

// The session identifier of a target /s/{id}/..., if it has one.
std::optional<std::string> SessionIdOfTarget(std::string_view target);
// Whether the target is a session's event, /s/{id}/event.
bool IsEventTarget(std::string_view target);
// Whether the target is one the metrics listener answers: /metrics, /healthz.
bool IsMetricsListenerPath(std::string_view target);

// Requests outside a session: GET / (starts a session), /files/{path},
// /healthz (200 while new sessions are accepted) and /metrics (when the
// request may see them; 404 otherwise).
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
