#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kesu::ui {

// URL-form encoding of a cookie value: letters, digits and * @ . _ - $ ! ' ( )
// stay, a blank becomes "+", every other character becomes "%" and two
// upper-case hex digits of its single-byte (Latin-1) code, so "°" is "%B0".
// Characters beyond Latin-1 have no single-byte code; each byte of their UTF-8
// form is written as %XX instead.
std::string UrlFormEncode(std::string_view text);

// Undoes %XX escapes (and "+" when plusIsBlank). Returns nothing for a
// malformed escape; the caller refuses the input.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsBlank);

// Standard base64 (RFC 4648, with padding). Returns nothing for text that is
// not base64.
std::optional<std::string> Base64Decode(std::string_view text);
std::string Base64Encode(std::string_view bytes);

}  // namespace kesu::ui
