/*
 * Minimal blocking HTTP client for tests against a server on the loopback address. SendRaw writes
 * the given bytes unchanged and reads until the peer closes or a 10 s receive timeout expires. It
 * then splits the status line, headers and body into a Reply. Get and Post only build the request
 * text, with Connection: close, so that the server ends each reply by closing.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <stdexcept>
#include <string>

namespace kesu::web::testing {

struct Reply {
  int Status = 0;
  std::multimap<std::string, std::string> Headers;  // names in lower case
  std::string Body;
  // The server closed the connection (rather than the read timing out).
  bool Closed = false;
  // Returns the first value stored under the name, or an empty string; pass the name in lower
  // case, since keys are lowered when parsed.
  std::string Header(const std::string& name) const {
    const auto it = Headers.find(name);
    return it == Headers.end() ? std::string() : it->second;
  }
};

inline constexpr const char* kChromeAgent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "HeadlessChrome/120.0.0.0 "
    "Safari/537.36";

// Sends raw bytes to 127.0.0.1:port and reads the reply until the server
// closes the connection. Deliberately simple, so tests can send anything.
inline Reply SendRaw(unsigned short port, const std::string& bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  // Ten seconds without data makes recv fail with EAGAIN, ending the loop instead of hanging on a
  // server that keeps the connection open.
  timeval tv{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error("connect");
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may refuse early and close; read its answer
    sent += static_cast<std::size_t>(n);
  }
  std::string raw;
  char buf[65536];
  bool closed = false;
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      // Zero means an orderly close, and any error other than a timeout is also taken as closed;
      // only a timeout leaves Closed false.
      closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      break;
    }
    raw.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);

  Reply reply;
  reply.Closed = closed;
  const std::size_t headEnd = raw.find("\r\n\r\n");
  // Fewer than 12 bytes cannot hold "HTTP/1.1 200", and without the blank line the headers are
  // incomplete; Status then stays 0 and Body empty.
  if (raw.size() < 12 || headEnd == std::string::npos) return reply;
  // The code sits at offsets 9 to 11 of the status line, e.g. "HTTP/1.1 404 Not Found" gives 404.
  reply.Status = std::stoi(raw.substr(9, 3));
  std::size_t pos = raw.find("\r\n") + 2;
  while (pos < headEnd) {
    const std::size_t eol = raw.find("\r\n", pos);
    const std::string line = raw.substr(pos, eol - pos);
    const std::size_t colon = line.find(':');
    std::string name = line.substr(0, colon);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The value starts at the first non-space after the colon; trailing spaces are kept.
    reply.Headers.emplace(name, line.substr(line.find_first_not_of(' ', colon + 1)));
    pos = eol + 2;
  }
  // Everything after the blank line is the body, with no chunked decoding and no Content-Length
  // check.
  reply.Body = raw.substr(headEnd + 4);
  return reply;
}

inline Reply Get(unsigned short port, const std::string& target,
                 const std::string& agent = kChromeAgent, const std::string& extraHeaders = "") {
  return SendRaw(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + agent +
                           "\r\n" + extraHeaders + "Connection: close\r\n\r\n");
}

inline Reply Post(unsigned short port, const std::string& target, const std::string& body,
                  const std::string& contentType = "application/json") {
  return SendRaw(port, "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " +
                           std::string(kChromeAgent) + "\r\nContent-Type: " + contentType +
                           "\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace kesu::web::testing
