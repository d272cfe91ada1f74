#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Text as sizing files hold it: single-byte Windows-1252, the code page the
// files of every copy of this program are written in. The system's own texts
// are UTF-8; these functions convert between the two, and hold the few UTF-8
// helpers the conversion and the cookie texts need.
namespace kesu::persist {

// The UTF-8 sequence starting at text[at]: its code point and length in
// bytes, or nothing when the bytes there are not a well-formed sequence
// (overlong forms, surrogates and values beyond U+10FFFF included).
struct TUtf8Char {
  char32_t CodePoint = 0;
  std::size_t Length = 0;
};
std::optional<TUtf8Char> Utf8CharAt(std::string_view text, std::size_t at);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// A character as a user reads it in a message: "'α' (U+03B1)", or only the
// code ("U+0009") for a control character, which cannot be shown.
std::string DescribeCharacter(char32_t codePoint);

// Reads Windows-1252 bytes as UTF-8 text. Every byte has a character: the five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the
// control characters of the same value, as Windows itself reads them.
std::string DecodeWindows1252(std::string_view bytes);

// Writes UTF-8 text as Windows-1252 bytes. A character the code page has no
// byte for stops the conversion: Unencodable names it and UnencodableAt is its
// byte offset in the text (a byte that is not UTF-8 counts as U+FFFD).
struct TWindows1252Bytes {
  std::string Bytes;
  std::optional<char32_t> Unencodable;
  std::size_t UnencodableAt = 0;
};
TWindows1252Bytes EncodeWindows1252(std::string_view utf8);

}  // namespace kesu::persist
