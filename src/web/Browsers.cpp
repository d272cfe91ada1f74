/*
 * Accepts a user agent when any one of a fixed set of substrings appears anywhere in it, matched
 * case-sensitively; an empty user agent matches none.
 */
#include "web/Browsers.h"

namespace kesu::web {

bool IsSupportedBrowser(std::string_view userAgent) {
  constexpr std::string_view kMarks[] = {
      "Netscape/7", "MSIE ",   "Trident/", "Gecko/", "Firefox/", "Opera",
      "OPR/",       "Safari/", "Chrome/",  "iPhone", "iPod",
  };
  for (const std::string_view mark : kMarks) {
    if (userAgent.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace kesu::web
