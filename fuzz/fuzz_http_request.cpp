// The server's request reader with arbitrary bytes as what a connection
// receives: the parser the server configures (web::TRequestReader), fed
// through a read buffer capped as the server's, in the steps of Beast's
// read_header and read (the head alone, HeadRefusal, then the rest), one
// request after another while each is complete (keep-alive), until the bytes
// end or a request is refused. Each request read gets its client address as
// the server derives it, behind the trusted proxy and not.
//
// Besides crashes it checks that a refusal is 400, 413 or 431; that the
// buffer fills only once a head is complete, and only when full; that a
// request read is within the body limit and of a known version; and that the
// outcome (requests read, the refusal's status) is the same whether the bytes
// arrive at once or in small pieces.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "web/Limits.h"
#include "web/RequestChecks.h"
#include "web/RequestParser.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/read_size.hpp>

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace web = kesu::web;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_http_request: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The peer's side of the connection: the input, handed out at most `piece`
// bytes per read.
struct TStream {
  std::string_view Rest;
  std::size_t Piece;
};

// One read of the connection, as Beast's read_some: parse what the buffer
// holds, read more while the parser needs it. Returns true once `done`
// holds; false with `ec` set on an error (end_of_stream when the bytes end
// before a request starts).
template <class Done>
bool Read(web::TRequestParser& parser, beast::flat_buffer& buffer, TStream& stream,
          beast::error_code& ec, Done done) {
  while (!done()) {
    if (buffer.size() > 0) {
      const std::size_t used = parser.put(buffer.data(), ec);
      buffer.consume(used);
      if (ec != http::error::need_more) {
        if (ec) return false;
        continue;
      }
      ec = {};
    }
    const std::size_t room = beast::read_size(buffer, 65536);
    if (room == 0) {
      ec = http::error::buffer_overflow;
      return false;
    }
    if (stream.Rest.empty()) {
      if (!parser.got_some()) {
        ec = http::error::end_of_stream;
        return false;
      }
      parser.put_eof(ec);
      return !ec;
    }
    const std::size_t n = std::min({room, stream.Piece, stream.Rest.size()});
    const auto mb = buffer.prepare(n);
    std::copy_n(stream.Rest.data(), n, static_cast<char*>(mb.data()));
    buffer.commit(n);
    stream.Rest.remove_prefix(n);
  }
  return true;
}

// The status the server refuses a read error with (OnReadFailed), or 0 for
// an error it closes the connection on without an answer.
int RefusalStatus(const beast::error_code& ec, const beast::flat_buffer& buffer) {
  if (ec == http::error::end_of_stream) return 0;
  if (ec == http::error::buffer_overflow) {
    const auto data = buffer.cdata();
    return web::BufferFullRefusal({static_cast<const char*>(data.data()), data.size()}).Status;
  }
  if (ec == http::error::body_limit) return 413;
  if (ec == http::error::header_limit) return 431;
  return 400;
}

void CheckRefusal(int status, const std::string& what) {
  if (status != 0 && status != 400 && status != 413 && status != 431)
    Fail("a refusal with an unexpected status", what + " -> " + std::to_string(status));
}

// What the connection makes of the bytes: one line per request read, and a
// last line for the refusal or the end.
std::vector<std::string> Connection(std::string_view input, std::size_t piece) {
  std::vector<std::string> outcome;
  web::TRequestReader reader;
  beast::flat_buffer buffer{kesu::web::limits::kMaxUnparsedBytes};
  TStream stream{input, piece};
  for (;;) {
    web::TRequestParser& parser = reader.Start();
    beast::error_code ec;
    parser.eager(false);
    const bool head = Read(parser, buffer, stream, ec, [&] { return parser.is_header_done(); });
    if (head) {
      if (const auto refusal = web::HeadRefusal(web::HeadOf(parser.get()))) {
        outcome.push_back("refused 400: " + std::string(*refusal));
        return outcome;
      }
      reader.HeadRead();
      parser.eager(true);
      if (Read(parser, buffer, stream, ec, [&] { return parser.is_done(); })) {
        if (reader.TrailerAddedFields()) {
          outcome.push_back("refused 400: " + std::string(web::kTrailerRefusal));
          return outcome;
        }
        const web::TBeastRequest req = parser.release();
        // What the head check accepted is what the handlers see.
        if (const auto refusal = web::HeadRefusal(web::HeadOf(req)))
          Fail("an accepted request whose fields the head check refuses", std::string(*refusal));
        if (req.version() != 10 && req.version() != 11)
          Fail("a request of an unknown version", std::to_string(req.version()));
        if (req.body().size() > kesu::web::limits::kMaxBodyBytes)
          Fail("a body beyond the limit", std::to_string(req.body().size()));
        const auto forwardedFor = web::FieldValues(req, "X-Forwarded-For");
        const std::string_view last = forwardedFor.empty() ? "" : forwardedFor.back();
        const std::string direct = web::ClientAddressOf("192.0.2.1", false, last);
        if (direct != "192.0.2.1") Fail("a direct client's address taken from its fields", direct);
        const std::string proxied = web::ClientAddressOf("192.0.2.1", true, last);
        if (proxied.empty() || proxied.find(',') != std::string::npos)
          Fail("a client address that is no single entry", proxied);
        outcome.push_back(std::string(req.method_string()) + " " + std::string(req.target()) + " " +
                          std::to_string(req.body().size()) + " " + proxied);
        if (!req.keep_alive()) return outcome;
        continue;
      }
    }
    if (ec == http::error::buffer_overflow) {
      if (!parser.is_header_done())
        Fail("the read buffer filled before the head was complete", std::to_string(buffer.size()));
      if (buffer.size() != kesu::web::limits::kMaxUnparsedBytes)
        Fail("the read buffer refused more while not full", std::to_string(buffer.size()));
    }
    const int status = RefusalStatus(ec, buffer);
    CheckRefusal(status, ec.message());
    // Only the status: Beast may name the fault of a truncated head
    // differently depending on what it had seen when the bytes ended.
    outcome.push_back("end " + std::to_string(status));
    return outcome;
  }
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto atOnce = Connection(input, input.size() + 1);
  const auto inPieces = Connection(input, 1 + size % 7);
  if (atOnce != inPieces)
    Fail("the outcome depends on how the bytes arrive",
         "at once:\n" + Joined(atOnce) + "in pieces of " + std::to_string(1 + size % 7) + ":\n" +
             Joined(inPieces));
  // Any piece of the input as the last X-Forwarded-For line.
  const std::string_view field = input.substr(0, input.find('\n'));
  if (web::ClientAddressOf("198.51.100.2", false, field) != "198.51.100.2")
    Fail("a direct client's address taken from its fields", std::string(field));
  if (web::ClientAddressOf("198.51.100.2", true, field).empty())
    Fail("an empty client address", std::string(field));
  return 0;
}
