/*
 * Builds the Set-Cookie value a response sends and splits a request's Cookie header into
 * name/value pairs. Encoding happens only on the way out: FormatSetCookie encodes name and value,
 * while ParseCookieHeader returns values as they arrived and leaves decoding to whoever reads
 * them.
 */
#include "ui/Cookies.h"

#include <ctime>

#include "ui/Encoding.h"

namespace kesu::ui {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// RFC 7231 IMF-fixdate, the form browsers expect in "expires".
std::string HttpDate(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // gmtime_r gives the fields in UTC, which matches the literal "GMT" in the pattern below.
  gmtime_r(&secs, &tm);
  char buf[64];
  const std::size_t n = std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return std::string(buf, n);
}

}  // namespace

std::string FormatSetCookie(const TCookie& cookie, std::chrono::system_clock::time_point now) {
  // Days are a double, so fractions work: 0.5 gives 12 hours. A negative count gives an expiry
  // date in the past.
  const auto lifetime = std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double, std::ratio<86400>>(cookie.ExpiresDays));
  // The name is encoded too: a blank or ";" in it would otherwise end the
  // cookie early or smuggle in attributes.
  std::string out = UrlFormEncode(cookie.Name);
  out += '=';
  out += UrlFormEncode(cookie.Value);
  out += "; expires=";
  out += HttpDate(now + lifetime);
  out += "; path=/";
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseCookieHeader(std::string_view header) {
  std::vector<std::pair<std::string, std::string>> cookies;
  while (!header.empty()) {
    const std::size_t semi = header.find(';');
    const std::string_view part = Trim(header.substr(0, semi));
    // Once no ';' remains, the view is emptied, so the loop ends after this last part.
    header = semi == std::string_view::npos ? std::string_view{} : header.substr(semi + 1);
    // Empty parts, as from "a=1;;b=2" or a trailing ';', are skipped.
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;  // not name=value: ignored
    // Duplicate names are all kept, in header order. Both sides are trimmed, so "a = 1" gives
    // ("a", "1").
    cookies.emplace_back(std::string(Trim(part.substr(0, eq))),
                         std::string(Trim(part.substr(eq + 1))));
  }
  return cookies;
}

}  // namespace kesu::ui
