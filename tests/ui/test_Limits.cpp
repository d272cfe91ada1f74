// What one event may carry and what one answer may weigh: hostile requests
// against the test page, each with the exact answer.
#include <gtest/gtest.h>

#include <string>

#include "TestPage.h"
#include "ui/Limits.h"
#include "ui/Protocol.h"

namespace kesu::ui {
namespace {

using nlohmann::json;

class LimitsTest : public ::testing::Test {
 protected:
  LimitsTest() : app_("sid", "/nonexistent") {
    app_.ShowPage(std::make_unique<testing::TTestPage>(app_));
    page_ = app_.ActivePage();
    RenderActivePage(app_);
  }

  TEventReply Send(json request) {
    if (!request.contains("page")) request["page"] = page_->Serial();
    return ProcessEvent(app_, request.dump());
  }

  TWebApplication app_;
  TPage* page_;
};

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string LongMessage(std::string_view entry, std::size_t most, std::size_t has) {
  return std::string(entry) + " must be at most " + std::to_string(most) +
         " characters long; it has " + std::to_string(has) + ".";
}

// A text past its entry's length is the user's to put right: the message
// names the entry (by its label), no value of the event is applied and the
// handler does not run.
TEST_F(LimitsTest, AValuePastItsControlsLimitIsRefusedWithAMessageAndNothingApplied) {
  struct Case {
    const char* what;
    json values;
    std::string message;  // empty: accepted
  };
  const Case cases[] = {
      {"one over the ordinary entry's length",
       {{"PressEdit", std::string(257, '1')}},
       LongMessage("P1 Inlet pres.", 256, 257)},
      {"half a million characters",
       {{"PressEdit", std::string(500000, 'A')}},
       LongMessage("P1 Inlet pres.", 256, 500000)},
      {"257 two-byte characters (514 bytes)",
       {{"PressEdit", Repeat("°", 257)}},
       LongMessage("P1 Inlet pres.", 256, 257)},
      // Characters, not bytes, are counted: 256 four-byte characters go in.
      {"256 four-byte characters", {{"PressEdit", Repeat("😀", 256)}}, ""},
      {"exactly the length", {{"PressEdit", std::string(256, '7')}}, ""},
      // A good value beside a long one is not applied either.
      {"a long text beside a good choice",
       {{"UnitCombo", 2}, {"PressEdit", std::string(300, '"')}},
       LongMessage("P1 Inlet pres.", 256, 300)},
      // A chooser without a label is named by its control.
      {"a file name past 255 characters",
       {{"FileBox", {{"name", std::string(256, 'f')}, {"base64", "YQ=="}}}},
       "FileBox: the file's name must be at most 255 characters long; it has 256."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page_->Get<TEdit>("PressEdit").Text = "100";
    page_->Get<TComboBox>("UnitCombo").ItemIndex = 0;
    page_->Get<TLabel>("PressLabel").Caption = "P1 Inlet pres.";
    page_->RememberBrowserState();
    const TEventReply reply =
        Send({{"control", "GasRB"}, {"event", "click"}, {"values", c.values}});
    ASSERT_EQ(reply.Status, 200) << reply.Body;
    if (c.message.empty()) {
      EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "gas");  // the handler ran
      EXPECT_EQ(page_->Get<TEdit>("PressEdit").Text, c.values["PressEdit"].get<std::string>());
      continue;
    }
    EXPECT_EQ(reply.Body, (json{{"changes", json::array()}, {"messages", {c.message}}}));
    EXPECT_EQ(page_->Get<TEdit>("PressEdit").Text, "100");
    EXPECT_EQ(page_->Get<TComboBox>("UnitCombo").ItemIndex, 0);
    EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "P1 Inlet pres.");
    EXPECT_TRUE(page_->Get<TFileChooser>("FileBox").FileName.empty());
  }
}

TEST_F(LimitsTest, AnEntrysOwnLimitHoldsAndAnUnlabelledEntryIsNamedByItsHint) {
  auto& edit = page_->Get<TEdit>("PressEdit");
  edit.MaxLength = 64;
  page_->Get<TLabel>("PressLabel").For.clear();
  edit.Hint = "Inlet pressure";
  const TEventReply reply = Send({{"control", "GasRB"},
                                  {"event", "click"},
                                  {"values", {{"PressEdit", std::string(65, '9')}}}});
  EXPECT_EQ(reply.Body["messages"], json::array({LongMessage("Inlet pressure", 64, 65)}));
  EXPECT_EQ(edit.Text, "100");
}

// An input the user cannot reach keeps its value whatever the browser sends,
// so a long text there is no reason to refuse the event.
TEST_F(LimitsTest, ALongValueOfAHiddenInputIsIgnored) {
  const TEventReply reply = Send({{"control", "GasRB"},
                                  {"event", "click"},
                                  {"values", {{"AdminEdit", std::string(100000, 'x')}}}});
  EXPECT_EQ(reply.Status, 200);
  EXPECT_FALSE(reply.Body.contains("messages"));
  EXPECT_EQ(page_->Get<TEdit>("AdminEdit").Text, "admin");
}

// Malformed requests are refused before anything is looked up at length, and
// a refusal never repeats a long name whole.
TEST_F(LimitsTest, RequestsPastTheEventLimitsAreRefused) {
  json thousands = json::object();
  for (int i = 0; i < 5000; ++i) thousands["Value" + std::to_string(i)] = "1";
  json manyParams = json::object();
  for (int i = 0; i < 100; ++i) manyParams["P" + std::to_string(i)] = "1";
  const std::string longName(100000, 'N');
  struct Case {
    const char* what;
    json request;
    std::string error;
  };
  const Case cases[] = {
      {"an event naming 5000 values",
       {{"control", "GasRB"}, {"event", "click"}, {"values", thousands}},
       "too many values"},
      {"100 parameters",
       {{"control", "PressEdit"}, {"event", "keydown"}, {"params", manyParams}},
       "too many parameters"},
      {"a key code of 65 characters",
       {{"control", "PressEdit"},
        {"event", "keydown"},
        {"params", {{"Which", std::string(65, '1')}}}},
       "parameter Which is too long"},
      {"an unknown control of 100000 characters",
       {{"control", longName}, {"event", "click"}},
       "unknown control " + std::string(64, 'N') + "..."},
      {"an unknown value name of 100000 characters",
       {{"control", "GasRB"}, {"event", "click"}, {"values", {{longName, "1"}}}},
       "not an input: " + std::string(64, 'N') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page_->Get<TLabel>("PressLabel").Caption = "P1 Inlet pres.";
    const TEventReply reply = Send(c.request);
    EXPECT_EQ(reply.Status, 400);
    EXPECT_EQ(reply.Body, (json{{"error", c.error}}));
    EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "P1 Inlet pres.");
    EXPECT_EQ(page_->Get<TEdit>("PressEdit").Text, "100");
  }
}

TEST_F(LimitsTest, EveryEntryCarriesItsLengthToTheBrowser) {
  page_->Get<TEdit>("LockedEdit").MaxLength = 64;
  const std::string html = RenderActivePage(app_).Html;
  EXPECT_NE(html.find("id=\"PressEdit\" class=\"k-edit\" data-ev=\"keydown\" value=\"100\" "
                      "maxlength=\"256\""),
            std::string::npos);
  EXPECT_NE(html.find("id=\"LockedEdit\" class=\"k-edit\" value=\"locked\" maxlength=\"64\""),
            std::string::npos);
}

// A page whose state grew past every limit: its answer and its rendering are
// not sent; the user gets the generic message and the details go to the
// server's standard error.
TEST_F(LimitsTest, AnAnswerPastTheLimitIsNotSent) {
  const std::string huge(limits::kMaxAnswerBytes, 'x');
  page_->Bind("ActButton", "click", [this, &huge](const TEventParams&) {
    page_->Get<TGrid>("Grid").Cell(1, 1).Text = huge;
  });
  ::testing::internal::CaptureStderr();
  const TEventReply reply = Send({{"control", "ActButton"}, {"event", "click"}});
  const std::string eventLog = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(reply.Status, 200);
  EXPECT_EQ(reply.Body, (json{{"messages", {kInternalErrorMessage}}, {"reload", true}}));
  EXPECT_TRUE(reply.Cookies.empty());
  EXPECT_NE(eventLog.find("internal error on page TTestPage, control ActButton, event click: "
                          "the answer of "),
            std::string::npos)
      << eventLog;
  EXPECT_NE(eventLog.find("exceeds the limit of 4194304 bytes"), std::string::npos) << eventLog;

  ::testing::internal::CaptureStderr();
  const std::string html = RenderActivePage(app_).Html;
  const std::string renderLog = ::testing::internal::GetCapturedStderr();
  EXPECT_LT(html.size(), 1024U);
  EXPECT_NE(html.find(std::string("<p role=\"alert\">") + kInternalErrorMessage + "</p>"),
            std::string::npos)
      << html;
  EXPECT_NE(renderLog.find("internal error on page TTestPage, render: the answer of "),
            std::string::npos)
      << renderLog;

  // Just under the limit goes out as it is.
  page_->Get<TGrid>("Grid").Cell(1, 1).Text.clear();
  page_->Bind("ActButton", "click", [this](const TEventParams&) {
    page_->Get<TGrid>("Grid").Cell(1, 1).Text = std::string(limits::kMaxAnswerBytes / 2, 'y');
  });
  const TEventReply fits = Send({{"control", "ActButton"}, {"event", "click"}});
  EXPECT_TRUE(fits.Body.contains("changes"));
  EXPECT_FALSE(fits.Body.contains("messages"));
}

}  // namespace
}  // namespace kesu::ui
