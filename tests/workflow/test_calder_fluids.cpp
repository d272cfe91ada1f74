// The fluid panel: non-ambient, user-defined and superheated fluids.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CalderFixture.h"
#include "calc/FluidCorrelations.h"
#include "calc/NumberFormat.h"
#include "ui/UserError.h"

namespace kesu {
namespace {

class FluidPanel : public test::CalderFixture {
 protected:
  void State(const char* radio) {
    Radio(radio).Check();
    if (std::string(radio) == "GasRB") Page().GasRBClick(None());
    if (std::string(radio) == "SteamRB") Page().SteamRBClick(None());
  }
  void Open() {
    Radio("NonAmbientRadio").Check();
    Page().NonAmbientRadioClick(None());
  }
  void ApplyAt(const std::string& temperature) {
    Edit("AmbTempEdit").Text = temperature;
    Page().AmbientapplyClick(None());
  }
};

TEST_F(FluidPanel, WaterAppliedOutsideItsBandIsRenamedAndInsertedFirst) {
  Open();
  EXPECT_TRUE(C<ui::TRegion>("AmbientRegion").Visible);
  EXPECT_EQ(Edit("AmbMaterialEdit").Text, "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(Edit("AmbSpecHeatEdit").Text, "0.26");     // vapour pressure
  EXPECT_EQ(Edit("AmbCompressEdit").Text, "3206.00");  // critical pressure
  EXPECT_TRUE(C<ui::TCheckBox>("AutocalcCheckbox").Visible);
  ApplyAt("150");
  EXPECT_FALSE(C<ui::TRegion>("AmbientRegion").Visible);
  EXPECT_EQ(Combo("MaterialCombo").Text(), "(USR) Water @ 150°F");
  EXPECT_EQ(Session().LiqMatData.Name.Count(), 38);
  EXPECT_EQ(Session().LiqMatData.Fluid.Get(0), "1");
  EXPECT_EQ(Session().LiqMatData.Temperature.Get(0), "150");
  EXPECT_EQ(Session().LiqMatData.Scale.Get(0), "-1");
  EXPECT_TRUE(Session().NonAmbientData.NonAmbient);
  EXPECT_EQ(Cell(8), "(USR) Water @ 150°F");
  EXPECT_EQ(Calc().InTemp(), 150);
  EXPECT_TRUE(Radio("NonAmbientRadio").Checked);
}

TEST_F(FluidPanel, NamesKeepTheirTextInsideTheBandAndTwoAppliesInsertTwoRows) {
  Open();
  ApplyAt("70");
  EXPECT_EQ(Combo("MaterialCombo").Text(), "(USR) Water @ Ambient Temp (60-85 Deg. F)");
  Open();
  ApplyAt("150");
  // The name already carries "(USR) " and " @ …": both are kept once.
  EXPECT_EQ(Session().LiqMatData.Name.Get(0), "(USR) Water @ 150°F");
  EXPECT_EQ(Session().LiqMatData.Name.Get(1), "(USR) Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(Session().LiqMatData.Name.Count(), 39);
}

TEST_F(FluidPanel, GasBandEdgesKeepTheName) {
  State("GasRB");
  struct Case {
    const char* temperature;
    const char* name;
  };
  const Case cases[] = {
      {"40", "(USR) Nitrogen"}, {"100", "(USR) Nitrogen"}, {"101", "(USR) Nitrogen @ 101°F"}};
  for (const auto& c : cases) {
    Choose("MaterialCombo", "Nitrogen");
    Page().MaterialComboChange(None());
    Open();
    EXPECT_EQ(Edit("AmbSpecHeatEdit").Text, "1.407");
    ApplyAt(c.temperature);
    EXPECT_EQ(Session().GasMatData.Name.Get(0), c.name) << c.temperature;
    EXPECT_EQ(Session().GasMatData.Fluid.Get(0), "2");
  }
}

TEST_F(FluidPanel, UnlistedGasOpensThePanelOnceAndThenClearsTheNonAmbientState) {
  State("GasRB");
  Choose("MaterialCombo", "Unlisted Gas");
  Page().MaterialComboChange(None());
  EXPECT_TRUE(C<ui::TRegion>("AmbientRegion").Visible);
  EXPECT_EQ(Edit("AmbMaterialEdit").Text, "Unlisted Gas");
  Session().NonAmbientData.NonAmbient = true;
  Page().MaterialComboChange(None());  // again, with the panel open
  EXPECT_FALSE(Session().NonAmbientData.NonAmbient);
  EXPECT_FALSE(Radio("NonAmbientRadio").Checked);
}

TEST_F(FluidPanel, SuperheatedSteamAtSaturationIsAcceptedAndBelowIsRefused) {
  State("SteamRB");
  const double tsat = SteamSatTemp(100);  // 100 psig inlet
  Open();
  EXPECT_EQ(Edit("AmbTempEdit").Text, FormatFixed(tsat, 1));  // raised to saturation
  ApplyAt(FormatFixed(tsat - 1, 6));
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Entered temperature is less than the superheated steam threshold of " +
                            FormatFixed(tsat, 1) + "° F\r\nPlease re-enter"});
  EXPECT_TRUE(C<ui::TRegion>("AmbientRegion").Visible);
  EXPECT_EQ(Session().NonAmbientData.Temperature, tsat);
  EXPECT_EQ(Session().SteamMatData.Name.Count(), 1);

  ApplyAt(FormatFixed(tsat, 6));
  EXPECT_TRUE(Messages().empty());
  EXPECT_NEAR(Session().NonAmbientData.Superheatfactor, 1, 1e-6);
  EXPECT_EQ(Session().SteamMatData.Name.Count(), 2);
  // One name in the list and in the results, before and after another run.
  EXPECT_EQ(Session().SteamMatData.Name.Get(0).rfind("(USR) Superheated Steam  @ ", 0), 0u);
  EXPECT_EQ(Session().SteamMatData.Fluid.Get(0), "3");
  EXPECT_EQ(Session().NonAmbientData.Name, Session().SteamMatData.Name.Get(0));
  EXPECT_EQ(Cell(8), Session().NonAmbientData.Name);
  Page().RefreshButtonClick(None());
  EXPECT_EQ(Cell(8), Session().SteamMatData.Name.Get(0));
  EXPECT_EQ(Combo("MaterialCombo").Text(), Cell(8));

  // 50 °F of superheat scales the Cv by 1 + 50 x 0.00065.
  const double saturatedCv = Calc().CalculatedCv() / Session().NonAmbientData.Superheatfactor;
  Open();
  ApplyAt(FormatFixed(tsat + 50, 6));
  EXPECT_NEAR(Session().NonAmbientData.Superheatfactor, 1.0325, 1e-9);
  EXPECT_NEAR(Calc().CalculatedCv(), saturatedCv * 1.0325, 1e-9);
}

TEST_F(FluidPanel, AutoCalculatedWaterAtOneHundredCelsius) {
  Open();
  Radio("AmbTempC").Check();
  Edit("AmbTempEdit").Text = "100";
  C<ui::TCheckBox>("AutocalcCheckbox").Checked = true;
  Page().AutocalcCheckboxClick(None());
  EXPECT_EQ(Edit("AmbSpecHeatEdit").Text, "14.70");
  EXPECT_EQ(Edit("AmbViscEdit").Text, "0.282");
  EXPECT_EQ(Edit("AmbSpecGravEdit").Text, "0.96");
}

TEST_F(FluidPanel, AutoCalculationOutsideTheTablesChangesNothingAndSaysWhy) {
  Open();
  C<ui::TCheckBox>("AutocalcCheckbox").Checked = true;
  const std::string before = Edit("AmbViscEdit").Text;
  Edit("AmbTempEdit").Text = "750";
  Page().AutocalcCheckboxClick(None());
  EXPECT_EQ(Edit("AmbViscEdit").Text, before);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Water properties can be calculated from 32 to 700° F only"});
}

TEST_F(FluidPanel, ABadNumberInThePanelChangesNeitherTheListsNorTheFluid) {
  Open();
  ApplyAt("150");
  const TMaterial before = Session().NonAmbientData;
  Open();
  Edit("AmbViscEdit").Text = "1,2";
  EXPECT_THROW(ApplyAt("160"), ui::TUserError);
  EXPECT_EQ(Session().LiqMatData.Name.Count(), 38);
  EXPECT_EQ(Session().NonAmbientData.Temperature, before.Temperature);
  EXPECT_EQ(Session().NonAmbientData.Name, before.Name);
  EXPECT_TRUE(C<ui::TRegion>("AmbientRegion").Visible);
}

TEST_F(FluidPanel, ImpossiblePropertiesAreRefusedNamingTheFieldAndChangeNothing) {
  struct Case {
    const char* state;
    const char* entry;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"LiquidRB", "AmbSpecGravEdit", "-1", "Specific Gravity must be greater than 0"},
      {"LiquidRB", "AmbSpecHeatEdit", "-3", "Vapor Pressure must not be negative"},
      {"LiquidRB", "AmbCompressEdit", "0", "Critical Pressure must be greater than 0"},
      {"LiquidRB", "AmbViscEdit", "-1", "Visc (Centipoise) must not be negative"},
      {"LiquidRB", "AmbTempEdit", "-500", "Inlet temp must be above absolute zero"},
      {"GasRB", "AmbSpecHeatEdit", "0", "Spec Heat must be greater than 0"},
      {"GasRB", "AmbCompressEdit", "-1", "Compressibility must be greater than 0"},
  };
  for (const auto& c : cases) {
    State(c.state);
    Open();
    const int rows = Session().LiqMatData.Name.Count() + Session().GasMatData.Name.Count();
    const std::string results = Cell(1);
    Edit(c.entry).Text = c.text;
    try {
      Page().AmbientapplyClick(None());
      ADD_FAILURE() << c.entry << " " << c.text << " accepted";
    } catch (const ui::TUserError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(Session().LiqMatData.Name.Count() + Session().GasMatData.Name.Count(), rows);
    EXPECT_FALSE(Session().NonAmbientData.NonAmbient) << c.entry;
    EXPECT_EQ(Cell(1), results);
  }
}

TEST_F(FluidPanel, TheUnlistedFluidRuleFollowsTheFluidNotItsPosition) {
  // An applied fluid stands first and moves water to position 1, where the
  // unlisted fluid stood: water still sizes at its own 60 °F.
  Open();
  ApplyAt("150");
  Choose("MaterialCombo", "Water @ Ambient Temp (60-85 Deg. F)");
  Page().MaterialComboChange(None());
  EXPECT_EQ(Combo("MaterialCombo").ItemIndex, 1);
  EXPECT_EQ(Calc().InTemp(), 60);
  Choose("MaterialCombo", "Unlisted Fluid");
  Page().MaterialComboChange(None());
  EXPECT_EQ(Calc().InTemp(), 0);
}

TEST_F(FluidPanel, TheAppliedPropertiesAreUsedBySizing) {
  Open();
  Edit("AmbSpecHeatEdit").Text = "3.72";  // vapour pressure, psia
  Edit("AmbSpecGravEdit").Text = "0.98";
  ApplyAt("150");
  EXPECT_EQ(Calc().VP(), 3.72);
  EXPECT_EQ(Calc().SG(), 0.98);
  EXPECT_EQ(Cell(9), "3.72  psia");
  // "Ambient Listed" goes back to the list values.
  Radio("AmbientRadio").Check();
  Page().AmbientRadioClick(None());
  EXPECT_FALSE(Session().NonAmbientData.NonAmbient);
}

}  // namespace
}  // namespace kesu
