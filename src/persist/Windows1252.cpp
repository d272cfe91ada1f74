/*
 * Converts between Windows-1252 bytes and UTF-8 text using one constant table for bytes 0x80 to
 * 0x9F. Decoding maps each byte to a code point and appends its UTF-8 form, so it never fails.
 * Encoding walks the UTF-8 text one character at a time, maps each character back to a byte, and
 * stops at the first character it cannot map. DescribeCharacter formats such a character for
 * messages.
 */
#include "persist/Windows1252.h"

#include <array>
#include <cstdio>

namespace kesu::persist {

namespace {

// The characters of bytes 0x80 to 0x9F; the rest of the code page is
// Latin-1 (byte = code point). Zero marks the five undefined bytes.
// clang-format off
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// clang-format on

constexpr char32_t kReplacement = 0xFFFD;

// Bytes whose table entry is zero decode to the code point of the same value (0x81 gives U+0081),
// so every byte has a character.
char32_t CharacterOfByte(unsigned char byte) {
  if (byte < 0x80 || byte > 0x9F) return byte;
  const char32_t mapped = kHighControls[byte - 0x80];
  return mapped != 0 ? mapped : byte;
}

// Reverses CharacterOfByte by a linear search of the 32 entries: U+20AC gives 0x80 and U+0081
// gives 0x81. U+0080 gives nothing, because entry 0 holds U+20AC rather than zero.
std::optional<unsigned char> ByteOfCharacter(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    const auto byte = static_cast<unsigned char>(0x80 + i);
    // An undefined byte stands for the control character of its own value.
    if (kHighControls[i] == c || (kHighControls[i] == 0 && c == byte)) return byte;
  }
  return std::nullopt;
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

// Precondition: at < text.size(). Gives nothing for a bad lead byte, a sequence cut off by the end
// of the text, or a bad continuation byte.
std::optional<TUtf8Char> Utf8CharAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return TUtf8Char{lead, 1};
  std::size_t length = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[at + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, code points above U+10FFFF and surrogates. For example, C0 80 decodes
  // to 0, which is below 0x80, so it is refused.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  return TUtf8Char{cp, length};
}

// Expects a valid code point no greater than U+10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string DescribeCharacter(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  // A control character is given by its code alone, such as "U+0009". Others are shown quoted,
  // such as 'é' (U+00E9).
  if (IsControl(c)) return code;
  std::string out = "'";
  AppendUtf8(out, c);
  out += "' (";
  out += code;
  out += ')';
  return out;
}

std::string DecodeWindows1252(std::string_view bytes) {
  std::string out;
  // Bytes at or above 0x80 grow to two or three UTF-8 bytes, so the output may need more room than
  // the input.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char b : bytes) AppendUtf8(out, CharacterOfByte(static_cast<unsigned char>(b)));
  return out;
}

TWindows1252Bytes EncodeWindows1252(std::string_view utf8) {
  TWindows1252Bytes result;
  result.Bytes.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = Utf8CharAt(utf8, i);
    const auto byte = c ? ByteOfCharacter(c->CodePoint) : std::nullopt;
    if (!byte) {
      // Malformed UTF-8 is reported as U+FFFD, at the offset of its first byte. Bytes keeps the
      // encoded prefix before it.
      result.Unencodable = c ? c->CodePoint : kReplacement;
      result.UnencodableAt = i;
      return result;
    }
    result.Bytes += static_cast<char>(*byte);
    i += c->Length;
  }
  return result;
}

}  // namespace kesu::persist
