#include "web/AccessLog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "web/SessionId.h"

namespace kesu::web {

namespace {

constexpr std::string_view kSessionPrefix = "/s/";
// Characters of a session identifier's random part kept in the log: enough
// to tell a user's requests apart, far too few to take over the session.
constexpr std::size_t kKeptIdChars = 4;
constexpr std::string_view kHidden = "...";

// The target with the identifier of a session URL cut short.
std::string Redacted(std::string_view target) {
  if (!target.starts_with(kSessionPrefix)) return std::string(target);
  const std::string_view rest = target.substr(kSessionPrefix.size());
  const std::size_t end = rest.find_first_of("/?");
  const std::string_view id = rest.substr(0, end);
  std::string out(kSessionPrefix);
  if (LooksLikeSessionId(id)) {
    // The instance tag, if any, and the start of the random part.
    out.append(id.substr(0, id.size() - kSessionIdRandomChars + kKeptIdChars)).append(kHidden);
  } else {
    out.append(kHidden);  // whatever stands there may be a mistyped identifier
  }
  if (end != std::string_view::npos) out.append(rest.substr(end));
  return out;
}

// Quotes, backslashes and control characters as \xHH, as web servers do.
void AppendEscaped(std::string& out, std::string_view text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
      out.append("\\x").append(1, kHex[c >> 4]).append(1, kHex[c & 0xF]);
    } else {
      out += ch;
    }
  }
}

}  // namespace

std::string AccessLogLine(const TAccessLogEntry& e) {
  std::string line;
  line.reserve(128 + e.Target.size());
  AppendEscaped(line, e.ClientAddress.empty() ? std::string_view("-") : e.ClientAddress);
  const std::time_t t = std::chrono::system_clock::to_time_t(e.Time);
  std::tm utc{};
  gmtime_r(&t, &utc);
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char time[40];
  std::snprintf(time, sizeof time, " - - [%02d/%s/%04d:%02d:%02d:%02d +0000] \"", utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  line.append(time);
  if (e.Method.empty()) {
    line.append("-");
  } else {
    AppendEscaped(line, e.Method);
    line.append(" ");
    AppendEscaped(line, Redacted(e.Target));
    line.append(e.Version == 10 ? " HTTP/1.0" : " HTTP/1.1");
  }
  line.append("\" ").append(std::to_string(e.Status)).append(" ");
  line.append(std::to_string(e.BodyBytes)).append("\n");
  return line;
}

void WriteLogLine(std::string_view line) {
  while (!line.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to log to: the request is served all the same
    line.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace kesu::web
