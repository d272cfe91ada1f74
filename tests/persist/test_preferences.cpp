// The user preference: its cookie, the menu commands and their captions, and
// applying it at the first render of a new session.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BrowserSession.h"
#include "calc/CvCalc.h"
#include "ui/Encoding.h"

namespace kesu {
namespace {

using test::BrowserSession;
using test::CookieJar;
using test::Fields;

// Every test reads and writes the preference under this one cookie name, through a fresh
// CookieJar.
constexpr const char* kCookie = "KesuUserPreference";
// The default case as field 3 holds it.
constexpr const char* kDefaultPresetField =
    "3qqd0qqd-1qqd-1qqd1qqd-1qqd0qqdWater @ Ambient Temp (60-85 Deg. F)qqd0qqd0qqd10qqd5qqd15qqd-"
    "1qqd-1qqd8.00 inqqd8.00 inqqd100qqd80qqd-1qqd0qqd0qqd0qqd-1qqd1qqdqqd";

// Render returns this when the user-fluid autoload switch is on and no user fluid is saved. It
// happens even when the preference itself is the default one written by another session.
const std::string kNoSavedFluids =
    "You have no saved fluids or cookies are not enabled or working on this computer.";
// The four step messages below come back in this fixed order: fluids, preset, advanced tools,
// suppress. A malformed preference shows only the steps whose field could not be read.
const std::string kFluidsFailed = "An error has occurred Autoloading your User Fluids";
const std::string kPresetFailed = "An error has occurred loading your default sizing";
const std::string kAdvancedFailed = "An error has occurred autoloading your advanced tools";
const std::string kSuppressFailed =
    "An error has occurred autoloading your suppressed warning preference";
// Expected only when both the advanced-tools and recursive switches are on, as in the first row of
// the applied table.
const std::string kRecursiveNote = "*Note*  Recursive F\u029F is enabled";

// A preference cookie value with the default case as its preset.
std::string PreferenceValue(const std::string& autoloadFluids, const std::string& preset,
                            const std::string& advanced, const std::string& suppress,
                            const std::string& recursive) {
  // Splitting on ";" gives 8 fields: an empty field 0, then autoload fluids, preset flag, preset
  // case, advanced, suppress, recursive, and "Pref 7". For example, ("0","0","-1","-1","-1") gives
  // ";0;0;<default case>;-1;-1;-1;Pref 7". "-1" and "0" are true and false; the applied table
  // shows "True"/"False" are read too.
  return ";" + autoloadFluids + ";" + preset + ";" + kDefaultPresetField + ";" + advanced + ";" +
         suppress + ";" + recursive + ";Pref 7";
}

// The fields of the preference the browser holds: field 0 is the empty text
// before the leading ";".
std::vector<std::string> Held(const CookieJar& jar) {
  // An absent cookie yields an empty vector, so the size assertions fail cleanly instead of
  // indexing out of range. Index i of the result is cookie field i.
  const auto value = jar.Value(kCookie);
  if (!value) return {};
  return Fields(*value, ";");
}

// True when the preset, written with "qqd" markers, is a case save string
// whose field `field` (1-based) is `text`.
::testing::AssertionResult PresetFieldIs(const std::string& preset, std::size_t field,
                                         const std::string& text) {
  // The field number is 1-based. For example, field 18 is fields[17], and PresetFieldIs(held[3],
  // 18, "90") checks the inlet pressure the tests type in.
  const auto fields = Fields(preset, "qqd");
  // A preset too short for the field reports the whole preset text, so the failure shows what was
  // stored.
  if (fields.size() < field) return ::testing::AssertionFailure() << "preset " << preset;
  if (fields[field - 1] == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "field " << field << " is " << fields[field - 1];
}

TEST(Preferences, RevertToDefaultWritesTheDefaultCaseForOneDay) {
  CookieJar jar;
  BrowserSession s(jar);
  // An empty result means the command raised no message.
  EXPECT_TRUE(s.Fire(s.Page().ReverttoDefault1).empty());
  ASSERT_EQ(s.SetCookies().size(), 1U);
  const ui::TCookie& cookie = s.SetCookies()[0];
  EXPECT_EQ(cookie.Name, kCookie);
  // The preference is written to expire after one day.
  EXPECT_EQ(cookie.ExpiresDays, 1);
  // The default state: autoload fluids on, preset off with the default case, and advanced,
  // suppress and recursive off.
  const std::string line = std::string("-1;0;") + kDefaultPresetField + ";0;0;0;Pref 7";
  // The cookie value keeps the leading ";", while PreferenceList holds the same line without it,
  // as one ';'-delimited entry.
  EXPECT_EQ(cookie.Value, ";" + line);
  ASSERT_EQ(s.Session().PreferenceList.Count(), 1);
  EXPECT_EQ(s.Session().PreferenceList.Get(0), line);
  EXPECT_EQ(s.Session().PreferenceList.Delimiter(), ';');
  // On the wire every reserved character is escaped, the blanks are "+".
  EXPECT_EQ(jar.Sent()[0].second.substr(0, 22), "%3B-1%3B0%3B3qqd0qqd-1");
  // Blanks in the case text go out as "+", so the fluid name is found in that form.
  EXPECT_NE(jar.Sent()[0].second.find("Water+@+Ambient"), std::string::npos);
}

// One menu command fired twice. Each step checks its caption and the one cookie field it writes,
// given as an index into Held.
struct ToggleCase {
  const char* item;
  std::size_t field;  // of the cookie value
  const char* initial;
  const char* afterFirst;
  const char* fieldAfterFirst;
  const char* afterSecond;
  const char* fieldAfterSecond;
};

TEST(Preferences, EachCommandSwitchesItsPreferenceCaptionAndCookieField) {
  const ToggleCase cases[] = {
      // Switched off by the command: two leading blanks instead of the mark.
      {"AutoloadUserFluids1", 1, "\u221A Autoload User Fluids", "  Autoload User Fluids", "0",
       "\u221A Autoload User Fluids", "-1"},
      {"AutoloadAdvancedtools1", 4, "Autoload Advanced tools", "\u221A Autoload Advanced tools",
       "-1", "Autoload Advanced tools", "0"},
      {"SuppresWarnings1", 5, "Suppress Warnings", "\u221A Suppress Warnings", "-1",
       "Suppress Warnings", "0"},
      // Reverting twice stays on the default sizing.
      {"ReverttoDefault1", 2, "\u221A Revert to Default Sizing", "\u221A Revert to Default Sizing",
       "0", "\u221A Revert to Default Sizing", "0"},
  };
  // Each case gets its own jar and session, so one command's cookie cannot affect the next case.
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.item);
    CookieJar jar;
    BrowserSession s(jar);
    auto& item = s.Page().Get<ui::TMenuItem>(c.item);
    EXPECT_EQ(item.Caption, c.initial);
    s.Fire(item);
    EXPECT_EQ(item.Caption, c.afterFirst);
    auto held = Held(jar);
    // Every write keeps all 8 fields, with field 7 still "Pref 7", whichever switch changed.
    ASSERT_EQ(held.size(), 8U);
    EXPECT_EQ(held[c.field], c.fieldAfterFirst);
    s.Fire(item);
    EXPECT_EQ(item.Caption, c.afterSecond);
    held = Held(jar);
    ASSERT_EQ(held.size(), 8U);
    EXPECT_EQ(held[c.field], c.fieldAfterSecond);
    EXPECT_EQ(held[7], "Pref 7");
  }
}

// From the defaults, one firing each turns autoload fluids off and advanced tools and suppress on.
// Recursive and the preset flag stay "0" in the cookie.
TEST(Preferences, FlagsFollowTheCommands) {
  CookieJar jar;
  BrowserSession s(jar);
  TIWUserSession& session = s.Session();
  s.Fire(s.Page().AutoloadUserFluids1);
  s.Fire(s.Page().AutoloadAdvancedtools1);
  s.Fire(s.Page().SuppresWarnings1);
  EXPECT_FALSE(session.AutoloadFluids);
  EXPECT_TRUE(session.AutoloadAdvTools);
  EXPECT_TRUE(session.SuppressWarnings);
  EXPECT_EQ(Held(jar), (std::vector<std::string>{"", "0", "0", kDefaultPresetField, "-1", "-1", "0",
                                                 "Pref 7"}));
}

// One preference as set by the server, with the messages, session flags, fluids caption and
// rewrite expected after the first render.
struct AppliedCase {
  std::string value;  // as the server set it
  std::vector<std::string> messages;
  bool autoloadFluids, advanced, recursive, suppress;
  const char* fluidsCaption;
  bool rewritten;  // the preference is written again
};

// In this table the preference is written again only in the two rows whose advanced switch is on.
// The second row also shows text Booleans being read.
TEST(Preferences, TheFirstRenderAppliesTheSwitches) {
  const AppliedCase cases[] = {
      {PreferenceValue("0", "0", "-1", "-1", "-1"),
       {kRecursiveNote},
       false,
       true,
       true,
       true,
       "Autoload User Fluids",
       true},
      {PreferenceValue("False", "False", "True", "True", "False"),
       {},
       false,
       true,
       false,
       true,
       "Autoload User Fluids",
       true},
      // Without the advanced tools recursive Fʟ is not read.
      {PreferenceValue("0", "0", "0", "-1", "-1"),
       {},
       false,
       false,
       false,
       true,
       "Autoload User Fluids",
       false},
      // Autoloading user fluids when there are none says so.
      {PreferenceValue("-1", "0", "0", "0", "0"),
       {kNoSavedFluids},
       true,
       false,
       false,
       false,
       "\u221A Autoload User Fluids",
       false},
  };
  for (const AppliedCase& c : cases) {
    SCOPED_TRACE(c.value);
    CookieJar jar;
    // The cookie is stored URL-form-encoded, as the server writes it, so Render must decode it
    // first.
    jar.Put(kCookie, ui::UrlFormEncode(c.value));
    BrowserSession s(jar);
    Tcalderform& page = s.Page();
    TIWUserSession& session = s.Session();
    // Render returns the messages raised while the preference is applied. Every row keeps the
    // preset off, so the page keeps its default case.
    EXPECT_EQ(s.Render(), c.messages);
    EXPECT_FALSE(session.AutoloadFluidflag);
    EXPECT_EQ(session.AutoloadFluids, c.autoloadFluids);
    EXPECT_EQ(page.AutoloadUserFluids1.Caption, c.fluidsCaption);
    EXPECT_FALSE(session.Loadpreset);
    EXPECT_EQ(page.Current1.Caption, "Set Current Sizing as Preset");
    EXPECT_EQ(page.ReverttoDefault1.Caption, "\u221A Revert to Default Sizing");
    EXPECT_EQ(session.AutoloadAdvTools, c.advanced);
    EXPECT_EQ(page.AutoloadAdvancedtools1.Caption,
              c.advanced ? "\u221A Autoload Advanced tools" : "Autoload Advanced tools");
    // All four controls are shown only with the advanced tools on.
    for (const ui::TControl* tool : std::initializer_list<const ui::TControl*>{
             &page.Advancedtools1, &page.AutoloadAdvancedtools1, &page.MultiCase1,
             &page.SpecflowRB}) {
      EXPECT_EQ(tool->Visible, c.advanced) << tool->Name();
    }
    EXPECT_EQ(session.RecursiveFL, c.recursive);
    // The recursive switch selects the calculator style: DCV when on, PRV when off.
    EXPECT_EQ(session.Calc().SGstyle(), c.recursive ? TValvestyle::DCV : TValvestyle::PRV);
    EXPECT_EQ(session.SuppressWarnings, c.suppress);
    EXPECT_EQ(page.SuppresWarnings1.Caption,
              c.suppress ? "\u221A Suppress Warnings" : "Suppress Warnings");
    if (c.rewritten) {
      // Written after every switch was read, so it carries them all.
      ASSERT_EQ(s.SetCookies().size(), 1U);
      // Indexes 2 and 4 are fixed here because every rewritten row has the preset off and the
      // advanced tools on.
      EXPECT_EQ(Held(jar), (std::vector<std::string>{
                               "", c.autoloadFluids ? "-1" : "0", "0", kDefaultPresetField, "-1",
                               c.suppress ? "-1" : "0", c.recursive ? "-1" : "0", "Pref 7"}));
    } else {
      EXPECT_TRUE(s.SetCookies().empty());
    }
    // Applied once per session.
    EXPECT_TRUE(s.Render().empty());
    EXPECT_TRUE(s.SetCookies().empty());
  }
}

TEST(Preferences, WithoutACookieTheFirstRenderChangesNothing) {
  CookieJar jar;
  // A user-fluid cookie is present, yet the material list stays at 37 names. Without a preference,
  // user fluids are not read.
  jar.Put("UserMaterial1", "Oilqqa1%2C1%2C150%2C-1%2C1%2C500%2C1%2C0.9%2C1");
  BrowserSession s(jar);
  // The page snapshot must match exactly, so no control changed.
  const auto before = s.Page().Snapshot();
  EXPECT_TRUE(s.Render().empty());
  EXPECT_EQ(s.Page().Snapshot(), before);
  EXPECT_EQ(s.Session().LiqMatData.Name.Count(), 37);
  EXPECT_TRUE(s.SetCookies().empty());
}

// A preference cookie as sent on the wire, named by what is wrong with it, with the step messages
// expected.
struct MalformedCase {
  const char* what;
  std::string encoded;  // on the wire
  std::vector<std::string> messages;
};

TEST(Preferences, AMalformedPreferenceShowsTheStepsMessagesAndChangesNothingElse) {
  const auto enc = [](const std::string& value) { return ui::UrlFormEncode(value); };
  // With the preset flag "0", as in "too few fields", no preset message appears. With a flag of
  // "-1" and an unreadable case, only the preset step fails.
  const MalformedCase cases[] = {
      {"empty", "", {kFluidsFailed, kPresetFailed, kAdvancedFailed, kSuppressFailed}},
      {"too few fields", enc(";0;0"), {kAdvancedFailed, kSuppressFailed}},
      {"no Boolean anywhere",
       enc(";yes;2x;" + std::string(kDefaultPresetField) + ";on;off;maybe;Pref 7"),
       {kFluidsFailed, kPresetFailed, kAdvancedFailed, kSuppressFailed}},
      {"a preset that is no case", enc(";0;-1;3qqd0qqdnonsense;0;0;0;Pref 7"), {kPresetFailed}},
      {"an empty preset", enc(";0;-1;;0;0;0;Pref 7"), {kPresetFailed}},
      // Advanced tools asked for, but recursive Fʟ unreadable: the tools stay off.
      {"recursive Fl unreadable",
       enc(PreferenceValue("0", "0", "-1", "0", "x")),
       {kAdvancedFailed}},
      {"a broken escape",
       "%3B0%3B0%ZZ",
       {kFluidsFailed, kPresetFailed, kAdvancedFailed, kSuppressFailed}},
      {"no leading separator",
       enc("0;0;" + std::string(kDefaultPresetField) + ";0;0;0;Pref 7"),
       {kFluidsFailed, kPresetFailed, kAdvancedFailed, kSuppressFailed}},
      {"separators and markers only",
       enc(";;;;;;;;;;=~\xC2\xB0+ "),
       {kFluidsFailed, kPresetFailed, kAdvancedFailed, kSuppressFailed}},
      {"a raw value with cookie syntax",
       "a=b;c",
       {kFluidsFailed, kPresetFailed, kAdvancedFailed, kSuppressFailed}},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.what);
    CookieJar jar;
    jar.Put(kCookie, c.encoded);
    BrowserSession s(jar);
    TIWUserSession& session = s.Session();
    Tcalderform& page = s.Page();
    page.InletPressEdit.Text = "90";
    // The user first sizes a case with inlet 90 and Enter (key code 13). Its result cell is kept
    // to prove the render loads no preset over it.
    s.Request([&] { page.InletPressEditAsyncKeyDown({{"Which", "13"}}); });
    const std::string cv = page.ResultGrid.Cell(1, 1).Text;

    EXPECT_EQ(s.Render(), c.messages);
    EXPECT_FALSE(session.Loadpreset);
    EXPECT_EQ(page.Current1.Caption, "Set Current Sizing as Preset");
    EXPECT_EQ(page.ReverttoDefault1.Caption, "\u221A Revert to Default Sizing");
    EXPECT_FALSE(session.AutoloadAdvTools);
    EXPECT_FALSE(page.Advancedtools1.Visible);
    EXPECT_FALSE(page.SpecflowRB.Visible);
    EXPECT_FALSE(session.RecursiveFL);
    EXPECT_EQ(session.Calc().SGstyle(), TValvestyle::PRV);
    EXPECT_FALSE(session.SuppressWarnings);
    EXPECT_EQ(page.SuppresWarnings1.Caption, "Suppress Warnings");
    // The case on the page is the one the user sized.
    EXPECT_EQ(page.InletPressEdit.Text, "90");
    EXPECT_EQ(page.ResultGrid.Cell(1, 1).Text, cv);
    EXPECT_TRUE(s.SetCookies().empty());
    // The jar records exactly one entry across the sizing request and the render.
    EXPECT_EQ(jar.Sent().size(), 1U);
  }
}

TEST(Preferences, AutoloadedUserFluidsAreListedAtTheFirstRender) {
  CookieJar jar;
  // Autoload fluids is on, and one user fluid is saved under UserMaterial1.
  jar.Put(kCookie, ui::UrlFormEncode(PreferenceValue("-1", "0", "0", "0", "0")));
  jar.Put("UserMaterial1", ui::UrlFormEncode("Glycolqqamix,1,150,-1,0.26,3206,1.1,1.05,1"));
  BrowserSession s(jar);
  EXPECT_TRUE(s.Render().empty());
  // The saved fluid is listed first with the "(USR)" prefix, but the selection stays on the
  // default water.
  EXPECT_EQ(s.Page().MaterialCombo.Items.at(0), "(USR) Glycol mix @ 150°F");
  EXPECT_EQ(s.Page().MaterialCombo.Text(), "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_TRUE(s.Session().UserMaterialLoaded);
}

// --- The preset case: needs the case save string ----------------------------

TEST(Preferences, TheCurrentSizingComesBackInANewSession) {
  // Three sessions share one jar, so the preference written in one is what the next reads at its
  // first render.
  CookieJar jar;
  {
    BrowserSession a(jar);
    Tcalderform& page = a.Page();
    page.InletPressEdit.Text = "90";
    a.Request([&] { page.InletPressEditAsyncKeyDown({{"Which", "13"}}); });
    EXPECT_TRUE(a.Fire(page.Current1).empty());
    EXPECT_EQ(page.Current1.Caption, "\u221A Set Current Sizing as Preset");
    EXPECT_EQ(page.ReverttoDefault1.Caption, "Revert to Default Sizing");
    const auto held = Held(jar);
    ASSERT_EQ(held.size(), 8U);
    EXPECT_EQ(held[2], "-1");
    // The case text must hold no ";", since that character splits the cookie fields.
    EXPECT_EQ(held[3].find(';'), std::string::npos);
    EXPECT_TRUE(PresetFieldIs(held[3], 18, "90"));
  }
  {
    BrowserSession b(jar);
    Tcalderform& page = b.Page();
    // Before the first render, the new session still shows the default inlet of 100.
    EXPECT_EQ(page.InletPressEdit.Text, "100");
    // The no-fluids message appears because the autoload fluids switch kept its default "-1".
    EXPECT_EQ(b.Render(), std::vector<std::string>{kNoSavedFluids});
    EXPECT_EQ(page.InletPressEdit.Text, "90");
    EXPECT_EQ(page.ResultGrid.Cell(1, 1).Text, "3.16");  // 10 gpm, 90 to 80 psig
    EXPECT_TRUE(b.Session().Loadpreset);
    EXPECT_EQ(page.Current1.Caption, "\u221A Set Current Sizing as Preset");
    EXPECT_EQ(page.ReverttoDefault1.Caption, "Revert to Default Sizing");
    // Reverting puts the default case back in field 3, so the third session starts from the
    // default inlet of 100.
    b.Fire(page.ReverttoDefault1);
    EXPECT_EQ(Held(jar).at(3), kDefaultPresetField);
  }
  BrowserSession c(jar);
  c.Render();
  EXPECT_EQ(c.Page().InletPressEdit.Text, "100");
  EXPECT_FALSE(c.Session().Loadpreset);
}

// While the preset is on, any preference command saves the case shown at that moment. Changing the
// outlet from 80 to 70 and then toggling suppress moves field 19 to "70".
TEST(Preferences, WhilePresetEveryCommandStoresTheCaseShownThen) {
  CookieJar jar;
  BrowserSession s(jar);
  Tcalderform& page = s.Page();
  s.Fire(page.Current1);
  EXPECT_TRUE(PresetFieldIs(Held(jar).at(3), 19, "80"));
  page.OutletPressEdit.Text = "70";
  s.Request([&] { page.OutletPressEditAsyncKeyDown({{"Which", "13"}}); });
  s.Fire(page.SuppresWarnings1);
  EXPECT_TRUE(PresetFieldIs(Held(jar).at(3), 19, "70"));
}

TEST(Preferences, ACaseThePresetCannotHoldLeavesTheSwitchAsItWas) {
  CookieJar jar;
  BrowserSession s(jar);
  Tcalderform& page = s.Page();
  // A tag holding ";" cannot be stored, since ";" separates the cookie fields. The command raises
  // one message, keeps both captions, and sends no cookie.
  page.TagEditBox.Text = "FV-1; spare";
  EXPECT_EQ(s.Fire(page.Current1).size(), 1U);
  EXPECT_FALSE(s.Session().Loadpreset);
  EXPECT_EQ(page.Current1.Caption, "Set Current Sizing as Preset");
  EXPECT_EQ(page.ReverttoDefault1.Caption, "\u221A Revert to Default Sizing");
  EXPECT_TRUE(jar.Sent().empty());
}

TEST(Preferences, APresetWithAnAppliedFluidSurvivesTheCookie) {
  CookieJar jar;
  {
    BrowserSession a(jar);
    Tcalderform& page = a.Page();
    a.OpenFluidPanel();
    page.AmbTempEdit.Text = "150";
    a.Request([&] { page.AmbientapplyClick({}); });
    ASSERT_EQ(page.MaterialCombo.Text(), "(USR) Water @ 150°F");
    // The tag contains "=", ",", "+", "%" and blanks, and the applied user fluid is at 150 °F. All
    // must survive encoding and come back in the next session.
    page.TagEditBox.Text = "FV-1 = 2 + 3, 50 %";
    a.Fire(page.Current1);
  }
  BrowserSession b(jar);
  b.Render();
  EXPECT_EQ(b.Page().MaterialCombo.Text(), "(USR) Water @ 150°F");
  EXPECT_EQ(b.Page().TagEditBox.Text, "FV-1 = 2 + 3, 50 %");
  EXPECT_EQ(b.Session().Calc().InTemp(), 150);
}

}  // namespace
}  // namespace kesu
