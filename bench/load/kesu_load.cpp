// kesu-load: drives kesu-server over HTTP on this machine and reports the
// throughput and latency of page events, next to that of a static installed
// file served by the same server.
//
//   kesu-load --server build/release/app/kesu-server --files files
//             --sessions 32 --events 200 --connections 8   (one line)
//   kesu-load --port 8880 ...        (a server that is already running)
//   kesu-load --server ... --memory 1000   (also: resident memory per session)
//
// Only 127.0.0.1 is ever contacted, and every count is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kAgent = "Mozilla/5.0 (X11; Linux x86_64) kesu-load Chrome/120.0";
// Bounds that keep a run short and the machine responsive.
constexpr long kMaxSessions = 1000;
constexpr long kMaxEvents = 10000;
constexpr long kMaxConnections = 64;

struct Options {
  unsigned short port = 0;
  std::string server;  // start this server binary when set
  std::string files = "files";
  long sessions = 32;
  long events = 200;  // per session
  long connections = 8;
  std::string staticPath = "/files/kesu.css";
  long memorySessions = 0;  // measure memory with this many idle sessions first
};

// One keep-alive HTTP/1.1 connection to 127.0.0.1.
class Connection {
 public:
  explicit Connection(unsigned short port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { ::close(fd_); }

  // Sends a request and returns (status, Location header, body).
  struct Reply {
    int status = 0;
    std::string location;
    std::string body;
  };
  Reply Request(const std::string& method, const std::string& target,
                const std::string& body = {}) {
    std::string req =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + kAgent + "\r\n";
    if (!body.empty()) {
      req += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n";
    }
    req += "\r\n" + body;
    for (std::size_t sent = 0; sent < req.size();) {
      const ssize_t n = ::send(fd_, req.data() + sent, req.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("send failed");
      sent += static_cast<std::size_t>(n);
    }
    std::size_t headEnd;
    while ((headEnd = buf_.find("\r\n\r\n")) == std::string::npos) Fill();
    Reply reply;
    reply.status = std::stoi(buf_.substr(9, 3));
    std::size_t length = 0;
    const std::string head = buf_.substr(0, headEnd);
    for (std::size_t pos = 0; pos < head.size();) {
      std::size_t eol = head.find("\r\n", pos);
      if (eol == std::string::npos) eol = head.size();
      const std::string line = head.substr(pos, eol - pos);
      std::string lower = line;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      if (lower.starts_with("content-length:")) length = std::stoul(line.substr(15));
      if (lower.starts_with("location:"))
        reply.location = line.substr(line.find_first_not_of(' ', 9));
      pos = eol + 2;
    }
    while (buf_.size() < headEnd + 4 + length) Fill();
    reply.body = buf_.substr(headEnd + 4, length);
    buf_.erase(0, headEnd + 4 + length);
    return reply;
  }

 private:
  void Fill() {
    char chunk[16384];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) throw std::runtime_error("connection closed");
    buf_.append(chunk, static_cast<std::size_t>(n));
  }
  int fd_ = -1;
  std::string buf_;
};

struct Stats {
  double seconds = 0;
  std::vector<double> latenciesMs;
  long failures = 0;
};

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// Runs `total` requests spread over `connections` threads; request(i, conn)
// performs request number i and returns whether it succeeded.
template <class F>
Stats Drive(const Options& o, long connections, const std::vector<std::vector<long>>& work,
            F request) {
  Stats stats;
  std::vector<std::vector<double>> lat(static_cast<std::size_t>(connections));
  std::atomic<long> failures{0};
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (long k = 0; k < connections; ++k) {
    threads.emplace_back([&, k] {
      Connection conn(o.port);
      for (const long item : work[static_cast<std::size_t>(k)]) {
        const auto t0 = Clock::now();
        if (!request(item, conn)) ++failures;
        lat[static_cast<std::size_t>(k)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
    });
  }
  for (auto& t : threads) t.join();
  stats.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& l : lat) stats.latenciesMs.insert(stats.latenciesMs.end(), l.begin(), l.end());
  stats.failures = failures;
  return stats;
}

void Print(const char* what, Stats& s) {
  const double n = static_cast<double>(s.latenciesMs.size());
  const double p50 = Percentile(s.latenciesMs, 50);  // sorts the latencies
  const double p90 = Percentile(s.latenciesMs, 90);
  const double p99 = Percentile(s.latenciesMs, 99);
  const double max = s.latenciesMs.empty() ? 0.0 : s.latenciesMs.back();
  std::printf(
      "%-14s %7.0f requests %9.1f /s  latency ms: p50 %6.2f  p90 %6.2f  p99 %6.2f  max %7.2f  "
      "failures %ld\n",
      what, n, n / s.seconds, p50, p90, p99, max, s.failures);
}

long Number(std::string_view text, long min, long max, const char* name) {
  long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) {
    throw std::invalid_argument(std::string(name) + " must be " + std::to_string(min) + ".." +
                                std::to_string(max));
  }
  return v;
}

// Resident memory of a process in kilobytes, from /proc.
long ResidentKb(pid_t pid) {
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (f == nullptr) throw std::runtime_error("cannot read the server's memory");
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::string_view(line).starts_with("VmRSS:")) kb = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(f);
  return kb;
}

// Opens a new session and its sizing page; returns the session's base URL.
std::string OpenSizingPage(Connection& conn) {
  const auto r = conn.Request("GET", "/");
  if (r.status != 303) throw std::runtime_error("session not created: " + std::to_string(r.status));
  conn.Request("POST", r.location + "event", R"({"control":"ProductPicture","event":"click"})");
  conn.Request("GET", r.location);  // the browser loads the sizing page
  return r.location;
}

// A sizing event: Enter in the inlet pressure entry, with the values the page
// sends; the answer carries the recomputed results.
constexpr const char* kSizingEvent =
    R"({"control":"InletPressEdit","event":"keydown","params":{"Which":"13"},)"
    R"("values":{"InletPressEdit":"100","OutletPressEdit":"80","Flowedit":"10"}})";

bool Sizing(Connection& conn, const std::string& session) {
  const auto r = conn.Request("POST", session + "event", kSizingEvent);
  return r.status == 200 && r.body.find("\"changes\"") != std::string::npos;
}

// Starts the server on a free port of 127.0.0.1; returns its process id.
pid_t StartServer(Options& o) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(o.server.c_str(), o.server.c_str(), "--port", "0", "--bind", "127.0.0.1", "--files",
            o.files.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(out[1]);
  std::string line;
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  const auto colon = line.rfind(':');
  if (line.find("listening") == std::string::npos || colon == std::string::npos) {
    throw std::runtime_error("server did not start: " + line);
  }
  o.port = static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  pid_t server = -1;
  try {
    for (int i = 1; i + 1 < argc; i += 2) {
      const std::string_view a = argv[i], v = argv[i + 1];
      if (a == "--port")
        o.port = static_cast<unsigned short>(Number(v, 1, 65535, "--port"));
      else if (a == "--server")
        o.server = std::string(v);
      else if (a == "--files")
        o.files = std::string(v);
      else if (a == "--sessions")
        o.sessions = Number(v, 1, kMaxSessions, "--sessions");
      else if (a == "--events")
        o.events = Number(v, 1, kMaxEvents, "--events");
      else if (a == "--connections")
        o.connections = Number(v, 1, kMaxConnections, "--connections");
      else if (a == "--static")
        o.staticPath = std::string(v);
      else if (a == "--memory")
        o.memorySessions = Number(v, 1, kMaxSessions, "--memory");
      else
        throw std::invalid_argument("unknown option " + std::string(a));
    }
    if (!o.server.empty()) server = StartServer(o);
    if (o.port == 0)
      throw std::invalid_argument("give --port of a running server or --server PATH");

    // Memory held by idle sessions on their sizing page, measured on the
    // fresh server before any other load.
    if (o.memorySessions > 0) {
      if (server <= 0)
        throw std::invalid_argument("--memory needs --server (its process is measured)");
      Connection conn(o.port);
      conn.Request("GET", o.staticPath);
      const long empty = ResidentKb(server);
      // Each session has been used once: its page loaded and one sizing made.
      for (long s = 0; s < o.memorySessions; ++s) Sizing(conn, OpenSizingPage(conn));
      const long full = ResidentKb(server);
      std::printf(
          "memory: empty server %ld KB, with %ld idle sizing sessions %ld KB: %.1f KB per "
          "session\n",
          empty, o.memorySessions, full,
          static_cast<double>(full - empty) / static_cast<double>(o.memorySessions));
    }

    // N sessions, each on its sizing page.
    std::vector<std::string> sessions;
    {
      Connection conn(o.port);
      for (long s = 0; s < o.sessions; ++s) sessions.push_back(OpenSizingPage(conn));
    }
    const long connections = std::min(o.connections, o.sessions);
    // Each connection drives its own sessions, so one session's events stay in order.
    std::vector<std::vector<long>> eventWork(static_cast<std::size_t>(connections));
    for (long e = 0; e < o.events; ++e) {
      for (long s = 0; s < o.sessions; ++s)
        eventWork[static_cast<std::size_t>(s % connections)].push_back(s);
    }
    const std::string event =
        R"({"control":"Version1","event":"click","values":{"PasswordEdit":"Password"}})";
    Stats events = Drive(o, connections, eventWork, [&](long s, Connection& conn) {
      const auto r = conn.Request("POST", sessions[static_cast<std::size_t>(s)] + "event", event);
      return r.status == 200 && r.body.find("Version: ") != std::string::npos;
    });
    Stats sizings = Drive(o, connections, eventWork, [&](long s, Connection& conn) {
      return Sizing(conn, sessions[static_cast<std::size_t>(s)]);
    });
    Stats statics = Drive(o, connections, eventWork, [&](long, Connection& conn) {
      return conn.Request("GET", o.staticPath).status == 200;
    });

    std::printf("kesu-load: %ld sessions x %ld events over %ld connections\n", o.sessions, o.events,
                connections);
    Print("page events", events);
    Print("sizing events", sizings);
    Print("static file", statics);
    const auto rate = [](const Stats& st) {
      return static_cast<double>(st.latenciesMs.size()) / st.seconds;
    };
    std::printf("events/s : static/s = %.2f\n", rate(events) / rate(statics));
    std::printf("sizing events/s : static/s = %.2f\n", rate(sizings) / rate(statics));
  } catch (const std::exception& e) {
    std::cerr << "kesu-load: " << e.what() << '\n';
    if (server > 0) ::kill(server, SIGTERM);
    return 1;
  }
  if (server > 0) {
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
  }
  return 0;
}
