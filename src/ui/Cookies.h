#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kesu::ui {

// A cookie a handler asks the browser to keep. Every cookie of the system has
// path "/", no domain and is not secure; only the lifetime varies.
struct TCookie {
  std::string Name;
  std::string Value;  // as the handler wrote it; encoded when sent
  double ExpiresDays = 0;
};

// The Set-Cookie header value: URL-form-encoded name=value, the expiry
// counted from `now`, path "/".
std::string FormatSetCookie(const TCookie& cookie, std::chrono::system_clock::time_point now);

// The cookies of a request's Cookie header as (name, value) pairs in the
// order sent. Values are returned as sent (still encoded): the readers that
// need them undo the encoding themselves.
std::vector<std::pair<std::string, std::string>> ParseCookieHeader(std::string_view header);

}  // namespace kesu::ui
