#include "web/Routes.h"

#include "ui/Cookies.h"
#include "ui/Encoding.h"
#include "ui/Protocol.h"
#include "web/Browsers.h"
#include "web/ServerController.h"
#include "web/StaticFiles.h"

namespace kesu::web {

namespace {

constexpr std::string_view kSessionPrefix = "/s/";
constexpr std::string_view kFilesPrefix = "/files/";

std::string_view PathOf(std::string_view target) {
  return target.substr(0, target.find('?'));
}

THttpResponse MethodNotAllowed(std::string_view allowed) {
  THttpResponse r = ErrorResponse(405, "Method not allowed");
  r.Headers.emplace_back("Allow", std::string(allowed));
  return r;
}

THttpResponse UnsupportedBrowser() {
  THttpResponse r;
  r.Status = 403;
  r.Body = std::string(kUnsupportedBrowserPage);
  return r;
}

THttpResponse FileResponse(const std::filesystem::path& file, bool noStore) {
  auto bytes = ReadWholeFile(file);
  if (!bytes) return ErrorResponse(404, "Not found");
  THttpResponse r;
  r.ContentType = ContentTypeFor(file);
  r.Body = std::move(*bytes);
  r.NoStore = noStore;
  return r;
}

void AddCookies(THttpResponse& r, const std::vector<ui::TCookie>& cookies) {
  const auto now = std::chrono::system_clock::now();
  for (const auto& c : cookies) r.Headers.emplace_back("Set-Cookie", ui::FormatSetCookie(c, now));
}

// A file name safe inside a Content-Disposition header.
std::string SafeFileName(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == ' ';
    out += ok ? c : '_';
  }
  return out.empty() ? std::string("download") : out;
}

THttpResponse PageResponse(TSession& session, const THttpRequest& request) {
  if (request.Method != "GET") return MethodNotAllowed("GET");
  if (!IsSupportedBrowser(request.UserAgent)) return UnsupportedBrowser();
  ui::TPageRender render = ui::RenderActivePage(session.App);
  THttpResponse r;
  r.Body = std::move(render.Html);
  AddCookies(r, render.Cookies);
  return r;
}

THttpResponse EventResponse(TSession& session, const THttpRequest& request) {
  if (request.Method != "POST") return MethodNotAllowed("POST");
  // Only the page script sends JSON; a plain form post from another site cannot.
  if (!request.ContentType.starts_with("application/json")) {
    return ErrorResponse(415, "Events are sent as application/json");
  }
  ui::TEventReply reply = ui::ProcessEvent(session.App, request.Body);
  THttpResponse r;
  r.Status = reply.Status;
  r.ContentType = "application/json";
  r.Body = ui::ToBrowserJson(reply.Body);
  AddCookies(r, reply.Cookies);
  if (reply.Download) session.PendingDownload = std::move(reply.Download);
  return r;
}

THttpResponse DownloadResponse(TSession& session, const THttpRequest& request) {
  if (request.Method != "GET") return MethodNotAllowed("GET");
  if (!session.PendingDownload) return ErrorResponse(404, "Nothing to download");
  ui::TDownload download = std::move(*session.PendingDownload);
  session.PendingDownload.reset();
  THttpResponse r;
  r.ContentType = download.ContentType.empty() ? "application/octet-stream" : download.ContentType;
  r.Body = std::move(download.Bytes);
  r.Headers.emplace_back("Content-Disposition",
                         "attachment; filename=\"" + SafeFileName(download.FileName) + "\"");
  return r;
}

THttpResponse CacheResponse(TSession& session, const THttpRequest& request, std::string_view name) {
  if (request.Method != "GET") return MethodNotAllowed("GET");
  const auto decoded = ui::PercentDecode(name, false);
  // One file of the session's own folder: no sub-folders, no way out.
  if (!decoded || decoded->find('/') != std::string::npos) return ErrorResponse(404, "Not found");
  const auto file = ResolveFile(session.App.UserCacheFolder(), *decoded, false);
  if (!file) return ErrorResponse(404, "Not found");
  return FileResponse(*file, true);
}

}  // namespace

std::optional<std::string> SessionIdOfTarget(std::string_view target) {
  const std::string_view path = PathOf(target);
  if (!path.starts_with(kSessionPrefix)) return std::nullopt;
  const std::string_view rest = path.substr(kSessionPrefix.size());
  return std::string(rest.substr(0, rest.find('/')));
}

THttpResponse ErrorResponse(int status, std::string_view text) {
  THttpResponse r;
  r.Status = status;
  r.ContentType = "text/plain; charset=utf-8";
  r.Body = std::string(text) + "\n";
  return r;
}

THttpResponse TimeoutResponse(const TServerContext& context) {
  THttpResponse r = FileResponse(context.FilesFolder / "Timeout.htm", true);
  if (r.Status != 200) {
    r.ContentType = "text/plain; charset=utf-8";
    r.Body = "Your session has ended. Start again at /\n";
  }
  r.Status = 404;
  return r;
}

THttpResponse HandleRequest(const TServerContext& context, const THttpRequest& request,
                            std::shared_ptr<TSession>* sessionStarted) {
  const std::string_view path = PathOf(request.Target);
  if (path == "/") {
    if (request.Method != "GET") return MethodNotAllowed("GET");
    if (!IsSupportedBrowser(request.UserAgent)) return UnsupportedBrowser();
    auto session = TIWServerController::StartSession(context.FilesFolder,
                                                     ui::ParseCookieHeader(request.Cookie));
    THttpResponse r = ErrorResponse(303, "See the session page");
    r.Headers.emplace_back("Location", session->App.SessionURL());
    *sessionStarted = std::move(session);
    return r;
  }
  if (path.starts_with(kFilesPrefix)) {
    if (request.Method != "GET") return MethodNotAllowed("GET");
    const auto decoded = ui::PercentDecode(path.substr(kFilesPrefix.size()), false);
    if (!decoded) return ErrorResponse(400, "Bad path");
    const auto file = ResolveFile(context.FilesFolder, *decoded, true);
    if (!file) return ErrorResponse(404, "Not found");
    return FileResponse(*file, false);
  }
  return ErrorResponse(404, "Not found");
}

THttpResponse HandleSessionRequest(const TServerContext& context, TSession& session,
                                   const THttpRequest& request) {
  if (session.Ended) return TimeoutResponse(context);
  const std::string_view path = PathOf(request.Target);
  const std::string prefix = session.App.SessionURL();
  if (!path.starts_with(prefix)) {  // "/s/{id}" without the final slash
    THttpResponse r = ErrorResponse(308, "See the session page");
    r.Headers.emplace_back("Location", prefix);
    return r;
  }
  const std::string_view rest = path.substr(prefix.size());

  const TCurrentSessionScope scope(*session.UserSession);
  session.App.SetRequestCookies(ui::ParseCookieHeader(request.Cookie));
  if (rest.empty()) return PageResponse(session, request);
  if (rest == "event") return EventResponse(session, request);
  if (rest == "download") return DownloadResponse(session, request);
  if (rest.starts_with("cache/")) return CacheResponse(session, request, rest.substr(6));
  return ErrorResponse(404, "Not found");
}

}  // namespace kesu::web
