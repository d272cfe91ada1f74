// The multi-case and Enhanced NMM sequences: prompts, the records each
// acceptance writes, the report the last one produces, and that a sequence
// left half way leaves nothing a later report could print.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportPageSession.h"
#include "ReportTestSupport.h"
#include "calc/NumberFormat.h"
#include "reports/Sequences.h"
#include "ui/Controls.h"
#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {
namespace {

// One browser user with the sequence handlers bound to the sizing page.
class SequenceSession : public ReportPageSession {
 public:
  SequenceSession() {
    BindSequenceHandlers(Page());
    App().TakeActions();
  }

  void Click(const ui::TControl& control) {
    const ui::TEventHandler* handler = Page().Handler(control.Name(), "click");
    ASSERT_NE(handler, nullptr) << control.Name();
    (*handler)({});
  }
  void EnableAdvancedTools() { Page().EnableAdvancedButtonClick({}); }
  // The windows the last actions opened, by window name.
  std::vector<std::string> OpenedWindows() {
    std::vector<std::string> names;
    for (const ui::TClientCall& call : App().TakeActions().Calls) {
      if (call.Function == "NewWindow" && call.Args.size() >= 2) {
        names.push_back(call.Args[1].get<std::string>());
      }
    }
    return names;
  }
  std::vector<std::string> Messages() { return App().TakeActions().Messages; }
};

TEST(SequencePressure, TextsNameTheUnitAndTheBasisTheEntryWasMadeIn) {
  struct Row {
    double psi, pmf;
    bool gage;
    const char* units;
    const char* text;
  };
  // An absolute entry already holds the absolute pressure: 100 psia prints
  // as 100.00 psia, never with the atmosphere added a second time.
  const Row rows[] = {
      {100, 1, true, "psig", "100.00 psig"},
      {100, 1, false, "psig", "100.00 psia"},
      {100, 14.5, false, "bar", "6.90 bar (abs)"},
      {72.5, 14.5, true, "bar", "5.00 bar"},
      {0.5, 0.145, false, "kPa", "3.45 kPa (abs)"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(SequencePressureNumber(r.psi, r.pmf) + SequencePressureSuffix(r.gage, r.units),
              r.text);
  }
}

TEST(MultiCaseSequence, PromptsEachCaseAndTheLastOneOpensTheTable) {
  SequenceSession s;
  s.EnableAdvancedTools();
  s.Click(s.Page().Case3menu);
  Tcalderform& page = s.Page();
  EXPECT_TRUE(page.MCbuttonAccept.Visible);
  EXPECT_TRUE(page.MCbuttonCancel.Visible);
  const std::vector<std::string> flows = {"100", "200", "300"};
  const std::vector<std::string> prompts = {"Case No. 1 Accept?", "Case No. 2 Accept?",
                                            "Case No. 3 Accept?"};
  for (std::size_t k = 0; k < flows.size(); ++k) {
    EXPECT_EQ(page.MCbuttonAccept.Caption, prompts[k]);
    page.Flowedit.Text = flows[k];
    s.Click(page.MCbuttonAccept);
    if (k + 1 < flows.size()) {
      EXPECT_TRUE(s.OpenedWindows().empty()) << k;
    }
  }
  EXPECT_EQ(s.OpenedWindows(), std::vector<std::string>{"test_Report"});
  EXPECT_FALSE(page.MCbuttonAccept.Visible);
  EXPECT_FALSE(page.MCbuttonCancel.Visible);
  ASSERT_EQ(s.Session().MCResults.size(), 3u);
  for (std::size_t k = 0; k < flows.size(); ++k) {
    EXPECT_EQ(FormatGeneral(s.Session().MCResults[k].Flow), flows[k]) << k;
  }
}

TEST(EnhancedNMMSequence, PromptsMinimumNormalMaximumAndOpensItsReport) {
  SequenceSession s;
  s.EnableAdvancedTools();
  Tcalderform& page = s.Page();
  page.updatedisplay();
  ASSERT_TRUE(page.EnhMNM.Visible);
  page.EnhMNM.Check();
  s.Click(page.EnhMNM);
  EXPECT_TRUE(s.Session().EnhancedMNM);
  const std::vector<std::string> prompts = {"Minimum Conditions; Accept?",
                                            "Normal Conditons; Accept?",
                                            "Maximum Conditions; Accept?"};
  const std::vector<std::string> flows = {"50", "100", "150"};
  for (std::size_t k = 0; k < prompts.size(); ++k) {
    EXPECT_EQ(page.MCbuttonAccept.Caption, prompts[k]);
    page.Flowedit.Text = flows[k];
    s.Click(page.MCbuttonAccept);
  }
  EXPECT_EQ(s.OpenedWindows(), std::vector<std::string>{"MNM_Report"});
  ASSERT_EQ(s.Session().MCResults.size(), 3u);
  EXPECT_LT(s.Session().MCResults[0].Cv, s.Session().MCResults[2].Cv);
}

TEST(SequenceRecords, HoldWhatTheSizingOfThePressComputed) {
  SequenceSession s;
  Tcalderform& page = s.Page();
  TIWUserSession& session = s.Session();
  page.OnOffRb.Check();
  page.OnOffRbClick({});
  page.GageP.Check();
  page.InletPressEdit.Text = "100";
  page.OutletPressEdit.Text = "60";
  page.Flowedit.Text = "120";
  page.updatedisplay();
  const TCvCalc& calc = session.Calc();

  const TMCResult mc = MultiCaseRecord(page);
  EXPECT_EQ(mc.Applicationtype, "On-Off");
  EXPECT_EQ(mc.Travel, "100% of " + FormatGeneral(calc.ListCv()) + " Cv");
  EXPECT_EQ(mc.P1, "100.00 psig");
  EXPECT_EQ(mc.P2, "60.00 psig");
  EXPECT_EQ(mc.Velocity, "(" + FormatFixed(session.V1Norm, 1) + ") " +
                             FormatFixed(session.V2Norm, 1) + " ft/s");
  EXPECT_EQ(mc.Cv, calc.CalculatedCv());
  EXPECT_EQ(mc.Material, session.Printvar.Material);

  const TMCResult en = EnhancedNMMRecord(page);
  EXPECT_EQ(en.P1, "100.00");
  EXPECT_DOUBLE_EQ(en.DeltaP, 40);
  // x = ΔP / P1 on the absolute inlet pressure.
  EXPECT_NEAR(en.DPoverP1, 40 / 114.696, 1e-12);
  EXPECT_EQ(en.sched, page.PipeSchedCombo.Text());
  EXPECT_DOUBLE_EQ(en.vin, session.V1Norm);
  EXPECT_DOUBLE_EQ(en.DPM, calc.Dpm());
}

TEST(SequenceRecords, NoiseOfTheNormalConditionLosesItsWordsInTheNMMRecord) {
  SequenceSession s;
  s.Page().updatedisplay();
  s.Session().Printvar.NoiseNorm = "Predicted noise: 72 dB";
  EXPECT_EQ(EnhancedNMMRecord(s.Page()).Noise, "72 ");
  EXPECT_EQ(MultiCaseRecord(s.Page()).Noise, "Predicted noise: 72 dB");
}

TEST(SequenceLifecycle, ASizingThatStopsRecordsNothingAndKeepsThePrompt) {
  SequenceSession s;
  s.EnableAdvancedTools();
  Tcalderform& page = s.Page();
  s.Click(page.Case2menu);
  page.Flowedit.Text = "12x";
  EXPECT_ANY_THROW(s.Click(page.MCbuttonAccept));
  EXPECT_EQ(page.MCbuttonAccept.Caption, "Case No. 1 Accept?");
  EXPECT_EQ(s.Session().MCcaseNo, 0);
  EXPECT_EQ(s.Session().MCResults[0].Cv, 0);
}

// Every way of leaving a sequence half way: none leaves a record behind, and
// a later sequence starts with empty records.
TEST(SequenceLifecycle, LeavingHalfWayDropsTheRecords) {
  struct Way {
    const char* name;
    void (*leave)(SequenceSession&);
  };
  const Way ways[] = {
      {"cancel", [](SequenceSession& s) { s.Click(s.Page().MCbuttonCancel); }},
      {"a new sequence", [](SequenceSession& s) { s.Click(s.Page().Case4menu); }},
      {"a restored page", [](SequenceSession& s) { s.Page().Initializeinputs(); }},
  };
  for (const Way& way : ways) {
    SequenceSession s;
    s.EnableAdvancedTools();
    Tcalderform& page = s.Page();
    s.Click(page.Case3menu);
    page.Flowedit.Text = "777";
    s.Click(page.MCbuttonAccept);
    ASSERT_EQ(s.Session().MCcaseNo, 1) << way.name;
    way.leave(s);
    for (const TMCResult& record : s.Session().MCResults) {
      EXPECT_EQ(record.Flow, 0) << way.name;
    }
    if (page.MCbuttonAccept.Visible) {
      EXPECT_EQ(page.MCbuttonAccept.Caption, "Case No. 1 Accept?") << way.name;
    }
  }
}

TEST(SequenceLifecycle, LeavingTheEnhancedNMMResultsEndsItsSequence) {
  SequenceSession s;
  s.EnableAdvancedTools();
  Tcalderform& page = s.Page();
  page.updatedisplay();
  page.EnhMNM.Check();
  s.Click(page.EnhMNM);
  s.Click(page.MCbuttonAccept);
  page.NormRB.Check();
  page.NormRBClick({});
  EXPECT_FALSE(page.MCbuttonAccept.Visible);
  EXPECT_TRUE(s.Session().MCResults.empty());

  // A multi-case menu afterwards collects multi-case records.
  s.Click(page.Case2menu);
  EXPECT_FALSE(s.Session().EnhancedMNM);
  EXPECT_EQ(page.MCbuttonAccept.Caption, "Case No. 1 Accept?");
}

TEST(AdvancedTools, BringTheEnhancedNMMRadioAndTheDataSheet) {
  SequenceSession s;
  Tcalderform& page = s.Page();
  page.updatedisplay();
  EXPECT_FALSE(page.EnhMNM.Visible);
  EXPECT_FALSE(page.Datasheetmenuitem1.Visible);
  s.EnableAdvancedTools();
  page.updatedisplay();
  EXPECT_TRUE(page.EnhMNM.Visible);
  EXPECT_TRUE(page.Datasheetmenuitem1.Visible);
  // Flow sizing has no Enhanced NMM results.
  page.FlowRB.Check();
  page.FlowRBClick({});
  EXPECT_FALSE(page.EnhMNM.Visible);
  EXPECT_TRUE(page.Datasheetmenuitem1.Visible);
}

}  // namespace
}  // namespace kesu::reports
