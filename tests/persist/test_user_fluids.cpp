// User fluids: saved from the fluid panel into cookies, loaded into the fluid
// lists, deleted again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BrowserSession.h"
#include "calc/NumberFormat.h"
#include "ui/Encoding.h"
#include "ui/Protocol.h"
#include "workflow/MaterialLists.h"

namespace kesu {
namespace {

using test::BrowserSession;
using test::CookieJar;

const std::string kNoSavedFluids =
    "You have no saved fluids or cookies are not enabled or working on this computer.";

// The message names the cookie that was left out; the other cookies still load.
std::string Unreadable(const std::string& cookie) {
  return "The saved fluid " + cookie + " cannot be read and has been left out of the fluid lists.";
}

// A cookie as the browser holds what the server set.
void Plant(CookieJar& jar, const std::string& name, const std::string& value) {
  // Stores the value URL-form-encoded, as a browser keeps what Set-Cookie gave it.
  jar.Put(name, ui::UrlFormEncode(value));
}

// Row i of a fluid list, every column in the order Name, SG, CritPress,
// CritTemp, Visc, SpecHeat, VapPress, Temperature, Compress, NonAmbient,
// Superheatfactor, Fluid, Scale.
std::vector<std::string> Row(const TMatData& m, int i) {
  std::vector<std::string> row;
  for (const StringList* column :
       {&m.Name, &m.SG, &m.CritPress, &m.CritTemp, &m.Visc, &m.SpecHeat, &m.VapPress,
        &m.Temperature, &m.Compress, &m.NonAmbient, &m.Superheatfactor, &m.Fluid, &m.Scale}) {
    row.push_back(i < column->Count() ? column->Get(i) : "<none>");
  }
  return row;
}

void SelectFluid(BrowserSession& s, const std::string& name) {
  s.Choose(s.Page().MaterialCombo, name);
  s.Request([&] { s.Page().MaterialComboChange({}); });
}

// Types a fluid into the open panel.
void TypeFluid(BrowserSession& s, const char* name, const char* temp, const char* second,
               const char* third, const char* visc, const char* sg) {
  // `second` goes to AmbSpecHeatEdit and `third` to AmbCompressEdit.
  Tcalderform& page = s.Page();
  page.AmbMaterialEdit.Text = name;
  page.AmbTempEdit.Text = temp;
  page.AmbSpecHeatEdit.Text = second;
  page.AmbCompressEdit.Text = third;
  page.AmbViscEdit.Text = visc;
  page.AmbSpecGravEdit.Text = sg;
}

TEST(UserFluids, SavingWritesThePanelsFluidIntoAFiveYearCookie) {
  CookieJar jar;
  BrowserSession s(jar);
  s.OpenFluidPanel();
  s.Page().AmbMaterialEdit.Text = "Glycol mix @ 150°F";
  s.Page().AmbTempEdit.Text = "150";
  EXPECT_TRUE(s.Fire(s.Page().SaveUserButton).empty());
  ASSERT_EQ(s.SetCookies().size(), 1U);
  const ui::TCookie& cookie = s.SetCookies()[0];
  EXPECT_EQ(cookie.Name, "UserMaterial1");
  EXPECT_EQ(cookie.ExpiresDays, 1825);
  // Name up to the "@", blanks as "qqa"; state, temperature, °F; vapour and
  // critical pressure (psia), viscosity, SG, valve family.
  EXPECT_EQ(cookie.Value, "Glycolqqamix,1,150,-1,0.26,3206,1.1,1,1");
  // The jar holds the encoded value, with each comma written as %2C.
  EXPECT_EQ(jar.Sent().at(0).second, "Glycolqqamix%2C1%2C150%2C-1%2C0.26%2C3206%2C1.1%2C1%2C1");
}

TEST(UserFluids, ABadNumberInThePanelSavesNothing) {
  CookieJar jar;
  BrowserSession s(jar);
  s.OpenFluidPanel();
  s.Page().AmbViscEdit.Text = "1,1";
  const auto messages = s.Fire(s.Page().SaveUserButton);
  ASSERT_EQ(messages.size(), 1U);
  // rfind(..., 0) == 0 checks that the message starts with this text.
  EXPECT_EQ(messages[0].rfind("'1,1' is not a valid floating point value", 0), 0U);
  EXPECT_TRUE(jar.Sent().empty());
}

struct NameCase {
  const char* value;
  const char* listed;
  // Which fluid list the saved fluid must land in; Hidden is MKMatData.
  enum { Liquids, Gases, Hidden } list;
};

TEST(UserFluids, NamesSayTheTemperatureOutsideTheAmbientBand) {
  // Field 3 is the temperature and field 4 the scale (-1 °F, 0 °C). Inside the band the name
  // carries no temperature: liquids 60–85 °F or 15.5–29.4 °C, gases 40–100 °F or 4.4–37.75 °C. So
  // 85.5 °F and 30 °C are named. Valve family 4 (the last field) sends a gas to the hidden list.
  const NameCase cases[] = {
      {"Glycolqqamix,1,150,-1,0.26,3206,1.1,1.05,1", "(USR) Glycol mix @ 150°F", NameCase::Liquids},
      {"Glycolqqamix,1,70,-1,0.26,3206,1.1,1.05,1", "(USR) Glycol mix", NameCase::Liquids},
      {"Oil,1,60,-1,0.1,500,9,0.9,1", "(USR) Oil", NameCase::Liquids},
      {"Oil,1,85,-1,0.1,500,9,0.9,1", "(USR) Oil", NameCase::Liquids},
      {"Oil,1,85.5,-1,0.1,500,9,0.9,1", "(USR) Oil @ 85.5°F", NameCase::Liquids},
      {"Oil,1,59,-1,0.1,500,9,0.9,1", "(USR) Oil @ 59°F", NameCase::Liquids},
      {"Oil,1,15.5,0,0.1,500,9,0.9,1", "(USR) Oil", NameCase::Liquids},
      {"Oil,1,29.4,0,0.1,500,9,0.9,1", "(USR) Oil", NameCase::Liquids},
      {"Oil,1,30,0,0.1,500,9,0.9,1", "(USR) Oil @ 30°C", NameCase::Liquids},
      {"Oil,1,15,0,0.1,500,9,0.9,1", "(USR) Oil @ 15°C", NameCase::Liquids},
      {"Biogas,2,40,-1,1.3,0.98,0.012,0.8,1", "(USR) Biogas", NameCase::Gases},
      {"Biogas,2,100,-1,1.3,0.98,0.012,0.8,1", "(USR) Biogas", NameCase::Gases},
      {"Biogas,2,101,-1,1.3,0.98,0.012,0.8,1", "(USR) Biogas @ 101°F", NameCase::Gases},
      {"Biogas,2,4.4,0,1.3,0.98,0.012,0.8,1", "(USR) Biogas", NameCase::Gases},
      {"Biogas,2,37.75,0,1.3,0.98,0.012,0.8,1", "(USR) Biogas", NameCase::Gases},
      {"Biogas,2,38,0,1.3,0.98,0.012,0.8,1", "(USR) Biogas @ 38°C", NameCase::Gases},
      {"Sourqqagas,2,60,-1,1.25,0.9,0.011,0.7,4", "(USR) Sour gas", NameCase::Hidden},
      // Saved with its prefix, listed with one; markers for blank and comma.
      {"(USR)qqaOil,1,70,-1,0.1,500,9,0.9,1", "(USR) Oil", NameCase::Liquids},
      {"Mixqqbqqahot,1,70,True,0.1,500,9,0.9,1", "(USR) Mix, hot", NameCase::Liquids},
      // Characters that mean something in cookies and case strings, in the name.
      {"A;B=C~D°E F+G%,1,70,-1,0.1,500,9,0.9,1", "(USR) A;B=C~D°E F+G%", NameCase::Liquids},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.value);
    CookieJar jar;
    Plant(jar, "UserMaterial1", c.value);
    BrowserSession s(jar);
    EXPECT_TRUE(s.Fire(s.Page().LoadUserButton).empty());
    TIWUserSession& session = s.Session();
    const TMatData& list = c.list == NameCase::Liquids ? session.LiqMatData
                           : c.list == NameCase::Gases ? session.GasMatData
                                                       : session.MKMatData;
    EXPECT_EQ(list.Name.Get(0), c.listed);
    EXPECT_EQ(session.CustomMaterial.Strings(), std::vector<std::string>{c.listed});
    // The lists hold 37 liquids, 33 gases and 2 hidden fluids from the tables. Each user fluid
    // adds one row to its own list only.
    EXPECT_EQ(session.LiqMatData.Name.Count(), c.list == NameCase::Liquids ? 38 : 37);
    EXPECT_EQ(session.GasMatData.Name.Count(), c.list == NameCase::Gases ? 34 : 33);
    EXPECT_EQ(session.MKMatData.Name.Count(), c.list == NameCase::Hidden ? 3 : 2);
    // The session starts on liquids, so only a liquid user fluid becomes the first fluid shown.
    EXPECT_EQ(s.Page().MaterialCombo.Items.at(0),
              c.list == NameCase::Liquids ? c.listed : "Water @ Ambient Temp (60-85 Deg. F)");
  }
}

TEST(UserFluids, EveryColumnGetsARowSoTheListsStayAligned) {
  CookieJar jar;
  // Five cookies: a liquid, a gas, a family-4 gas for the hidden list, a °C liquid, and steam
  // (state 3).
  Plant(jar, "UserMaterial1", "Glycolqqamix,1,150,-1,0.26,3206,1.1,1.05,1");
  Plant(jar, "UserMaterial2", "Biogas,2,120,-1,1.3,0.98,0.012,0.8,1");
  Plant(jar, "UserMaterial3", "Sour,2,60,-1,1.25,0.9,0.011,0.7,4");
  Plant(jar, "UserMaterial4", "Brine,1,20,0,0.3,3000,1.3,1.2,1");
  Plant(jar, "UserMaterial5", "Steam,3,400,-1,1,1,0.02,1,1");
  BrowserSession s(jar);
  TIWUserSession& session = s.Session();
  // A fluid applied before: its row is not kept by the rebuild.
  s.OpenFluidPanel();
  // An applied fluid adds a row whose Fluid column is filled. The rebuild by Load must drop it.
  s.Request([&] { s.Page().AmbientapplyClick({}); });
  ASSERT_EQ(session.LiqMatData.Fluid.Count(), 1);

  EXPECT_TRUE(s.Fire(s.Page().LoadUserButton).empty());
  using Cells = std::vector<std::string>;
  // For liquids, cookie field 5 goes to VapPress and field 6 to CritPress (0.26 and 3206). For
  // gases, field 5 goes to SpecHeat and field 6 to Compress (1.3 and 0.98). Field 7 is Visc and
  // field 8 is SG in both.
  EXPECT_EQ(Row(session.LiqMatData, 0),
            (Cells{"(USR) Glycol mix @ 150°F", "1.05", "3206", "0", "1.1", "0", "0.26", "150", "1",
                   "-1", "1", "1", "-1"}));
  // User liquids are kept in cookie order, so Brine from UserMaterial4 is row 1. Its "0" scale
  // comes from field 4.
  EXPECT_EQ(Row(session.LiqMatData, 1), (Cells{"(USR) Brine", "1.2", "3000", "0", "1.3", "0", "0.3",
                                               "20", "1", "-1", "1", "1", "0"}));
  EXPECT_EQ(Row(session.GasMatData, 0), (Cells{"(USR) Biogas @ 120°F", "0.8", "0", "0", "0.012",
                                               "1.3", "0", "120", "0.98", "-1", "1", "2", "-1"}));
  EXPECT_EQ(Row(session.MKMatData, 0), (Cells{"(USR) Sour", "0.7", "0", "0", "0.011", "1.25", "0",
                                              "60", "0.9", "-1", "1", "2", "-1"}));
  // The user rows come before the table rows, so Natural Gas moves to index 1.
  EXPECT_EQ(session.MKMatData.Name.Get(1), "Natural Gas");
  EXPECT_EQ(session.LiqMatData.Name.Get(2), "Water @ Ambient Temp (60-85 Deg. F)");
  // The steam fluid adds no row to the steam list.
  EXPECT_EQ(session.SteamMatData.Name.Count(), 1);
  // Liquids from the tables have no Compress entry and no list row a Fluid
  // entry: those two columns hold exactly the user rows.
  EXPECT_EQ(session.LiqMatData.Compress.Count(), 2);
  EXPECT_EQ(session.LiqMatData.Fluid.Count(), 2);
  EXPECT_EQ(session.GasMatData.Fluid.Count(), 1);
  EXPECT_EQ(session.MKMatData.Fluid.Count(), 1);
  for (const TMatData* list : {&session.LiqMatData, &session.GasMatData, &session.MKMatData}) {
    for (const StringList* column : {&list->SG, &list->CritPress, &list->CritTemp, &list->Visc,
                                     &list->SpecHeat, &list->VapPress, &list->Temperature,
                                     &list->NonAmbient, &list->Superheatfactor, &list->Scale}) {
      EXPECT_EQ(column->Count(), list->Name.Count());
    }
  }
  // The per-fluid lists hold every readable cookie, steam included.
  EXPECT_EQ(session.CustomIndex.Strings(), (Cells{"UserMaterial1", "UserMaterial2", "UserMaterial3",
                                                  "UserMaterial4", "UserMaterial5"}));
  EXPECT_EQ(session.CustomMaterial.Get(4), "(USR) Steam");
  // These are the states from field 2 of each cookie, in cookie order.
  EXPECT_EQ(session.CustomFluid.Strings(), (Cells{"1", "2", "2", "1", "3"}));
  EXPECT_EQ(session.CustomScale.Get(3), "0");
  EXPECT_EQ(session.CustomValveID.Get(2), "4");
  // UserMaterialList keeps each cookie's decoded value as it was read.
  EXPECT_EQ(session.UserMaterialList.Get(1), "Biogas,2,120,-1,1.3,0.98,0.012,0.8,1");
  EXPECT_TRUE(session.UserMaterialLoaded);
  EXPECT_TRUE(s.Page().UserMaterialLabel.Visible);
  EXPECT_EQ(s.Page().UserCombo.Items, session.CustomMaterial.Strings());
  // The applied fluid is gone with its row: the list shows its first entry.
  EXPECT_FALSE(s.Page().AmbientRegion.Visible);
  EXPECT_FALSE(session.NonAmbientData.NonAmbient);
  EXPECT_EQ(s.Page().MaterialCombo.Text(), "(USR) Glycol mix @ 150°F");
}

struct SizingCase {
  bool gas;
  const char *name, *temp, *second, *third, *visc, *sg, *listed;
};

TEST(UserFluids, AUserFluidSizesAsTheSameFluidAppliedInThePanel) {
  const SizingCase cases[] = {
      {false, "Glycol mix", "150", "3.5", "1200", "2.5", "1.1", "(USR) Glycol mix @ 150°F"},
      {true, "Biogas", "120", "1.3", "0.98", "0.012", "0.8", "(USR) Biogas @ 120°F"},
  };
  for (const SizingCase& c : cases) {
    SCOPED_TRACE(c.name);
    CookieJar jar;
    std::string applied;
    {
      BrowserSession a(jar);
      if (c.gas) a.Gas();
      a.OpenFluidPanel();
      TypeFluid(a, c.name, c.temp, c.second, c.third, c.visc, c.sg);
      EXPECT_TRUE(a.Fire(a.Page().SaveUserButton).empty());
      a.Request([&] { a.Page().AmbientapplyClick({}); });
      ASSERT_EQ(a.Page().ResultGrid.Cell(8, 1).Text, c.listed);
      applied = a.Page().ResultGrid.Cell(1, 1).Text;
    }
    BrowserSession b(jar);
    if (c.gas) b.Gas();
    b.Fire(b.Page().LoadUserButton);
    SelectFluid(b, c.listed);
    EXPECT_EQ(b.Page().ResultGrid.Cell(8, 1).Text, c.listed);
    // Choosing the loaded fluid gives the same Cv as applying it from the panel did.
    EXPECT_EQ(b.Page().ResultGrid.Cell(1, 1).Text, applied);
    const auto cv = ParseNumber(applied);
    ASSERT_TRUE(cv.has_value()) << applied;
    EXPECT_GT(*cv, 0);
    // The inlet temperature used is the typed temperature, in °F.
    EXPECT_EQ(b.Session().Calc().InTemp(), ParseNumber(c.temp));
  }
}

TEST(UserFluids, PressuresTypedInAnotherUnitAreSavedInPsia) {
  CookieJar jar;
  {
    BrowserSession a(jar);
    a.Choose(a.Page().PressUnitCombo, "bar");
    a.Request([&] { a.Page().PressUnitComboChange({}); });
    a.OpenFluidPanel();
    // With the unit set to bar, the panel shows the critical pressure in bar.
    ASSERT_EQ(a.Page().AmbCompressEdit.Text, "221.10");  // 3206 psia
    a.Fire(a.Page().SaveUserButton);
  }
  BrowserSession b(jar);
  b.Fire(b.Page().LoadUserButton);
  const auto critical = ParseNumber(b.Session().LiqMatData.CritPress.Get(0));
  ASSERT_TRUE(critical.has_value());
  // The cookie holds psia whatever unit was shown, so the loaded value is back near 3206.
  EXPECT_NEAR(*critical, 3206, 0.1);
}

TEST(UserFluids, ANameFullOfSpecialCharactersComesBackAsTyped) {
  CookieJar jar;
  const std::string name = "Oil; crude = 5~6, 50% \u00B0API +x";
  {
    BrowserSession a(jar);
    a.OpenFluidPanel();
    a.Page().AmbMaterialEdit.Text = name;
    a.Page().AmbTempEdit.Text = "70";
    a.Fire(a.Page().SaveUserButton);
  }
  BrowserSession b(jar);
  EXPECT_TRUE(b.Fire(b.Page().LoadUserButton).empty());
  // The comma in the name survives: it is written as a marker in the cookie and turned back into a
  // comma when read.
  EXPECT_EQ(b.Session().LiqMatData.Name.Get(0), "(USR) " + name);
}

struct NumberingCase {
  std::vector<std::string> held;
  const char* next;
};

TEST(UserFluids, SavingNeverReplacesASavedFluid) {
  const NumberingCase cases[] = {
      {{}, "UserMaterial1"},
      {{"UserMaterial1", "UserMaterial2"}, "UserMaterial3"},
      {{"UserMaterial1", "UserMaterial5"}, "UserMaterial6"},
      {{"UserMaterial2"}, "UserMaterial3"},
      {{"UserMaterialX", "UserMaterial1"}, "UserMaterial2"},
  };
  for (const NumberingCase& c : cases) {
    SCOPED_TRACE(c.next);
    CookieJar jar;
    // "Old,…" values are not readable fluids, but their cookie names still decide the number.
    for (const std::string& name : c.held) Plant(jar, name, "Old," + name);
    // Fluids never loaded in this session.
    BrowserSession s(jar);
    s.OpenFluidPanel();
    s.Fire(s.Page().SaveUserButton);
    ASSERT_EQ(s.SetCookies().size(), 1U);
    EXPECT_EQ(s.SetCookies()[0].Name, c.next);
    // The held cookies keep their values, and the jar gains exactly one cookie.
    for (const std::string& name : c.held) EXPECT_EQ(jar.Value(name), "Old," + name);
    EXPECT_EQ(jar.Sent().size(), c.held.size() + 1);
  }
}

TEST(UserFluids, TwoSavesInARowKeepBothFluids) {
  CookieJar jar;
  BrowserSession s(jar);
  s.OpenFluidPanel();
  s.Page().AmbMaterialEdit.Text = "First";
  // The second save in the same session, with no Load between, takes number 2 rather than reusing
  // 1.
  s.Fire(s.Page().SaveUserButton);
  s.Page().AmbMaterialEdit.Text = "Second";
  s.Fire(s.Page().SaveUserButton);
  EXPECT_EQ(jar.Names(), (std::vector<std::string>{"UserMaterial1", "UserMaterial2"}));
  s.Fire(s.Page().LoadUserButton);
  EXPECT_EQ(s.Session().CustomMaterial.Strings(),
            (std::vector<std::string>{"(USR) First", "(USR) Second"}));
}

TEST(UserFluids, DeletingAFluidThatIsNotLoadedSaysSoAndChangesNothing) {
  CookieJar jar;
  Plant(jar, "UserMaterial1", "Glycolqqamix,1,150,-1,0.26,3206,1.1,1.05,1");
  BrowserSession s(jar);
  s.OpenFluidPanel();
  const char* names[] = {"(USR) Glycol mix @ 150°F", "Water @ Ambient Temp (60-85 Deg. F)"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    s.Page().AmbMaterialEdit.Text = name;
    // A fluid listed but not loaded from a cookie in this session cannot be deleted; the message
    // starts with its quoted name.
    const auto messages = s.Fire(s.Page().DeleteFluidButton);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].rfind("\"" + std::string(name) + "\" is not a saved fluid loaded", 0),
              0U);
    EXPECT_TRUE(s.SetCookies().empty());
    // The jar still holds only the planted cookie.
    EXPECT_EQ(jar.Sent().size(), 1U);
    // Loaded, the fluid list does not make a listed fluid a saved one.
    s.Fire(s.Page().LoadUserButton);
  }
}

TEST(UserFluids, ADeletedFluidIsGoneAtTheNextLoad) {
  CookieJar jar;
  Plant(jar, "UserMaterial1", "Glycolqqamix,1,150,-1,0.26,3206,1.1,1.05,1");
  Plant(jar, "UserMaterial2", "Brine,1,70,-1,0.3,3000,1.3,1.2,1");
  {
    BrowserSession a(jar);
    Tcalderform& page = a.Page();
    a.Fire(page.LoadUserButton);
    EXPECT_TRUE(page.DeleteFluidButton.Visible);
    a.Choose(page.UserCombo, "(USR) Glycol mix @ 150°F");
    // Choosing a saved fluid copies its listed name into the panel's name box, which Delete then
    // uses.
    a.Fire(page.UserCombo, "change");
    EXPECT_EQ(page.AmbMaterialEdit.Text, "(USR) Glycol mix @ 150°F");
    EXPECT_TRUE(a.Fire(page.DeleteFluidButton).empty());
    ASSERT_EQ(a.SetCookies().size(), 1U);
    EXPECT_EQ(a.SetCookies()[0].Name, "UserMaterial1");
    // A negative expiry makes the browser drop the cookie, so the jar no longer holds
    // UserMaterial1.
    EXPECT_LT(a.SetCookies()[0].ExpiresDays, 0);
    EXPECT_EQ(jar.Names(), std::vector<std::string>{"UserMaterial2"});
    // Listed until the fluids are loaded again.
    EXPECT_EQ(a.Session().LiqMatData.Name.Get(0), "(USR) Glycol mix @ 150°F");
  }
  BrowserSession b(jar);
  b.Fire(b.Page().LoadUserButton);
  EXPECT_EQ(b.Session().CustomMaterial.Strings(), std::vector<std::string>{"(USR) Brine"});
  // After the next load only Brine is a user liquid, so Water is at index 1.
  EXPECT_EQ(b.Session().LiqMatData.Name.Get(1), "Water @ Ambient Temp (60-85 Deg. F)");
}

struct MalformedCase {
  const char* what;
  std::string encoded;  // on the wire
};

TEST(UserFluids, AnUnreadableCookieIsLeftOutWithAMessageAndTheOthersLoad) {
  const auto enc = [](const char* value) { return ui::UrlFormEncode(value); };
  // Each bad value sits between two good cookies. Only it is left out, with one message. "a
  // decimal comma" gives ten fields. The last case writes the temperature as "150." plus 61 zeros,
  // 65 characters, one more than the longest fluid below uses. The broken escape and the cookie
  // syntax are put in raw, without encoding.
  const MalformedCase cases[] = {
      {"empty", ""},
      {"too few fields", enc("Oil,1,150")},
      {"too many fields", enc("Oil,1,150,-1,0.1,500,9,0.9,1,1")},
      {"a comma in the name", enc("Oil, crude,1,150,-1,0.1,500,9,0.9,1")},
      {"a decimal comma", enc("Oil,1,150,-1,0,1,500,9,0.9,1")},
      {"temperature not a number", enc("Oil,1,hot,-1,0.1,500,9,0.9,1")},
      {"scale not a Boolean", enc("Oil,1,150,maybe,0.1,500,9,0.9,1")},
      {"state not a whole number", enc("Oil,1.5,150,-1,0.1,500,9,0.9,1")},
      {"state a word", enc("Oil,liquid,150,-1,0.1,500,9,0.9,1")},
      {"viscosity not a number", enc("Oil,1,150,-1,0.1,500,thick,0.9,1")},
      {"no valve family", enc("Oil,1,150,-1,0.1,500,9,0.9,")},
      {"specific gravity zero", enc("Oil,1,150,-1,0.1,500,9,0,1")},
      {"negative viscosity", enc("Oil,1,150,-1,0.1,500,-9,0.9,1")},
      {"below absolute zero", enc("Oil,1,-500,-1,0.1,500,9,0.9,1")},
      {"gas compressibility zero", enc("Gas,2,60,-1,1.3,0,0.01,0.8,1")},
      {"infinite", enc("Oil,1,inf,-1,0.1,500,9,0.9,1")},
      {"a broken escape", "Oil%2C1%2C150%ZZ"},
      {"markers only", enc(",,,,,,,,")},
      {"cookie syntax", "a=b;c"},
      {"a name of 81 characters",
       enc((std::string(81, 'n') + ",1,150,-1,0.1,500,9,0.9,1").c_str())},
      {"a temperature written in 65 characters",
       enc(("Oil,1,150." + std::string(61, '0') + ",-1,0.1,500,9,0.9,1").c_str())},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.what);
    CookieJar jar;
    Plant(jar, "UserMaterial1", "Glycolqqamix,1,150,-1,0.26,3206,1.1,1.05,1");
    jar.Put("UserMaterial2", c.encoded);
    Plant(jar, "UserMaterial3", "Biogas,2,120,-1,1.3,0.98,0.012,0.8,1");
    BrowserSession s(jar);
    EXPECT_EQ(s.Fire(s.Page().LoadUserButton),
              std::vector<std::string>{Unreadable("UserMaterial2")});
    TIWUserSession& session = s.Session();
    EXPECT_EQ(session.CustomIndex.Strings(),
              (std::vector<std::string>{"UserMaterial1", "UserMaterial3"}));
    EXPECT_EQ(session.CustomMaterial.Strings(),
              (std::vector<std::string>{"(USR) Glycol mix @ 150°F", "(USR) Biogas @ 120°F"}));
    EXPECT_EQ(session.UserMaterialList.Count(), 2);
    // One good liquid and one good gas were added: 37 + 1 and 33 + 1.
    EXPECT_EQ(session.LiqMatData.Name.Count(), 38);
    EXPECT_EQ(session.GasMatData.Name.Count(), 34);
    // The page still sizes.
    EXPECT_TRUE(ParseNumber(s.Page().ResultGrid.Cell(1, 1).Text).has_value());
  }
}

TEST(UserFluids, WithoutSavedFluidsTheListsAreTheTablesAgain) {
  CookieJar jar;
  jar.Put("KesuUserPreference", "x");
  BrowserSession s(jar);
  TIWUserSession& session = s.Session();
  s.OpenFluidPanel();
  s.Page().AmbTempEdit.Text = "150";
  s.Request([&] { s.Page().AmbientapplyClick({}); });
  // Applying at 150 °F adds a row and turns non-ambient on.
  ASSERT_TRUE(session.NonAmbientData.NonAmbient);
  ASSERT_EQ(session.LiqMatData.Name.Count(), 38);

  s.OpenFluidPanel();
  EXPECT_EQ(s.Fire(s.Page().LoadUserButton), std::vector<std::string>{kNoSavedFluids});
  // With no saved fluids, Load rebuilds the lists from the tables alone: the applied row is gone,
  // non-ambient is off, and Water is shown again.
  EXPECT_EQ(session.LiqMatData.Name.Count(), 37);
  EXPECT_EQ(session.LiqMatData.Fluid.Count(), 0);
  EXPECT_EQ(session.CustomIndex.Count(), 0);
  EXPECT_FALSE(session.UserMaterialLoaded);
  EXPECT_FALSE(s.Page().AmbientRegion.Visible);
  EXPECT_FALSE(s.Page().UserMaterialLabel.Visible);
  EXPECT_FALSE(session.NonAmbientData.NonAmbient);
  EXPECT_EQ(s.Page().MaterialCombo.Text(), "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(s.Page().ResultGrid.Cell(8, 1).Text, "Water @ Ambient Temp (60-85 Deg. F)");
}

// A saved fluid with the longest name the panel saves: `c` repeated, at a
// temperature written in as many characters as a number entry takes.
std::string LongestUserFluid(char c) {
  // The temperature "150." plus 60 zeros is 64 characters.
  return std::string(kMaxFluidNameChars, c) + ",1,150." + std::string(60, '0') +
         ",-1,0.26,3206,1.1,1.05,1";
}

TEST(UserFluids, SixtySavedFluidsLoadTheFirstFiftyAndSaySo) {
  CookieJar jar;
  for (int i = 1; i <= 60; ++i) {
    Plant(jar, "UserMaterial" + std::to_string(i),
          "Oil" + std::to_string(i) + ",1,70,-1,0.1,500,9,0.9,1");
  }
  BrowserSession s(jar);
  // Cookies beyond the 50th are not loaded, and the message gives how many were left out: 60 − 50
  // = 10.
  EXPECT_EQ(s.Fire(s.Page().LoadUserButton),
            std::vector<std::string>{
                "10 more saved fluids have not been loaded: the page loads the first 50."});
  EXPECT_EQ(s.Session().CustomIndex.Count(), 50);
  EXPECT_EQ(s.Session().CustomIndex.Get(49), "UserMaterial50");
  EXPECT_EQ(s.Page().UserCombo.Items.size(), 50U);
  EXPECT_EQ(s.Session().LiqMatData.Name.Count(), 37 + 50);
  // Load leaves no applied fluids in the liquid list.
  EXPECT_EQ(s.Session().LiqMatData.InsertedFluids, 0);
}

TEST(UserFluids, SavingIsRefusedPastFiftyFluidsOrEightyCharacters) {
  const std::string tooMany =
      "You have saved 50 fluids, as many as this page keeps: click \"Load User Data\", choose a "
      "fluid under \"Saved Fluids:\" and delete it before saving another.";
  struct Case {
    const char* what;
    int held;
    std::string name;
    std::string message;  // empty: saved as UserMaterial<held + 1>
  };
  // With 49 held, the save gives UserMaterial50; with 50 held it is refused. The " @ 150°F" suffix
  // does not count toward the 80 characters, because the saved name ends at the "@".
  const Case cases[] = {
      {"the fiftieth", 49, "Oil", ""},
      {"the fifty-first", 50, "Oil", tooMany},
      {"80 characters", 0, std::string(80, 'n'), ""},
      {"80 characters and a temperature", 0, std::string(80, 'n') + " @ 150°F", ""},
      {"81 characters", 0, std::string(81, 'n'),
       "A fluid's name must be at most 80 characters long; this one has 81."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CookieJar jar;
    for (int i = 1; i <= c.held; ++i) Plant(jar, "UserMaterial" + std::to_string(i), "Old");
    BrowserSession s(jar);
    s.OpenFluidPanel();
    s.Page().AmbMaterialEdit.Text = c.name;
    const std::vector<std::string> messages = s.Fire(s.Page().SaveUserButton);
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty());
      ASSERT_EQ(s.SetCookies().size(), 1U);
      EXPECT_EQ(s.SetCookies()[0].Name, "UserMaterial" + std::to_string(c.held + 1));
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
      EXPECT_TRUE(s.SetCookies().empty());
      // On a refusal the jar keeps only the planted cookies.
      EXPECT_EQ(jar.Sent().size(), static_cast<std::size_t>(c.held));
    }
  }
}

// The heaviest sizing page the limits allow: every entry full to its length,
// fifty user fluids and fifty applied fluids in the liquid list, each with
// the longest name, all written in the characters that cost most to send
// (a quote in HTML is six bytes, a control character in JSON six). Its whole
// page and an answer changing every control stay far below the answer limit.
TEST(UserFluids, TheHeaviestPageStaysUnderTheAnswerLimit) {
  // Per the comment above, these two characters cost six bytes each: '"' in HTML, '\x01' in JSON.
  for (const char c : {'"', '\x01'}) {
    SCOPED_TRACE(static_cast<int>(c));
    CookieJar jar;
    for (int i = 1; i <= kMaxUserFluids; ++i) {
      Plant(jar, "UserMaterial" + std::to_string(i), LongestUserFluid(c));
    }
    BrowserSession s(jar);
    ASSERT_TRUE(s.Fire(s.Page().LoadUserButton).empty());
    const std::string temperature = "150." + std::string(60, '0');
    // Applies 2 × kMaxInsertedFluids fluids; the count below expects only 50 applied rows in the
    // list.
    for (int i = 0; i < 2 * kMaxInsertedFluids; ++i) {
      s.OpenFluidPanel();
      TypeFluid(s, std::string(kMaxFluidNameChars, c).c_str(), temperature.c_str(), "0.26", "3206",
                "1.1", "1.05");
      ASSERT_TRUE(s.Fire(s.Page().Ambientapply).empty());
    }
    EXPECT_EQ(s.Session().LiqMatData.Name.Count(), 37 + 50 + 50);
    const std::string listed = s.Session().LiqMatData.Name.Get(0);
    // The first listed name, the longest name plus its temperature, is kMaxFluidEntryChars
    // characters long.
    EXPECT_EQ(ui::CharacterCount(listed), kMaxFluidEntryChars);
    s.Page().MaterialCombo.ItemIndex = 0;
    s.Page().UserCombo.ItemIndex = 0;
    // Every edit box is filled to its MaxLength with the costly character.
    for (ui::TControl* control : s.Page().Controls()) {
      if (auto* edit = dynamic_cast<ui::TEdit*>(control))
        edit->Text = std::string(edit->MaxLength, c);
    }
    const std::size_t page = ui::RenderActivePage(s.App()).Html.size();
    const std::size_t answer = ui::ToBrowserJson(s.Page().Snapshot()).size();
    std::printf("heaviest sizing page: %zu bytes of HTML, %zu bytes of state\n", page, answer);
    // The full HTML and the state answer must each stay below a quarter of kMaxAnswerBytes.
    EXPECT_LT(page, ui::limits::kMaxAnswerBytes / 4);
    EXPECT_LT(answer, ui::limits::kMaxAnswerBytes / 4);
  }
}

}  // namespace
}  // namespace kesu
