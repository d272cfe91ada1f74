#pragma once

// Boost 1.74 with g++ 12 in C++20 needs <utility> ahead of Beast.
#include <utility>

#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "web/RequestChecks.h"

// How the server parses a request: the parser with the server's limits, and
// the facts of its head that RequestChecks judges. Included by the server and
// by the fuzzer of the request reader only, so that Beast stays out of the
// rest of the web layer.
namespace kesu::web {

using TBeastRequest = boost::beast::http::request<boost::beast::http::string_body>;
using TRequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// The parser of one request at a time, as a connection reads them. The
// parser keeps a reference to its chunk callback, so the callback and the
// count it keeps live here, and the reader neither moves nor copies.
class TRequestReader {
 public:
  TRequestReader() = default;
  TRequestReader(const TRequestReader&) = delete;
  TRequestReader& operator=(const TRequestReader&) = delete;

  // A fresh parser for the next request: the head and body limits, and all
  // of the request's chunk extensions counted against their own limit
  // (bad_chunk_extension beyond it).
  TRequestParser& Start();
  // The parser Start made.
  TRequestParser& Parser() { return *parser_; }

  // Once the head is read and accepted: remembers how many fields it has.
  void HeadRead();
  // Whether the trailer of a chunked body added fields to the head's. The
  // parser merges trailer fields into the head, where a Host, a Cookie or an
  // X-Forwarded-For would pass for the head's own after the head was
  // checked; browsers never send request trailers, so such a request is
  // refused.
  bool TrailerAddedFields() const;

 private:
  std::size_t FieldCount() const;

  std::optional<TRequestParser> parser_;
  std::size_t chunkExtensionBytes_ = 0;
  std::size_t headFields_ = 0;
  std::function<void(std::uint64_t, boost::beast::string_view, boost::beast::error_code&)>
      onChunkHeader_ = [this](std::uint64_t, boost::beast::string_view extensions,
                              boost::beast::error_code& ec) { OnChunkHeader(extensions, ec); };

  void OnChunkHeader(boost::beast::string_view extensions, boost::beast::error_code& ec);
};

// The values of every line of one field, in the order they arrived.
template <class Name>
std::vector<std::string_view> FieldValues(const TBeastRequest& req, Name name) {
  std::vector<std::string_view> values;
  const auto [first, last] = req.equal_range(name);
  for (auto it = first; it != last; ++it)
    values.emplace_back(it->value().data(), it->value().size());
  return values;
}

// The facts of a parsed head that RequestChecks judges.
TRequestHead HeadOf(const TBeastRequest& req);

}  // namespace kesu::web
