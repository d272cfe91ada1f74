// Session routes called directly, as the server calls them on a session's strand.
#include "web/Routes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "HttpClient.h"
#include "ui/Page.h"
#include "web/ServerController.h"

namespace kesu::web {
namespace {

class RoutesTest : public ::testing::Test {
 protected:
  RoutesTest()
      : registry_(4),
        context_{"/nonexistent", registry_},
        session_(TIWServerController::StartSession("/nonexistent", {})) {}

  THttpResponse Request(const std::string& method, const std::string& rest,
                        const std::string& cookie = "") {
    THttpRequest r;
    r.Method = method;
    r.Target = session_->App.SessionURL() + rest;
    r.UserAgent = testing::kChromeAgent;
    r.Cookie = cookie;
    return HandleSessionRequest(context_, *session_, r);
  }

  TSessionRegistry registry_;
  TServerContext context_;
  std::shared_ptr<TSession> session_;
};

// The pending download is served from the session once and then cleared, so the same GET a second
// time finds nothing and answers 404.
TEST_F(RoutesTest, ADownloadIsSentOnceAsAnAttachment) {
  session_->PendingDownload = ui::TDownload{"Boiler feed.ksf", "application/ksf", "KSF;1;2"};
  const THttpResponse first = Request("GET", "download");
  EXPECT_EQ(first.Status, 200);
  EXPECT_EQ(first.ContentType, "application/ksf");
  EXPECT_EQ(first.Body, "KSF;1;2");
  ASSERT_EQ(first.Headers.size(), 1U);
  EXPECT_EQ(first.Headers[0].first, "Content-Disposition");
  EXPECT_EQ(first.Headers[0].second, "attachment; filename=\"Boiler feed.ksf\"");
  EXPECT_EQ(Request("GET", "download").Status, 404);
}

// The name of a download is the user's text: nothing in it may end the header
// or the quoted name or name a folder, a name beyond ASCII travels in the
// RFC 5987 form beside an ASCII stand-in, and a long name is cut keeping its
// extension.
TEST_F(RoutesTest, ADownloadNameFromTheUserIsMadeSafeForTheHeader) {
  // A 150-character stem is too long: with ".ksf" it is cut to 96 x's plus the extension, 100
  // characters in all, and without an extension it is cut to 100 x's.
  const std::string longStem(150, 'x');
  struct Case {
    std::string name;
    std::string disposition;
  };
  // Each case is a raw name and the Content-Disposition it must give. Quotes, CR, LF, slashes,
  // backslashes and control bytes are dropped, surrounding spaces are trimmed, and a name left
  // empty becomes "download". Each non-ASCII character becomes one underscore, so "Größe" turns
  // into "Gr__e". Then filename* carries the percent-encoded UTF-8, in which the space, ';' and
  // '%' are encoded too.
  const Case cases[] = {
      {"my \"case\"\r\n.ksf", "attachment; filename=\"my case.ksf\""},
      {"../a/b\\c\t\x01\x7F.ksf", "attachment; filename=\"..abc.ksf\""},
      {"x\r\nSet-Cookie: a=b.ksf", "attachment; filename=\"xSet-Cookie: a=b.ksf\""},
      {"  Line 4  ", "attachment; filename=\"Line 4\""},
      {"\r\n\"/", "attachment; filename=\"download\""},
      {"Kessel Größe 50°.ksf",
       "attachment; filename=\"Kessel Gr__e 50_.ksf\"; "
       "filename*=UTF-8''Kessel%20Gr%C3%B6%C3%9Fe%2050%C2%B0.ksf"},
      {"阀门 α;%.ksf",
       "attachment; filename=\"__ _;%.ksf\"; "
       "filename*=UTF-8''%E9%98%80%E9%97%A8%20%CE%B1%3B%25.ksf"},
      {longStem + ".ksf", "attachment; filename=\"" + std::string(96, 'x') + ".ksf\""},
      {longStem, "attachment; filename=\"" + std::string(100, 'x') + "\""},
  };
  // Every case sets a new pending download, because the GET before it used up the last one.
  for (const Case& c : cases) {
    session_->PendingDownload = ui::TDownload{c.name, "application/ksf", "x"};
    const THttpResponse r = Request("GET", "download");
    ASSERT_EQ(r.Headers.size(), 1U) << c.name;
    EXPECT_EQ(r.Headers[0].second, c.disposition) << c.name;
  }
}

// The Cookie header is split into name and value pairs in their order, and the values are kept as
// sent, so "-1%3B0" stays encoded. After EndSession the same session object answers with the
// timeout page. The context's folder holds no Timeout.htm, so this is the plain fallback text.
TEST_F(RoutesTest, TheRequestsCookiesReachThePagesAndAnEndedSessionAnswersWithTheTimeoutPage) {
  EXPECT_EQ(Request("GET", "", "KesuUserPreference=-1%3B0; UserMaterial1=x").Status, 200);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"KesuUserPreference", "-1%3B0"}, {"UserMaterial1", "x"}};
  EXPECT_EQ(session_->App.RequestCookies(), expected);

  TIWServerController::EndSession(*session_);
  const THttpResponse r = Request("GET", "");
  EXPECT_EQ(r.Status, 404);
  EXPECT_NE(r.Body.find("session has ended"), std::string::npos);
}

// An entry request is a GET of "/" with an accepted browser agent and the given client address,
// and no cookie.
THttpRequest EntryRequest(const std::string& address) {
  THttpRequest r;
  r.Method = "GET";
  r.Target = "/";
  r.UserAgent = testing::kChromeAgent;
  r.ClientAddress = address;
  return r;
}

// GET / as the server runs it: the started session is registered, as the
// server does, and its answer returned.
THttpResponse StartFrom(const TServerContext& context, const std::string& address,
                        TClock::time_point now) {
  // HandleRequest fills `started` only when it began a new session. A refused request leaves it
  // null, so nothing is added to the registry.
  std::shared_ptr<TSession> started;
  THttpResponse r = HandleRequest(context, EntryRequest(address), &started);
  if (started) {
    EXPECT_EQ(started->ClientAddress, address);
    EXPECT_TRUE(context.Sessions.Add(started, now));
  }
  return r;
}

// The registry allows 2 sessions per address. The entry page timeout is 2 minutes, which is why
// Retry-After is "120" seconds.
TEST(EntryRoute, AnAddressHoldingItsLimitOfSessionsIsToldSoAndNoSessionIsStarted) {
  TSessionRegistry registry(10, 2, std::chrono::minutes(2), [] {});
  const TServerContext context("/nonexistent", registry);
  const auto now = TClock::now();
  struct Row {
    const char* address;
    int status;
  };
  // The address .1 starts two sessions and is then refused twice. The address .2 starts one. An
  // empty address is not held to the per-address limit and starts three. That makes 2 + 1 + 3 = 6
  // sessions registered.
  const Row rows[] = {
      {"192.0.2.1", 303}, {"192.0.2.1", 303}, {"192.0.2.1", 503}, {"192.0.2.1", 503},
      {"192.0.2.2", 303}, {"", 303},          {"", 303},          {"", 303},
  };
  for (const Row& row : rows) {
    const THttpResponse r = StartFrom(context, row.address, now);
    EXPECT_EQ(r.Status, row.status) << row.address;
    if (row.status != 503) continue;
    EXPECT_EQ(r.ContentType, "text/html; charset=utf-8");
    EXPECT_NE(r.Body.find("<h1>Too many sessions from your address</h1>"), std::string::npos);
    EXPECT_NE(r.Body.find("already has 2 sizing sessions open"), std::string::npos);
    EXPECT_NE(r.Body.find("entry page ends after 2 minutes without activity, any other after "
                          "20 minutes"),
              std::string::npos);
    ASSERT_EQ(r.Headers.size(), 1U);
    EXPECT_EQ(r.Headers[0], (std::pair<std::string, std::string>("Retry-After", "120")));
  }
  EXPECT_EQ(registry.Count(), 6U);
  EXPECT_EQ(registry.CountOf("192.0.2.1"), 2U);
}

// The session counts as having left the entry page only after the ProductPicture click. An
// accepted link click, refused events and an empty download all leave LeftEntryPage false.
TEST_F(RoutesTest, ASessionLeavesTheEntryPageOnlyByGoingOnToTheSizingPage) {
  const std::string event = R"({"control":"ProductPicture","event":"click"})";
  auto post = [&](const std::string& body) {
    THttpRequest r;
    r.Method = "POST";
    r.Target = session_->App.SessionURL() + "event";
    r.UserAgent = testing::kChromeAgent;
    r.ContentType = "application/json";
    r.Body = body;
    return HandleSessionRequest(context_, *session_, r);
  };
  // Loading the entry page, its links and refused events keep it there.
  EXPECT_EQ(Request("GET", "").Status, 200);
  EXPECT_EQ(post(R"({"control":"SitemapLink","event":"click"})").Status, 200);
  EXPECT_EQ(post(R"({"control":"NoSuchControl","event":"click"})").Status, 400);
  EXPECT_EQ(post("not json").Status, 400);
  EXPECT_EQ(Request("GET", "download").Status, 404);
  EXPECT_FALSE(session_->LeftEntryPage);
  EXPECT_EQ(post(event).Status, 200);
  EXPECT_TRUE(session_->LeftEntryPage);
  // Back on the entry page through "Main", the work of the session is kept
  // for the full timeout.
  EXPECT_EQ(post(R"({"control":"Main1","event":"click"})").Status, 200);
  // The "Main1" click brings back the TSplashForm page, but the flag stays set.
  EXPECT_EQ(session_->App.ActivePage()->Name(), "TSplashForm");
  EXPECT_TRUE(session_->LeftEntryPage);
}

std::string ReadText(const std::filesystem::path& file) {
  // The file is opened in binary mode, so the text compared is byte for byte what is installed.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The timeout page names the timeout the server runs with; the rest of the
// installed file is sent as it is.
TEST(TimeoutPage, NamesTheSessionTimeoutTheServerRunsWith) {
  // KESU_FILES_DIR is the installed files folder given at build time, whose Timeout.htm must still
  // hold the default sentence.
  const std::filesystem::path files = KESU_FILES_DIR;
  const std::string installed = ReadText(files / "Timeout.htm");
  const std::string sentence = "closed after <span id=\"SessionTimeout\">20 minutes</span> without";
  ASSERT_NE(installed.find(sentence), std::string::npos);
  struct Row {
    long long seconds;
    const char* text;
  };
  // Whole hours are written in hours, so 3600 gives "1 hour" and 604800 gives "168 hours". Whole
  // minutes that are not whole hours are written in minutes, so 5400 gives "90 minutes". Anything
  // else is written in seconds, as 90 and 3601 show. A count of 1 takes the singular.
  const Row rows[] = {
      {1200, "20 minutes"},   {60, "1 minute"},      {1, "1 second"},   {5, "5 seconds"},
      {90, "90 seconds"},     {3600, "1 hour"},      {7200, "2 hours"}, {5400, "90 minutes"},
      {3601, "3601 seconds"}, {604800, "168 hours"},
  };
  // One registry serves every context here, since only the timeout given to each context changes
  // the page.
  TSessionRegistry registry(1);
  for (const Row& row : rows) {
    const TServerContext context(files, registry, std::chrono::seconds(row.seconds));
    const THttpResponse r = TimeoutResponse(context);
    EXPECT_EQ(r.Status, 404);
    // The expected body is the installed file with only the span's text replaced.
    std::string expected = installed;
    expected.replace(
        expected.find(sentence), sentence.size(),
        std::string("closed after <span id=\"SessionTimeout\">") + row.text + "</span> without");
    EXPECT_EQ(r.Body, expected) << row.seconds;
  }
}

// The folder is named after the process id so that parallel runs do not share a Timeout.htm.
TEST(TimeoutPage, AFileWithoutTheTimeoutElementIsSentAsItIs) {
  const std::filesystem::path files =
      std::filesystem::temp_directory_path() / ("kesu-timeout-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(files);
  TSessionRegistry registry(1);
  const TServerContext context(files, registry, std::chrono::seconds(5));
  // These are a text without the span, a span with the right id but no closing tag, and a span
  // with another id. None of them gives the element to fill, so each is sent unchanged.
  const std::string texts[] = {
      "<p>Ended after 20 minutes</p>",
      "<p><span id=\"SessionTimeout\">never closed",
      "<p><span id=\"Other\">20 minutes</span></p>",
  };
  for (const std::string& text : texts) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // TimeoutResponse reads it.
    std::ofstream(files / "Timeout.htm", std::ios::binary) << text;
    EXPECT_EQ(TimeoutResponse(context).Body, text);
  }
  std::filesystem::remove_all(files);
  // No file at all: a plain text that says what to do.
  EXPECT_EQ(TimeoutResponse(context).Body, "Your session has ended. Start again at /\n");
}

}  // namespace
}  // namespace kesu::web
