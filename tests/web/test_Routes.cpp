// Session routes called directly, as the server calls them on a session's strand.
#include "web/Routes.h"

#include <gtest/gtest.h>

#include "HttpClient.h"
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
  const std::string longStem(150, 'x');
  struct Case {
    std::string name;
    std::string disposition;
  };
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
  for (const Case& c : cases) {
    session_->PendingDownload = ui::TDownload{c.name, "application/ksf", "x"};
    const THttpResponse r = Request("GET", "download");
    ASSERT_EQ(r.Headers.size(), 1U) << c.name;
    EXPECT_EQ(r.Headers[0].second, c.disposition) << c.name;
  }
}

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

}  // namespace
}  // namespace kesu::web
