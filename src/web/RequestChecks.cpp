/*
 * Implements the head checks, the refusal for a full read buffer and the choice of client address,
 * all on string views. Values are trimmed only of spaces and tabs, and coding names are compared
 * ignoring ASCII case.
 */
#include "web/RequestChecks.h"

#include <algorithm>
#include <cctype>

namespace kesu::web {

namespace {

// Optional white space around list elements and field values (RFC 9110 OWS).
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// True when the coding list names chunked and nothing else (empty list
// elements, which the grammar allows, aside).
bool IsChunkedAlone(std::string_view list) {
  // For example, "chunked" and " , Chunked , " pass, while "chunked, chunked", "gzip, chunked" and
  // a blank list fail: chunked must appear exactly once.
  bool chunked = false;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view coding = Trim(list.substr(0, comma));
    if (!coding.empty()) {
      if (chunked || !EqualsNoCase(coding, "chunked")) return false;
      chunked = true;
    }
    if (comma == std::string_view::npos) return chunked;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

std::optional<std::string_view> HeadRefusal(const TRequestHead& head) {
  if (head.Hosts.size() > 1) return "More than one Host field";
  // Version 10 (HTTP/1.0) may omit Host, but no version may send two, which the line above already
  // refused.
  if (head.Version >= 11 && head.Hosts.empty()) return "HTTP/1.1 request without Host";
  if (head.TransferEncodings.size() > 1) return "Transfer-Encoding given more than once";
  if (head.TransferEncodings.size() == 1 && !IsChunkedAlone(head.TransferEncodings.front()))
    return "Unsupported transfer coding";
  return std::nullopt;
}

TRefusal BufferFullRefusal(std::string_view unparsed) {
  // The parser keeps the CRLF that ends a chunk's data with the next line.
  if (unparsed.starts_with("\r\n")) unparsed.remove_prefix(2);
  const std::size_t eol = unparsed.find("\r\n");
  // Without a line end, the chunk-size line itself has not ended within the buffer, so its
  // extension is what overflowed.
  if (eol == std::string_view::npos) return {400, "Chunk extension too long"};
  const std::string_view size = unparsed.substr(0, std::min(eol, unparsed.find(';')));
  // A size made only of zeros, read before any ';', marks the last chunk. For example, "0;x\r\nA:
  // b" gives 431 and "1a;e\r\n" gives 400.
  const bool last =
      !size.empty() && std::all_of(size.begin(), size.end(), [](char c) { return c == '0'; });
  if (last) return {431, "Request trailer fields too large"};
  return {400, "Malformed chunk"};
}

std::string ClientAddressOf(std::string_view peer, bool peerIsTrustedProxy,
                            std::string_view lastForwardedFor) {
  if (!peerIsTrustedProxy) return std::string(peer);
  const std::size_t comma = lastForwardedFor.rfind(',');
  const std::string_view last =
      Trim(comma == std::string_view::npos ? lastForwardedFor : lastForwardedFor.substr(comma + 1));
  return std::string(last.empty() ? peer : last);
}

}  // namespace kesu::web
