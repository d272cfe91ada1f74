/*
 * Drives the event protocol end to end against TTestPage. The fixture shows the page on a new
 * TWebApplication, and Send passes a JSON request to ProcessEvent. Each test checks the reply's
 * status and its changes, messages, calls, cookies, reload or error, then the page's state. The
 * request is validated in full before anything is applied. Browser values then go to reachable
 * inputs, the handler runs, and only properties that differ from what the browser holds are sent
 * back. Render hooks, text that is not UTF-8 and ParseClientScript are covered as well.
 */
#include "ui/Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "TestPage.h"
#include "ui/Encoding.h"
#include "ui/UserError.h"

namespace kesu::ui {
namespace {

using nlohmann::json;

// Each test starts from a freshly constructed TTestPage. page_ points into the page the
// application owns.
class ProtocolTest : public ::testing::Test {
 protected:
  ProtocolTest() : app_("sid", "/nonexistent") {
    app_.ShowPage(std::make_unique<testing::TTestPage>(app_));
    page_ = app_.ActivePage();
  }

  TEventReply Send(json request) {
    // Filling in the current Serial marks the event as coming from the latest rendering. Tests
    // that set "page" themselves check stale serials.
    if (!request.contains("page")) request["page"] = page_->Serial();
    return ProcessEvent(app_, request.dump());
  }

  TWebApplication app_;
  TPage* page_;
};

// Because the sent values count as browser state, only what the handler changed comes back.
TEST_F(ProtocolTest, AppliesBrowserValuesBeforeTheHandlerAndAnswersOnlyWhatTheHandlerChanged) {
  struct Case {
    const char* typed;
    int which;
    json changes;
  };
  // "12a" with key 65 leaves "12", which differs from what was sent, so one change goes out. "125"
  // with key 53 keeps the text as sent, so nothing goes out.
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
    // The grid lives across iterations, so the cell is cleared before each one.
    grid.Cell(1, 1).Text.clear();
    const TEventReply reply = Send({{"control", "PressEdit"},
                                    {"event", "keydown"},
                                    {"params", {{"Which", std::to_string(c.which)}}},
                                    {"values", {{"PressEdit", c.typed}, {"UnitCombo", 1}}}});
    ASSERT_EQ(reply.Status, 200) << reply.Body;
    if (c.which == 13) {
      // UnitCombo 1 is applied before the handler runs, so Text() is "bar".
      EXPECT_EQ(grid.Cell(1, 1).Text, "7 bar");
      ASSERT_EQ(reply.Body["changes"].size(), 1U);
      // v[1][1][0] is row 1, column 1, and the cell's text field.
      EXPECT_EQ(reply.Body["changes"][0]["v"][1][1][0], "7 bar");
    } else {
      EXPECT_EQ(reply.Body["changes"], c.changes) << "typed " << c.typed;
    }
  }
}

// Replacing the items resends itemIndex even when it is unchanged.
TEST_F(ProtocolTest, ReplacedItemsTravelWithTheSelectedPosition) {
  // The browser rebuilds a list's options from the entries and then shows the
  // first one; without the position it would send entry 0 back next time.
  auto& units = page_->Get<TComboBox>("UnitCombo");
  units.ItemIndex = 2;
  page_->RememberBrowserState();
  // Index 2 was remembered and only item 0 was replaced, yet both items and itemIndex are
  // reported.
  units.Items[0] = "psig";
  EXPECT_EQ(page_->ChangesSinceRemembered(),
            json::array({{{"id", "UnitCombo"}, {"p", "items"}, {"v", units.Items}},
                         {{"id", "UnitCombo"}, {"p", "itemIndex"}, {"v", 2}}}));
  // Both changed: each is sent once.
  page_->RememberBrowserState();
  units.Items[0] = "psi";
  units.ItemIndex = 1;
  // Both changed gives two entries, not four.
  EXPECT_EQ(page_->ChangesSinceRemembered().size(), 2U);
  // The position alone changes alone.
  page_->RememberBrowserState();
  units.ItemIndex = 0;
  EXPECT_EQ(page_->ChangesSinceRemembered(),
            json::array({{{"id", "UnitCombo"}, {"p", "itemIndex"}, {"v", 0}}}));
}

// Each case changes one property. The entry's key and value must match the control's State() under
// that key, so State() decides what is compared.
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
  // Right after remembering, nothing differs.
  EXPECT_EQ(page_->ChangesSinceRemembered(), json::array());
  for (const auto& c : cases) {
    // Remembering again on each iteration keeps earlier cases' changes out of this one.
    page_->RememberBrowserState();
    c.change(*page_);
    const json changes = page_->ChangesSinceRemembered();
    // Any edit to a cell field, and to row visibility, is reported as one entry for the grid.
    ASSERT_EQ(changes.size(), 1U) << c.id << "." << c.property << ": " << changes;
    EXPECT_EQ(changes[0]["id"], c.id);
    EXPECT_EQ(changes[0]["p"], c.property);
    EXPECT_EQ(changes[0]["v"], page_->Get<TControl>(c.id).State()[c.property]);
  }
}

TEST_F(ProtocolTest, RefusesMalformedEventsWithoutChangingAnything) {
  // Snapshot captures the whole page, so any value applied before a refusal would show.
  const json before = page_->Snapshot();
  // Each body breaks one rule. The control must be a known string and the event one it handles.
  // Params must be an object of strings and page a number. Values may name only inputs, and each
  // must fit its control: a combo index within its items, a Boolean for a check box, valid base64
  // for a file.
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
  };
  for (const auto& body : bad) {
    const TEventReply reply = ProcessEvent(app_, body);
    EXPECT_EQ(reply.Status, 400) << body;
    EXPECT_TRUE(reply.Body.contains("error")) << body;
    EXPECT_EQ(page_->Snapshot(), before) << body;
    // A refusal also queues no messages, calls or cookies.
    EXPECT_TRUE(app_.PendingActions().Empty()) << body;
  }
  // Hidden controls cannot be used, however the request is made; the event
  // is ignored without a word (the second click of a double click on a
  // button the first one hid comes this way).
  for (const char* body : {R"({"control":"SecretButton","event":"click"})",
                           R"({"control":"HiddenToolItem","event":"click"})"}) {
    // SecretButton is hidden itself, while HiddenToolItem is hidden through its menu. Both get
    // status 200 with empty changes.
    const TEventReply reply = ProcessEvent(app_, body);
    EXPECT_EQ(reply.Status, 200) << body;
    EXPECT_EQ(reply.Body, json({{"changes", json::array()}})) << body;
    EXPECT_EQ(page_->Snapshot(), before) << body;
    EXPECT_TRUE(app_.PendingActions().Empty()) << body;
  }
}

TEST_F(ProtocolTest, ARadioValueReachesTheButtonThroughItsGroup) {
  struct Case {
    const char* what;
    const char* control;  // the event's control
    json values;
    const char* checked;  // the one checked button of the group; nullptr: either
  };
  // The "Mat" group starts with LiquidRB checked. A true value for hidden AdminRB is ignored. When
  // two buttons are sent as checked, either may win, but only one ends checked. A false value does
  // not clear the checked one.
  const Case cases[] = {
      {"a click on a shown button",
       "GasRB",
       {{"LiquidRB", false}, {"GasRB", true}, {"AdminRB", false}},
       "GasRB"},
      {"a made-up check of a hidden button",
       "ActButton",
       {{"LiquidRB", false}, {"GasRB", false}, {"AdminRB", true}},
       "LiquidRB"},
      {"two buttons of one group checked",
       "ActButton",
       {{"LiquidRB", true}, {"GasRB", true}},
       nullptr},
      // A button is cleared only by checking another one.
      {"false for the checked button", "ActButton", {{"LiquidRB", false}}, "LiquidRB"},
  };
  const char* const group[] = {"LiquidRB", "GasRB", "AdminRB"};
  for (const auto& c : cases) {
    // Every case starts with LiquidRB checked.
    page_->Get<TRadioButton>("LiquidRB").Check();
    const TEventReply reply =
        Send({{"control", c.control}, {"event", "click"}, {"values", c.values}});
    ASSERT_EQ(reply.Status, 200) << c.what << ": " << reply.Body;
    int checked = 0;
    for (const char* name : group) {
      const bool on = page_->Get<TRadioButton>(name).Checked;
      checked += on ? 1 : 0;
      if (c.checked != nullptr) {
        EXPECT_EQ(on, std::string(name) == c.checked) << c.what << ": " << name;
      }
    }
    // Whatever was sent, the group ends with exactly one checked button.
    EXPECT_EQ(checked, 1) << c.what;
  }
  // Only the first case clicks GasRB, whose handler sets "gas".
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "gas") << "the click's handler ran";

  // A button without a group is a group of its own, as in the browser.
  auto& alone = page_->Add<TRadioButton>("AloneRB");
  auto& other = page_->Add<TRadioButton>("OtherRB");
  other.Checked = true;
  ASSERT_EQ(
      Send({{"control", "ActButton"}, {"event", "click"}, {"values", {{"AloneRB", true}}}}).Status,
      200);
  EXPECT_TRUE(alone.Checked);
  EXPECT_TRUE(other.Checked);
  EXPECT_TRUE(page_->Get<TRadioButton>("LiquidRB").Checked);
}

TEST_F(ProtocolTest, ValuesOfHiddenOrDisabledInputsAreIgnoredWithoutRefusingTheRequest) {
  // Values for the disabled entry, the entry in the hidden region and the hidden radio button are
  // dropped. Even a value of the wrong type is dropped, while PressEdit and LinkCheck in the same
  // request are applied.
  const TEventReply reply = Send({{"control", "ActButton"},
                                  {"event", "click"},
                                  {"values",
                                   {{"PressEdit", "250"},
                                    {"LinkCheck", false},
                                    {"LockedEdit", "typed into a disabled entry"},
                                    {"AdminEdit", "typed into a hidden entry"},
                                    // Not even checked: the browser sends what it has.
                                    {"AdminRB", "not a Boolean"}}}});
  ASSERT_EQ(reply.Status, 200) << reply.Body;
  EXPECT_EQ(page_->Get<TEdit>("LockedEdit").Text, "locked");
  EXPECT_EQ(page_->Get<TEdit>("AdminEdit").Text, "admin");
  EXPECT_FALSE(page_->Get<TRadioButton>("AdminRB").Checked);
  // The inputs the user can reach take their values; a check box is cleared by false.
  EXPECT_EQ(page_->Get<TEdit>("PressEdit").Text, "250");
  EXPECT_FALSE(page_->Get<TCheckBox>("LinkCheck").Checked);

  // Shown and enabled again, the same inputs take their values.
  page_->Get<TEdit>("LockedEdit").Enabled = true;
  // Only the parent region changes, yet that makes AdminEdit reachable again.
  page_->Get<TRegion>("AdminBox").Visible = true;
  ASSERT_EQ(Send({{"control", "ActButton"},
                  {"event", "click"},
                  {"values", {{"LockedEdit", "unlocked"}, {"AdminEdit", "shown"}}}})
                .Status,
            200);
  EXPECT_EQ(page_->Get<TEdit>("LockedEdit").Text, "unlocked");
  EXPECT_EQ(page_->Get<TEdit>("AdminEdit").Text, "shown");
}

// A TUserError's text is shown as it is, and changes made before the throw are still sent.
TEST_F(ProtocolTest, AnErrorInAHandlerBecomesAMessageAndTheSessionGoesOn) {
  const TEventReply reply = Send({{"control", "ThrowButton"}, {"event", "click"}});
  ASSERT_EQ(reply.Status, 200);
  EXPECT_EQ(reply.Body["messages"], json::array({"'abc' is not a valid floating point value"}));
  EXPECT_EQ(reply.Body["changes"],
            json::array({{{"id", "PressEdit"}, {"p", "text"}, {"v", "changed before the error"}}}));
  // The next event works as usual.
  EXPECT_EQ(Send({{"control", "GasRB"}, {"event", "click"}}).Status, 200);
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "gas");
}

// Any exception other than TUserError, including one that is not a std::exception, shows
// kInternalErrorMessage. Its own text goes only to stderr, on one line naming the page, control
// and event.
TEST_F(ProtocolTest, AFaultOfTheProgramShowsAGenericMessageAndIsLoggedWithWhereItHappened) {
  struct Case {
    const char* name;
    std::function<void()> fault;
    const char* internal;  // the fault's own text: logged, never shown
  };
  const Case cases[] = {
      {"logic error", [] { throw std::logic_error("reference table Fluids has no column Visc2"); },
       "reference table Fluids has no column Visc2"},
      {"runtime error", [] { throw std::runtime_error("column Visc of table Fluids is empty"); },
       "column Visc of table Fluids is empty"},
      {"out of range", [] { throw std::out_of_range("List index out of bounds (7)"); },
       "List index out of bounds (7)"},
      // Only TUserError is the user's: other exceptions for bad input are faults.
      {"invalid argument", [] { throw std::invalid_argument("stoi"); }, "stoi"},
      {"not a std::exception", [] { throw 42; }, nullptr},
  };
  for (const auto& c : cases) {
    // Rebinding replaces the handler. Capturing c by reference holds because Send runs the handler
    // before this iteration ends.
    page_->Bind("ThrowButton", "click", [this, &c](const TEventParams&) {
      page_->Get<TEdit>("PressEdit").Text = c.name;
      c.fault();
    });
    ::testing::internal::CaptureStderr();
    const TEventReply reply = Send({{"control", "ThrowButton"}, {"event", "click"}});
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(reply.Status, 200) << c.name;
    EXPECT_EQ(reply.Body["messages"], json::array({kInternalErrorMessage})) << c.name;
    // The page stays as the handler left it.
    EXPECT_EQ(reply.Body["changes"],
              json::array({{{"id", "PressEdit"}, {"p", "text"}, {"v", c.name}}}))
        << c.name;
    for (const char* place : {"TTestPage", "ThrowButton", "click"}) {
      EXPECT_NE(log.find(place), std::string::npos) << c.name << " logged " << log;
    }
    if (c.internal != nullptr) {
      // The fault's text appears nowhere in the serialised reply.
      EXPECT_EQ(reply.Body.dump().find(c.internal), std::string::npos) << c.name;
      EXPECT_NE(log.find(c.internal), std::string::npos) << c.name << " logged " << log;
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line: " << log;
  }
  // The session goes on.
  EXPECT_EQ(Send({{"control", "GasRB"}, {"event", "click"}}).Status, 200);
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "gas");
}

TEST_F(ProtocolTest, AnErrorInTheRenderHookBecomesAMessageOfThePage) {
  struct Case {
    std::function<void()> fault;
    const char* shown;
    const char* hidden;  // a text that must not reach the page
  };
  const Case cases[] = {
      {[] { throw TUserError("The cookie 'Units' could not be read"); },
       "The cookie 'Units' could not be read", nullptr},
      {[] { throw std::logic_error("no control FluidCombo"); }, kInternalErrorMessage,
       "no control FluidCombo"},
  };
  std::function<void()> hook;
  // The hook reads hook by reference, so each case swaps the fault without adding another hook.
  page_->AddRenderHook([&hook] { hook(); });
  for (const auto& c : cases) {
    hook = c.fault;
    ::testing::internal::CaptureStderr();
    const std::string html = RenderActivePage(app_).Html;
    const std::string log = ::testing::internal::GetCapturedStderr();
    // A TUserError's text is shown in the page. Other exceptions show the generic message, and
    // either way the controls are still drawn.
    EXPECT_NE(html.find(c.shown), std::string::npos) << c.shown;
    EXPECT_NE(html.find("id=\"PressEdit\""), std::string::npos) << "the page is still drawn";
    if (c.hidden != nullptr) {
      EXPECT_EQ(html.find(c.hidden), std::string::npos) << c.hidden;
      EXPECT_NE(log.find("TTestPage"), std::string::npos) << log;
      EXPECT_NE(log.find("render"), std::string::npos) << log;
      EXPECT_NE(log.find(c.hidden), std::string::npos) << log;
    } else {
      // A user's error is shown without logging anything.
      EXPECT_EQ(log, "") << "a mistake of the user is no fault of the program";
    }
  }
}

TEST_F(ProtocolTest, CarriesMessagesInOrderScriptCallsAndCookies) {
  const TEventReply reply = Send({{"control", "ActButton"}, {"event", "click"}});
  ASSERT_EQ(reply.Status, 200);
  // Messages keep the order they were queued in.
  EXPECT_EQ(reply.Body["messages"], json::array({"first", "second"}));
  // The queued script arrives parsed into a function name and literal arguments.
  EXPECT_EQ(reply.Body["calls"],
            json::parse(
                R"([{"f":"NewWindow","a":["http://example.com/a","Sitemap","scrollbars=yes"]}])"));
  // Cookies travel beside the body, not inside it.
  ASSERT_EQ(reply.Cookies.size(), 1U);
  EXPECT_EQ(reply.Cookies[0].Value, "a b");
  // Actions belong to one reply only.
  EXPECT_FALSE(Send({{"control", "GasRB"}, {"event", "click"}}).Body.contains("messages"));
}

TEST_F(ProtocolTest, AFileReachesTheHandlerAsBytes) {
  // The length is given because the bytes contain a NUL that the plain const char* constructor
  // would stop at.
  const std::string bytes("a\0b\xFF", 4);
  const TEventReply reply =
      Send({{"control", "FileBox"},
            {"event", "change"},
            {"values", {{"FileBox", {{"name", "case.ksf"}, {"base64", Base64Encode(bytes)}}}}}});
  ASSERT_EQ(reply.Status, 200);
  // The base64 value reaches the handler decoded, NUL and 0xFF included.
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "case.ksf:" + bytes);
}

TEST_F(ProtocolTest, LeavingThePageOrAStalePageAsksForAReload) {
  // A serial the page never had brings a reload, and the handler does not run.
  EXPECT_EQ(Send({{"control", "GasRB"}, {"event", "click"}, {"page", page_->Serial() + 1}}).Body,
            json({{"reload", true}}));
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "P1 Inlet pres.");

  const TEventReply reply = Send({{"control", "LeaveButton"}, {"event", "click"}});
  EXPECT_EQ(reply.Body, json({{"reload", true}}));
  EXPECT_EQ(app_.ActivePage(), nullptr);
}

TEST_F(ProtocolTest, AnEventFromAnEarlierRenderingOfThePageIsAnsweredWithAReload) {
  // Two tabs on one session: the first shows the page, the second ("Duplicate
  // tab") renders it again and changes it; the first tab's stale values must
  // not be applied.
  const std::uint64_t firstTab = page_->Serial();
  // Each rendering gives the page a new Serial.
  RenderActivePage(app_);
  const std::uint64_t secondTab = page_->Serial();
  EXPECT_NE(firstTab, secondTab);
  const json stale = {{"control", "GasRB"},
                      {"event", "click"},
                      {"page", firstTab},
                      {"values", {{"PressEdit", "stale"}}}};
  // The stale serial brings a reload, and its PressEdit value is not applied.
  EXPECT_EQ(Send(stale).Body, json({{"reload", true}}));
  EXPECT_EQ(page_->Get<TEdit>("PressEdit").Text, "100");
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "P1 Inlet pres.");
  EXPECT_EQ(Send({{"control", "GasRB"}, {"event", "click"}, {"page", secondTab}}).Status, 200);
  EXPECT_EQ(page_->Get<TLabel>("PressLabel").Caption, "gas");
}

// On its own, byte 0xB0 or 0xFF is not valid UTF-8. ToBrowserJson replaces each such byte with
// U+FFFD, whose UTF-8 bytes are EF BF BD.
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
  // A message queued outside an event is embedded in the rendered page, and rendering must not
  // throw on it.
  app_.ShowMessage("pending \xFF");  // travels inside the page
  EXPECT_NO_THROW(RenderActivePage(app_));
}

// Only calls of NewWindow with string literal arguments, separated by ';', are accepted. Quotes
// may be single or double, with backslash escapes. Anything else throws std::invalid_argument:
// other functions, identifiers, unclosed calls, trailing expressions and method calls.
TEST(ParseClientScript, AcceptsOnlyCallsOfLibraryFunctionsWithLiterals) {
  const auto calls =
      ParseClientScript(R"( NewWindow('a\'b', "c", 'x=1,y=2'); NewWindow('d', '', '') )");
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[0].Args, json::array({"a'b", "c", "x=1,y=2"}));
  // NewWindowScript escapes quotes and backslashes so that parsing gives back the same arguments.
  EXPECT_EQ(ParseClientScript(NewWindowScript("u'\\", "n", "o"))[0].Args,
            json::array({"u'\\", "n", "o"}));
  for (const char* bad : {"alert(1)", "NewWindow(x)", "NewWindow('a'", "NewWindow('a') + 1",
                          "window.open('a')", "NewWindow('a'.concat('b'))"}) {
    EXPECT_THROW(ParseClientScript(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace kesu::ui
