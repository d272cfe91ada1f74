// The data sheet: its process texts taken from the last sizing run, and the
// data sheet page with its 120 entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CalderFixture.h"
#include "workflow/DatasheetFields.h"
#include "workflow/DatasheetPage.h"

namespace kesu {
namespace {

using test::CalderFixture;

class DatasheetTexts : public CalderFixture {
 protected:
  void ClickState(const std::string& radio) {
    Radio(radio).Check();
    if (radio == "LiquidRB") Page().LiquidRBClick(None());
    if (radio == "GasRB") Page().GasRBClick(None());
    if (radio == "SteamRB") Page().SteamRBClick(None());
  }
};

// The fluid-dependent texts, 100 to 80 in the pressure unit (the entries
// stay as typed when the unit changes). Fluid properties from the fluid
// tables; nullptr: not checked.
struct FluidCase {
  const char* name;
  const char* state;
  const char* material;  // nullptr: the list's first fluid
  const char* pressUnit;
  const char* flowUnit;
  const char* Flowunits;
  const char* ViscUnits;
  const char* Intemp;
  const char* Visc;
  const char* VapPress;
  const char* Pressunits;
  const char* CritpressStr;
  const char* Specgrav;
};

const FluidCase kFluidCases[] = {
    // Water at 60 °F: 1.1 cP, vapour pressure 0.26 psia, critical pressure
    // 3206 psia, shown in psia when the unit is psi.
    {"water_psi", "LiquidRB", nullptr, "psi", "Gallons per Minute", "gpm", "cP", "60", "1.10",
     "0.26", "psig", "3206.00  psia", "1.00"},
    // Ethyl alcohol in bar (14.5 psi): critical pressure 925 / 14.5 = 63.79
    // bar; the vapour pressure stays in psia; SG 0.794.
    {"alcohol_bar", "LiquidRB", "Alcohol, Ethyl", "bar", "Liters per Minute", "L/min", "cP", "60",
     "1.52", "12.30", "bar", "63.79 bar", "0.79"},
    // Normal gas units flow at 0 °C = 32 °F; a gas shows no liquid properties,
    // not even the critical pressure the water before it left behind.
    {"gas_normal_units", "GasRB", nullptr, "psi", "Normal cubic meters per hr", "Nm\u00B3/hr", "",
     "32", "", "", "psig", "", "1.00"},
    // Acetylene at 60 °F, SG 0.908.
    {"gas_in_kpa", "GasRB", "Acetylene", "kilo pascal", "Std cubic feet per min", "SCFM", "", "60",
     "", "", "kPa", nullptr, "0.91"},
    // Steam: the steam unit's short label, no temperature nor properties.
    {"steam_kg", "SteamRB", nullptr, "psi", "Kilograms per Hour", "kg/hr", "", "", "", "", "psig",
     "", nullptr},
    {"steam_lbs", "SteamRB", nullptr, "psi", "Pounds per Hour", "lbs/hr", "", "", "", "", "psig",
     nullptr, nullptr},
};

TEST_F(DatasheetTexts, FollowTheFluidStateAndUnitsOfTheLastRun) {
  for (const FluidCase& c : kFluidCases) {
    SCOPED_TRACE(c.name);
    ClickState(c.state);
    if (c.material != nullptr) {
      Choose("MaterialCombo", c.material);
      Page().MaterialComboChange(None());
    }
    Choose("PressUnitCombo", c.pressUnit);
    Choose("FlowUnitCombo", c.flowUnit);
    Edit("InletPressEdit").Text = "100";
    Edit("OutletPressEdit").Text = "80";
    Page().RefreshButtonClick(None());
    Messages();
    Page().Preparedatasheet();
    const Tprintvar& p = Session().Printvar;
    EXPECT_EQ(p.Flowunits, c.Flowunits);
    EXPECT_EQ(p.ViscUnits, c.ViscUnits);
    EXPECT_EQ(p.Intemp, c.Intemp);
    EXPECT_EQ(p.Visc, c.Visc);
    EXPECT_EQ(p.VapPress, c.VapPress);
    EXPECT_EQ(p.Pressunits, c.Pressunits);
    if (c.CritpressStr != nullptr) {
      EXPECT_EQ(p.CritpressStr, c.CritpressStr);
    }
    if (c.Specgrav != nullptr) {
      EXPECT_EQ(p.Specgrav, c.Specgrav);
    }
    EXPECT_EQ(p.P1norm, "100.00");
    EXPECT_EQ(p.P2norm, "80.00");
  }
}

TEST_F(DatasheetTexts, TemperatureIsShownInWholeDegrees) {
  Calc().SetInTemp(149.6f);
  Page().Preparedatasheet();
  EXPECT_EQ(Session().Printvar.Intemp, "150");
}

// The flow-dependent texts. Water through the 8 in valve with a 20 psi drop
// and FL 0.5 is not choked, so Cv = Q / sqrt(20) for each flow (hand
// calculation); the decimals follow the size of the Cv. Run one after the
// other on one page, so texts a row leaves behind would show in the next.
struct FlowCase {
  const char* name;
  bool minMax;
  const char* norm;
  const char* min;
  const char* max;
  // Expected texts; the min and max ones are empty in normal-only runs.
  const char* Cvnorm;
  const char* Cvmin;
  const char* Cvmax;
  const char* MinFlow;
  const char* MaxFlow;
  const char* P1minmax;
  const char* P2minmax;
};

const FlowCase kFlowCases[] = {
    // 5, 10, 15 gpm: 1.118, 2.236, 3.354.
    {"min_max", true, "10", "5", "15", "2.24", "1.12", "3.35", "5", "15", "100.00", "80.00"},
    {"normal_only_after_min_max", false, "10", "5", "15", "2.24", "", "", "", "", "", ""},
    // 0.2, 1000 and 3000 gpm: 0.0447 (3 decimals), 223.6 and 670.8 (1 decimal).
    {"min_max_small_and_large", true, "1000", "0.2", "3000", "223.6", "0.045", "670.8", "0.2",
     "3000", "100.00", "80.00"},
    {"normal_only_small", false, "0.2", "5", "15", "0.045", "", "", "", "", "", ""},
};

TEST_F(DatasheetTexts, MinimumAndMaximumTextsOnlyWhenAllThreeFlowsWereSized) {
  for (const FlowCase& c : kFlowCases) {
    SCOPED_TRACE(c.name);
    Radio(c.minMax ? "MMNRB" : "NormRB").Check();
    Edit("Flowedit").Text = c.norm;
    Edit("MinFlowEdit").Text = c.min;
    Edit("MaxFlowedit").Text = c.max;
    Page().RefreshButtonClick(None());
    Page().Preparedatasheet();
    const Tprintvar& p = Session().Printvar;
    EXPECT_EQ(p.NormFlowOnly, !c.minMax);
    EXPECT_EQ(p.NormFlow, c.norm);
    EXPECT_EQ(p.MinFlow, c.MinFlow);
    EXPECT_EQ(p.MaxFlow, c.MaxFlow);
    EXPECT_EQ(p.Cvnorm, c.Cvnorm);
    EXPECT_EQ(p.Cvmin, c.Cvmin);
    EXPECT_EQ(p.Cvmax, c.Cvmax);
    EXPECT_EQ(p.P1norm, "100.00");
    EXPECT_EQ(p.P2norm, "80.00");
    EXPECT_EQ(p.P1min, c.P1minmax);
    EXPECT_EQ(p.P1max, c.P1minmax);
    EXPECT_EQ(p.P2min, c.P2minmax);
    EXPECT_EQ(p.P2max, c.P2minmax);
  }
}

// --- The data sheet page --------------------------------------------------------

class DatasheetPage : public CalderFixture {
 protected:
  std::unique_ptr<TDatasheet> NewDatasheet() {
    return std::make_unique<TDatasheet>(Page().WebApplication(), Session());
  }
  // The label whose `for` names the control, or nullptr.
  static const ui::TLabel* LabelFor(const ui::TPage& page, const std::string& name) {
    for (const ui::TControl* control : page.Controls()) {
      const auto* label = dynamic_cast<const ui::TLabel*>(control);
      if (label != nullptr && label->For == name) return label;
    }
    return nullptr;
  }
  // The position of a control's tab page in the tab control.
  static int TabOf(const TDatasheet& page, const ui::TControl& control) {
    const ui::TControl* c = &control;
    while (c->Parent() != nullptr && c->Parent() != &page.Datatabs) c = c->Parent();
    const auto& tabs = page.Datatabs.Children();
    for (std::size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i] == c) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(DatasheetPage, HasTenTabsTheFirstActive) {
  const auto page = NewDatasheet();
  const auto& tabs = page->Datatabs.Children();
  ASSERT_EQ(tabs.size(), kDatasheetTabCount);
  for (std::size_t t = 0; t < tabs.size(); ++t) {
    EXPECT_EQ(dynamic_cast<const ui::TRegion&>(*tabs[t]).Caption, kDatasheetTabTitles[t]);
  }
  EXPECT_EQ(page->Datatabs.TabIndex, 0);
  EXPECT_EQ(page->DatasheetBanner.Src, "/files/Datasheet.png");
  EXPECT_EQ(page->IWImageFile2.Src, "/files/Cancel.png");
  EXPECT_EQ(page->Reportbutton.Src, "/files/Report.png");
}

TEST_F(DatasheetPage, EachEntryIsOnItsTabWithItsLineAndCaption) {
  const auto page = NewDatasheet();
  for (std::size_t k = 0; k < kDatasheetEntryCount; ++k) {
    const TDatasheetField& field = kDatasheetFields[k];
    SCOPED_TRACE(field.Entry);
    const ui::TEdit& entry = page->Entry(k);
    EXPECT_EQ(entry.Name(), field.Entry);
    EXPECT_EQ(&page->Get<ui::TEdit>(std::string(field.Entry)), &entry);
    EXPECT_FALSE(entry.Password);
    EXPECT_EQ(entry.Text, "");
    EXPECT_EQ(TabOf(*page, entry), static_cast<int>(field.Tab));
    if (field.Tab == DatasheetTab::Revisions) {
      // Named by its column heading and row.
      EXPECT_EQ(entry.Hint.str().substr(0, field.Caption.size()), field.Caption);
      continue;
    }
    // Every entry has a label: its caption, or the line number when it has
    // none. The line number stands at the start of the entry's line.
    const ui::TLabel* label = LabelFor(*page, entry.Name());
    ASSERT_NE(label, nullptr);
    if (!field.Caption.empty()) {
      EXPECT_EQ(label->Caption, field.Caption);
    }
    if (field.Line == 0) {
      EXPECT_EQ(entry.Parent(), page->Datatabs.Children()[0]);
      continue;
    }
    if (field.Caption.empty()) {
      EXPECT_EQ(label->Caption, std::to_string(field.Line));
    }
    const ui::TControl* line = entry.Parent();
    ASSERT_FALSE(line->Children().empty());
    const auto* number = dynamic_cast<const ui::TLabel*>(line->Children().front());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Caption, std::to_string(field.Line));
  }
}

TEST_F(DatasheetPage, ActuatorLineSixtyIsACaptionBeforeItsMaxAndMinEntries) {
  const auto page = NewDatasheet();
  const auto& actuator = page->Datatabs.Children()[static_cast<int>(DatasheetTab::Actuator)];
  const auto& lines = actuator->Children();
  const auto at = [&](const ui::TControl* control) {
    return std::find(lines.begin(), lines.end(), control) - lines.begin();
  };
  const ui::TControl* line60 = page->Find("Line60");
  ASSERT_NE(line60, nullptr);
  EXPECT_EQ(at(line60) + 1, at(page->Get<ui::TEdit>("Actsupply61").Parent()));
  EXPECT_EQ(at(line60) - 1, at(page->Get<ui::TEdit>("Actminreq59").Parent()));
  std::vector<std::string> texts;
  for (const ui::TControl* c : line60->Children()) {
    const auto* label = dynamic_cast<const ui::TLabel*>(c);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->For.empty());
    texts.push_back(label->Caption);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"60", std::string(kAirSupplyCaption)}));
}

TEST_F(DatasheetPage, RevisionsAreAGridReadRowByRow) {
  const auto page = NewDatasheet();
  std::string html;
  page->Datatabs.Render(html);
  // Headings first, then each revision's five entries along its row.
  const std::vector<std::string> order = {
      ">Rev<",        ">Date<",      ">Revision<",   ">Orig<",
      ">App<",        "\"Revrev1\"", "\"Revdate1\"", "\"Revrevision1\"",
      "\"Revorig1\"", "\"Revapp1\"", "\"Revrev2\"",  "\"Revapp5\""};
  std::size_t from = html.find("id=\"RevisionsTab\"");
  ASSERT_NE(from, std::string::npos);
  for (const std::string& piece : order) {
    const std::size_t at = html.find(piece, from);
    ASSERT_NE(at, std::string::npos) << piece;
    from = at;
  }
  EXPECT_EQ(page->Get<ui::TEdit>("Revorig3").Hint.str(), "Orig 3");
}

TEST_F(DatasheetPage, TypedEntriesAreStoredInOrderAndShownByTheNextPage) {
  auto page = NewDatasheet();
  for (std::size_t k = 0; k < kDatasheetEntryCount; ++k)
    page->Entry(k).Text = "text " + std::to_string(k);
  page->StoreEntries();
  ASSERT_EQ(Session().DatasheetList.size(), kDatasheetEntryCount);
  EXPECT_EQ(Session().DatasheetList[0], "text 0");
  EXPECT_EQ(Session().DatasheetList[57], "text 57");
  EXPECT_EQ(Session().DatasheetList[119], "text 119");

  const auto again = NewDatasheet();
  for (std::size_t k = 0; k < kDatasheetEntryCount; ++k) {
    EXPECT_EQ(again->Entry(k).Text, "text " + std::to_string(k)) << k;
  }
  // Storing again replaces the list rather than adding to it.
  again->Entry(3).Text = "";
  again->StoreEntries();
  ASSERT_EQ(Session().DatasheetList.size(), kDatasheetEntryCount);
  EXPECT_EQ(Session().DatasheetList[3], "");
}

TEST_F(DatasheetPage, AListOfAnotherLengthLeavesTheEntriesEmpty) {
  Session().DatasheetList = {"a", "b", "c"};
  const auto page = NewDatasheet();
  for (std::size_t k = 0; k < kDatasheetEntryCount; ++k) EXPECT_EQ(page->Entry(k).Text, "") << k;
}

TEST_F(DatasheetPage, CancelKeepsTheEntriesAndShowsTheSizingPageAgain) {
  ui::TWebApplication& app = Page().WebApplication();
  auto owned = NewDatasheet();
  TDatasheet& page = *owned;
  app.ShowPage(std::move(owned));
  ASSERT_EQ(app.ActivePage(), &page);
  page.Entry(0).Text = "North plant";
  const ui::TEventHandler* click = page.Handler("IWImageFile2", "click");
  ASSERT_NE(click, nullptr);
  (*click)({});
  EXPECT_EQ(app.ActivePage(), &Page());
  ASSERT_EQ(Session().DatasheetList.size(), kDatasheetEntryCount);
  EXPECT_EQ(Session().DatasheetList[0], "North plant");
  app.ReleaseHiddenPages();
}

}  // namespace
}  // namespace kesu
