#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the server checks on a request beyond what the HTTP parser does,
// kept free of the network library so that the tests and the fuzzer reach it.
namespace kesu::web {

// The fields of a request head that decide how its body is framed and
// whom it is for, as they arrived (one entry per field line).
struct TRequestHead {
  unsigned Version = 11;  // 10 for HTTP/1.0, 11 for HTTP/1.1
  std::vector<std::string_view> Hosts;
  std::vector<std::string_view> TransferEncodings;
};

// Why a head is refused (always with 400 and the connection closed), or
// nothing when it is acceptable:
// - HTTP/1.1 needs exactly one Host; no version may send two.
// - The only transfer coding the server decodes is chunked, alone and in a
//   single field line. Any other list (gzip, "gzip, chunked" over two lines,
//   chunked followed by another coding, an unknown coding) leaves the end of
//   the body unknown: reading on would take the rest of the stream for a
//   new request, which is how requests are smuggled past a proxy.
std::optional<std::string_view> HeadRefusal(const TRequestHead& head);

// A refusal: the status and the text of the answer.
struct TRefusal {
  int Status = 400;
  std::string_view Text;
};

// What a request is refused with when the bytes it has sent but the parser
// could not yet use fill the read buffer. The head is complete then (its own
// limit comes first); what is left unparsed is a chunk-size line (an overlong
// chunk extension: 400) or the last chunk with its trailer fields (too many
// or too long trailers: 431, as for the head's fields).
TRefusal BufferFullRefusal(std::string_view unparsed);

// The refusal of a request whose chunked body ends in trailer fields.
inline constexpr std::string_view kTrailerRefusal = "Trailer fields are not accepted";

// The client's address: the last entry of the X-Forwarded-For field when the
// peer is the trusted reverse proxy (that entry is the one the proxy itself
// added; any before it come from the client and prove nothing), else the
// peer's. `lastForwardedFor` is the value of the last X-Forwarded-For line.
std::string ClientAddressOf(std::string_view peer, bool peerIsTrustedProxy,
                            std::string_view lastForwardedFor);

}  // namespace kesu::web
