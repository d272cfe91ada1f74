/*
 * Gives each request a fresh Beast parser with the server's limits and counts chunk extensions
 * across the whole request. It records the head's field count so that trailer fields show up as a
 * larger count. Start must run before Parser, HeadRead or TrailerAddedFields, which all
 * dereference parser_.
 */
#include "web/RequestParser.h"

#include <iterator>

#include "web/Limits.h"

namespace kesu::web {

namespace http = boost::beast::http;

TRequestParser& TRequestReader::Start() {
  // emplace destroys the previous request's parser, so its limits and callback are set again
  // below.
  parser_.emplace();
  parser_->header_limit(static_cast<std::uint32_t>(limits::kMaxHeaderBytes));
  parser_->body_limit(limits::kMaxBodyBytes);
  // Both counts belong to one request and start again with each parser.
  chunkExtensionBytes_ = 0;
  headFields_ = 0;
  parser_->on_chunk_header(onChunkHeader_);
  return *parser_;
}

std::size_t TRequestReader::FieldCount() const {
  const auto& fields = parser_->get();
  // Counts every field line, repeated names included, so one added trailer line raises the total
  // by one.
  return static_cast<std::size_t>(std::distance(fields.begin(), fields.end()));
}

void TRequestReader::HeadRead() { headFields_ = FieldCount(); }

bool TRequestReader::TrailerAddedFields() const { return FieldCount() != headFields_; }

// One too long to fit the read buffer never gets here: the reader refuses
// the request when what is unparsed fills its buffer.
void TRequestReader::OnChunkHeader(boost::beast::string_view extensions,
                                   boost::beast::error_code& ec) {
  chunkExtensionBytes_ += extensions.size();
  // Extensions add up over all chunks, so many short ones are refused just like one long one.
  if (chunkExtensionBytes_ > limits::kMaxChunkExtensionBytes) ec = http::error::bad_chunk_extension;
}

TRequestHead HeadOf(const TBeastRequest& req) {
  TRequestHead head;
  head.Version = req.version();
  head.Hosts = FieldValues(req, http::field::host);
  head.TransferEncodings = FieldValues(req, http::field::transfer_encoding);
  return head;
}

}  // namespace kesu::web
