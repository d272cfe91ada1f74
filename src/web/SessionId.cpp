#include "web/SessionId.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace kesu::web {

namespace {
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kIdLength = kSessionIdRandomChars;
constexpr char kTagEnd = '-';
}  // namespace

bool IsInstanceTag(std::string_view text) {
  if (text.empty() || text.size() > kMaxInstanceTagChars) return false;
  for (const char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string NewSessionId(std::string_view instanceTag) {
  std::array<unsigned char, kIdBytes> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source for session identifiers");
    }
    filled += static_cast<std::size_t>(n);
  }
  std::string id;
  if (!instanceTag.empty()) {
    if (!IsInstanceTag(instanceTag)) throw std::invalid_argument("bad instance tag");
    id.append(instanceTag).append(1, kTagEnd);
  }
  std::uint32_t acc = 0;
  int bits = 0;
  for (const unsigned char b : bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      id += kAlphabet[(acc >> bits) & 0x3F];
    }
  }
  if (bits > 0) id += kAlphabet[(acc << (6 - bits)) & 0x3F];
  return id;
}

bool LooksLikeSessionId(std::string_view text) {
  if (text.size() > kIdLength) {
    const std::size_t tagEnd = text.size() - kIdLength - 1;
    if (text[tagEnd] != kTagEnd || !IsInstanceTag(text.substr(0, tagEnd))) return false;
    text.remove_prefix(tagEnd + 1);
  }
  if (text.size() != kIdLength) return false;
  for (const char c : text) {
    if (kAlphabet.find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace kesu::web
