// The HTTP round trip against a real server on a free port.
#include "web/Server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

constexpr const char* kTimeoutText = "Your session has ended (test)";

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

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
    server_.reset();
    fs::remove_all(files_);
  }

  void StartServer(std::chrono::seconds timeout = limits::kSessionTimeout) {
    TServerOptions options;
    options.Bind = "127.0.0.1";
    options.Port = 0;
    options.FilesFolder = files_;
    options.SessionTimeout = timeout;
    server_ = std::make_unique<TServer>(options);
    server_->Start();
    port_ = server_->Port();
  }

  // A new session's base URL, "/s/{id}/".
  std::string NewSession() {
    const Reply r = Get(port_, "/");
    EXPECT_EQ(r.Status, 303);
    return r.Header("location");
  }
  static std::string IdOf(const std::string& url) { return url.substr(3, url.size() - 4); }

  fs::path files_;
  std::unique_ptr<TServer> server_;
  unsigned short port_ = 0;
};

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

  const std::string idB = IdOf(b);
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
  const Raw raws[] = {
      {"\x16\x03\x01 not http at all\r\n\r\n", 400},
      {"GET /s/x/ HTTP/1.1\r\nContent-Length: nope\r\n\r\n", 400},
      {"POST " + session + "event HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
      {std::string("GET /files/a") + '\0' + "b HTTP/1.1\r\n\r\n", 400},
      {"GET /" + std::string(limits::kMaxHeaderBytes, 'a') + " HTTP/1.1\r\n\r\n", 431},
      {"BREW " + session + " HTTP/1.1\r\nConnection: close\r\n\r\n", 405},
  };
  for (const auto& raw : raws) {
    EXPECT_EQ(SendRaw(port_, raw.bytes).Status, raw.status) << raw.bytes.substr(0, 60);
  }
  EXPECT_EQ(Get(port_, session).Status, 200);
}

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
  EXPECT_EQ(entered.Body, R"({"reload":true})");
  EXPECT_NE(Get(port_, session).Body.find("page-Tcalderform"), std::string::npos);
}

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
  EXPECT_NE(Get(port_, session).Body.find(kTimeoutText), std::string::npos);
  EXPECT_EQ(Get(port_, keep).Status, 200);
  EXPECT_EQ(server_->SessionCount(), 1U);
}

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

}  // namespace
}  // namespace kesu::web
