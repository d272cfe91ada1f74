// Control sizing with characterized trims, driven through the page's handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "CalderFixture.h"
#include "ui/UserError.h"

namespace kesu {
namespace {

// Each helper sets a control's state first and then calls its page handler directly, the way a
// user's click would arrive. The handler therefore sees the control already changed.
class CalderTrims : public test::CalderFixture {
 protected:
  // The radio is checked before ControlRBClick runs, so the handler finds the page already in
  // control mode.
  void SwitchToControl() {
    Radio("ControlRB").Check();
    Page().ControlRBClick(None());
  }
  void ChooseSize(const std::string& entry) {
    Choose("SizeCombo", entry);
    Page().SizeComboChange(None());
  }
  // Choosing a full-port trim goes through FullportListboxClick. That handler sizes Controldata at
  // whatever percentage CvPercedit holds at that moment.
  void ChooseFullPortTrim(const std::string& trim) {
    Choose("FullportListbox", trim);
    Page().FullportListboxClick(None());
  }
  ui::TListBox& List(const std::string& name) { return C<ui::TListBox>(name); }
  // Matches the exact item text and selects the first hit. If nothing matches, it records a
  // non-fatal failure and leaves ItemIndex as it was, so the test goes on with the old selection.
  void Choose(const std::string& list, const std::string& text) {
    auto& l = C<ui::TItemsControl>(list);
    for (std::size_t i = 0; i < l.Items.size(); ++i) {
      if (l.Items[i] == text) {
        l.ItemIndex = static_cast<int>(i);
        return;
      }
    }
    ADD_FAILURE() << list << " has no entry " << text;
  }
};

TEST_F(CalderTrims, SwitchingToControlSelectsTheRoundPortOfTheSameSize) {
  struct Case {
    int onOffPosition;
    const char* controlEntry;
  };
  // Each pair is an on/off size position and the control size it should map to. Positions 0 and 1
  // both give "8.00".
  const Case cases[] = {{0, "8.00"}, {1, "8.00"}, {10, "2.00"},
                        {21, ".50"}, {22, ".38"}, {23, ".25"}};
  for (const auto& c : cases) {
    Radio("OnOffRb").Check();
    Page().OnOffRbClick(None());
    Combo("SizeCombo").ItemIndex = c.onOffPosition;
    Page().RefreshButtonClick(None());
    SwitchToControl();
    EXPECT_EQ(Combo("SizeCombo").Text(), c.controlEntry) << c.onOffPosition;
    EXPECT_EQ(List("FullportListbox").Text(), "RND PORT") << c.onOffPosition;
    EXPECT_EQ(Session().Controldata.Trim, "Full Port RND PORT");
    EXPECT_EQ(Edit("CvPercedit").Text, "100");
    EXPECT_FALSE(C<ui::TRegion>("Charseatregion").Visible);
    EXPECT_TRUE(C<ui::TButton>("CharseateditBtn").Visible);
  }
  // The round port fully open of the last size: .25 in., Cv 8, FL 0.5, Xt 0.15.
  EXPECT_EQ(Session().Controldata.Cv, 8);
  // These labels show the size left by the last case, position 23, which maps to ".25".
  EXPECT_EQ(C<ui::TLabel>("ControlFPCv").Caption, "8.00");
  EXPECT_EQ(C<ui::TLabel>("ControlFPPRF").Caption, "0.50");
  EXPECT_EQ(C<ui::TLabel>("ControlFPXt").Caption, "0.15");
  EXPECT_FALSE(List("StdportListbox").Visible);  // no smaller size than .25
}

TEST_F(CalderTrims, ReducedPortTrimsComeFromTheNextSmallerSize) {
  SwitchToControl();
  ChooseSize("3.00");
  EXPECT_TRUE(List("StdportListbox").Visible);
  // For 3.00 the reduced-port list starts with a 2.50 in. trim, so reduced trims come from the
  // next smaller size.
  EXPECT_EQ(List("StdportListbox").Items.front(), "7/16\" SLOT");  // a 2.50 in. trim
  Choose("StdportListbox", "30 deg V");
  // The percentage is typed before the click because StdportListboxClick computes the Cv at the
  // value the edit holds then.
  Edit("CvPercedit").Text = "85";
  Page().StdportListboxClick(None());
  // Choosing a reduced-port trim clears the full-port selection.
  EXPECT_EQ(List("FullportListbox").ItemIndex, -1);
  EXPECT_EQ(Session().Controldata.Trim, "Red. Port 30 deg V");
  EXPECT_NEAR(Session().Controldata.Cv, 39.35, 1e-12);  // the 2.50 in. "30 deg V" at 85 %
  EXPECT_EQ(Calc().TabularCv(), 350);
}

TEST_F(CalderTrims, SixtyDegreeVStepsAndAppliesAtSeventyPercent) {
  SwitchToControl();
  ChooseSize("2.00");
  // The characterized-seat region is opened before the trim and the steps, and CharseatOKClick
  // closes it again.
  Page().CharseateditBtnClick(None());
  EXPECT_TRUE(C<ui::TRegion>("Charseatregion").Visible);
  ChooseFullPortTrim("60 deg V");
  Page().Left10Click(None());  // 100 -> 90
  Page().Left10Click(None());  // 90 -> 80
  Page().Left10Click(None());  // 80 -> 70
  EXPECT_EQ(Edit("CvPercedit").Text, "70");
  EXPECT_EQ(C<ui::TProgressBar>("CvProgressbar").Position, 70);
  EXPECT_EQ(Session().Controldata.Cv, 32.214);  // CV70PCT of the 2 in. "60 deg V"
  Page().CharseatOKClick(None());
  EXPECT_FALSE(C<ui::TRegion>("Charseatregion").Visible);
  // The grid shows the Cv with two decimals and its percentage, while CvCombo holds it with one
  // decimal, "32.2".
  EXPECT_EQ(Cell(2), "32.21 @ 70%");
  EXPECT_EQ(Cell(3), "2.00 in Full Port 60 deg V");
  EXPECT_EQ(Combo("CvCombo").Items, std::vector<std::string>{"32.2"});
  EXPECT_EQ(Edit("FLedit").Text, "0.88");
  EXPECT_EQ(Calc().TabFe(), 0.88);
  EXPECT_EQ(Session().TravelNormal, "70");
}

// Typing accepts 0 to 100 and clamps outside it: 150 gives 100 and -3 gives 0. The step buttons
// keep 10 to 100: Left1 at 10 stays 10, and Right10 at 95 stops at 100.
TEST_F(CalderTrims, PercentageLimitsDifferBetweenTypingAndStepping) {
  SwitchToControl();
  ChooseSize("2.50");
  ChooseFullPortTrim("30 deg V");
  Edit("CvPercedit").Text = "5";
  Page().CvPerceditAsyncChange(None());
  EXPECT_EQ(Edit("CvPercedit").Text, "5");
  EXPECT_NEAR(Session().Controldata.Cv, 0.05, 1e-12);  // half way from 0 to CV10PCT 0.1
  Edit("CvPercedit").Text = "10";
  Page().Left1Click(None());
  EXPECT_EQ(Edit("CvPercedit").Text, "10");
  Edit("CvPercedit").Text = "95";
  Page().Right10Click(None());
  EXPECT_EQ(Edit("CvPercedit").Text, "100");
  Edit("CvPercedit").Text = "150";
  Page().CvPerceditAsyncChange(None());
  EXPECT_EQ(Edit("CvPercedit").Text, "100");
  Edit("CvPercedit").Text = "-3";
  Page().CvPerceditAsyncChange(None());
  EXPECT_EQ(Edit("CvPercedit").Text, "0");
  Edit("CvPercedit").Text = "abc";
  Page().Right1Click(None());  // the step buttons start from 100 then
  EXPECT_EQ(Edit("CvPercedit").Text, "100");
}

TEST_F(CalderTrims, ATrimChosenBelowTenPercentIsComputedAtTheTenPercentShown) {
  SwitchToControl();
  ChooseSize("3.00");
  // Typing 5 is accepted here, but choosing a trim afterwards raises the shown value to 10.
  Edit("CvPercedit").Text = "5";
  Page().CvPerceditAsyncChange(None());
  ChooseFullPortTrim("RND PORT");
  EXPECT_EQ(Edit("CvPercedit").Text, "10");
  // The session values must equal a direct lookup at 10 %, not at the typed 5 %.
  const Tcontroldata atTen = Page().GetCharseatParams("RND PORT", "3.00", 10);
  EXPECT_EQ(Session().Controldata.Cv, atTen.Cv);
  EXPECT_EQ(Session().Controldata.FL, atTen.FL);
}

TEST_F(CalderTrims, ABadPercentageGivesTheConversionMessageAndKeepsTheTrim) {
  SwitchToControl();
  ChooseSize("2.50");
  ChooseFullPortTrim("30 deg V");
  const Tcontroldata before = Session().Controldata;
  Edit("CvPercedit").Text = "8x";
  // Both handlers that read the percentage throw TUserError on "8x". Controldata must come through
  // unchanged.
  EXPECT_THROW(Page().CvPerceditAsyncChange(None()), ui::TUserError);
  EXPECT_THROW(Page().FullportListboxClick(None()), ui::TUserError);
  EXPECT_EQ(Session().Controldata.Cv, before.Cv);
  EXPECT_EQ(Session().Controldata.Trim, before.Trim);
}

TEST_F(CalderTrims, TravelOutsideTheControlRangeIsWarnedInCvModeOnly) {
  SwitchToControl();
  ChooseSize("2.00");
  ChooseFullPortTrim("RND PORT");
  struct Case {
    const char* percent;
    const char* warning;
  };
  // In Cv mode, 15 % warns below the range, 20 and 85 give no warning, and 90 warns above it.
  const Case cases[] = {{"15", "Flow below effective control range"},
                        {"20", ""},
                        {"85", ""},
                        {"90", "Flow above effective control range"}};
  for (const auto& c : cases) {
    Edit("CvPercedit").Text = c.percent;
    Page().CvPerceditAsyncChange(None());
    // CharseatOKClick is what writes the warning into cell 19, so each case calls it after
    // changing the percentage.
    Page().CharseatOKClick(None());
    EXPECT_EQ(Cell(19), c.warning) << c.percent;
    // The heading and FlowWarning are checked only for cases that expect a warning.
    if (*c.warning != '\0') {
      EXPECT_EQ(Cell(19, 0), "Flow Warning:");
      EXPECT_EQ(Calc().FlowWarning(), c.warning);
    }
  }
  // Flow mode: no travel warning at all.
  Radio("FlowRB").Check();
  // After switching to flow mode, the same 15 % that warned before leaves cell 19 empty.
  Page().FlowRBClick(None());
  Edit("CvPercedit").Text = "15";
  Page().CvPerceditAsyncChange(None());
  Page().CharseatOKClick(None());
  EXPECT_EQ(Cell(19), "");
}

}  // namespace
}  // namespace kesu
