// kesu-load: drives kesu-server over HTTP on this machine and reports the
// throughput and latency of page events, next to that of a static installed
// file served by the same server.
//
//   kesu-load --server build/release/app/kesu-server --files files
//             --sessions 32 --events 200 --connections 8   (one line)
//   kesu-load --port 8880 ...        (a server that is already running)
//   kesu-load --server ... --memory 1000   (also: resident memory per session)
//   kesu-load --server ... --memory 1000 --session-timeout 10 --events 0
//       resident memory empty, with the sessions, and once they have timed out
//   kesu-load --server ... --flood 2100
//       one client asks for the entry page again and again on one connection:
//       how many sessions it gets, and how long until it may start one again
//   kesu-load --port 8880 --open 32
//       opens 32 sessions on their sizing page and prints their URLs, one per
//       line, for another load generator (scripts/http-bench drives wrk)
//   kesu-load --server ... --soak 600 --sessions 32 --sample 30
//       sessions sizing with hostile events between, each checked against its
//       case sized alone, with the server's resident memory over time
//
// A server started by kesu-load trusts 127.0.0.1 as its reverse proxy, and
// each session names its own client address in X-Forwarded-For, so the limit
// of sessions per address applies to the flood's one client only. Only
// 127.0.0.1 is ever contacted, and every count is bounded.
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
#include <mutex>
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
constexpr long kMaxFlood = 10000;
constexpr long kMaxSoakSeconds = 24 * 3600;
constexpr long kMaxSessionTimeout = 3600;

struct Options {
  unsigned short port = 0;
  std::string server;  // start this server binary when set
  std::string files = "files";
  long sessions = 32;
  long events = 200;  // per session
  long connections = 8;
  std::string staticPath = "/files/kesu.css";
  long memorySessions = 0;  // measure memory with this many idle sessions first
  long sessionTimeout = 0;  // given to the server started; 0: its default
  long flood = 0;           // entry page requests of one client
  long soakSeconds = 0;
  long sampleSeconds = 30;  // soak: resident memory sampled this often
  long open = 0;            // sessions to open and print
};

// The client address session number `n` names (X-Forwarded-For).
std::string ClientAddress(long n) {
  return "10." + std::to_string((n >> 16) & 255) + "." + std::to_string((n >> 8) & 255) + "." +
         std::to_string(n & 255);
}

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
  Reply Request(const std::string& method, const std::string& target, const std::string& body = {},
                const std::string& client = {}) {
    std::string req =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + kAgent + "\r\n";
    if (!client.empty()) req += "X-Forwarded-For: " + client + "\r\n";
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

std::atomic<long> gNextClient{1};

// Opens a new session and its sizing page, as a client of its own; returns
// the session's base URL.
std::string OpenSizingPage(Connection& conn,
                           const std::string& client = ClientAddress(gNextClient++)) {
  const auto r = conn.Request("GET", "/", {}, client);
  if (r.status != 303) throw std::runtime_error("session not created: " + std::to_string(r.status));
  conn.Request("POST", r.location + "event", R"({"control":"ProductPicture","event":"click"})",
               client);
  conn.Request("GET", r.location, {}, client);  // the browser loads the sizing page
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
    const std::string timeout = std::to_string(o.sessionTimeout > 0 ? o.sessionTimeout : 1200);
    ::execl(o.server.c_str(), o.server.c_str(), "--port", "0", "--bind", "127.0.0.1", "--files",
            o.files.c_str(), "--session-timeout", timeout.c_str(), "--trusted-proxy", "127.0.0.1",
            static_cast<char*>(nullptr));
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

double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// How often the server looks for idle sessions with this timeout (as the
// server computes it): a quarter of the timeout, 50 ms to 30 s.
std::chrono::milliseconds ReaperPeriod(long timeoutSeconds) {
  return std::clamp(std::chrono::milliseconds(timeoutSeconds * 1000 / 4),
                    std::chrono::milliseconds(50), std::chrono::milliseconds(30000));
}

// One client asks for the entry page `o.flood` times on one connection and
// leaves every session there. Reports what it got, then how long until the
// same client may start a session again (the life of an abandoned entry page).
void Flood(const Options& o) {
  const std::string client = "192.0.2.77";
  Connection conn(o.port);
  long created = 0, refused = 0, other = 0;
  const auto start = Clock::now();
  for (long i = 0; i < o.flood; ++i) {
    const int status = conn.Request("GET", "/", {}, client).status;
    (status == 303 ? created : status == 503 ? refused : other) += 1;
  }
  const double seconds = SecondsSince(start);
  std::printf(
      "flood: %ld x GET / from one client in %.2f s: %ld sessions, %ld refused (503), "
      "%ld other\n",
      o.flood, seconds, created, refused, other);
  Connection other2(o.port);
  const int neighbour = other2.Request("GET", "/", {}, "192.0.2.78").status;
  std::printf("flood: meanwhile another client starting a session gets %d\n", neighbour);
  if (refused == 0) return;
  // Poll once a second until the client is let in again; bounded by the
  // longest an entry page can live.
  const auto last = Clock::now();
  const double bound = (o.sessionTimeout > 0 ? o.sessionTimeout : 1200) + 60.0;
  while (SecondsSince(last) < bound) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Connection poll(o.port);
    if (poll.Request("GET", "/", {}, client).status == 303) {
      std::printf("flood: the client may start a session again %.0f s after its last request\n",
                  SecondsSince(last));
      return;
    }
  }
  std::printf("flood: the client was still refused after %.0f s\n", bound);
}

// Resident memory of the server empty, with `o.memorySessions` idle sizing
// sessions, and once they have all timed out.
void MemoryReturn(const Options& o, pid_t server) {
  Connection conn(o.port);
  conn.Request("GET", o.staticPath);
  const long empty = ResidentKb(server);
  std::vector<std::string> sessions;
  for (long s = 0; s < o.memorySessions; ++s) {
    sessions.push_back(OpenSizingPage(conn));
    Sizing(conn, sessions.back());
  }
  const long peak = ResidentKb(server);
  std::printf("memory: empty %ld KB, with %ld idle sizing sessions %ld KB (%.1f KB per session)\n",
              empty, o.memorySessions, peak,
              static_cast<double>(peak - empty) / static_cast<double>(o.memorySessions));
  if (o.sessionTimeout <= 0) return;
  // Sessions end within a reaper period after their timeout; their memory is
  // given back on the round after that.
  const auto wait = std::chrono::seconds(o.sessionTimeout) + 3 * ReaperPeriod(o.sessionTimeout) +
                    std::chrono::seconds(1);
  std::printf("memory: waiting %.1f s for the sessions to time out\n",
              std::chrono::duration<double>(wait).count());
  std::this_thread::sleep_for(wait);
  Connection check(o.port);
  const int status = check.Request("GET", sessions.front()).status;
  if (status != 404)
    throw std::runtime_error("the sessions have not ended: " + std::to_string(status));
  const long after = ResidentKb(server);
  std::printf(
      "memory: after the sessions timed out %ld KB: %.0f %% of what the sessions took "
      "returned\n",
      after, 100.0 * static_cast<double>(peak - after) / static_cast<double>(peak - empty));
}

// One sizing case per session: fluid state, fluid, pressure unit, valve size
// and flow, all different from session to session.
struct SizingCase {
  std::string stateRadio;
  long material;
  long pressUnit;
  long size;
  std::string flow;
};

SizingCase CaseFor(long i) {
  const char* states[] = {"LiquidRB", "GasRB", "SteamRB"};
  const long materials = i % 3 == 0 ? 37 : i % 3 == 1 ? 33 : 1;
  return {states[i % 3], (i * 7) % materials, i % 10, (i * 5) % 24, std::to_string(10 + 3 * i)};
}

std::string EventJson(const std::string& control, const std::string& event,
                      const std::string& params, const std::string& values) {
  return R"({"control":")" + control + R"(","event":")" + event + R"(","params":)" + params +
         R"(,"values":)" + values + "}";
}

// Sizes the case in the session, as the browser sends it; returns the
// results grid as the page shows it, empty if an answer was not 200.
std::string SizeCase(Connection& conn, const std::string& session, const std::string& client,
                     const SizingCase& c) {
  std::string states = "{";
  for (const char* radio : {"LiquidRB", "GasRB", "SteamRB"}) {
    if (states.size() > 1) states += ",";
    states += std::string("\"") + radio + "\":" + (c.stateRadio == radio ? "true" : "false");
  }
  states += "}";
  const std::string events[] = {
      EventJson(c.stateRadio, "click", "{}", states),
      EventJson("MaterialCombo", "change", "{}",
                R"({"MaterialCombo":)" + std::to_string(c.material) + "}"),
      EventJson("PressUnitCombo", "change", "{}",
                R"({"PressUnitCombo":)" + std::to_string(c.pressUnit) + "}"),
      EventJson("SizeCombo", "change", "{}", R"({"SizeCombo":)" + std::to_string(c.size) + "}"),
      EventJson(
          "InletPressEdit", "keydown", R"({"Which":"13"})",
          R"({"Flowedit":")" + c.flow + R"(","InletPressEdit":"100","OutletPressEdit":"60"})"),
  };
  for (const auto& e : events) {
    if (conn.Request("POST", session + "event", e, client).status != 200) return {};
  }
  const auto page = conn.Request("GET", session, {}, client);
  const auto from = page.body.find("id=\"ResultGrid\"");
  const auto to = page.body.find("</table>", from);
  if (page.status != 200 || from == std::string::npos || to == std::string::npos) return {};
  return page.body.substr(from, to - from);
}

// Events a careless or hostile client sends, with the statuses that are a
// right answer to each: never a server error, never a lost session.
struct Hostile {
  std::string body;
  int status;
};

std::vector<Hostile> HostileEvents() {
  const std::string huge(200000, '9');
  const std::string hugeText(300000, 'x');
  return {
      {EventJson("InletPressEdit", "keydown", R"({"Which":"13"})", R"({"InletPressEdit":"12abc"})"),
       200},
      {EventJson("OutletPressEdit", "keydown", R"({"Which":"13"})",
                 R"({"OutletPressEdit":"1e400"})"),
       200},
      {EventJson("Flowedit", "keydown", R"({"Which":"13"})", R"({"Flowedit":"-0"})"), 200},
      {EventJson("Flowedit", "keydown", R"({"Which":"13"})", R"({"Flowedit":")" + huge + "\"}"),
       200},
      {EventJson("InletPressEdit", "keydown", R"({"Which":"13"})",
                 R"({"InletPressEdit":")" + hugeText + "\"}"),
       200},
      {EventJson("PasswordEdit", "keydown", R"({"Which":"13"})", R"({"PasswordEdit":"guess"})"),
       200},
      {EventJson("NoSuchControl", "click", "{}", "{}"), 400},
      {EventJson("InletPressEdit", "explode", "{}", "{}"), 400},
      {EventJson("SizeCombo", "change", "{}", R"({"SizeCombo":987654})"), 400},  // no such item
      {R"({"page":987654321,"control":"RefreshButton","event":"click"})", 200},  // stale page
      {R"({"control":"RefreshButton","event":)", 400},                           // cut short
      {"[1,2,3]", 400},
  };
}

// Sessions sizing their own case over and over with hostile events between;
// each result must equal that of its case sized alone in a fresh session.
// Returns the number of failures.
long Soak(const Options& o, pid_t server) {
  std::vector<std::string> expected(static_cast<std::size_t>(o.sessions));
  {
    Connection conn(o.port);
    for (long s = 0; s < o.sessions; ++s) {
      const std::string client = ClientAddress(gNextClient++);
      expected[static_cast<std::size_t>(s)] =
          SizeCase(conn, OpenSizingPage(conn, client), client, CaseFor(s));
      if (expected[static_cast<std::size_t>(s)].empty())
        throw std::runtime_error("case " + std::to_string(s) + " could not be sized alone");
    }
  }
  const std::vector<Hostile> hostile = HostileEvents();
  std::atomic<long> rounds{0}, failures{0}, mismatches{0}, reconnects{0};
  std::atomic<bool> stop{false};
  std::mutex logMutex;
  const auto fail = [&](long session, const std::string& what) {
    ++failures;
    const std::lock_guard lock(logMutex);
    if (failures <= 20) std::fprintf(stderr, "soak: session %ld: %s\n", session, what.c_str());
  };
  std::vector<std::thread> threads;
  for (long s = 0; s < o.sessions; ++s) {
    threads.emplace_back([&, s] {
      const std::string client = ClientAddress(gNextClient++);
      const SizingCase c = CaseFor(s);
      std::string session;
      for (long round = 0; !stop; ++round) {
        try {
          Connection conn(o.port);
          if (session.empty()) session = OpenSizingPage(conn, client);
          while (!stop) {
            const std::string grid = SizeCase(conn, session, client, c);
            if (grid != expected[static_cast<std::size_t>(s)]) {
              ++mismatches;
              fail(s, grid.empty() ? "sizing answered with an error"
                                   : "results differ from the case sized alone");
            }
            // A few hostile events, a different selection each round.
            for (std::size_t k = 0; k < 4; ++k) {
              const Hostile& h = hostile[(static_cast<std::size_t>(round) * 5 + k * 3 +
                                          static_cast<std::size_t>(s)) %
                                         hostile.size()];
              const int status = conn.Request("POST", session + "event", h.body, client).status;
              if (status != h.status) {
                fail(s, "hostile event answered " + std::to_string(status) + ", expected " +
                            std::to_string(h.status) + ": " + h.body.substr(0, 80));
              }
            }
            ++rounds;
            ++round;
          }
        } catch (const std::exception& e) {
          ++reconnects;
          fail(s, std::string("connection: ") + e.what());
        }
      }
    });
  }
  const auto start = Clock::now();
  std::vector<long> samples;
  const auto sample = [&] {
    if (server <= 0) return;
    samples.push_back(ResidentKb(server));
    std::printf("soak: %6.0f s  resident %ld KB  rounds %ld  failures %ld\n", SecondsSince(start),
                samples.back(), rounds.load(), failures.load());
    std::fflush(stdout);
  };
  sample();
  while (SecondsSince(start) < static_cast<double>(o.soakSeconds)) {
    const double next =
        std::min(static_cast<double>(o.soakSeconds),
                 static_cast<double>(o.sampleSeconds) * (static_cast<double>(samples.size())));
    const double left = next - SecondsSince(start);
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    sample();
  }
  stop = true;
  for (auto& t : threads) t.join();
  std::printf(
      "soak: %ld sessions for %ld s: %ld rounds (each a full sizing and 4 hostile events), "
      "%ld failures, %ld results differing from the case sized alone, %ld reconnects\n",
      o.sessions, o.soakSeconds, rounds.load(), failures.load(), mismatches.load(),
      reconnects.load());
  if (samples.size() >= 3) {
    // The first sample is before the sessions have made their pages.
    const auto [lo, hi] = std::minmax_element(samples.begin() + 1, samples.end());
    std::printf("soak: resident memory after the start %ld..%ld KB, last %ld KB (first %ld KB)\n",
                *lo, *hi, samples.back(), samples[1]);
  }
  return failures;
}

// N sessions on their sizing page; page events, sizing events and a static
// file, each `o.events` times per session.
void Throughput(const Options& o) {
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
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  pid_t server = -1;
  int status = 0;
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
        o.events = Number(v, 0, kMaxEvents, "--events");  // 0: no throughput run
      else if (a == "--connections")
        o.connections = Number(v, 1, kMaxConnections, "--connections");
      else if (a == "--static")
        o.staticPath = std::string(v);
      else if (a == "--memory")
        o.memorySessions = Number(v, 1, kMaxSessions, "--memory");
      else if (a == "--session-timeout")
        o.sessionTimeout = Number(v, 1, kMaxSessionTimeout, "--session-timeout");
      else if (a == "--flood")
        o.flood = Number(v, 1, kMaxFlood, "--flood");
      else if (a == "--soak")
        o.soakSeconds = Number(v, 1, kMaxSoakSeconds, "--soak");
      else if (a == "--open")
        o.open = Number(v, 1, kMaxSessions, "--open");
      else if (a == "--sample")
        o.sampleSeconds = Number(v, 1, kMaxSoakSeconds, "--sample");
      else
        throw std::invalid_argument("unknown option " + std::string(a));
    }
    if (!o.server.empty()) server = StartServer(o);
    if (o.port == 0)
      throw std::invalid_argument("give --port of a running server or --server PATH");

    if (o.open > 0) {
      Connection conn(o.port);
      for (long s = 0; s < o.open; ++s) std::printf("%s\n", OpenSizingPage(conn).c_str());
      o.events = 0;
    } else if (o.flood > 0) {
      Flood(o);
      o.events = 0;
    } else if (o.soakSeconds > 0) {
      if (Soak(o, server) > 0) status = 1;
      o.events = 0;
    } else if (o.memorySessions > 0 && o.sessionTimeout > 0) {
      if (server <= 0)
        throw std::invalid_argument("--memory needs --server (its process is measured)");
      MemoryReturn(o, server);
    } else if (o.memorySessions > 0) {
      // Memory held by idle sessions on their sizing page, measured on the
      // fresh server before any other load.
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

    if (o.events > 0) Throughput(o);
  } catch (const std::exception& e) {
    std::cerr << "kesu-load: " << e.what() << '\n';
    if (server > 0) ::kill(server, SIGTERM);
    return 1;
  }
  if (server > 0) {
    ::kill(server, SIGTERM);
    int serverStatus = 0;
    ::waitpid(server, &serverStatus, 0);
  }
  return status;
}
