// The HTTP round trip against a real server on a free port.
#include "web/Server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "HttpClient.h"
#include "web/Limits.h"

namespace kesu::web {
namespace {

namespace fs = std::filesystem;
using testing::Get;
using testing::Post;
using testing::Reply;
using testing::SendRaw;

// Timeout.htm holds this text, so a test recognises the timeout page by finding it in a body.
constexpr const char* kTimeoutText = "Your session has ended (test)";

// The parent folders are made first so that session folders can be written directly. The temporary
// stream flushes and closes at the end of the statement.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Each test gets its own files folder, named by process id and test name. Leftovers are removed
// first. The folder gets a timeout page, a stylesheet and secret.txt, whose text "installed" must
// never appear in an answer.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = fs::temp_directory_path() /
             ("kesu-web-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(files_);
    WriteFile(files_ / "Timeout.htm", std::string("<p>") + kTimeoutText + "</p>");
    WriteFile(files_ / "kesu.css", "body{}");
    WriteFile(files_ / "secret.txt", "installed, but not in any cache");
  }
  void TearDown() override {
    // The server is destroyed before its folder is removed.
    server_.reset();
    fs::remove_all(files_);
  }

  // Port 0 lets the system choose a free port, which is read back only after Start. `configure`
  // may change any option before the server is built.
  void StartServer(std::chrono::seconds timeout = limits::kSessionTimeout,
                   const std::function<void(TServerOptions&)>& configure = {}) {
    TServerOptions options;
    options.Bind = "127.0.0.1";
    options.Port = 0;
    options.FilesFolder = files_;
    options.SessionTimeout = timeout;
    if (configure) configure(options);
    server_ = std::make_unique<TServer>(options);
    server_->Start();
    port_ = server_->Port();
  }

  // A new session's base URL, "/s/{id}/".
  std::string NewSession() {
    // The entry GET answers 303, and its Location is the session's URL.
    const Reply r = Get(port_, "/");
    EXPECT_EQ(r.Status, 303);
    return r.Header("location");
  }
  // IdOf strips "/s/" and the trailing slash: "/s/abc/" has 7 characters, and substr(3, 3) gives
  // "abc".
  static std::string IdOf(const std::string& url) { return url.substr(3, url.size() - 4); }

  fs::path files_;
  std::unique_ptr<TServer> server_;
  unsigned short port_ = 0;
};

// Two entry requests give two distinct 22-character identifiers and two registered sessions. The
// session page then carries the listed protective headers.
TEST_F(ServerTest, FirstRequestStartsASessionWithARandomIdentifierInTheUrl) {
  StartServer();
  const std::string a = NewSession();
  const std::string b = NewSession();
  ASSERT_TRUE(a.starts_with("/s/") && a.ends_with("/")) << a;
  EXPECT_EQ(IdOf(a).size(), 22U);
  EXPECT_NE(a, b);
  EXPECT_EQ(server_->SessionCount(), 2U);

  const Reply page = Get(port_, a);
  EXPECT_EQ(page.Status, 200);
  EXPECT_NE(page.Body.find("id=\"ProductPicture\""), std::string::npos);
  EXPECT_EQ(page.Header("referrer-policy"), "no-referrer");
  EXPECT_EQ(page.Header("cache-control"), "no-store");
  EXPECT_EQ(page.Header("x-content-type-options"), "nosniff");
  EXPECT_NE(page.Header("content-security-policy").find("script-src 'self'"), std::string::npos);
}

// Browser agents are admitted with 303. Tools and an empty agent get 403 with a page naming the
// supported browsers, and refused agents start no session.
TEST_F(ServerTest, RejectsUnsupportedBrowsersAndAcceptsTheCommonOnes) {
  StartServer();
  const char* accepted[] = {
      testing::kChromeAgent,
      "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0",
      "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_2) AppleWebKit/605.1.15 (KHTML, like Gecko) "
      "Version/17.2 Safari/605.1.15",
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/120.0.0.0 Safari/537.36 Edg/120.0.2210.91",
  };
  for (const char* agent : accepted) EXPECT_EQ(Get(port_, "/", agent).Status, 303) << agent;
  const std::size_t sessions = server_->SessionCount();
  for (const char* agent : {"curl/8.5.0", "Wget/1.21", ""}) {
    const Reply r = Get(port_, "/", agent);
    EXPECT_EQ(r.Status, 403) << agent;
    EXPECT_NE(r.Body.find("Firefox"), std::string::npos);
  }
  EXPECT_EQ(server_->SessionCount(), sessions);
}

// An identifier of the right length that is not held, a malformed one, and a cache path under an
// unknown one all get the timeout page. An event to an unknown session does too. Neither a session
// nor a folder is created.
TEST_F(ServerTest, UnknownSessionGetsTheTimeoutPageAndCreatesNothing) {
  StartServer();
  for (const std::string target :
       {"/s/AAAAAAAAAAAAAAAAAAAAAA/", "/s/nonsense/", "/s/AAAAAAAAAAAAAAAAAAAAAA/cache/x.pdf"}) {
    const Reply r = Get(port_, target);
    EXPECT_EQ(r.Status, 404) << target;
    EXPECT_NE(r.Body.find(kTimeoutText), std::string::npos) << target;
  }
  const Reply event =
      Post(port_, "/s/AAAAAAAAAAAAAAAAAAAAAA/event", R"({"control":"x","event":"click"})");
  EXPECT_NE(event.Body.find(kTimeoutText), std::string::npos);
  EXPECT_EQ(server_->SessionCount(), 0U);
  EXPECT_FALSE(fs::exists(files_ / "AAAAAAAAAAAAAAAAAAAAAA"));
}

// A session's files live in files_/{id}. The cache route reads only from the asking session's own
// folder.
TEST_F(ServerTest, ServesOnlyTheSessionsOwnCachedFiles) {
  StartServer();
  const std::string a = NewSession();
  const std::string b = NewSession();
  WriteFile(files_ / IdOf(a) / "KesuReport.pdf", "%PDF a");
  WriteFile(files_ / IdOf(b) / "KesuReport.pdf", "%PDF b");

  const Reply own = Get(port_, a + "cache/KesuReport.pdf");
  EXPECT_EQ(own.Status, 200);
  EXPECT_EQ(own.Body, "%PDF a");
  EXPECT_EQ(own.Header("content-type"), "application/pdf");
  // The PDF viewer may load its plugin; nothing may run a script.
  EXPECT_NE(own.Header("content-security-policy").find("default-src 'none'"), std::string::npos);
  EXPECT_NE(own.Header("content-security-policy").find("object-src 'self'"), std::string::npos);
  EXPECT_EQ(own.Header("content-security-policy").find("script-src"), std::string::npos);

  const std::string idB = IdOf(b);
  // These targets try every way out of the session's folder: a raw "..", percent-encoded slashes
  // and dots in either case, an absolute path, a bare ".." and an empty name. They also reach
  // session folders or the parent through the /files/ route. Each must fail without leaking either
  // file's text.
  const std::string refused[] = {
      a + "cache/../" + idB + "/KesuReport.pdf",
      a + "cache/..%2F" + idB + "%2FKesuReport.pdf",
      a + "cache/%2e%2e%2f" + idB + "%2fKesuReport.pdf",
      a + "cache/..%2Fsecret.txt",
      a + "cache/%2Fetc%2Fpasswd",
      a + "cache/..",
      a + "cache/",
      // Session folders sit inside the installed files folder; never through it.
      "/files/" + idB + "/KesuReport.pdf",
      "/files/../secret.txt",
      "/files/%2e%2e/" + idB + "/KesuReport.pdf",
  };
  for (const auto& target : refused) {
    const Reply r = Get(port_, target);
    EXPECT_GE(r.Status, 400) << target;
    EXPECT_EQ(r.Body.find("%PDF"), std::string::npos) << target;
    EXPECT_EQ(r.Body.find("installed"), std::string::npos) << target;
  }
  const Reply css = Get(port_, "/files/kesu.css");
  EXPECT_EQ(css.Status, 200);
  EXPECT_EQ(css.Header("content-type"), "text/css; charset=utf-8");
}

// With an instance name the identifier is "b7-" plus 22 characters, which is 25 in all. The
// session's folder moves to SessionDataFolder, and the folder of the same name under files_ is
// neither served nor deleted.
TEST_F(ServerTest, AnInstanceTagsItsSessionsAndKeepsTheirFoldersInTheSessionDataFolder) {
  const fs::path data = files_ / "run" / "sessions";
  StartServer(limits::kSessionTimeout, [&](TServerOptions& o) {
    o.Instance = "b7";
    o.SessionDataFolder = data;
  });
  const std::string a = NewSession();
  ASSERT_TRUE(a.starts_with("/s/b7-")) << a;
  EXPECT_EQ(IdOf(a).size(), 3U + 22U);
  WriteFile(data / IdOf(a) / "KesuReport.pdf", "%PDF a");
  WriteFile(files_ / IdOf(a) / "KesuReport.pdf", "%PDF in the files folder");

  const Reply own = Get(port_, a + "cache/KesuReport.pdf");
  EXPECT_EQ(own.Status, 200);
  EXPECT_EQ(own.Body, "%PDF a");
  EXPECT_EQ(own.Header("x-kesu-instance"), "b7");
  // The proof a proxy routed right: every answer names the instance, the
  // timeout page of an identifier it does not hold included.
  const Reply other = Get(port_, "/s/c9-AAAAAAAAAAAAAAAAAAAAAA/");
  EXPECT_NE(other.Body.find(kTimeoutText), std::string::npos);
  EXPECT_EQ(other.Header("x-kesu-instance"), "b7");

  server_->Stop();
  EXPECT_FALSE(fs::exists(data / IdOf(a)));
  EXPECT_TRUE(fs::exists(files_ / IdOf(a) / "KesuReport.pdf"));  // not the session's folder
}

TEST_F(ServerTest, RefusesAnInstanceNameAProxyCouldNotRouteBy) {
  // The test shows that an uppercase letter, a hyphen, a slash and a 17-character name are each
  // refused when the server is built, before anything is started.
  for (const char* name : {"B7", "b-7", "b/7", "abcdefghij0123456"}) {
    TServerOptions options;
    options.Instance = name;
    EXPECT_THROW(TServer server(options), std::invalid_argument) << name;
  }
}

// A body one byte over kMaxBodyBytes gets 413, and a Cookie over kMaxHeaderBytes gets 431.
TEST_F(ServerTest, RefusesRequestsBeyondTheLimitsAndKeepsServing) {
  StartServer();
  const std::string session = NewSession();
  const std::string big(limits::kMaxBodyBytes + 1, 'x');
  EXPECT_EQ(Post(port_, session + "event", big).Status, 413);
  const std::string cookie(limits::kMaxHeaderBytes + 1, 'c');
  EXPECT_EQ(Get(port_, session, testing::kChromeAgent, "Cookie: a=" + cookie + "\r\n").Status, 431);
  // Requests that are not HTTP, or broken HTTP: refused, never a crash.
  struct Raw {
    std::string bytes;
    int status;
  };
  // These are bytes that are not HTTP, a non-numeric Content-Length, a chunk size "zz", a NUL
  // inside the target, a request line beyond the head limit, and an unknown method. The final GET
  // shows the server still answers after all of them.
  const Raw raws[] = {
      {"\x16\x03\x01 not http at all\r\n\r\n", 400},
      {"GET /s/x/ HTTP/1.1\r\nContent-Length: nope\r\n\r\n", 400},
      {"POST " + session + "event HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
      {std::string("GET /files/a") + '\0' + "b HTTP/1.1\r\n\r\n", 400},
      {"GET /" + std::string(limits::kMaxHeaderBytes, 'a') + " HTTP/1.1\r\n\r\n", 431},
      {"BREW " + session + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 405},
  };
  for (const auto& raw : raws) {
    EXPECT_EQ(SendRaw(port_, raw.bytes).Status, raw.status) << raw.bytes.substr(0, 60);
  }
  EXPECT_EQ(Get(port_, session).Status, 200);
}

// Broken JSON and an unknown control get 400, a form content type gets 415, and a GET of the event
// route gets 405. None of them moves the session off its entry page.
TEST_F(ServerTest, MalformedEventIsRefusedAndTheSessionGoesOn) {
  StartServer();
  const std::string session = NewSession();
  EXPECT_EQ(Post(port_, session + "event", "{not json").Status, 400);
  EXPECT_EQ(Post(port_, session + "event", R"({"control":"Nope","event":"click"})").Status, 400);
  EXPECT_EQ(Post(port_, session + "event", R"({"control":"ProductPicture","event":"click"})",
                 "application/x-www-form-urlencoded")
                .Status,
            415);
  EXPECT_EQ(Get(port_, session + "event").Status, 405);
  // Still the entry page, and it still works.
  EXPECT_NE(Get(port_, session).Body.find("page-TSplashForm"), std::string::npos);
  const Reply entered =
      Post(port_, session + "event", R"({"control":"ProductPicture","event":"click"})");
  EXPECT_EQ(entered.Status, 200);
  // An event that changes the page answers with a reload request instead of markup, and the next
  // GET shows the sizing page.
  EXPECT_EQ(entered.Body, R"({"reload":true})");
  EXPECT_NE(Get(port_, session).Body.find("page-Tcalderform"), std::string::npos);
}

// One session moving to the sizing page leaves the other on the entry page, and controls of one
// page are unknown in the other.
TEST_F(ServerTest, SessionsKeepTheirOwnPages) {
  StartServer();
  const std::string a = NewSession();
  const std::string b = NewSession();
  ASSERT_EQ(Post(port_, a + "event", R"({"control":"ProductPicture","event":"click"})").Status,
            200);
  EXPECT_NE(Get(port_, a).Body.find("page-Tcalderform"), std::string::npos);
  EXPECT_NE(Get(port_, b).Body.find("page-TSplashForm"), std::string::npos);
  // A's controls do not exist in B's session.
  EXPECT_EQ(Post(port_, b + "event", R"({"control":"Version1","event":"click"})").Status, 400);
}

TEST_F(ServerTest, IdleSessionEndsAndItsFolderIsDeleted) {
  // With a one-second timeout, polling every 200 ms keeps `keep` active. The loop waits up to 10 s
  // for the idle session's folder to be deleted.
  StartServer(std::chrono::seconds(1));
  const std::string session = NewSession();
  const std::string keep = NewSession();
  const fs::path folder = files_ / IdOf(session);
  WriteFile(folder / "KesuReport.pdf", "%PDF");
  WriteFile(folder / "Chart.png", "png");
  // `keep` is used more often than the timeout; `session` is left alone.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fs::exists(folder) && std::chrono::steady_clock::now() < deadline) {
    EXPECT_EQ(Get(port_, keep).Status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_FALSE(fs::exists(folder));
  // The ended session gets the timeout page, and only `keep` stays registered.
  EXPECT_NE(Get(port_, session).Body.find(kTimeoutText), std::string::npos);
  EXPECT_EQ(Get(port_, keep).Status, 200);
  EXPECT_EQ(server_->SessionCount(), 1U);
}

// Stop ends both sessions: the one with a folder has it deleted, and the count drops to 0.
// Timeout.htm is not a session folder and stays.
TEST_F(ServerTest, StoppingEndsEverySessionLikeATimeout) {
  StartServer();
  const std::string withFolder = NewSession();
  NewSession();  // a session that never made a folder ends without error
  WriteFile(files_ / IdOf(withFolder) / "KesuReport.pdf", "%PDF");
  server_->Stop();
  EXPECT_FALSE(fs::exists(files_ / IdOf(withFolder)));
  EXPECT_EQ(server_->SessionCount(), 0U);
  EXPECT_TRUE(fs::exists(files_ / "Timeout.htm"));
}

// ---- Hostile requests, connection caps, HEAD and the security policy ----

// A connection from `source` (one of the loopback addresses) to the server,
// left open; -1 when it could not be made.
int Connect(unsigned short port, const char* source = "127.0.0.1") {
  // The socket is bound to `source` before connecting, so the server sees that address. The
  // destination is always 127.0.0.1.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, source, &local.sin_addr);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the server closes the connection, without a word, within `wait`.
bool ClosedWithoutAnswer(int fd, std::chrono::seconds wait) {
  // A receive timeout of `wait` bounds the wait. A return of 0 is an orderly close, and any error
  // other than the timeout also counts as closed. A byte received or the timeout running out gives
  // false.
  timeval tv{static_cast<time_t>(wait.count()), 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  char c = 0;
  const ssize_t n = ::recv(fd, &c, 1, 0);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// A GET from `source`, tried until the server admits it (a connection closed
// just before is given back asynchronously).
Reply GetWhenAdmitted(unsigned short port, const std::string& target) {
  // A Status of 0 means no answer came. The request is retried every 50 ms for up to 5 s.
  Reply r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    r = Get(port, target);
    if (r.Status != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return r;
}

// There is no Connection: close, so the connection stays open after the answer unless the server
// refuses the request.
std::string ChunkedPost(const std::string& target, const std::string& chunks) {
  return "POST " + target +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
         "Transfer-Encoding: chunked\r\n\r\n" +
         chunks;
}

// Every row is followed by a smuggled GET of secret.txt. The refused request must be answered
// once, and then the connection must be closed so the smuggled bytes are never read as a request.
TEST_F(ServerTest, HostileRequestsAreRefusedAndTheConnectionIsClosed) {
  StartServer();
  const std::string event = NewSession() + "event";
  // A second request hidden in the body of the first: if the first were read
  // without its body, the second would be answered (with the secret file).
  const std::string smuggled = "GET /files/secret.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const std::string post = "POST /files/kesu.css HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  const std::string overHead(limits::kMaxHeaderBytes + 1024, 'x');
  std::string manyExtensions;  // each small, together beyond the head's limit
  // Forty 1-byte chunks each carry an extension of about 2000 bytes, roughly 80 KB of extension
  // text in one body.
  for (int i = 0; i < 40; ++i) manyExtensions += "1;e=" + std::string(2000, 'x') + "\r\nx\r\n";
  struct Row {
    std::string name;
    std::string bytes;
    int status;
  };
  // The transfer codings other than a lone "chunked", together with conflicting lengths and Host
  // lines, get 400. A 17-digit hex chunk size does not fit in 64 bits. "200000" in hex is
  // 2,097,152 bytes, which is beyond the body limit and gives 413 before any data is read.
  const Row rows[] = {
      {"gzip coding", post + "Transfer-Encoding: gzip\r\n\r\n" + smuggled, 400},
      {"chunked then gzip", post + "Transfer-Encoding: chunked, gzip\r\n\r\n" + smuggled, 400},
      {"gzip then chunked", post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n" + smuggled,
       400},
      {"codings on two lines",
       post + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled,
       400},
      {"unknown coding", post + "Transfer-Encoding: xchunked\r\n\r\n" + smuggled, 400},
      {"identity coding", post + "Transfer-Encoding: identity\r\n\r\n" + smuggled, 400},
      {"chunked and a length",
       post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n" + smuggled, 400},
      {"two lengths", post + "Content-Length: 0\r\nContent-Length: 60\r\n\r\n" + smuggled, 400},
      {"no Host", "GET /files/kesu.css HTTP/1.1\r\n\r\n" + smuggled, 400},
      {"two Hosts", "GET /files/kesu.css HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n" + smuggled, 400},
      {"two Hosts in HTTP/1.0", "GET /files/kesu.css HTTP/1.0\r\nHost: a\r\nHost: b\r\n\r\n", 400},
      {"overlong chunk extension", ChunkedPost(event, "2;e=" + overHead + "\r\n{}\r\n0\r\n\r\n"),
       400},
      {"overlong extension of the last chunk",
       ChunkedPost(event, "2\r\n{}\r\n0;e=" + overHead + "\r\n\r\n"), 400},
      {"extensions beyond the limit together", ChunkedPost(event, manyExtensions + "0\r\n\r\n"),
       400},
      {"overlong trailer", ChunkedPost(event, "2\r\n{}\r\n0\r\nX-T: " + overHead + "\r\n\r\n"),
       431},
      // Trailer fields would join the head's after it was checked: a second
      // Host, or a forwarded address the proxy never wrote.
      {"a trailer with a second Host", ChunkedPost(event, "2\r\n{}\r\n0\r\nHost: evil\r\n\r\n"),
       400},
      {"a trailer with a forwarded address",
       ChunkedPost(event, "2\r\n{}\r\n0\r\nX-Forwarded-For: 6.6.6.6\r\n\r\n" + smuggled), 400},
      {"bad chunk size", ChunkedPost(event, "zz\r\n{}\r\n0\r\n\r\n"), 400},
      {"chunk size overflowing", ChunkedPost(event, "fffffffffffffffff\r\n{}\r\n0\r\n\r\n"), 400},
      {"chunk beyond the body limit", ChunkedPost(event, "200000\r\n{}\r\n0\r\n\r\n"), 413},
  };
  for (const auto& row : rows) {
    const Reply r = SendRaw(port_, row.bytes);
    EXPECT_EQ(r.Status, row.status) << row.name;
    EXPECT_TRUE(r.Closed) << row.name;
    // A second answer would bring its own head.
    EXPECT_EQ(r.Body.find("\r\n\r\n"), std::string::npos) << row.name << ": a second answer";
    EXPECT_EQ(r.Body.find("installed"), std::string::npos) << row.name;
  }
  // What the server accepts of the same kind.
  const Row accepted[] = {
      {"HTTP/1.0 without Host", "GET /files/kesu.css HTTP/1.0\r\n\r\n", 200},
      {"chunked with an extension",
       ChunkedPost(event, "2;e=1\r\n{}\r\n0\r\n\r\n" + std::string("GET /files/kesu.css HTTP/"
                                                                   "1.1\r\nHost: a\r\n"
                                                                   "Connection: close\r\n\r\n")),
       400},  // the event (no control) refused, then the next request answered
  };
  for (const auto& row : accepted) {
    const Reply r = SendRaw(port_, row.bytes);
    EXPECT_EQ(r.Status, row.status) << row.name;
    EXPECT_TRUE(r.Closed) << row.name;
  }
  // The same bytes are sent again to look at the pipelined second answer. Body holds everything
  // after the first answer's head, so it must contain the stylesheet's answer.
  const Reply pipelined = SendRaw(port_, accepted[1].bytes);
  EXPECT_NE(pipelined.Body.find("HTTP/1.1 200"), std::string::npos);
  EXPECT_NE(pipelined.Body.find("body{}"), std::string::npos);
  EXPECT_EQ(Get(port_, "/files/kesu.css").Status, 200);
}

// Sends `head`, then `filler` up to `total` bytes, and reports how much the
// server took before it closed the connection and what it answered.
struct TFlood {
  std::size_t Sent = 0;
  int Status = 0;
};
TFlood Flood(unsigned short port, const std::string& head, const std::string& filler,
             std::size_t total) {
  const int fd = Connect(port);
  EXPECT_GE(fd, 0);
  TFlood flood;
  // Ten-second send and receive timeouts keep a stalled server from hanging the test. MSG_NOSIGNAL
  // turns a send after the server closed into an error instead of SIGPIPE.
  timeval tv{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(head.size()))
    return flood;
  while (flood.Sent < total) {
    const ssize_t n = ::send(fd, filler.data(), filler.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    flood.Sent += static_cast<std::size_t>(n);
  }
  char buf[512];
  const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
  // In "HTTP/1.1 NNN" the three status digits sit at bytes 9 to 11.
  if (n > 12) flood.Status = std::stoi(std::string(buf + 9, 3));
  ::close(fd);
  return flood;
}

TEST_F(ServerTest, HugeTrailersAndChunkExtensionsAreRefusedWithoutBeingRead) {
  StartServer();
  const std::string event = NewSession() + "event";
  // 32 MiB is 33,554,432 bytes, and the check allows at most a quarter of it, 8 MiB, to be taken
  // before the close.
  constexpr std::size_t k32MiB = std::size_t{32} << 20;
  // The server stops reading at the head's limit and closes; the client's
  // sending then fails long before 32 MiB (socket buffers hold a few MiB).
  const TFlood trailer = Flood(port_, ChunkedPost(event, "2\r\n{}\r\n0\r\n"),
                               "X-T: " + std::string(1000, 'a') + "\r\n", k32MiB);
  EXPECT_LT(trailer.Sent, k32MiB / 4);
  // A status of 0 is accepted because the answer may be lost when the connection ends with unread
  // data still queued.
  EXPECT_TRUE(trailer.Status == 431 || trailer.Status == 0) << trailer.Status;
  const TFlood extension =
      Flood(port_, ChunkedPost(event, "2;e="), std::string(65536, 'a'), k32MiB);
  EXPECT_LT(extension.Sent, k32MiB / 4);
  EXPECT_TRUE(extension.Status == 400 || extension.Status == 0) << extension.Status;
  EXPECT_EQ(Get(port_, "/files/kesu.css").Status, 200);
}

// Four idle connections fill the total cap of 4, and a fifth from another address is closed
// without an answer. After one idle connection closes, a new GET is admitted once its slot is
// given back.
TEST_F(ServerTest, ConnectionsBeyondTheCapAreClosedAtOnce) {
  StartServer(limits::kSessionTimeout, [](TServerOptions& o) { o.MaxConnections = 4; });
  int idle[4];
  for (int& fd : idle) ASSERT_GE(fd = Connect(port_), 0);
  const int refused = Connect(port_, "127.0.0.2");  // another address: the total decides
  ASSERT_GE(refused, 0);
  EXPECT_TRUE(ClosedWithoutAnswer(refused, std::chrono::seconds(5)));
  ::close(refused);
  ::close(idle[0]);
  EXPECT_EQ(GetWhenAdmitted(port_, "/files/kesu.css").Status, 200);
  for (int i = 1; i < 4; ++i) ::close(idle[i]);
}

// Three idle connections fill the per-address cap of 3, so a fourth from the same address is
// closed. Another address is still served.
TEST_F(ServerTest, OneAddressHoldsAtMostItsShareOfConnections) {
  StartServer(limits::kSessionTimeout, [](TServerOptions& o) { o.MaxConnectionsPerAddress = 3; });
  int idle[3];
  for (int& fd : idle) ASSERT_GE(fd = Connect(port_), 0);
  const int refused = Connect(port_);
  ASSERT_GE(refused, 0);
  EXPECT_TRUE(ClosedWithoutAnswer(refused, std::chrono::seconds(5)));
  ::close(refused);
  // Another address is served meanwhile.
  const int other = Connect(port_, "127.0.0.2");
  ASSERT_GE(other, 0);
  const std::string get = "GET /files/kesu.css HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(::send(other, get.data(), get.size(), MSG_NOSIGNAL), static_cast<ssize_t>(get.size()));
  // Fifteen bytes are read so the 12-character status line can be compared.
  char buf[16] = {};
  EXPECT_GT(::recv(other, buf, sizeof buf - 1, 0), 12);
  EXPECT_EQ(std::string(buf, 12), "HTTP/1.1 200");
  ::close(other);
  ::close(idle[0]);
  EXPECT_EQ(GetWhenAdmitted(port_, "/files/kesu.css").Status, 200);
  for (int i = 1; i < 3; ++i) ::close(idle[i]);
}

// Five idle connections from the proxy's address exceed the per-address cap of 3, yet a sixth
// request carrying X-Forwarded-For is served.
TEST_F(ServerTest, TheTrustedProxyIsNotHeldToThePerAddressCap) {
  StartServer(limits::kSessionTimeout, [](TServerOptions& o) {
    o.MaxConnectionsPerAddress = 3;
    o.TrustedProxy = "127.0.0.1";
  });
  int idle[5];
  for (int& fd : idle) ASSERT_GE(fd = Connect(port_), 0);
  const Reply r =
      Get(port_, "/files/kesu.css", testing::kChromeAgent, "X-Forwarded-For: 203.0.113.9\r\n");
  EXPECT_EQ(r.Status, 200);
  for (const int fd : idle) ::close(fd);
}

TEST_F(ServerTest, HeadAnswersLikeGetWithoutTheBody) {
  StartServer();
  const std::string head = "HEAD /files/kesu.css HTTP/1.1\r\nHost: a\r\nUser-Agent: " +
                           std::string(testing::kChromeAgent) + "\r\n\r\n";
  const std::string get = "GET /files/kesu.css HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
  // Kept alive: the next answer must start right after the HEAD's headers.
  const Reply r = SendRaw(port_, head + get);
  EXPECT_EQ(r.Status, 200);
  EXPECT_EQ(r.Header("content-length"), "6");  // "body{}"
  EXPECT_EQ(r.Header("content-type"), "text/css; charset=utf-8");
  EXPECT_TRUE(r.Body.starts_with("HTTP/1.1 200")) << r.Body.substr(0, 40);
  EXPECT_TRUE(r.Body.ends_with("\r\n\r\nbody{}")) << r.Body;

  const Reply missing =
      SendRaw(port_, "HEAD /files/none.css HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(missing.Status, 404);
  // A HEAD for a missing file reports the length of "Not found\n", 10 bytes, but sends nothing.
  EXPECT_EQ(missing.Header("content-length"), std::to_string(std::string("Not found\n").size()));
  EXPECT_EQ(missing.Body, "");
  const std::string session = NewSession();
  const Reply page = SendRaw(port_, "HEAD " + session + " HTTP/1.1\r\nHost: a\r\nUser-Agent: " +
                                        testing::kChromeAgent + "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(page.Status, 200);
  // A HEAD of the session page gives the full page's length, over 1000 bytes, with an empty body.
  EXPECT_GT(std::stoul(page.Header("content-length")), 1000U);
  EXPECT_EQ(page.Body, "");
}

TEST_F(ServerTest, EveryAnswerCarriesTheSecurityPolicy) {
  StartServer();
  const std::string policy = "default-src 'none'; script-src 'self'";
  // The answers cover a served file, a missing file, an unknown path, an unknown session, a
  // request refused for lacking Host, and the entry redirect. Each must start its policy with the
  // same two directives.
  const Reply answers[] = {
      Get(port_, "/files/kesu.css"),
      Get(port_, "/files/none.css"),
      Get(port_, "/nowhere"),
      Get(port_, "/s/AAAAAAAAAAAAAAAAAAAAAA/"),
      SendRaw(port_, "GET / HTTP/1.1\r\n\r\n"),  // refused before any route
      Get(port_, "/"),
  };
  const int statuses[] = {200, 404, 404, 404, 400, 303};
  for (std::size_t i = 0; i < std::size(answers); ++i) {
    EXPECT_EQ(answers[i].Status, statuses[i]) << i;
    EXPECT_TRUE(answers[i].Header("content-security-policy").starts_with(policy)) << i;
  }
}

}  // namespace
}  // namespace kesu::web
