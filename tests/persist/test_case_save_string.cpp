// The case save string: a case set up through the page's handlers, written,
// and restored on another session's page sizes exactly as the original; bad
// strings are refused whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SizingCaseFixture.h"
#include "calc/TextLists.h"
#include "persist/CaseSaveString.h"
#include "ui/UserError.h"

namespace kesu {
namespace {

using test::SizingSession;
const ui::TEventParams kNone;

std::vector<std::string> Fields(const std::string& text, const char* separator = ";") {
  std::vector<std::string> out;
  SplitString(out, text, separator);
  return out;
}

std::string Join(const std::vector<std::string>& fields, const char* separator = ";") {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i > 0 ? separator : "") + fields[i];
  return out;
}

// Field n (from 1) of a save string replaced.
std::string WithField(const std::string& text, int field, const std::string& value) {
  auto fields = Fields(text);
  fields.at(static_cast<std::size_t>(field - 1)) = value;
  return Join(fields);
}

// --- Steps a user takes, through the page's handlers -------------------------------

void State(SizingSession& s, const std::string& radio) {
  Tcalderform& p = s.Page();
  if (radio == "GasRB") {
    p.GasRB.Check();
    p.GasRBClick(kNone);
  } else if (radio == "SteamRB") {
    p.SteamRB.Check();
    p.SteamRBClick(kNone);
  } else {
    p.LiquidRB.Check();
    p.LiquidRBClick(kNone);
  }
}

void Fluid(SizingSession& s, const std::string& name) {
  s.Choose(s.Page().MaterialCombo, name);
  s.Page().MaterialComboChange(kNone);
}

void Size(SizingSession& s, const std::string& entry) {
  s.Choose(s.Page().SizeCombo, entry);
  s.Page().SizeComboChange(kNone);
}

void Control(SizingSession& s) {
  s.Page().ControlRB.Check();
  s.Page().ControlRBClick(kNone);
}

// A trim of the full-port ("Full Port") or reduced-port list at a percentage,
// applied as the trim panel's Apply does.
void Trim(SizingSession& s, const std::string& port, const std::string& trim,
          const std::string& percent) {
  Tcalderform& p = s.Page();
  p.CharseateditBtnClick(kNone);
  p.CvPercedit.Text = percent;
  if (port == "Full Port") {
    s.Choose(p.FullportListbox, trim);
    p.FullportListboxClick(kNone);
  } else {
    s.Choose(p.StdportListbox, trim);
    p.StdportListboxClick(kNone);
  }
  p.CharseatOKClick(kNone);
}

// The fluid panel opened and applied at a temperature (°F, or °C).
void ApplyFluid(SizingSession& s, const std::string& temperature, bool celsius = false) {
  Tcalderform& p = s.Page();
  p.NonAmbientRadio.Check();
  p.NonAmbientRadioClick(kNone);
  (celsius ? p.AmbTempC : p.AmbTempF).Check();
  p.AmbTempEdit.Text = temperature;
  p.AmbientapplyClick(kNone);
}

void Unit(SizingSession& s, ui::TComboBox& list, int position) {
  list.ItemIndex = position < 0 ? static_cast<int>(list.Items.size()) - 1 : position;
  s.Page().RefreshButtonClick(kNone);
}

void Entries(SizingSession& s, std::vector<std::pair<ui::TEdit*, std::string>> entries) {
  for (auto& [edit, text] : entries) edit->Text = text;
  s.Page().RefreshButtonClick(kNone);
}

struct RoundTripCase {
  const char* name;
  std::function<void(SizingSession&)> setUp;
};

const std::vector<RoundTripCase>& RoundTripCases() {
  static const std::vector<RoundTripCase> cases = {
      {"the default case: water, on/off, Cv, normal results", [](SizingSession&) {}},
      {"liquid, normal-minimum-maximum, 2 in. full port, psi to gallons per minute",
       [](SizingSession& s) {
         Tcalderform& p = s.Page();
         Size(s, "2.00 in  Full Port");
         p.MMNRB.Check();
         p.MMNRBClick(kNone);
         Entries(s, {{&p.Flowedit, "12"}, {&p.MinFlowEdit, "6"}, {&p.OutletPressEdit, "50"}});
       }},
      {"listed gas, flow mode, 3 in. reduced port, absolute pressures, ΔP entry",
       [](SizingSession& s) {
         Tcalderform& p = s.Page();
         State(s, "GasRB");
         Fluid(s, "Nitrogen");
         Size(s, "3.00 in  Red. Port");
         p.FlowRB.Check();
         p.FlowRBClick(kNone);
         p.AbsP.Check();
         p.AbsPClick(kNone);
         p.DeltaPRB.Check();
         Entries(s, {{&p.InletPressEdit, "150"}, {&p.OutletPressEdit, "30"}});
       }},
      {"saturated steam, last pressure and flow units, control 1.50 full port 60 deg V at 70 %",
       [](SizingSession& s) {
         Tcalderform& p = s.Page();
         State(s, "SteamRB");
         Unit(s, p.PressUnitCombo, -1);  // mega pascal
         Unit(s, p.FlowUnitCombo, -1);   // kilograms per hour
         Entries(s, {{&p.InletPressEdit, "1"}, {&p.OutletPressEdit, "0.6"}, {&p.Flowedit, "900"}});
         Control(s);
         Size(s, "1.50");
         Trim(s, "Full Port", "60 deg V", "70");
       }},
      {"gas, control 3.00 reduced port 30 deg V at 85 %, pipes 4 and 6 unlinked, last schedule",
       [](SizingSession& s) {
         Tcalderform& p = s.Page();
         State(s, "GasRB");
         Control(s);
         Size(s, "3.00");
         Trim(s, "Red. Port", "30 deg V", "85");
         p.LinkDiamsCheck.Checked = false;
         Entries(s, {{&p.UpDiamEdit, "4"}, {&p.DownDiamEdit, "6"}, {&p.Flowedit, "20000"}});
         Unit(s, p.PipeSchedCombo, -1);
       }},
      {"water applied through the fluid panel at 150 °F",
       [](SizingSession& s) { ApplyFluid(s, "150"); }},
      {"gas applied through the fluid panel at 90 °C, first gas flow unit",
       [](SizingSession& s) {
         State(s, "GasRB");
         Fluid(s, "Methane");
         ApplyFluid(s, "90", true);
         Unit(s, s.Page().FlowUnitCombo, 0);
       }},
      {"superheated steam applied at 500 °F",
       [](SizingSession& s) {
         State(s, "SteamRB");
         ApplyFluid(s, "500");
       }},
      {"last liquid flow unit, first pressure unit, pipes 2 and 3, last schedule",
       [](SizingSession& s) {
         Tcalderform& p = s.Page();
         Unit(s, p.FlowUnitCombo, -1);
         Unit(s, p.PressUnitCombo, 0);
         p.LinkDiamsCheck.Checked = false;
         Entries(s, {{&p.UpDiamEdit, "2"}, {&p.DownDiamEdit, "3"}, {&p.Flowedit, "5000"}});
         Unit(s, p.PipeSchedCombo, -1);
       }},
      {"the user name and tag, with blanks and a degree sign",
       [](SizingSession& s) {
         s.Page().NameEditbox.Text = "J. Müller";
         s.Page().TagEditBox.Text = "FV-101 at 50 °C";
       }},
  };
  return cases;
}

TEST(CaseSaveString, EveryCaseComesBackOnANewSessionAndSizesAsTyped) {
  for (const RoundTripCase& c : RoundTripCases()) {
    SCOPED_TRACE(c.name);
    SizingSession typed;
    c.setUp(typed);
    typed.Messages();
    const std::vector<std::string> results = typed.Results();
    ASSERT_EQ(results.back(), "") << "the case itself must size";
    const std::string saved = persist::Createsavestring(typed.Page());
    ASSERT_EQ(Fields(saved).size(), 29U);

    SizingSession restored;
    persist::Loadrestore(restored.Page(), saved);
    EXPECT_EQ(restored.Results(), results);
    EXPECT_DOUBLE_EQ(restored.Calc().CalculatedCv(), typed.Calc().CalculatedCv());
    EXPECT_DOUBLE_EQ(restored.Calc().Flow(), typed.Calc().Flow());
    EXPECT_EQ(restored.Messages(), std::vector<std::string>{});
    EXPECT_EQ(persist::Createsavestring(restored.Page()), saved);
    EXPECT_FALSE(restored.Page().IWFile1.Visible);
    EXPECT_FALSE(restored.Page().Loadbutton.Visible);
    EXPECT_FALSE(restored.Page().SaveLoadlabel.Visible);
  }
}

// Whatever the page showed before (another case, a half-typed entry, other
// units), a restored case is the same.
TEST(CaseSaveString, ACaseComesBackTheSameWhateverThePageShowedBefore) {
  const auto& cases = RoundTripCases();
  SizingSession page;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const RoundTripCase& c = cases[(i * 7 + 3) % cases.size()];
    SCOPED_TRACE(c.name);
    SizingSession typed;
    c.setUp(typed);
    const std::string saved = persist::Createsavestring(typed.Page());

    page.Page().Flowedit.Text = "1-";  // a half-typed entry the page could not size
    page.Page().PressUnitCombo.ItemIndex = 4;
    persist::Loadrestore(page.Page(), saved);
    EXPECT_EQ(page.Results(), typed.Results());
    EXPECT_EQ(persist::Createsavestring(page.Page()), saved);
    page.Messages();
  }
}

TEST(CaseSaveString, AControlTrimAtSeventyPercentIsWrittenAndRecomputedAtThatPercentage) {
  SizingSession typed;
  Control(typed);
  Size(typed, "1.50");
  Trim(typed, "Full Port", "60 deg V", "70");
  const auto fields = Fields(persist::Createsavestring(typed.Page()));
  EXPECT_EQ(fields[8], "1.50");
  EXPECT_EQ(fields[12], "60 deg V");
  EXPECT_EQ(fields[27], "Full Port");
  EXPECT_EQ(fields[28], "70");
  EXPECT_EQ(fields[5], "0");

  SizingSession restored;
  persist::Loadrestore(restored.Page(), Join(fields));
  const Tcontroldata& original = typed.Session().Controldata;
  const Tcontroldata& back = restored.Session().Controldata;
  EXPECT_EQ(back.Trim, "Full Port 60 deg V");
  EXPECT_EQ(back.Cv, original.Cv);
  EXPECT_EQ(back.FL, original.FL);
  EXPECT_EQ(back.Xt, original.Xt);
  EXPECT_EQ(restored.Page().ControlFPCv.Caption, typed.Page().ControlFPCv.Caption);
  EXPECT_EQ(restored.Page().CvPercedit.Text, "70");
  EXPECT_EQ(restored.Page().FullportListbox.Text(), "60 deg V");
  // The same trim at 100 % has other values: the percentage was applied.
  const Tcontroldata open = restored.Page().GetCharseatParams("60 deg V", "1.50", 100);
  EXPECT_NE(open.Cv, back.Cv);
}

TEST(CaseSaveString, AnOnOffCaseWritesNulAndItsPortAndRestoresNoTrim) {
  for (const char* size : {"4.00 in  Full Port", "4.00 in  Red. Port"}) {
    SizingSession typed;
    Size(typed, size);
    const auto fields = Fields(persist::Createsavestring(typed.Page()));
    EXPECT_EQ(fields[12], "nul");
    EXPECT_EQ(fields[27], std::string(size).substr(9));  // "Full Port" or "Red. Port"

    // A page that had a trim chosen in control sizing before.
    SizingSession restored;
    Control(restored);
    persist::Loadrestore(restored.Page(), Join(fields));
    EXPECT_EQ(restored.Page().FullportListbox.ItemIndex, -1) << size;
    EXPECT_EQ(restored.Page().StdportListbox.ItemIndex, -1) << size;
    EXPECT_TRUE(restored.Page().OnOffRb.Checked);
    EXPECT_EQ(restored.Results(), typed.Results()) << size;
  }
}

TEST(CaseSaveString, AnAppliedFluidIsWrittenAsItsRowAndComesBackFirstAndSelected) {
  SizingSession typed;
  ApplyFluid(typed, "150");
  const std::string saved = persist::Createsavestring(typed.Page());
  const auto row = Fields(Fields(saved)[7], "~");
  ASSERT_EQ(row.size(), 13U);
  EXPECT_EQ(row[0], "(USR) Water @ 150°F");
  EXPECT_EQ(row[7], "150");  // temperature
  EXPECT_EQ(row[9], "-1");   // non-ambient
  EXPECT_EQ(row[11], "1");   // fluid state
  EXPECT_EQ(row[12], "-1");  // °F
  EXPECT_EQ(Fields(saved)[23], "0");

  SizingSession restored;
  const int before = restored.Session().LiqMatData.Name.Count();
  persist::Loadrestore(restored.Page(), saved);
  EXPECT_EQ(restored.Page().MaterialCombo.ItemIndex, 0);
  EXPECT_EQ(restored.Page().MaterialCombo.Text(), "(USR) Water @ 150°F");
  EXPECT_EQ(restored.Session().LiqMatData.Name.Count(), before + 1);
  EXPECT_TRUE(restored.Page().NonAmbientRadio.Checked);
}

// A built-in row has no Fluid entry, and a built-in liquid no Compress entry.
// Written as a row (the non-ambient radio checked on it), it holds what an
// inserted row holds there, and restoring it inserts into all 13 columns, so
// the columns stay aligned, restore after restore.
TEST(CaseSaveString, ABuiltInRowWrittenAsARowKeepsTheFluidColumnsAligned) {
  SizingSession typed;
  typed.Page().NonAmbientRadio.Check();
  typed.Page().NonAmbientRadioClick(kNone);
  const std::string saved = persist::Createsavestring(typed.Page());
  const auto row = Fields(Fields(saved)[7], "~");
  ASSERT_EQ(row.size(), 13U);
  EXPECT_EQ(row[0], "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(row[8], "1");   // Compress: none for a built-in liquid
  EXPECT_EQ(row[11], "1");  // Fluid: none for a built-in row

  SizingSession restored;
  TMatData& liquids = restored.Session().LiqMatData;
  const std::vector<StringList*> columns = {
      &liquids.Name,     &liquids.SG,         &liquids.CritPress,       &liquids.CritTemp,
      &liquids.Visc,     &liquids.SpecHeat,   &liquids.VapPress,        &liquids.Temperature,
      &liquids.Compress, &liquids.NonAmbient, &liquids.Superheatfactor, &liquids.Fluid,
      &liquids.Scale};
  std::vector<int> counts;
  for (const StringList* column : columns) counts.push_back(column->Count());
  persist::Loadrestore(restored.Page(), saved);
  persist::Loadrestore(restored.Page(), saved);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(columns[c]->Count(), counts[c] + 2);
    EXPECT_EQ(columns[c]->Get(0), row[c]);
    EXPECT_EQ(columns[c]->Get(1), row[c]);
  }
  EXPECT_EQ(restored.Results(), typed.Results());
}

// The sizing runs of the steps before the entries are restored speak of a
// half-restored case; what the user hears is what the restored case itself
// gives, once, as if typed.
TEST(CaseSaveString, TheMessagesOfARestoreAreThoseOfTheRestoredCaseOnce) {
  SizingSession typed;
  typed.Page().OutletPressEdit.Text = "150";
  typed.Page().RefreshButtonClick(kNone);
  const std::vector<std::string> said = typed.Messages();
  ASSERT_EQ(said.size(), 1U);  // the outlet pressure is not below the inlet pressure

  SizingSession restored;
  restored.Page().InletPressEdit.Text = "1";  // an inlet the first runs would correct
  persist::Loadrestore(restored.Page(),
                       WithField(persist::Createsavestring(SizingSession().Page()), 19, "150"));
  EXPECT_EQ(restored.Messages(), said);
  EXPECT_EQ(restored.Page().OutletPressEdit.Text, typed.Page().OutletPressEdit.Text);
  EXPECT_EQ(restored.Results(), typed.Results());
}

TEST(CaseSaveString, FieldsOneAndSevenNeverInfluenceARestore) {
  SizingSession typed;
  Size(typed, "2.00 in  Full Port");
  const std::string saved = persist::Createsavestring(typed.Page());
  SizingSession restored;
  persist::Loadrestore(restored.Page(), WithField(WithField(saved, 1, "x"), 7, "anything"));
  EXPECT_EQ(restored.Results(), typed.Results());
  EXPECT_EQ(persist::Createsavestring(restored.Page()), saved);
}

// Booleans are read as numbers (0 false, any other true) or True/False, and
// whole numbers with blanks around them.
TEST(CaseSaveString, BooleansAsWordsOrNumbersAndBlanksAroundNumbersAreRead) {
  SizingSession typed;
  typed.Page().AbsP.Check();
  typed.Page().AbsPClick(kNone);
  const std::string saved = persist::Createsavestring(typed.Page());
  auto fields = Fields(saved);
  for (const int field : {4, 6, 14, 15, 20, 24}) {
    std::string& f = fields[static_cast<std::size_t>(field - 1)];
    f = f == "-1" ? (field % 2 == 0 ? "True" : "1") : "false";
  }
  fields[1] = " 0 ";
  fields[20] = " 0";
  SizingSession restored;
  persist::Loadrestore(restored.Page(), Join(fields));
  EXPECT_EQ(persist::Createsavestring(restored.Page()), saved);
  EXPECT_EQ(restored.Results(), typed.Results());
}

TEST(CaseSaveString, TheSpecifiedFlowSearchComesBackOnlyWithTheAdvancedTools) {
  SizingSession typed;
  typed.Page().EnableAdvancedButtonClick(kNone);
  Size(typed, "1.00 in  Full Port");
  typed.Page().SpecflowRB.Check();
  typed.Page().MinFlowEdit.Text = "150";
  typed.Page().SpecflowRBClick(kNone);
  ASSERT_EQ(typed.Messages(), std::vector<std::string>{});  // the target was reached
  const std::string saved = persist::Createsavestring(typed.Page());
  ASSERT_EQ(Fields(saved)[2], "3");

  SizingSession administrator;
  administrator.Page().EnableAdvancedButtonClick(kNone);
  persist::Loadrestore(administrator.Page(), saved);
  EXPECT_TRUE(administrator.Page().SpecflowRB.Checked);
  EXPECT_EQ(administrator.Results(), typed.Results());

  // Without the advanced tools the radio is hidden: the case is sized in flow
  // mode, through the listed Cv at the outlet pressure the search found.
  SizingSession user;
  persist::Loadrestore(user.Page(), saved);
  EXPECT_FALSE(user.Page().SpecflowRB.Checked);
  EXPECT_TRUE(user.Page().FlowRB.Checked);
  EXPECT_EQ(user.Page().OutletPressEdit.Text, typed.Page().OutletPressEdit.Text);
  EXPECT_DOUBLE_EQ(user.Calc().Flow(), typed.Calc().Flow());
  EXPECT_NEAR(user.Calc().Flow(), 150, 150 * 0.005);
}

TEST(CaseSaveString, TextsTheStringCouldNotGiveBackAreRefusedWhenSaving) {
  struct Case {
    std::function<void(SizingSession&)> setUp;
    const char* message;
  };
  const Case cases[] = {
      {[](SizingSession& s) { s.Page().TagEditBox.Text = "A;B"; },
       "This case cannot be saved: the tag contains ';', which a saved case uses to separate its "
       "fields"},
      {[](SizingSession& s) { s.Page().NameEditbox.Text = "line\tbreak"; },
       "This case cannot be saved: the user name contains the control character U+0009"},
      {[](SizingSession& s) {
         s.Page().NonAmbientRadio.Check();
         s.Page().NonAmbientRadioClick(kNone);
         s.Page().AmbMaterialEdit.Text = "Brine~2";
         s.Page().AmbientapplyClick(kNone);
       },
       "This case cannot be saved: the fluid's name contains '~', which a saved case uses to "
       "separate its fields"},
  };
  for (const Case& c : cases) {
    SizingSession s;
    c.setUp(s);
    try {
      persist::Createsavestring(s.Page());
      ADD_FAILURE() << "saved: " << c.message;
    } catch (const ui::TUserError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// A bad string is refused whole, naming what is wrong, before anything
// changes: the page, the calculator and the fluid lists stay as they were.
TEST(CaseSaveString, ABadStringIsRefusedWholeAndChangesNothing) {
  SizingSession source;
  const std::string plain = persist::Createsavestring(source.Page());
  ApplyFluid(source, "150");
  const std::string withRow = persist::Createsavestring(source.Page());
  SizingSession control;
  Control(control);
  Size(control, ".25");
  const std::string smallestControl = persist::Createsavestring(control.Page());
  const auto rowWith = [&](std::size_t part, const std::string& value) {
    auto row = Fields(Fields(withRow)[7], "~");
    row[part] = value;
    return WithField(withRow, 8, Join(row, "~"));
  };
  auto fields27 = Fields(plain);
  fields27.resize(27);

  struct Case {
    std::string text;
    std::string message;
  };
  const std::string no = "This is not a sizing file: ";
  const Case cases[] = {
      {Join(fields27), no + "it has 27 fields instead of 29"},
      {plain + ";", no + "it has 30 fields instead of 29"},
      {"", no + "it has 1 field instead of 29"},
      {WithField(plain, 21, "x"), no + "field 21 (flow unit position) is 'x'"},
      {WithField(plain, 21, "9"), no + "field 21 (flow unit position) is '9', but the list has 9 "
                                       "entries"},
      {WithField(WithField(plain, 5, "3"), 21, "2"),
       no + "field 21 (flow unit position) is '2', but the list has 2 entries"},
      {WithField(plain, 23, "-2"), no + "field 23 (pressure unit position) is '-2', but the list "
                                        "has 10 entries"},
      {WithField(plain, 22, "6"), no + "field 22 (pipe schedule position) is '6', but the list "
                                       "has 6 entries"},
      // 7 in. is no pipe size of the table: its list holds "No available schedules".
      {WithField(WithField(WithField(WithField(plain, 15, "0"), 16, "7"), 17, "7"), 22, "1"),
       no + "field 22 (pipe schedule position) is '1', but the list has 1 entry"},
      {WithField(plain, 2, "1"), no + "field 2 (model tab) is '1'"},
      {WithField(plain, 3, "4"), no + "field 3 (calculation mode) is '4'"},
      {WithField(plain, 4, "yes"), no + "field 4 (normal results) is 'yes'"},
      {WithField(plain, 5, "0"), no + "field 5 (fluid state) is '0'"},
      {WithField(plain, 6, ""), no + "field 6 (on/off sizing) is ''"},
      {WithField(plain, 14, "1.5.1"), no + "field 14 (gage pressure) is '1.5.1'"},
      {WithField(plain, 20, "P2"), no + "field 20 (P2 entry) is 'P2'"},
      {WithField(plain, 24, "-"), no + "field 24 (ambient listed fluid) is '-'"},
      {WithField(plain, 25, "1.5"), no + "field 25 (valve family) is '1.5'"},
      {WithField(plain, 25, "99999999999"), no + "field 25 (valve family) is '99999999999'"},
      {WithField(withRow, 8, "(USR) Water~1~2"), no + "field 8 (fluid) has 3 parts instead of 13"},
      {rowWith(1, "heavy"), no + "field 8 (fluid), part 2 (specific gravity) is 'heavy'"},
      {rowWith(6, ""), no + "field 8 (fluid), part 7 (vapour pressure) is ''"},
      {rowWith(12, "F"), no + "field 8 (fluid), part 13 (temperature scale) is 'F'"},
      // The row joins the fluid list: its texts are no longer than the panel lists them.
      {rowWith(0, std::string(500000, 'A')),
       no + "field 8 (fluid), part 1 (name) is longer than 155 characters"},
      {rowWith(1, "1." + std::string(63, '0')),
       no + "field 8 (fluid), part 2 (specific gravity) is longer than 64 characters"},
      {WithField(WithField(smallestControl, 28, "Red. Port"), 13, "RND PORT"),
       no + "field 28 (trim port) is 'Red. Port', but size '.25' has no reduced port"},
      {WithField(smallestControl, 29, "seventy"), no + "field 29 (percentage of capacity) is "
                                                       "'seventy'"},
      // A control case without a trim yet still sizes at its percentage.
      {WithField(WithField(smallestControl, 13, "nul"), 29, ">0"),
       no + "field 29 (percentage of capacity) is '>0'"},
      {WithField(plain, 4, std::string(60, 'y')),
       no + "field 4 (normal results) is '" + std::string(40, 'y') + "…'"},
  };
  for (const Case& c : cases) {
    SizingSession s;
    ApplyFluid(s, "120");  // the lists differ from the built-in ones
    s.Page().Flowedit.Text = "42";
    s.Messages();
    const nlohmann::json before = s.State();
    try {
      persist::Loadrestore(s.Page(), c.text);
      ADD_FAILURE() << "restored: " << c.message;
    } catch (const ui::TUserError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(s.State(), before) << c.message;
    EXPECT_TRUE(s.App().PendingActions().Empty()) << c.message;
  }
}

}  // namespace
}  // namespace kesu
