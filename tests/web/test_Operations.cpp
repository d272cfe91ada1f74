// What operators rely on: the health probe, the metrics and the access log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "HttpClient.h"
#include "web/AccessLog.h"
#include "web/Server.h"

namespace kesu::web {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::Get;
using testing::Post;
using testing::Reply;

// The samples of a Prometheus text exposition by name with labels
// ("kesu_events_total{outcome=\"answered\"}"); every line must be a comment
// or a sample.
std::map<std::string, double> Samples(const std::string& text) {
  // A sample is a lowercase name, at most one label in braces, one space and a value; m[1] is the
  // name with its label and m[3] the value, so "kesu_events_total{outcome=\"answered\"} 3" maps
  // that whole key to 3.
  static const std::regex kSample(R"(^([a-z_]+(\{[a-z_]+="[^"]*"\})?) (\S+)$)");
  std::map<std::string, double> samples;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("# HELP ") || line.starts_with("# TYPE ")) continue;
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, kSample)) << line;
    // A failed match leaves m empty, so a bad line is reported but adds nothing; a key seen twice
    // keeps its last value.
    if (!m.empty()) samples[m[1]] = std::stod(m[3]);
  }
  return samples;
}

// The files folder with its Timeout.htm is made for each test, but the server starts only when the
// test calls StartServer, so each test can set its own options.
class OperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = fs::temp_directory_path() /
             ("kesu-operations-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(files_);
    std::ofstream(files_ / "Timeout.htm") << "<p>ended</p>";
  }
  void TearDown() override {
    // The server is released before its folder is removed.
    server_.reset();
    fs::remove_all(files_);
  }
  // Port 0 lets the system pick a free port, read back through Port(); configure runs after the
  // defaults, so it can change any of them before the server is built.
  void StartServer(const std::function<void(TServerOptions&)>& configure = {}) {
    TServerOptions options;
    options.Bind = "127.0.0.1";
    options.Port = 0;
    options.FilesFolder = files_;
    if (configure) configure(options);
    server_ = std::make_unique<TServer>(options);
    server_->Start();
  }
  // Returns the reply unchecked so a test can assert on statuses other than 200.
  Reply Event(const std::string& session, const std::string& control, const std::string& event,
              json params, json values) {
    const json body{{"control", control}, {"event", event}, {"params", params}, {"values", values}};
    return Post(server_->Port(), session + "event", body.dump());
  }

  fs::path files_;
  std::unique_ptr<TServer> server_;
};

TEST_F(OperationsTest, MetricsCountSessionsEventsSizingsRefusalsAndEveryRequest) {
  StartServer();
  const unsigned short port = server_->Port();
  const Reply health = Get(port, "/healthz");
  EXPECT_EQ(health.Status, 200);
  EXPECT_EQ(health.Body, "ok\n");

  // The start page answers with a redirect whose location is the session path; it ends in a slash,
  // so appending "event" gives the event target.
  const std::string session = Get(port, "/").Header("location");
  // Entering the sizing page sizes the default case; then one good sizing,
  // one refused entry, one event that is not JSON, one unknown session.
  EXPECT_EQ(Event(session, "ProductPicture", "click", json::object(), json::object()).Status, 200);
  EXPECT_EQ(Event(session, "InletPressEdit", "keydown", {{"Which", "13"}},
                  {{"InletPressEdit", "150"}, {"OutletPressEdit", "60"}})
                .Status,
            200);
  // An entry that is not a number still gets 200: it is counted below as an answered event and as
  // the one stopped sizing.
  EXPECT_EQ(Event(session, "InletPressEdit", "keydown", {{"Which", "13"}},
                  {{"InletPressEdit", "not a number"}})
                .Status,
            200);
  // A body that is not JSON gets 400 and is the one refused event; it does not count as a
  // malformed request, which stays at 0 below.
  EXPECT_EQ(Post(port, session + "event", "{").Status, 400);
  EXPECT_EQ(Get(port, "/s/AAAAAAAAAAAAAAAAAAAAAA/").Status, 404);
  constexpr double kRequestsBefore = 7;  // health, start, four events, unknown session

  const Reply metrics = Get(port, "/metrics");
  ASSERT_EQ(metrics.Status, 200);
  EXPECT_EQ(metrics.Header("content-type"), "text/plain; version=0.0.4; charset=utf-8");
  auto s = Samples(metrics.Body);
  // The totals follow from the requests above: the three answered events are the click and both
  // Enter keydowns, and the two finished sizings are the default case and the good entry.
  EXPECT_EQ(s["kesu_sessions_open"], 1);
  EXPECT_EQ(s["kesu_sessions_started_total"], 1);
  EXPECT_EQ(s["kesu_sessions_ended_total"], 0);
  EXPECT_EQ(s[R"(kesu_events_total{outcome="answered"})"], 3);
  EXPECT_EQ(s[R"(kesu_events_total{outcome="refused"})"], 1);
  EXPECT_EQ(
      s[R"(kesu_sizings_total{outcome="sized"})"] + s[R"(kesu_sizings_total{outcome="warning"})"],
      2);
  EXPECT_EQ(s[R"(kesu_sizings_total{outcome="stopped"})"], 1);
  EXPECT_EQ(s[R"(kesu_refused_total{reason="unknown_session"})"], 1);
  EXPECT_EQ(s[R"(kesu_refused_total{reason="malformed"})"], 0);
  EXPECT_EQ(s["kesu_request_duration_seconds_count"], kRequestsBefore);
  // Histogram buckets are cumulative, so +Inf equals the count and the smallest bucket can hold at
  // most as many.
  EXPECT_EQ(s[R"(kesu_request_duration_seconds_bucket{le="+Inf"})"], kRequestsBefore);
  EXPECT_LE(s[R"(kesu_request_duration_seconds_bucket{le="0.0001"})"], kRequestsBefore);
  EXPECT_GT(s["kesu_request_duration_seconds_sum"], 0);
  EXPECT_GT(s["process_resident_memory_bytes"], 1e6);

  // A request the server refuses to read is counted by its reason.
  EXPECT_EQ(testing::SendRaw(port, "GET / HTTP/1.1\r\n\r\n").Status, 400);  // no Host
  // The raw request without Host is the only change since the first read, so malformed rises from
  // 0 to 1.
  s = Samples(Get(port, "/metrics").Body);
  EXPECT_EQ(s[R"(kesu_refused_total{reason="malformed"})"], 1);
}

// With a trusted proxy and a separate metrics listener, /metrics on the main port answers only a
// request coming from this machine, judged by the forwarded address; the metrics port serves
// metrics and health to anyone but no session page or file.
TEST_F(OperationsTest, MetricsAnswerOnlyThisMachineOrTheirOwnListener) {
  StartServer([](TServerOptions& o) {
    o.TrustedProxy = "127.0.0.1";
    o.MetricsBind = "127.0.0.1";
  });
  const unsigned short port = server_->Port();
  const unsigned short metricsPort = server_->MetricsPort();
  // Port 0 asks for a free port, so a nonzero port different from the main one shows a second
  // listener was opened.
  ASSERT_NE(metricsPort, 0);
  ASSERT_NE(metricsPort, port);
  const std::string fromOutside = "X-Forwarded-For: 203.0.113.9\r\n";
  const std::string fromHere = "X-Forwarded-For: 127.0.0.1\r\n";
  struct Case {
    unsigned short port;
    const char* target;
    std::string headers;
    int status;
  } cases[] = {
      {port, "/metrics", "", 200},
      {port, "/metrics", fromHere, 200},
      {port, "/metrics", fromOutside, 404},  // a client the proxy forwarded
      {port, "/healthz", fromOutside, 200},
      {metricsPort, "/metrics", fromOutside, 200},
      {metricsPort, "/healthz", "", 200},
      {metricsPort, "/", "", 404},  // the metrics listener starts no session
      {metricsPort, "/files/Timeout.htm", "", 404},
      {port, "/files/Timeout.htm", "", 200},
  };
  for (const Case& c : cases) {
    const Reply r = Get(c.port, c.target, testing::kChromeAgent, c.headers);
    EXPECT_EQ(r.Status, c.status) << c.port << c.target << c.headers;
  }
  // No request above, "/" on the metrics port included, may have opened a session.
  EXPECT_EQ(server_->SessionCount(), 0U);
}

// Each line holds the address, two dashes, the bracketed UTC time, the quoted request line with
// version 11 as HTTP/1.1 and 10 as HTTP/1.0, the status and the byte count; an id in a /s/ path is
// cut to four characters and "...", a path part that is no id becomes "...", quotes and control
// bytes become \xHH, an empty address "-" and an empty request line "-".
TEST(AccessLogTest, LinesAreCommonLogFormatWithSessionKeysCut) {
  const auto time = std::chrono::system_clock::from_time_t(1781330400);  // 2026-06-13 06:00:00 UTC
  const std::string id = "AbCdEfGhIjKlMnOpQrStUv";
  // The entries view their texts: these outlive the table.
  const std::string page = "/s/" + id + "/";
  // Only the id after the hyphen is cut; the prefix before it stays, as the expected line shows.
  const std::string taggedEvent = "/s/b7-" + id + "/event?x=1";
  struct Case {
    TAccessLogEntry entry;
    std::string line;
  } cases[] = {
      {{"192.0.2.7", time, "GET", page, 11, 200, 5120},
       "192.0.2.7 - - [13/Jun/2026:06:00:00 +0000] \"GET /s/AbCd.../ HTTP/1.1\" 200 5120\n"},
      {{"192.0.2.7", time, "POST", taggedEvent, 11, 200, 42},
       "192.0.2.7 - - [13/Jun/2026:06:00:00 +0000] \"POST /s/b7-AbCd.../event?x=1 HTTP/1.1\" 200 "
       "42\n"},
      {{"::1", time, "GET", "/s/not-an-id/", 10, 404, 9},
       "::1 - - [13/Jun/2026:06:00:00 +0000] \"GET /s/.../ HTTP/1.0\" 404 9\n"},
      {{"", time, "GET", "/files/a\"b\r\nc", 11, 404, 0},
       "- - - [13/Jun/2026:06:00:00 +0000] \"GET /files/a\\x22b\\x0D\\x0Ac HTTP/1.1\" 404 0\n"},
      {{"192.0.2.7", time, "", "", 11, 431, 26},
       "192.0.2.7 - - [13/Jun/2026:06:00:00 +0000] \"-\" 431 26\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(AccessLogLine(c.entry), c.line);
}

TEST_F(OperationsTest, TheAccessLogHasALinePerRequestRefusalsIncluded) {
  // Access log lines go to stderr, which is captured across three requests: the start redirect,
  // the session page and a raw request without Host.
  StartServer([](TServerOptions& o) { o.AccessLog = true; });
  ::testing::internal::CaptureStderr();
  const std::string session = Get(server_->Port(), "/").Header("location");
  Get(server_->Port(), session);
  testing::SendRaw(server_->Port(), "GET / HTTP/1.1\r\n\r\n");
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The session path is "/s/<id>/", so dropping three leading characters and one trailing leaves
  // the id.
  const std::string id = session.substr(3, session.size() - 4);
  EXPECT_EQ(log.find(id), std::string::npos) << log;  // the key to the session stays out
  EXPECT_NE(log.find("\"GET / HTTP/1.1\" 303 "), std::string::npos) << log;
  EXPECT_NE(log.find("\"GET /s/" + id.substr(0, 4) + ".../ HTTP/1.1\" 200 "), std::string::npos)
      << log;
  EXPECT_NE(log.find("\"GET / HTTP/1.1\" 400 "), std::string::npos) << log;
  // Exactly three lines: one per request, the refused one included.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
}

}  // namespace
}  // namespace kesu::web
