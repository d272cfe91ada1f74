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

// Undoes UrlFormEncode, giving UTF-8 text: "+" is a blank, and a single-byte
// code (such as "%B0") is the Latin-1 character it names, while the %XX bytes
// of a character beyond Latin-1 are taken together as its UTF-8 form. Returns
// nothing for a malformed escape; the caller refuses the input.
std::optional<std::string> UrlFormDecode(std::string_view text);

// Standard base64 (RFC 4648, with padding). Returns nothing for text that is
// not base64.
std::optional<std::string> Base64Decode(std::string_view text);
std::string Base64Encode(std::string_view bytes);

}  // namespace kesu::ui
