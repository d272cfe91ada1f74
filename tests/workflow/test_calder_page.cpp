// The sizing page driven through its handlers, without HTTP.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "CalderFixture.h"
#include "calc/Constants.h"

namespace kesu {
namespace {

using test::CalderFixture;

class CalderPage : public CalderFixture {};

TEST_F(CalderPage, ANewPageShowsTheDefaultCase) {
  EXPECT_EQ(Combo("MaterialCombo").Text(), "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(Combo("PressUnitCombo").Text(), "psi");
  EXPECT_EQ(Combo("FlowUnitCombo").Text(), "Gallons per Minute");
  EXPECT_EQ(Combo("SizeCombo").Text(), "8.00 in  Full Port");
  EXPECT_EQ(Combo("SizeCombo").Items.size(), 24u);
  EXPECT_EQ(Combo("CvCombo").Text(), "9600");
  // Water 10 gpm from 100 to 80 psig, FL 0.5, 8 in. pipes (linked): Cv = 10 / sqrt(20).
  EXPECT_EQ(Cell(0), "Results ");
  EXPECT_EQ(Cell(1, 0), "Calculated Cv: ");
  EXPECT_EQ(Cell(1), "2.24");
  EXPECT_EQ(Cell(2, 0), "Selected Cv: ");
  EXPECT_EQ(Cell(2), "9600.00 @ 100%");
  EXPECT_EQ(Cell(3), "8.00 in  Full Port");
  EXPECT_EQ(Cell(8), "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(Cell(9, 0), "Vapor pressure: ");
  EXPECT_EQ(Cell(9), "0.26  psia");
  EXPECT_EQ(Cell(10), "3206.00  psia");
  EXPECT_EQ(Cell(11), "1.1 cP");
  EXPECT_EQ(Cell(12), "1");
  EXPECT_EQ(Cell(14, 0), "F\u029F:");
  EXPECT_EQ(Cell(14), "0.50");
  EXPECT_EQ(Cell(16, 0), "P1 Velocity:");
  EXPECT_EQ(Cell(19), "");
  EXPECT_EQ(Session().TravelNormal, "100");
  EXPECT_EQ(C<ui::TLabel>("VersionLabel").Caption, "Version: 2.153");
  EXPECT_TRUE(Calc().CalcforCv());
  EXPECT_EQ(Calc().InTemp(), 60);
  EXPECT_EQ(Calc().FMF(), 1);
  EXPECT_EQ(Calc().PMF(), 1);
  EXPECT_EQ(Session().FlowMin, 5);
  EXPECT_EQ(Session().FlowMax, 15);
  EXPECT_NEAR(Calc().CalculatedCv(), 10 / std::sqrt(20.0), 1e-9);
}

TEST_F(CalderPage, ATwoInchFullPortWaterServiceIsCavitating) {
  Choose("SizeCombo", "2.00 in  Full Port");
  Page().SizeComboChange(None());
  Edit("Flowedit").Text = "100";
  Edit("OutletPressEdit").Text = "50";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  EXPECT_EQ(Cell(1, 0), "Calculated Cv: ");
  EXPECT_EQ(Cell(1), "18.70");
  EXPECT_EQ(Cell(19, 0), "Flow warning:");
  EXPECT_EQ(Cell(19), "Cavitating");
  EXPECT_EQ(Combo("CvCombo").Text(), "260");
}

}  // namespace
}  // namespace kesu
