#pragma once

#include <string_view>

namespace kesu::web {

// The supported browsers: Netscape 7, Internet Explorer, Gecko-based
// browsers, Opera, Safari and Chrome (Edge and headless Chromium name
// Chrome), with iPod and iPhone recognised as devices. Any other user agent
// is rejected.
bool IsSupportedBrowser(std::string_view userAgent);

// The short page a rejected browser gets.
inline constexpr std::string_view kUnsupportedBrowserPage =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Browser not "
    "supported</title></head><body><h1>Browser not supported</h1><p>Kesu valve sizing works "
    "with Chrome, Edge, Firefox and other Gecko-based browsers, Safari, Opera, Internet "
    "Explorer and Netscape 7, and on iPhone and iPod.</p></body></html>\n";

}  // namespace kesu::web
