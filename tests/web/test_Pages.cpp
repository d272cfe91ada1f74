// The entry page and the sizing page frame, driven without HTTP.
#include <gtest/gtest.h>

#include <array>

#include "ui/Protocol.h"
#include "web/ServerController.h"
#include "web/Splash.h"
#include "workflow/BrandSites.h"
#include "workflow/SizingPage.h"

namespace kesu::web {
namespace {

using nlohmann::json;

// Each test starts a session directly through the controller with a folder that does not exist,
// and drives its application with JSON events shaped as the browser sends them.
class PagesTest : public ::testing::Test {
 protected:
  PagesTest() : session_(TIWServerController::StartSession("/nonexistent", {})) {}

  // Both dereference without checks, so they assume StartSession gave a session with an active
  // page.
  TIWUserSession& User() { return *session_->UserSession; }
  ui::TPage& Page() { return *session_->App.ActivePage(); }

  ui::TEventReply Event(const std::string& control, const std::string& event = "click",
                        json params = json::object(), json values = json::object()) {
    // The scope makes this session the current one while the event runs, so code that reads the
    // current session sees this one.
    const TCurrentSessionScope scope(User());
    const json request{
        {"control", control}, {"event", event}, {"params", params}, {"values", values}};
    return ui::ProcessEvent(session_->App, request.dump());
  }

  // A failed ASSERT here returns only from this helper, so a test that calls it goes on from
  // whatever page is active.
  void EnterSizingPage() {
    ASSERT_EQ(Event("ProductPicture").Status, 200);
    ASSERT_EQ(Page().Name(), "Tcalderform");
  }

  template <class T>
  T& Control(const std::string& name) {
    // The page is fetched again on each call, so the lookup follows whichever page is active now.
    return Page().Get<T>(name);
  }

  std::shared_ptr<TSession> session_;
};

TEST_F(PagesTest, EntryPageSetsThePreferenceFlagsAndTheProductPictureOpensTheSizingPage) {
  EXPECT_EQ(Page().Name(), "TSplashForm");
  const TIWUserSession& s = User();
  // Comparing as arrays shows all six flags in one failure message; the entry page sets only the
  // two fluid autoload flags.
  EXPECT_EQ((std::array{s.Loadpreset, s.AutoloadFluids, s.AutoloadFluidflag, s.AutoloadAdvTools,
                        s.SuppressWarnings, s.RecursiveFL}),
            (std::array{false, true, true, false, false, false}));
  EXPECT_EQ(s.Identity, 0);

  // The click replaces the page, so the reply only asks the browser to reload; Identity moves from
  // 0 to 3 and the first sizing run sets Version.
  const ui::TEventReply reply = Event("ProductPicture");
  EXPECT_EQ(reply.Body, json({{"reload", true}}));
  EXPECT_EQ(Page().Name(), "Tcalderform");
  EXPECT_EQ(s.Identity, 3);
  EXPECT_EQ(s.Version, "2.153");  // the first sizing run has been made
}

// Each link answers with a single NewWindow call carrying the site address, a window name and the
// scrollbar and resize features.
TEST_F(PagesTest, NavigationLinksOpenTheBrandSitesInNamedWindows) {
  struct Case {
    const char* control;
    std::string url;
    const char* window;
  };
  const std::string calder(brand::kCalderSite);
  const std::string pendle(brand::kPendleSite);
  const Case cases[] = {
      {"SitemapLink", calder + "/sitemap", "Sitemap"},
      {"SupportPicture", pendle + "/pages/techsupport.html", "Support"},
      {"PrivacyLink", calder + "/support/privacy-policy", "privacy"},
      {"CalderLink", calder + "/", "Sitemap"},
      {"QorLink", std::string(brand::kQorSite) + "/", "Sitemap"},
      {"VantorellLink", std::string(brand::kVantorellSite) + "/", "Sitemap"},
      {"MinisetLink", std::string(brand::kMinisetSite) + "/", "Support"},
      {"CleanspanLink", std::string(brand::kCleanspanSite) + "/", "Support"},
  };
  // The first pass runs on the entry page, the second after entering the sizing page, so both
  // pages must answer the same links the same way.
  for (const bool sizingPage : {false, true}) {
    if (sizingPage) EnterSizingPage();
    for (const auto& c : cases) {
      const ui::TEventReply reply = Event(c.control);
      ASSERT_EQ(reply.Status, 200) << c.control;
      EXPECT_EQ(reply.Body["calls"],
                json::array({{{"f", "NewWindow"},
                              {"a", {c.url, c.window, "scrollbars=yes,resizable=yes"}}}}))
          << c.control;
    }
    // The home picture sends the current window away with goto instead of opening a new one.
    EXPECT_EQ(Event("HomePicture").Body["goto"], pendle + "/");
    EXPECT_EQ(Event("DividerPicture").Status, 400);  // a picture without action
  }
}

// Hidden items exist with their captions and parents, so the whole tree is built and Visible alone
// decides what shows.
TEST_F(PagesTest, SizingPageHasTheWholeMenuTreeWithHiddenItemsPresent) {
  EnterSizingPage();
  struct Item {
    const char* name;
    const char* parent;
    const char* caption;
    bool visible;
  };
  const Item items[] = {
      {"File1", "MainMenu", "File", true},
      {"Main1", "File1", "Main", true},
      {"SaveMenu", "File1", "Save", true},
      {"LoadMenu", "File1", "Load", true},
      {"VovizoredizHomePage1", "File1", "Vovizorediz Home Page", true},
      {"Report1Menu", "MainMenu", "Report", true},
      {"PDF1", "Report1Menu", "PDF", true},
      {"Datasheetmenuitem1", "Report1Menu", "Datasheet", false},
      {"Tools1", "MainMenu", "Tools", true},
      {"Advancedtools1", "Tools1", "Advanced tools", false},
      {"SuppresWarnings1", "Advancedtools1", "Suppress Warnings", true},
      {"Options1", "MainMenu", "Options", true},
      {"AbsolutePressureEntry1", "Options1", "Switch to Abs P entry",
       true},  // captioned by the first sizing run: gage entry is on
      {"Adminlogin1", "Options1", "Admin login", true},
      {"Preferences1", "Options1", "Preferences", true},
      {"Current1", "Preferences1", "Set Current Sizing as Preset", true},
      {"ReverttoDefault1", "Preferences1", "\u221A Revert to Default Sizing", true},
      {"AutoloadUserFluids1", "Preferences1", "\u221A Autoload User Fluids", true},
      {"AutoloadAdvancedtools1", "Preferences1", "Autoload Advanced tools", false},
      {"MultiCase1", "MainMenu", "Multi-Case", false},
      {"Case2menu", "MultiCase1", "2 Cases", true},
      {"Case6menu", "MultiCase1", "6 Cases", true},
      {"About1", "MainMenu", "About", true},
      {"Version1", "About1", "Version", true},
  };
  for (const auto& item : items) {
    auto& m = Control<ui::TMenuItem>(item.name);
    EXPECT_EQ(m.Caption, item.caption) << item.name;
    EXPECT_EQ(m.Visible, item.visible) << item.name;
    EXPECT_EQ(m.Parent()->Name(), item.parent) << item.name;
  }
  EXPECT_EQ(Control<ui::TMenuItem>("MultiCase1").Hint,
            "Multi-case produces a printable tabular report based on 2 to 6 selected sizings");
  // The top level in order: four menus, ten spacers, Multi-Case, About, four spacers.
  std::string order;
  for (const ui::TControl* top : Control<ui::TMenuBar>("MainMenu").Children()) {
    const auto& m = dynamic_cast<const ui::TMenuItem&>(*top);
    // Each captioned item adds its caption and a bar, each empty caption one underscore, so
    // "Options|" followed by ten underscores means four menus, then ten spacers.
    order += m.Caption.empty() ? std::string("_") : m.Caption + "|";
  }
  EXPECT_EQ(order, "File|Report|Tools|Options|__________Multi-Case|About|____");
}

TEST_F(PagesTest, VersionShowsTheSessionsVersion) {
  EnterSizingPage();
  EXPECT_EQ(Event("Version1").Body["messages"], json::array({"Version: 2.153"}));
}

// Each row opens the login again, types a text and sends a key: only Enter (13) with the exact
// text shows the button, a wrong text on Enter gives "Invalid password" and hides the box, and any
// other key changes nothing.
TEST_F(PagesTest, AdminLoginAcceptsOnlyTheExactPasswordOnEnter) {
  EnterSizingPage();
  struct Case {
    const char* typed;
    int key;
    bool buttonShown;
    bool invalidMessage;
    bool boxHidden;
  };
  const Case cases[] = {
      {"Redozuz7", 65, false, false, false},  // typing without Enter reveals nothing
      {"Password", 13, false, true, true},    // the initial text
      {"redozuz7", 13, false, true, true},    // letter case counts
      {"Redozuz7 ", 13, false, true, true},  {"Redozuz7", 13, true, false, true},
  };
  for (const auto& c : cases) {
    // Opening the login again brings back the box that the previous row hid.
    const ui::TEventReply login = Event("Adminlogin1");
    ASSERT_EQ(login.Status, 200);
    ASSERT_TRUE(Control<ui::TEdit>("PasswordEdit").Visible);
    // The caret goes into the password box.
    EXPECT_EQ(login.Body["calls"], json::array({{{"f", "Focus"}, {"a", {"PasswordEdit"}}}}));
    const ui::TEventReply reply = Event(
        "PasswordEdit", "keydown", {{"Which", std::to_string(c.key)}}, {{"PasswordEdit", c.typed}});
    ASSERT_EQ(reply.Status, 200) << c.typed;
    EXPECT_EQ(Control<ui::TButton>("EnableAdvancedButton").Visible, c.buttonShown) << c.typed;
    EXPECT_EQ(reply.Body.contains("messages"), c.invalidMessage) << c.typed;
    if (c.invalidMessage) {
      EXPECT_EQ(reply.Body["messages"], json::array({"Invalid password"}));
    }
    EXPECT_EQ(!Control<ui::TEdit>("PasswordEdit").Visible, c.boxHidden) << c.typed;
    EXPECT_EQ(Control<ui::TEdit>("PasswordEdit").Text, c.typed);  // never cleared
    // The password alone never reveals Multi-Case; that takes the button.
    EXPECT_FALSE(Control<ui::TMenuItem>("MultiCase1").Visible);
  }
}

// The button does nothing until the password shows it; pressing it then hides it and shows the
// advanced menus, every case count from 2 to 6, the specified flow radio, the data sheet item and
// EnhMNM.
TEST_F(PagesTest, EnablingTheAdvancedToolsRevealsMenusSpecifiedFlowAndTheDataSheet) {
  EnterSizingPage();
  // Hidden, the button cannot be used.
  EXPECT_EQ(Event("EnableAdvancedButton").Body, json({{"changes", json::array()}}));
  EXPECT_FALSE(Control<ui::TMenuItem>("Advancedtools1").Visible);
  Event("Adminlogin1");
  Event("PasswordEdit", "keydown", {{"Which", "13"}}, {{"PasswordEdit", "Redozuz7"}});
  ASSERT_EQ(Event("EnableAdvancedButton").Status, 200);
  EXPECT_FALSE(Control<ui::TButton>("EnableAdvancedButton").Visible);
  for (const char* shown : {"Advancedtools1", "AutoloadAdvancedtools1", "MultiCase1"}) {
    EXPECT_TRUE(Control<ui::TMenuItem>(shown).ShownInBrowser()) << shown;
  }
  for (int cases = 2; cases <= 6; ++cases) {
    EXPECT_TRUE(Control<ui::TMenuItem>("Case" + std::to_string(cases) + "menu").ShownInBrowser());
  }
  EXPECT_TRUE(Control<ui::TRadioButton>("SpecflowRB").Visible);
  EXPECT_TRUE(Control<ui::TMenuItem>("Datasheetmenuitem1").ShownInBrowser());
  EXPECT_TRUE(Control<ui::TRadioButton>("EnhMNM").Visible);
  // and every sizing run keeps them.
  ASSERT_EQ(Event("RefreshButton").Status, 200);
  EXPECT_TRUE(Control<ui::TMenuItem>("Datasheetmenuitem1").ShownInBrowser());
  EXPECT_TRUE(Control<ui::TRadioButton>("EnhMNM").Visible);
}

TEST_F(PagesTest, ACraftedRequestCannotReachTheAdministratorsSpecifiedFlowSearch) {
  EnterSizingPage();
  // The browser of a user without the advanced tools sends the hidden radio
  // checked, and Flow checked beside CV in the same group.
  Event("RefreshButton", "click", json::object(),
        {{"SpecflowRB", true}, {"FlowRB", true}, {"CvRB", false}, {"MinFlowEdit", "3000"}});
  // Values sent for hidden controls are dropped: SpecflowRB stays unchecked and MinFlowEdit keeps
  // its initial 5, while the visible group keeps one checked radio, Flow as sent.
  EXPECT_FALSE(Control<ui::TRadioButton>("SpecflowRB").Checked);
  EXPECT_EQ(Control<ui::TEdit>("MinFlowEdit").Text, "5");  // hidden: not taken either
  EXPECT_TRUE(Control<ui::TRadioButton>("FlowRB").Checked);
  EXPECT_FALSE(Control<ui::TRadioButton>("CvRB").Checked);
  // TargetITcount at 0 shows the iterative search never ran.
  EXPECT_EQ(User().TargetITcount, 0);  // no search ran
}

TEST_F(PagesTest, AnEnormousFlowIsRefusedAndTheSessionGoesOn) {
  // Once this event made the number formats cast NaN to an integer, which
  // ends a sanitizer build and every session with it.
  EnterSizingPage();
  const ui::TEventReply reply =
      Event("Flowedit", "keydown", {{"Which", "13"}}, {{"Flowedit", "1e200"}});
  // A flow over the limit is answered with a message; a normal refresh afterwards still answers
  // 200 and leaves the stale label hidden.
  EXPECT_EQ(reply.Body["messages"], json::array({"Flow rate must be at most 1000000000"}));
  EXPECT_EQ(Event("RefreshButton", "click", json::object(), {{"Flowedit", "10"}}).Status, 200);
  EXPECT_FALSE(Control<ui::TLabel>("ResultsStaleLabel").Visible);
}

// The key code is read as an integer before the password is looked at, so a code that is no number
// gives the conversion message and leaves the box open.
TEST_F(PagesTest, KeyCodeThatIsNotANumberShowsTheConversionError) {
  EnterSizingPage();
  Event("Adminlogin1");
  const ui::TEventReply reply =
      Event("PasswordEdit", "keydown", {{"Which", "1x"}}, {{"PasswordEdit", "Redozuz7"}});
  EXPECT_EQ(reply.Body["messages"], json::array({"'1x' is not a valid integer value"}));
  EXPECT_TRUE(Control<ui::TEdit>("PasswordEdit").Visible);
}

// Main goes back to the entry page; entering again builds a new sizing page with a new serial, so
// state such as an open password box does not carry over.
TEST_F(PagesTest, MainReturnsToTheEntryPageAndEnteringAgainMakesANewSizingPage) {
  EnterSizingPage();
  const auto first = Page().Serial();
  EXPECT_EQ(Event("Main1").Body, json({{"reload", true}}));
  EXPECT_EQ(Page().Name(), "TSplashForm");
  EnterSizingPage();
  EXPECT_NE(Page().Serial(), first);
  EXPECT_FALSE(Control<ui::TEdit>("PasswordEdit").Visible);
  // This menu item leads to the same site as HomePicture.
  EXPECT_EQ(Event("VovizoredizHomePage1").Body["goto"], std::string(brand::kPendleSite) + "/");
}

}  // namespace
}  // namespace kesu::web
