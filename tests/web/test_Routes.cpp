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

TEST_F(RoutesTest, ADownloadIsSentOnceAsAnAttachmentWithASafeName) {
  session_->PendingDownload = ui::TDownload{"my \"case\"\r\n.ksf", "application/ksf", "KSF;1;2"};
  const THttpResponse first = Request("GET", "download");
  EXPECT_EQ(first.Status, 200);
  EXPECT_EQ(first.ContentType, "application/ksf");
  EXPECT_EQ(first.Body, "KSF;1;2");
  ASSERT_EQ(first.Headers.size(), 1U);
  EXPECT_EQ(first.Headers[0].second, "attachment; filename=\"my _case___.ksf\"");
  EXPECT_EQ(Request("GET", "download").Status, 404);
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
