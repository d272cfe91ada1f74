/*
 * Converts text between byte strings and the forms the browser exchanges: URL-form encoding of
 * cookie values, percent decoding and base64. UrlFormEncode and UrlFormDecode share DecodeUtf8 and
 * keep one rule between them. A character up to U+00FF travels as a single %XX byte, and only one
 * beyond that travels as its UTF-8 bytes. So the decoder tells the two apart by the value a byte
 * run decodes to, not by its form alone.
 */
#include "ui/Encoding.h"

#include <algorithm>
#include <cstdint>

namespace kesu::ui {

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Bytes that pass unescaped. Every other byte except the blank is percent-encoded.
bool KeptAsIs(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  constexpr std::string_view kMarks = "*@._-$!'()";
  return kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

void AppendPercent(std::string& out, unsigned byte) {
  out += '%';
  // Upper-case digits from kHexDigits, so byte 0xB0 gives "%B0".
  out += kHexDigits[(byte >> 4) & 0xF];
  out += kHexDigits[byte & 0xF];
}

// Length of the UTF-8 sequence starting at text[i] and its code point, or 0
// when the bytes there are not a well-formed sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t len = 0;
  // An ASCII byte is a one-byte sequence whose value is the byte itself.
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A lead byte too near the end to hold all its continuation bytes is malformed.
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms are refused: C0 80 decodes to 0 with len 2, which is below 0x80, so 0 is
  // returned.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return 0;
  return len;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string UrlFormEncode(std::string_view text) {
  std::string out;
  // Each input byte yields at most three output bytes ("%XX"), so one reservation covers the worst
  // case.
  out.reserve(text.size() * 3);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == ' ') {
      out += '+';
      ++i;
      continue;
    }
    if (KeptAsIs(byte)) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {  // not UTF-8: the byte is its own single-byte code
      AppendPercent(out, byte);
      ++i;
    } else if (cp < 0x100) {
      AppendPercent(out, static_cast<unsigned>(cp));
      i += len;
    } else {
      for (std::size_t k = 0; k < len; ++k)
        AppendPercent(out, static_cast<unsigned char>(text[i + k]));
      i += len;
    }
  }
  return out;
}

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsBlank) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // An escape needs two characters after '%'. A trailing "%4" fails because i+2 reaches the
      // size.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Any byte value can result, including bytes that are not valid UTF-8 on their own.
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (c == '+' && plusIsBlank) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Works in two passes: PercentDecode yields raw bytes, then each byte or UTF-8 run becomes UTF-8
// text.
std::optional<std::string> UrlFormDecode(std::string_view text) {
  const auto bytes = PercentDecode(text, true);
  if (!bytes) return std::nullopt;
  std::string out;
  out.reserve(bytes->size());
  std::size_t i = 0;
  while (i < bytes->size()) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(*bytes, i, cp);
    // The encoder writes UTF-8 bytes only for characters beyond Latin-1, so a
    // sequence that decodes below U+0100 is two Latin-1 characters instead.
    if (len > 1 && cp >= 0x100) {
      out.append(*bytes, i, len);
      i += len;
      continue;
    }
    // "%C2%B0" decodes to C2 B0 with value 0xB0, below U+0100, so it is taken byte by byte as the
    // two Latin-1 characters "Â°".
    const auto byte = static_cast<unsigned char>((*bytes)[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {  // a Latin-1 character, written as UTF-8
      // Latin-1 byte 0xB0 becomes C2 B0: its top two bits go into the lead byte and its low six
      // into the continuation byte.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
    ++i;
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Only padded input is accepted, so a length that is not a multiple of four is refused. Empty
  // text decodes to an empty string.
  if (text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pads = 0;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      int v = 0;
      // '=' counts as padding only in the third or fourth place of the last group. Anywhere else
      // value() gives -1 and the text is refused.
      if (c == '=' && last && k >= 2) {
        ++pads;
      } else {
        if (pads > 0) return std::nullopt;  // data after padding
        v = value(c);
        if (v < 0) return std::nullopt;
      }
      // A pad adds six zero bits so the group still holds 24 bits. The pad count then decides how
      // many of its three bytes are written.
      group = (group << 6) | static_cast<std::uint32_t>(v);
    }
    out += static_cast<char>((group >> 16) & 0xFF);
    if (pads < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (pads < 1) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The last group may hold only one or two bytes; the missing ones are shifted in as zero bits.
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0U);
    }
    out += kAlphabet[(group >> 18) & 0x3F];
    out += kAlphabet[(group >> 12) & 0x3F];
    // "M" (n=1) gives group 0x4D0000 and "TQ==". "Ma" gives "TWE=".
    out += n > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    out += n > 2 ? kAlphabet[group & 0x3F] : '=';
  }
  return out;
}

}  // namespace kesu::ui
