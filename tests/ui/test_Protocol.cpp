#include "ui/Protocol.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestPage.h"
#include "ui/Encoding.h"

namespace kesu::ui {
namespace {

using nlohmann::json;

class ProtocolTest : public ::testing::Test {
 protected:
  ProtocolTest() : app_("sid", "/nonexistent") {
    app_.ShowPage(std::make_unique<testing::TTestPage>(app_));
    page_ = app_.ActivePage();
  }

  TEventReply Send(json request) {
    if (!request.contains("page")) request["page"] = page_->Serial();
    return ProcessEvent(app_, request.dump());
  }

  TWebApplication app_;
  TPage* page_;
};

TEST_F(ProtocolTest, AppliesBrowserValuesBeforeTheHandlerAndAnswersOnlyWhatTheHandlerChanged) {
  struct Case {
    const char* typed;
    int which;
    json changes;
  };
  const Case cases[] = {
      // The letter arrives after it changed the text; the handler removes it.
      {"12a", 65, json::array({{{"id", "PressEdit"}, {"p", "text"}, {"v", "12"}}})},
      // A digit is kept: the browser already shows it, nothing to send.
      {"125", 53, json::array()},
      // Enter uses the values sent with the event (text and combo selection).
      {"7", 13,
       json::array({{{"id", "Grid"},
                     {"p", "cells"},
                     {"v", json::array({json::array({"Cv", "#002060", "", "l", false}),
                                        json::array({"", "", "", "l", false})})}}})},
  };
  for (const auto& c : cases) {
    auto& grid = page_->Get<TGrid>("Grid");
    grid.Cell(1, 1).Text.clear();
    const TEventReply reply = Send({{"control", "PressEdit"},
                                    {"event", "keydown"},
                                    {"params", {{"Which", std::to_string(c.which)}}},
                                    {"values", {{"PressEdit", c.typed}, {"UnitCombo", 1}}}});
    ASSERT_EQ(reply.Status, 200) << reply.Body;
    if (c.which == 13) {
      EXPECT_EQ(grid.Cell(1, 1).Text, "7 bar");
      ASSERT_EQ(reply.Body["changes"].size(), 1U);
      EXPECT_EQ(reply.Body["changes"][0]["v"][1][1][0], "7 bar");
    } else {
      EXPECT_EQ(reply.Body["changes"], c.changes) << "typed " << c.typed;
    }
  }
}

TEST_F(ProtocolTest, ReportsEachChangedPropertyOfEveryKindOfControl) {
  struct Case {
    const char* id;
    const char* property;
    std::function<void(TPage&)> change;
  };
  const Case cases[] = {
      {"PressLabel", "caption", [](TPage& p) { p.Get<TLabel>("PressLabel").Caption = "P2"; }},
      {"PressLabel", "visible", [](TPage& p) { p.Get<TLabel>("PressLabel").Visible = false; }},
      {"PressLabel", "enabled", [](TPage& p) { p.Get<TLabel>("PressLabel").Enabled = false; }},
      {"PressLabel", "hint", [](TPage& p) { p.Get<TLabel>("PressLabel").Hint = "psi"; }},
      {"PressEdit", "text", [](TPage& p) { p.Get<TEdit>("PressEdit").Text = "1000"; }},
      {"PressEdit", "password", [](TPage& p) { p.Get<TEdit>("PressEdit").Password = true; }},
      {"UnitCombo", "items", [](TPage& p) { p.Get<TComboBox>("UnitCombo").Items[2] = "kPa "; }},
      {"UnitCombo", "itemIndex", [](TPage& p) { p.Get<TComboBox>("UnitCombo").ItemIndex = 2; }},
      {"GasRB", "checked", [](TPage& p) { p.Get<TRadioButton>("GasRB").Checked = true; }},
      {"LinkCheck", "caption", [](TPage& p) { p.Get<TCheckBox>("LinkCheck").Caption = "Link"; }},
      {"Grid", "cells", [](TPage& p) { p.Get<TGrid>("Grid").Cell(1, 1).Text = "9"; }},
      {"Grid", "cells", [](TPage& p) { p.Get<TGrid>("Grid").Cell(1, 1).FontColor = "red"; }},
      {"Grid", "cells", [](TPage& p) { p.Get<TGrid>("Grid").Cell(0, 1).Align = TAlign::Right; }},
      {"Grid", "cells", [](TPage& p) { p.Get<TGrid>("Grid").Cell(0, 1).Bold = true; }},
      {"Grid", "rowVisible", [](TPage& p) { p.Get<TGrid>("Grid").SetRowVisible(1, false); }},
      {"Box", "caption", [](TPage& p) { p.Get<TRegion>("Box").Caption = "Pressures"; }},
      {"Progress", "position", [](TPage& p) { p.Get<TProgressBar>("Progress").Position = 40; }},
      {"Progress", "max", [](TPage& p) { p.Get<TProgressBar>("Progress").Max = 6; }},
      {"Logo", "src", [](TPage& p) { p.Get<TPicture>("Logo").Src = "/files/Other.svg"; }},
      {"Tabs", "tabIndex", [](TPage& p) { p.Get<TTabControl>("Tabs").TabIndex = 1; }},
      {"HiddenToolItem", "checked",
       [](TPage& p) { p.Get<TMenuItem>("HiddenToolItem").Checked = true; }},
      {"ToolsMenu", "caption", [](TPage& p) { p.Get<TMenuItem>("ToolsMenu").Caption = "Extras"; }},
  };
  page_->RememberBrowserState();
  EXPECT_EQ(page_->ChangesSinceRemembered(), json::array());
  for (const auto& c : cases) {
    page_->RememberBrowserState();
    c.change(*page_);
    const json changes = page_->ChangesSinceRemembered();
    ASSERT_EQ(changes.size(), 1U) << c.id << "." << c.property << ": " << changes;
    EXPECT_EQ(changes[0]["id"], c.id);
    EXPECT_EQ(changes[0]["p"], c.property);
    EXPECT_EQ(changes[0]["v"], page_->Get<TControl>(c.id).State()[c.property]);
  }
}

TEST_F(ProtocolTest, RefusesMalformedEventsWithoutChangingAnything) {
  const json before = page_->Snapshot();
  const std::string bad[] = {
      "not json",
      "[1,2]",
      R"({"event":"click"})",
      R"({"control":5,"event":"click"})",
      R"({"control":"Nope","event":"click"})",
      R"({"control":"ActButton","event":"hover"})",
      R"({"control":"ActButton","event":"click","params":[1]})",
      R"({"control":"ActButton","event":"click","params":{"Which":1.5}})",
      R"({"control":"ActButton","event":"click","values":{"Nope":"1"}})",
      R"({"control":"ActButton","event":"click","values":{"PressLabel":"1"}})",
      R"({"control":"ActButton","event":"click","page":"x"})",
      // One good value and one bad one: neither is applied.
      R"({"control":"ActButton","event":"click","values":{"PressEdit":"999","UnitCombo":7}})",
      R"({"control":"ActButton","event":"click","values":{"PressEdit":"999","UnitCombo":"bar"}})",
      R"({"control":"ActButton","event":"click","values":{"PressEdit":"999","LinkCheck":1}})",
      R"({"control":"ActButton","event":"click","values":{"PressEdit":"999","FileBox":{"name":"a","base64":"!!"}}})",
      // Hidden controls cannot be used, however the request is made.
      R"({"control":"SecretButton","event":"click"})",
      R"({"control":"HiddenToolItem","event":"click"})",
  };
  for (const auto& body : bad) {
    const TEventReply reply = ProcessEvent(app_, body);
    EXPECT_EQ(reply.Status, 400) << body;
    EXPECT_TRUE(reply.Body.contains("error")) << body;
    EXPECT_EQ(page_->Snapshot(), before) << body;
    EXPECT_TRUE(app_.PendingActions().Empty()) << body;
  }
}

TEST_F(ProtocolTest, AnErrorInAHandlerBecomesAMessageAndTheSessionGoesOn) {
  const TEventReply reply = Send({{"control", "ThrowButton"}, {"event", "click"}});
  ASSERT_EQ(reply.Status, 200);
  EXPECT_EQ(reply.Body["messages"], json::array({"'abc' is not a valid floating point value"}));
  EXPECT_EQ(reply.Body["changes"],
            json::array({{{"id", "PressEdit"}, {"p", "text"}, {"v", "changed before the error"}}}));
  EXPECT_EQ(Send({{"control", "GasRB"}, {"event", "click"}}).Status, 200);
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "gas");
}

TEST_F(ProtocolTest, CarriesMessagesInOrderScriptCallsAndCookies) {
  const TEventReply reply = Send({{"control", "ActButton"}, {"event", "click"}});
  ASSERT_EQ(reply.Status, 200);
  EXPECT_EQ(reply.Body["messages"], json::array({"first", "second"}));
  EXPECT_EQ(reply.Body["calls"],
            json::parse(
                R"([{"f":"NewWindow","a":["http://example.com/a","Sitemap","scrollbars=yes"]}])"));
  ASSERT_EQ(reply.Cookies.size(), 1U);
  EXPECT_EQ(reply.Cookies[0].Value, "a b");
  // Actions belong to one reply only.
  EXPECT_FALSE(Send({{"control", "GasRB"}, {"event", "click"}}).Body.contains("messages"));
}

TEST_F(ProtocolTest, AFileReachesTheHandlerAsBytes) {
  const std::string bytes("a\0b\xFF", 4);
  const TEventReply reply =
      Send({{"control", "FileBox"},
            {"event", "change"},
            {"values", {{"FileBox", {{"name", "case.ksf"}, {"base64", Base64Encode(bytes)}}}}}});
  ASSERT_EQ(reply.Status, 200);
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "case.ksf:" + bytes);
}

TEST_F(ProtocolTest, LeavingThePageOrAStalePageAsksForAReload) {
  EXPECT_EQ(Send({{"control", "GasRB"}, {"event", "click"}, {"page", page_->Serial() + 1}}).Body,
            json({{"reload", true}}));
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "P1 Inlet pres.");

  const TEventReply reply = Send({{"control", "LeaveButton"}, {"event", "click"}});
  EXPECT_EQ(reply.Body, json({{"reload", true}}));
  EXPECT_EQ(app_.ActivePage(), nullptr);
}

TEST_F(ProtocolTest, TextsThatAreNotUtf8StillReachTheBrowser) {
  page_->Bind("ActButton", "click", [this](const TEventParams&) {
    page_->Get<TLabel>("PressLabel").Caption =
        "60\xB0"
        "F";  // a Latin-1 degree sign
    app_.ShowMessage("bad \xFF byte");
  });
  const TEventReply reply = Send({{"control", "ActButton"}, {"event", "click"}});
  const std::string text = ToBrowserJson(reply.Body);
  EXPECT_NE(text.find("60\xEF\xBF\xBD"
                      "F"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("bad \xEF\xBF\xBD byte"), std::string::npos) << text;
  app_.ShowMessage("pending \xFF");  // travels inside the page
  EXPECT_NO_THROW(RenderActivePage(app_));
}

TEST(ParseClientScript, AcceptsOnlyCallsOfLibraryFunctionsWithLiterals) {
  const auto calls =
      ParseClientScript(R"( NewWindow('a\'b', "c", 'x=1,y=2'); NewWindow('d', '', '') )");
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[0].Args, json::array({"a'b", "c", "x=1,y=2"}));
  EXPECT_EQ(ParseClientScript(NewWindowScript("u'\\", "n", "o"))[0].Args,
            json::array({"u'\\", "n", "o"}));
  for (const char* bad : {"alert(1)", "NewWindow(x)", "NewWindow('a'", "NewWindow('a') + 1",
                          "window.open('a')", "NewWindow('a'.concat('b'))"}) {
    EXPECT_THROW(ParseClientScript(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace kesu::ui
