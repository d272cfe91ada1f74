#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace kesu::web {

// One request as the access log records it.
struct TAccessLogEntry {
  std::string_view ClientAddress;  // empty: "-"
  std::chrono::system_clock::time_point Time;
  std::string_view Method;  // empty when the request line could not be read
  std::string_view Target;
  unsigned Version = 11;  // 10 or 11
  int Status = 0;
  std::size_t BodyBytes = 0;
};

// The entry as one line of the Common Log Format, ending with a newline:
//   host - - [day/Mon/year:hh:mm:ss +0000] "METHOD target HTTP/1.1" status bytes
// The identifier in a session URL is the key to the session, so only its
// instance tag and first characters are written; characters that could end
// the line or the quoted request are escaped.
std::string AccessLogLine(const TAccessLogEntry& entry);

// Writes a line to standard error in one call, so lines of concurrent
// requests never interleave.
void WriteLogLine(std::string_view line);

}  // namespace kesu::web
