#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kesu::web {

// The parts of an HTTP request the handlers read.
struct THttpRequest {
  std::string Method;
  std::string Target;
  std::string UserAgent;
  std::string Cookie;
  std::string ContentType;
  std::string Body;
  // The client's address: the peer's, or the one a trusted reverse proxy
  // forwarded for it.
  std::string ClientAddress;
  // Whether /metrics may be answered: the client is on this machine, or the
  // request came to the listener set aside for metrics.
  bool MetricsAllowed = false;
};

struct THttpResponse {
  int Status = 200;
  std::string ContentType = "text/html; charset=utf-8";
  std::string Body;
  std::vector<std::pair<std::string, std::string>> Headers;  // besides the standard ones
  // Session pages and answers must not be stored (the identifier is in the URL).
  bool NoStore = true;
};

}  // namespace kesu::web
