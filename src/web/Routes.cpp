/*
 * Routes each HTTP request to the answer it gets. HandleRequest covers paths outside a session:
 * GET / starts a session and redirects to it, handing the new session back through sessionStarted;
 * it also serves the health probe, the metrics, the JSON sizing API with its description, and
 * installed files under /files/. HandleSessionRequest covers /s/{id}/...: it answers an ended
 * session with the timeout page, puts the session and the client's login throttle in scope, and
 * picks the page, event, download or cache handler from the rest of the path. An event may leave a
 * pending download, which the next GET of .../download takes exactly once, named by a cleaned
 * Content-Disposition.
 */
#include "web/Routes.h"

#include <algorithm>

#include "persist/Windows1252.h"
#include "ui/Cookies.h"
#include "ui/Encoding.h"
#include "ui/Protocol.h"
#include "web/Browsers.h"
#include "web/ServerController.h"
#include "web/SizingApi.h"
#include "web/Splash.h"
#include "web/StaticFiles.h"

namespace kesu::web {

namespace {

// Session URLs begin with this; SessionIdOfTarget takes the path segment that follows it as the
// session identifier.
constexpr std::string_view kSessionPrefix = "/s/";
constexpr std::string_view kFilesPrefix = "/files/";
constexpr std::string_view kHealthPath = "/healthz";
constexpr std::string_view kMetricsPath = "/metrics";
// The JSON sizing interface and its OpenAPI description (an installed file).
constexpr std::string_view kApiSizePath = "/api/v1/size";
constexpr std::string_view kApiDescriptionPath = "/api/v1/openapi.json";
constexpr std::string_view kApiDescriptionFile = "openapi.json";

// Drops the query, if any: "/s/ab?x=1" gives "/s/ab"; with no '?' find returns npos and the whole
// target is kept.
std::string_view PathOf(std::string_view target) {
  return target.substr(0, target.find('?'));
}

// Each route accepts one method, and the Allow header names it.
THttpResponse MethodNotAllowed(std::string_view allowed) {
  THttpResponse r = ErrorResponse(405, "Method not allowed");
  r.Headers.emplace_back("Allow", std::string(allowed));
  return r;
}

// The page for a client address that holds as many sessions as it may.
THttpResponse TooManySessionsFromAddress(const TServerContext& context) {
  // Retry-After and the text both use this wait, the smaller of the entry-page timeout and the
  // session timeout, as whole seconds in the header.
  const std::chrono::seconds wait = std::min(limits::kEntryPageTimeout, context.SessionTimeout);
  THttpResponse r;
  r.Status = 503;
  r.Body =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Too many "
      "sessions</title><link rel=\"stylesheet\" href=\"/files/kesu.css\"></head><body "
      "class=\"timeout\"><main><h1>Too many sessions from your address</h1><p>Your network "
      "address already has " +
      std::to_string(context.Sessions.MaxPerAddress()) +
      " sizing sessions open, as many as the server allows one address. A session left on "
      "the entry page ends after " +
      DurationText(wait) + " without activity, any other after " +
      DurationText(context.SessionTimeout) +
      ".</p><p>Go on in a session you have open, or <a href=\"/\">try again</a> "
      "later.</p></main></body></html>\n";
  r.Headers.emplace_back("Retry-After", std::to_string(wait.count()));
  return r;
}

// An installed file (kept in memory while unchanged), which browsers may keep.
THttpResponse InstalledFileResponse(const TServerContext& context, std::string_view path) {
  // The path is relative to the files folder; a file the cache does not hold gives 404.
  const auto file = context.InstalledFiles->Get(path);
  if (!file) return ErrorResponse(404, "Not found");
  THttpResponse r;
  r.ContentType = file->ContentType;
  r.Body = file->Bytes;
  // Lets the answer be cached, so the Cache-Control header becomes "public, max-age=3600" rather
  // than no-store.
  r.NoStore = false;
  return r;
}

THttpResponse UnsupportedBrowser() {
  THttpResponse r;
  r.Status = 403;
  r.Body = std::string(kUnsupportedBrowserPage);
  return r;
}

// Reads the whole file on every call, without the installed-file cache; a missing or unreadable
// file gives 404, and the type comes from the file's name.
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
  // Each cookie gets its own Set-Cookie header, all formatted against the same current time.
  for (const auto& c : cookies) r.Headers.emplace_back("Set-Cookie", ui::FormatSetCookie(c, now));
}

// Download names come from the user (the name typed for a sizing file). In
// the header they must neither end the line nor the quoted name, nor name a
// folder; and a browser keeps only so long a name.
constexpr std::size_t kMaxDownloadNameChars = 100;
// An extension up to this long (with its point) survives the cap.
constexpr std::size_t kMaxKeptExtensionChars = 10;

bool DroppedFromDownloadName(char32_t c) {
  // Drops C0 controls, DEL, C1 controls, the quote, slash and backslash.
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == '"' || c == '/' || c == '\\';
}

// The name without control characters (CR and LF among them), quotes,
// slashes and backslashes, blanks trimmed, capped at kMaxDownloadNameChars
// characters with its extension kept; bytes that are not UTF-8 are dropped.
std::u32string CleanDownloadName(std::string_view name) {
  std::u32string out;
  for (std::size_t i = 0; i < name.size();) {
    const auto c = persist::Utf8CharAt(name, i);
    // A byte that does not start a valid UTF-8 character yields no character; the loop moves one
    // byte on and keeps nothing for it.
    i += c ? c->Length : 1;
    if (c && !DroppedFromDownloadName(c->CodePoint)) out += c->CodePoint;
  }
  // Only the space counts as blank for trimming; other whitespace below 0x20 is already dropped.
  const auto blank = [](char32_t c) { return c == ' '; };
  while (!out.empty() && blank(out.back())) out.pop_back();
  std::size_t first = 0;
  while (first < out.size() && blank(out[first])) ++first;
  out.erase(0, first);
  // Example: a 120-character name ending ".xlsx" has its point 5 from the end, 5 ≤ 10, so the
  // first 95 characters plus ".xlsx" are kept, 100 in all. With no point, or a longer extension,
  // the name is cut to its first 100.
  if (out.size() > kMaxDownloadNameChars) {
    const std::size_t point = out.rfind(U'.');
    const std::size_t extension =
        point != std::u32string::npos && out.size() - point <= kMaxKeptExtensionChars
            ? out.size() - point
            : 0;
    out = out.substr(0, kMaxDownloadNameChars - extension) + out.substr(out.size() - extension);
  }
  return out;
}

// RFC 5987 attr-char: what a parameter value may hold unencoded.
bool IsAttrChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // The punctuation RFC 5987 allows besides letters and digits.
  return std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// The Content-Disposition of a download: an ASCII name as filename="..."; any
// other with an ASCII stand-in (each other character as "_") for browsers
// that know only that form, and the name itself as UTF-8 in filename*
// (RFC 6266, RFC 5987).
std::string ContentDisposition(std::string_view name) {
  std::u32string clean = CleanDownloadName(name);
  // A name with nothing left after cleaning is sent as "download".
  if (clean.empty()) clean = U"download";
  std::string fallback;
  std::string utf8;
  bool ascii = true;
  for (const char32_t c : clean) {
    // Stays true only while every character is below 0x80.
    ascii = ascii && c < 0x80;
    fallback += c < 0x80 ? static_cast<char>(c) : '_';
    persist::AppendUtf8(utf8, c);
  }
  // The quoted name can hold neither a quote nor a line break, since cleaning removed both.
  std::string header = "attachment; filename=\"" + fallback + "\"";
  // A pure ASCII name needs no filename* parameter.
  if (ascii) return header;
  header += "; filename*=UTF-8''";
  constexpr std::string_view kHex = "0123456789ABCDEF";
  // Percent-encodes each UTF-8 byte that is not an attr-char: "é" (bytes C3 A9) becomes "%C3%A9",
  // a space "%20".
  for (const char ch : utf8) {
    const auto byte = static_cast<unsigned char>(ch);
    if (IsAttrChar(byte)) {
      header += ch;
    } else {
      header += '%';
      header += kHex[byte >> 4];
      header += kHex[byte & 0xF];
    }
  }
  return header;
}

THttpResponse PageResponse(TSession& session, const THttpRequest& request) {
  // A page needs GET and a supported browser; the app renders its active page, and that render's
  // cookies go with it.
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
  // The reply's BodyText is sent as it stands when set; otherwise its Body is turned into JSON.
  ui::TEventReply reply = ui::ProcessEvent(session.App, request.Body);
  THttpResponse r;
  r.Status = reply.Status;
  r.ContentType = "application/json";
  r.Body = reply.BodyText.empty() ? ui::ToBrowserJson(reply.Body) : std::move(reply.BodyText);
  AddCookies(r, reply.Cookies);
  // A new download replaces any still pending; the browser fetches it with GET .../download.
  if (reply.Download) session.PendingDownload = std::move(reply.Download);
  return r;
}

THttpResponse DownloadResponse(TSession& session, const THttpRequest& request) {
  if (request.Method != "GET") return MethodNotAllowed("GET");
  // The download is moved out and cleared, so a second GET of the same one gives 404.
  if (!session.PendingDownload) return ErrorResponse(404, "Nothing to download");
  ui::TDownload download = std::move(*session.PendingDownload);
  session.PendingDownload.reset();
  THttpResponse r;
  r.ContentType = download.ContentType.empty() ? "application/octet-stream" : download.ContentType;
  r.Body = std::move(download.Bytes);
  r.Headers.emplace_back("Content-Disposition", ContentDisposition(download.FileName));
  return r;
}

THttpResponse CacheResponse(TSession& session, const THttpRequest& request, std::string_view name) {
  if (request.Method != "GET") return MethodNotAllowed("GET");
  // Decoding comes before the slash check, so an encoded slash is refused as well.
  const auto decoded = ui::PercentDecode(name, false);
  // One file of the session's own folder: no sub-folders, no way out.
  if (!decoded || decoded->find('/') != std::string::npos) return ErrorResponse(404, "Not found");
  // The file is looked for in this session's own cache folder and served with no-store.
  const auto file = ResolveFile(session.App.UserCacheFolder(), *decoded, false);
  if (!file) return ErrorResponse(404, "Not found");
  return FileResponse(*file, true);
}

}  // namespace

// "/s/abc/event?x=1" gives "abc"; "/s/" gives an empty identifier, not nullopt; a path outside /s/
// gives nullopt.
std::optional<std::string> SessionIdOfTarget(std::string_view target) {
  const std::string_view path = PathOf(target);
  if (!path.starts_with(kSessionPrefix)) return std::nullopt;
  const std::string_view rest = path.substr(kSessionPrefix.size());
  return std::string(rest.substr(0, rest.find('/')));
}

bool IsEventTarget(std::string_view target) {
  const std::string_view path = PathOf(target);
  // Only the prefix and the suffix are checked, not the identifier between them.
  return path.starts_with(kSessionPrefix) && path.ends_with("/event");
}

bool IsMetricsListenerPath(std::string_view target) {
  const std::string_view path = PathOf(target);
  return path == kMetricsPath || path == kHealthPath;
}

// Also serves non-errors here: the 200 "ok" of the probe and the 303 and 308 redirects. The body
// ends with a newline.
THttpResponse ErrorResponse(int status, std::string_view text) {
  THttpResponse r;
  r.Status = status;
  r.ContentType = "text/plain; charset=utf-8";
  r.Body = std::string(text) + "\n";
  return r;
}

// Null throttle or metrics are replaced by fresh ones. InstalledFiles is built from the
// FilesFolder member, which is declared earlier and so already holds the moved path.
TServerContext::TServerContext(std::filesystem::path filesFolder, TSessionRegistry& sessions,
                               std::chrono::seconds sessionTimeout,
                               std::shared_ptr<TLoginThrottle> loginThrottle,
                               std::shared_ptr<TMetrics> metrics)
    : FilesFolder(std::move(filesFolder)),
      Sessions(sessions),
      SessionTimeout(sessionTimeout),
      LoginThrottle(loginThrottle ? std::move(loginThrottle) : std::make_shared<TLoginThrottle>()),
      Metrics(metrics ? std::move(metrics) : std::make_shared<TMetrics>()),
      InstalledFiles(std::make_shared<TInstalledFileCache>(FilesFolder)) {}

// Uses the largest unit that divides evenly: 7200 gives "2 hours", 5400 "90 minutes", 90 "90
// seconds", 60 "1 minute", 0 "0 seconds".
std::string DurationText(std::chrono::seconds duration) {
  const long long s = duration.count();
  const auto count = [](long long n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
  };
  if (s >= 3600 && s % 3600 == 0) return count(s / 3600, "hour");
  if (s >= 60 && s % 60 == 0) return count(s / 60, "minute");
  return count(s, "second");
}

THttpResponse TimeoutResponse(const TServerContext& context) {
  THttpResponse r = FileResponse(context.FilesFolder / "Timeout.htm", true);
  if (r.Status == 200) {
    // The file names the default timeout inside this element; the server
    // names the one it runs with.
    constexpr std::string_view kOpen = "<span id=\"SessionTimeout\">";
    // npos carries through from and to, so a missing opening tag or a missing "</span>" after it
    // leaves the page as it is.
    const std::size_t open = r.Body.find(kOpen);
    const std::size_t from = open == std::string::npos ? open : open + kOpen.size();
    const std::size_t to = from == std::string::npos ? from : r.Body.find("</span>", from);
    if (to != std::string::npos)
      r.Body.replace(from, to - from, DurationText(context.SessionTimeout));
  } else {
    // Without the installed page, a short plain-text answer.
    r.ContentType = "text/plain; charset=utf-8";
    r.Body = "Your session has ended. Start again at /\n";
  }
  // Always 404, whether or not the page was found.
  r.Status = 404;
  return r;
}

THttpResponse HandleRequest(const TServerContext& context, const THttpRequest& request,
                            std::shared_ptr<TSession>* sessionStarted) {
  const std::string_view path = PathOf(request.Target);
  if (path == "/") {
    if (request.Method != "GET") return MethodNotAllowed("GET");
    if (!IsSupportedBrowser(request.UserAgent)) return UnsupportedBrowser();
    // A full address is counted as a refusal and gets 503 before any session is made.
    if (context.Sessions.AddressFull(request.ClientAddress)) {
      context.Metrics->Refused(ERefusal::SessionsPerAddress);
      return TooManySessionsFromAddress(context);
    }
    // The session is not registered here; the 303 points at its URL and the caller must add it to
    // the registry.
    auto session = TIWServerController::StartSession(
        context.FilesFolder, ui::ParseCookieHeader(request.Cookie), context.NewSessions);
    session->ClientAddress = request.ClientAddress;
    THttpResponse r = ErrorResponse(303, "See the session page");
    r.Headers.emplace_back("Location", session->App.SessionURL());
    *sessionStarted = std::move(session);
    return r;
  }
  if (path == kHealthPath) {
    if (request.Method != "GET") return MethodNotAllowed("GET");
    // A load balancer's probe: this instance takes new users while its
    // session table has room.
    return context.Sessions.Full() ? ErrorResponse(503, "full") : ErrorResponse(200, "ok");
  }
  // Without MetricsAllowed, /metrics falls through to the final 404.
  if (path == kMetricsPath && request.MetricsAllowed) {
    if (request.Method != "GET") return MethodNotAllowed("GET");
    THttpResponse r;
    r.ContentType = kMetricsContentType;
    r.Body = context.Metrics->Exposition(context.Sessions.Count(), ResidentMemoryBytes());
    return r;
  }
  if (path == kApiSizePath) {
    if (request.Method != "POST") return MethodNotAllowed("POST");
    if (!request.ContentType.starts_with("application/json"))
      return ErrorResponse(415, "Sizing requests are sent as application/json");
    // The API's status, type and body are passed on unchanged.
    TApiAnswer answer = SizeByApi(request.Body, context.FilesFolder);
    THttpResponse r;
    r.Status = answer.Status;
    r.ContentType = std::move(answer.ContentType);
    r.Body = std::move(answer.Body);
    return r;
  }
  if (path == kApiDescriptionPath) {
    if (request.Method != "GET") return MethodNotAllowed("GET");
    return InstalledFileResponse(context, kApiDescriptionFile);
  }
  if (path.starts_with(kFilesPrefix)) {
    if (request.Method != "GET") return MethodNotAllowed("GET");
    const auto decoded = ui::PercentDecode(path.substr(kFilesPrefix.size()), false);
    // Bad percent-encoding gives 400; a decoded path the cache does not hold gives 404.
    if (!decoded) return ErrorResponse(400, "Bad path");
    return InstalledFileResponse(context, *decoded);
  }
  return ErrorResponse(404, "Not found");
}

THttpResponse HandleSessionRequest(const TServerContext& context, TSession& session,
                                   const THttpRequest& request) {
  // An ended session gets the timeout page before its path is looked at.
  if (session.Ended) return TimeoutResponse(context);
  const std::string_view path = PathOf(request.Target);
  const std::string prefix = session.App.SessionURL();
  if (!path.starts_with(prefix)) {  // "/s/{id}" without the final slash
    // 308 keeps the method and body on redirect.
    THttpResponse r = ErrorResponse(308, "See the session page");
    r.Headers.emplace_back("Location", prefix);
    return r;
  }
  const std::string_view rest = path.substr(prefix.size());

  // Both scopes last until the handler returns, so everything the handler calls runs with this
  // session current and this client's login record.
  const TCurrentSessionScope scope(*session.UserSession);
  const TLoginThrottleScope login(*context.LoginThrottle, request.ClientAddress);
  session.App.SetRequestCookies(ui::ParseCookieHeader(request.Cookie));
  // Any other rest of the path stays 404.
  THttpResponse r = ErrorResponse(404, "Not found");
  if (rest.empty()) {
    r = PageResponse(session, request);
  } else if (rest == "event") {
    r = EventResponse(session, request);
  } else if (rest == "download") {
    r = DownloadResponse(session, request);
  } else if (rest.starts_with("cache/")) {
    // 6 is the length of "cache/".
    r = CacheResponse(session, request, rest.substr(6));
  }
  // From the sizing page on, the session holds the user's work and lives for
  // the full session timeout.
  if (dynamic_cast<const TSplashForm*>(session.App.ActivePage()) == nullptr) {
    // Never cleared here once set.
    session.LeftEntryPage = true;
  }
  return r;
}

}  // namespace kesu::web
