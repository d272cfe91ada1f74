// The sizing page driven through its handlers, without HTTP.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "CalderFixture.h"
#include "calc/Constants.h"
#include "calc/NumberFormat.h"
#include "ui/UserError.h"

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

// The standard's equations answer beside the calculator's. A choked liquid
// in line-size pipes is the same equation in other units (Kv = 0.865 Cv and
// N1 = 0.1 agree to 0.004 %); a gas differs by about 0.4 % (N7 = 1360 at
// 520 °R against the standard's N9 at 0 °C); reducers differ more (the
// standard applies Fp and FLP to a choked liquid, the calculator neither).
TEST_F(CalderPage, TheStandardsAnswerIsShownBesideTheResult) {
  const auto& label = C<ui::TLabel>("SecondOpinionLabel");
  Choose("SizeCombo", "2.00 in  Full Port");
  Page().SizeComboChange(None());
  Edit("Flowedit").Text = "100";
  Edit("OutletPressEdit").Text = "50";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  EXPECT_TRUE(label.Visible);
  EXPECT_EQ(label.Caption, "IEC 60534-2-1: Cv 18.69, differs by 0.00 %");

  Radio("GasRB").Check();
  Page().GasRBClick(None());
  EXPECT_EQ(label.Caption, "IEC 60534-2-1: Cv 0.06, differs by -0.33 %") << Cell(1);

  Radio("LiquidRB").Check();
  Page().LiquidRBClick(None());
  C<ui::TCheckBox>("LinkDiamsCheck").Checked = false;
  Page().LinkDiamsCheckClick(None());
  Edit("UpDiamEdit").Text = "3";
  Edit("DownDiamEdit").Text = "4";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  EXPECT_EQ(label.Caption, "IEC 60534-2-1: Cv 18.75, differs by 0.29 %") << Cell(1);

  // The flow the listed Cv 260 passes, choked: the 3 in reducer at
  // C/d² = 65 makes FLP = 0.5 / sqrt(1 + 0.25 x 0.957 / 890 x 65²) ≈ 0.34,
  // about a third less flow than the calculator's FL 0.5 without reducers.
  Radio("FlowRB").Check();
  Page().FlowRBClick(None());
  EXPECT_EQ(label.Caption, "IEC 60534-2-1: flow 947.9, differs by -31.84 %") << Cell(1);
}

TEST_F(CalderPage, ProposesTheSmallestCoveringValveAndTheTravelOfTheNormalCv) {
  const auto& advice = C<ui::TLabel>("AdviceMessage");
  Choose("SizeCombo", "2.00 in  Full Port");
  Page().SizeComboChange(None());
  Edit("Flowedit").Text = "100";
  Edit("OutletPressEdit").Text = "50";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  EXPECT_EQ(advice.Caption,
            "Proposed valve: .75 in  Full Port, listed Cv 32 covers the required Cv 18.70");
  Radio("ControlRB").Check();
  Page().ControlRBClick(None());
  // Control sizing: the .5 round port gives 9.6 at 90 %, the .75 one 26; the
  // 2 in round port passes 18.70 between 15.058 (30 %) and 22.75 (40 %).
  EXPECT_EQ(advice.Caption,
            "Proposed valve: .75, round port Cv 26.00 at 90 % travel covers the required Cv "
            "18.70\r\nThe selected trim passes the normal Cv 18.70 at 34.7 % travel");
  // More than the 8 in round port's 7695.83 at 90 %.
  Edit("Flowedit").Text = "50000";
  Page().RefreshButtonClick(None());
  const std::string& text = advice.Caption;
  EXPECT_NE(
      text.find("\r\nNo listed valve covers the required Cv 9347.55\r\nThe selected trim fully "
                "open passes less than the normal Cv 9347.55"),
      std::string::npos)
      << text;
}

// Levels checked against python3-fluids 1.0.22 given the same SI inputs:
// control_valve_noise_l_2015 (water, 6.3034 kg/s, 114.696 → 64.696 psia,
// Kv = 0.865 x 18.695, FL 0.5, Fd 1, d 2 in, 2 in Sched 40: Di 2.067 in,
// wall 0.154 in, rho_air 1.293) gives 74.07 dB(A);
// control_valve_noise_g_2011 (air 200,000 scfh = 1.9234 kg/s, 60 °F, same
// pressures and pipe, Kv = 0.865 x 113.147) gives 85.26 dB(A).
TEST_F(CalderPage, PredictsTheNoiseOfEachFlowForThePageAndTheReports) {
  const auto& label = C<ui::TLabel>("NoiseLabel");
  Choose("SizeCombo", "2.00 in  Full Port");
  Page().SizeComboChange(None());
  Edit("Flowedit").Text = "100";
  Edit("OutletPressEdit").Text = "50";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  EXPECT_EQ(label.Caption, "Predicted noise (IEC 60534-8-4): 74.1 dB(A) at 1 m, cavitating");
  EXPECT_EQ(Session().Printvar.NoiseNorm, "Predicted noise: 74.1 dB");
  EXPECT_EQ(Session().Printvar.NoiseMax, "");  // no maximum flow in this sizing

  // Norm+Min+Max: each flow's level, in the page and the reports' texts.
  Radio("MMNRB").Check();
  Page().MMNRBClick(None());
  Edit("MinFlowEdit").Text = "50";
  Edit("MaxFlowedit").Text = "150";
  Page().RefreshButtonClick(None());
  const auto& noise = Session().Noise;
  ASSERT_TRUE(noise[kMinFlowResult].valid && noise[kMaxFlowResult].valid);
  EXPECT_LT(noise[kMinFlowResult].level, noise[kNormalFlowResult].level);
  EXPECT_LT(noise[kNormalFlowResult].level, noise[kMaxFlowResult].level);
  EXPECT_EQ(label.Caption, "Predicted noise (IEC 60534-8-4): Norm 74.1, Min " +
                               FormatFixed(noise[kMinFlowResult].level, 1) + ", Max " +
                               FormatFixed(noise[kMaxFlowResult].level, 1) + " dB(A) at 1 m");
  EXPECT_EQ(Session().Printvar.NoiseMax,
            "Predicted noise: " + FormatFixed(noise[kMaxFlowResult].level, 1) + " dB");

  Radio("NormRB").Check();
  Page().NormRBClick(None());
  Radio("GasRB").Check();
  Page().GasRBClick(None());
  Edit("Flowedit").Text = "200000";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  EXPECT_EQ(label.Caption, "Predicted noise (IEC 60534-8-3): 85.3 dB(A) at 1 m, regime II");
  Page().DetailsButtonClick(None());
  const auto& details = C<ui::TGrid>("DetailsGrid");
  std::map<std::string, std::string> rows;
  for (std::size_t r = 0; r < details.RowCount(); ++r)
    rows[details.Cell(r, 0).Text] = details.Cell(r, 1).Text;
  EXPECT_EQ(rows["Noise LpAe, 1 m from the pipe:"], "85.3 dB(A), regime II");
  EXPECT_EQ(rows["IEC 60534-2-1:"], "Cv 112.77, differs by -0.33 %");
}

TEST_F(CalderPage, FastPipesAreAdvisedAboutBesideTheWarningNotInItsPlace) {
  auto& advice = C<ui::TRegion>("AdviceRegion");
  const auto says = [&](const char* words) {
    return C<ui::TLabel>("AdviceMessage").Caption.find(words) != std::string::npos;
  };
  Choose("SizeCombo", "2.00 in  Full Port");
  Page().SizeComboChange(None());
  EXPECT_FALSE(says("pipe velocity"));  // 100 gpm of water in 2 in: 9.6 ft/s

  // 300 gpm: 28.7 ft/s in the 2 in Sched 40 pipes (2.067 in), 30.6 ft/s
  // through the valve's 2 in nominal bore.
  Edit("Flowedit").Text = "300";
  Edit("OutletPressEdit").Text = "50";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  EXPECT_FALSE(says("pipe velocity"));
  EXPECT_TRUE(
      says("Valve outlet velocity (nominal bore) 30.6 ft/s is above 30 ft/s, the usual "
           "limit for liquids"))
      << C<ui::TLabel>("AdviceMessage").Caption;

  // 400 gpm: about 38 ft/s in both 2 in pipes.
  Edit("Flowedit").Text = "400";
  Edit("OutletPressEdit").Text = "50";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  ASSERT_TRUE(advice.Visible);
  const std::string& text = C<ui::TLabel>("AdviceMessage").Caption;
  EXPECT_EQ(text.rfind("P1 pipe velocity ", 0), 0U) << text;
  EXPECT_NE(text.find(" ft/s is above 30 ft/s, the usual limit for liquids\r\nP2 pipe velocity "),
            std::string::npos)
      << text;
  // The flow warning is still the calculator's.
  EXPECT_EQ(Cell(19), Calc().FlowWarning());
  EXPECT_FALSE(Calc().FlowWarning().empty());

  // A gas in Mach: air through the 2 in pipes at 2,000,000 scfh.
  Radio("GasRB").Check();
  Page().GasRBClick(None());
  Edit("Flowedit").Text = "2000000";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  ASSERT_TRUE(advice.Visible);
  EXPECT_NE(C<ui::TLabel>("AdviceMessage")
                .Caption.find("is above Mach 0.3, the usual limit for gases and steam"),
            std::string::npos)
      << C<ui::TLabel>("AdviceMessage").Caption;
  Edit("Flowedit").Text = "1000";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  EXPECT_FALSE(says("pipe velocity"));
}

TEST_F(CalderPage, TheDetailsShowTheFactorsBehindTheResultWhenAskedFor) {
  Choose("SizeCombo", "2.00 in  Full Port");
  Page().SizeComboChange(None());
  Edit("Flowedit").Text = "100";
  Edit("OutletPressEdit").Text = "50";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  auto& details = C<ui::TRegion>("DetailsRegion");
  auto& button = C<ui::TButton>("DetailsButton");
  EXPECT_FALSE(details.Visible);
  EXPECT_EQ(button.Caption, "Details");
  Page().DetailsButtonClick(None());
  EXPECT_TRUE(details.Visible);
  EXPECT_EQ(button.Caption, "Hide details");

  // label → value of the rows shown; 100 gpm water, 100 → 50 psig.
  const auto shown = [&] {
    std::map<std::string, std::string> rows;
    const auto& grid = C<ui::TGrid>("DetailsGrid");
    for (std::size_t r = 0; r < grid.RowCount(); ++r) {
      if (grid.RowVisible(r)) rows[grid.Cell(r, 0).Text] = grid.Cell(r, 1).Text;
    }
    return rows;
  };
  auto rows = shown();
  EXPECT_EQ(rows["P1 (absolute):"], "114.7 psia");
  EXPECT_EQ(rows["\u0394P:"], "50 psi");
  EXPECT_EQ(rows["\u03c3 = (P1 - Pv) / \u0394P:"], "2.289");
  EXPECT_EQ(rows["FR:"], "1 (turbulent)");
  // FL 0.5 of this valve: ΔPmax = 0.25 (114.696 - 0.957 × 0.26) < 50 psi.
  EXPECT_EQ(rows["\u0394P max = F\u029f\u00b2 (P1 - FF Pv):"], "28.61 psi");
  EXPECT_EQ(rows["Choked flow:"], "choked: ΔP ≥ ΔPmax = FL² (P1 - FF Pv), and P2 > Pv: cavitating");
  EXPECT_EQ(rows.count("Y:"), 0U);  // a gas's factor

  // The details follow every sizing: a gas shows Y and no liquid factor.
  Radio("GasRB").Check();
  Page().GasRBClick(None());
  rows = shown();
  EXPECT_EQ(rows.count("\u03c3 = (P1 - Pv) / \u0394P:"), 0U);
  EXPECT_EQ(rows["Fk = k / 1.4:"], "1");
  EXPECT_FALSE(rows["Y:"].empty());
  EXPECT_TRUE(details.Visible);  // open until closed
  Page().DetailsButtonClick(None());
  EXPECT_FALSE(details.Visible);

  // Closed, a sizing leaves them as they were (nothing more to send); opened
  // again, they show the last sizing.
  const std::string deltaP = shown()["\u0394P:"];
  Edit("OutletPressEdit").Text = "20";
  Page().OutletPressEditAsyncKeyDown(Key(13));
  EXPECT_EQ(C<ui::TGrid>("DetailsGrid").Cell(2, 1).Text, deltaP);
  Page().DetailsButtonClick(None());
  EXPECT_EQ(shown()["\u0394P:"], FormatGeneral(Calc().Factors().DeltaP, 4) + " psi");
  EXPECT_NE(shown()["\u0394P:"], deltaP);
}

}  // namespace
}  // namespace kesu

namespace kesu {
namespace {

using test::CalderFixture;

class CalderInputs : public CalderFixture {};

TEST_F(CalderInputs, PressureUnitsConvertTheEntriesToPsi) {
  // Every row of the pressure unit table: entries of 10 and 5 become
  // 10 x PMF and 5 x PMF psi.
  const auto& units = Session().Tables.PressureDataSet;
  for (int row = 1; row <= units.RowCount(); ++row) {
    Combo("PressUnitCombo").ItemIndex = row - 1;
    Edit("InletPressEdit").Text = "10";
    Edit("OutletPressEdit").Text = "5";
    Page().RefreshButtonClick(None());
    const double pmf = units.Number(row, "PMF");
    EXPECT_DOUBLE_EQ(Calc().P1(), 10 * pmf) << units.Text(row, "LABEL");
    EXPECT_DOUBLE_EQ(Calc().P2(), 5 * pmf) << units.Text(row, "LABEL");
  }
  // bar: the vapour pressure row shows 0.26 / 14.5 followed by " bar".
  Choose("PressUnitCombo", "bar");
  Page().RefreshButtonClick(None());
  EXPECT_EQ(Cell(9), "0.02 bar");
}

TEST_F(CalderInputs, FlowUnitsConvertTheFlowAndMassUnitsUseTheGravity) {
  const auto& units = Session().Tables.LiqFlowDataSet;
  Choose("MaterialCombo", "Acetone");  // SG 0.79
  for (int row = 1; row <= units.RowCount(); ++row) {
    Combo("FlowUnitCombo").ItemIndex = row - 1;
    Page().RefreshButtonClick(None());
    const double fmf = units.Number(row, "FMF");
    const bool mass =
        units.Text(row, "SHLABEL") == "lbs/hr" || units.Text(row, "SHLABEL") == "kg/hr";
    EXPECT_DOUBLE_EQ(Calc().FMF(), mass ? fmf / 0.79 : fmf) << units.Text(row, "LABEL");
    EXPECT_EQ(Session().FlowShortLabel, units.Text(row, "SHLABEL"));
  }
}

struct CheckCase {
  const char* name;
  const char* fluid;  // liquid list entry, or "Steam"
  bool gage;
  const char* inlet;
  const char* outlet;
  const char* inletAfter;
  const char* outletAfter;
  const char* message;
  double p1Used;  // the pass goes on with what was entered
};

void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

class PressureChecks : public CalderFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PressureChecks, CorrectTheEntryAndSayWhy) {
  const CheckCase& c = GetParam();
  if (std::string(c.fluid) == "Steam") {
    Radio("SteamRB").Check();
    Page().SteamRBClick(None());
  } else {
    Choose("MaterialCombo", c.fluid);
  }
  Radio(c.gage ? "GageP" : "AbsP").Check();
  Messages();
  Edit("InletPressEdit").Text = c.inlet;
  Edit("OutletPressEdit").Text = c.outlet;
  Page().RefreshButtonClick(None());
  EXPECT_EQ(Edit("InletPressEdit").Text, c.inletAfter);
  EXPECT_EQ(Edit("OutletPressEdit").Text, c.outletAfter);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], c.message);
  EXPECT_EQ(Calc().P1(), c.p1Used);
}

const CheckCase kChecks[] = {
    {"negative_inlet", "Water", true, "-5", "-10", "100", "-10",
     "Invalid Inlet Pressure - please re-enter", -5},
    // The steam limit is 3208 psia whatever the basis of the entry: 3193.3
    // psig. A gage 3200 (3214.7 psia) is past it too.
    {"steam_above_limit", "Steam", true, "3300", "80", "3193", "80",
     "Program limitation is 3193.3 psig for Steam Sizing\r\nPlease re-enter", 3300},
    {"steam_gage_past_the_absolute_limit", "Steam", true, "3200", "80", "3193", "80",
     "Program limitation is 3193.3 psig for Steam Sizing\r\nPlease re-enter", 3200},
    {"steam_absolute_above_limit", "Steam", false, "3300", "80", "3193", "80",
     "Program limitation is 3208.0 psia for Steam Sizing\r\nPlease re-enter", 3300},
    {"ammonia_below_vapour_gage", "Ammonia", true, "100", "80", "115", "80",
     "Inlet Pressure lower than vapor pressure\r\nInlet Pressure has been temporarily "
     "adjusted\r\nPlease re-enter",
     100},
    {"ammonia_below_vapour_absolute", "Ammonia", false, "100", "80", "130", "80",
     "Inlet Pressure lower than vapor pressure\r\nInlet Pressure has been temporarily "
     "adjusted\r\nPlease re-enter",
     100},
    {"outlet_equal_to_inlet", "Water", true, "100", "100", "100", "99",
     "Outlet Pressure must be less than Input Pressure\r\nOutlet Pressure has been temporarily "
     "adjusted\r\nPlease re-enter",
     100},
};

INSTANTIATE_TEST_SUITE_P(Messages, PressureChecks, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<CheckCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(CalderInputs, InletZeroGageIsAboveTheWaterVapourPressure) {
  Edit("InletPressEdit").Text = "0";
  Edit("OutletPressEdit").Text = "-5";
  Page().RefreshButtonClick(None());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CalderInputs, MinimumAndMaximumFlowsAreKeptAroundTheNormalFlow) {
  Radio("MMNRB").Check();
  Edit("MinFlowEdit").Text = "12";
  Edit("MaxFlowedit").Text = "8";
  Page().RefreshButtonClick(None());
  EXPECT_EQ(Edit("MinFlowEdit").Text, "10.00");
  EXPECT_EQ(Edit("MaxFlowedit").Text, "10.00");
  EXPECT_TRUE(Edit("MinFlowEdit").Visible);
  EXPECT_FALSE(Session().Printvar.NormFlowOnly);

  Edit("MinFlowEdit").Text = "5";
  Edit("MaxFlowedit").Text = "15";
  Page().RefreshButtonClick(None());
  // Cv scales with flow: 5, 10, 15 gpm at 20 psi.
  EXPECT_EQ(Cell(1), "Norm: 2.24     (Min: 1.12)     (Max: 3.35)");
  EXPECT_NE(Cell(16).find(" Min: "), std::string::npos);
  EXPECT_NE(Cell(16).find(" Max: "), std::string::npos);
  EXPECT_NEAR(Session().RampResults[0].Cv, 15 / std::sqrt(20.0), 1e-9);
  EXPECT_NEAR(Session().RampResults[1].Cv, 5 / std::sqrt(20.0), 1e-9);
}

TEST_F(CalderInputs, AnEntryThatIsNotANumberStopsTheRunAndKeepsTheResults) {
  const std::string before = Cell(1);
  Edit("InletPressEdit").Text = "12a";
  try {
    Enter();
    FAIL() << "no conversion error";
  } catch (const ui::TUserError& e) {
    EXPECT_STREQ(e.what(), "'12a' is not a valid floating point value\r\nField: P1 Inlet pres.");
  }
  EXPECT_EQ(Cell(1), before);
  // The results are marked as those of the last complete sizing, until one
  // completes again.
  EXPECT_TRUE(C<ui::TLabel>("ResultsStaleLabel").Visible);
  Edit("InletPressEdit").Text = "120";
  Enter();
  EXPECT_FALSE(C<ui::TLabel>("ResultsStaleLabel").Visible);
}

TEST_F(CalderInputs, ImpossibleEntriesAreRefusedNamingTheFieldAndChangeNothing) {
  struct Case {
    const char* entry;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"Flowedit", "-10", "Flow rate must be greater than 0"},
      {"Flowedit", "0", "Flow rate must be greater than 0"},
      {"UpDiamEdit", "0", "Upstream NPS must be greater than 0"},
      {"DownDiamEdit", "-2", "Downstream NPS must be greater than 0"},
      {"OutletPressEdit", "-30", "P2 Outlet pres. must not be below vacuum (-14.696 psig)"},
      {"CvPercedit", "abc", "'abc' is not a valid floating point value\r\nField: Percent Capacity"},
  };
  C<ui::TCheckBox>("LinkDiamsCheck").Checked = false;
  Enter();
  for (const auto& c : cases) {
    if (std::string(c.entry) == "CvPercedit") {
      Radio("ControlRB").Check();
      Page().ControlRBClick(None());
    }
    const std::string before = Cell(1);
    const double cvBefore = Calc().CalculatedCv();
    const std::string kept = Edit(c.entry).Text;
    Edit(c.entry).Text = c.text;
    try {
      Page().RefreshButtonClick(None());
      ADD_FAILURE() << c.entry << " " << c.text << " accepted";
    } catch (const ui::TUserError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(Cell(1), before) << c.entry;
    EXPECT_EQ(Calc().CalculatedCv(), cvBefore) << c.entry;
    EXPECT_TRUE(C<ui::TLabel>("ResultsStaleLabel").Visible);
    Edit(c.entry).Text = kept;
  }
  // In absolute entry the vacuum is 0; a drop cannot exceed the absolute inlet.
  Radio("AbsP").Check();
  Edit("InletPressEdit").Text = "100";
  Edit("OutletPressEdit").Text = "-1";
  EXPECT_THROW(Page().AbsPClick(None()), ui::TUserError);
  Radio("DeltaPRB").Check();
  Edit("OutletPressEdit").Text = "101";
  try {
    Page().DeltaPRBClick(None());
    ADD_FAILURE() << "a drop above the absolute inlet accepted";
  } catch (const ui::TUserError& e) {
    EXPECT_EQ(std::string(e.what()),
              "P2 Outlet pres. must not exceed the absolute inlet pressure (100 psia)");
  }
}

TEST_F(CalderInputs, AClickOnTheCheckedOnOffRadioChangesNothing) {
  Choose("SizeCombo", "2.00 in  Red. Port");
  Page().SizeComboChange(None());
  const std::string results = Cell(3);
  Page().OnOffRbClick(None());
  EXPECT_EQ(Combo("SizeCombo").Text(), "2.00 in  Red. Port");
  EXPECT_EQ(Cell(3), results);
}

TEST_F(CalderInputs, NormMinMaxOnAnOnOffValveShowsTheOnOffForm) {
  Choose("SizeCombo", "2.00 in  Full Port");
  Page().SizeComboChange(None());
  Radio("MMNRB").Check();
  Page().MMNRBClick(None());
  EXPECT_EQ(Cell(2), "260.00 @ 100%");  // no hidden travel
  EXPECT_EQ(Cell(3), "2.00 in  Full Port");
  EXPECT_EQ(Session().TravelNormal, "100");
}

TEST_F(CalderInputs, WhereThePipingFactorHasNoValueTheResultsSaySoAndCapacityIsChecked) {
  // Water 1000 gpm, 100 to 90 psig, a 2 in valve in a 2 in inlet and a 3 in
  // outlet pipe: Fp has no real value (see the calculator).
  Choose("SizeCombo", "2.00 in  Full Port");
  Page().SizeComboChange(None());
  C<ui::TCheckBox>("LinkDiamsCheck").Checked = false;
  Edit("UpDiamEdit").Text = "2";
  Edit("DownDiamEdit").Text = "3";
  Edit("Flowedit").Text = "1000";
  Edit("OutletPressEdit").Text = "90";
  Enter();
  EXPECT_EQ(Cell(1), "No value (see the notification)");
  EXPECT_EQ(Cell(19), "Valve capacity exceeded");
  EXPECT_TRUE(C<ui::TRegion>("NotificationRegion").Visible);
  EXPECT_EQ(C<ui::TLabel>("SonicMessage").Caption,
            "The piping geometry factor Fp has no value for a 2.00 in valve between a 2 in "
            "upstream and a 3 in downstream pipe at this flow: the result cannot be calculated. "
            "Choose pipe sizes closer to the valve size.");
  for (std::size_t row = 0; row < 26; ++row) {
    EXPECT_EQ(Cell(row).find("nan"), std::string::npos) << row;
    EXPECT_EQ(Cell(row).find("NAN"), std::string::npos) << row;
  }
  // A smaller flow has a factor again, and the panel goes.
  Edit("Flowedit").Text = "100";
  Enter();
  EXPECT_NE(Cell(1), "No value (see the notification)");
  EXPECT_FALSE(C<ui::TRegion>("NotificationRegion").Visible);
}

TEST_F(CalderInputs, EntriesPastTheLargestMagnitudeAreRefusedAndTinyOnesSize) {
  Edit("Flowedit").Text = "1e200";
  try {
    Enter();
    ADD_FAILURE() << "1e200 accepted";
  } catch (const ui::TUserError& e) {
    EXPECT_EQ(std::string(e.what()), "Flow rate must be at most 1000000000");
  }
  Edit("Flowedit").Text = "1e-300";
  Enter();
  EXPECT_EQ(Cell(1), "0.000000000000000");
  EXPECT_FALSE(C<ui::TLabel>("ResultsStaleLabel").Visible);
}

TEST_F(CalderInputs, ACorrectedOutletInCoarseUnitsStaysBelowTheInlet) {
  // bar: P1 7, P2 9 becomes 7 less 1 psi = 6.93 bar, written as 6.9 (not
  // "7", which would keep the fault and size a drop of 0).
  Choose("PressUnitCombo", "bar");
  Edit("InletPressEdit").Text = "7";
  Edit("OutletPressEdit").Text = "9";
  Page().PressUnitComboChange(None());
  EXPECT_EQ(Edit("OutletPressEdit").Text, "6.9");
  EXPECT_EQ(Messages().size(), 1u);
  Page().RefreshButtonClick(None());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CalderInputs, KeysOtherThanEnterNeverChangeTheText) {
  // The page script refuses characters where they are typed; on the server a
  // key (Backspace, an arrow, a letter, a comma) must not cut the text.
  const std::pair<const char*, int> cases[] = {{"12a", 65},  {"100", 8},  {"12-", 189},
                                               {"2,5", 188}, {"125", 37}, {"", 65}};
  for (const auto& [text, key] : cases) {
    Edit("InletPressEdit").Text = text;
    Page().InletPressEditAsyncKeyDown(Key(key));
    EXPECT_EQ(Edit("InletPressEdit").Text, text) << "key " << key;
  }
  EXPECT_THROW(Page().InletPressEditAsyncKeyDown({{"Which", "x"}}), ui::TUserError);
}

TEST_F(CalderInputs, EnterInControlSizingAsksForRefreshExceptInTheFlEntry) {
  Radio("ControlRB").Check();
  Page().ControlRBClick(None());
  Messages();
  const double cvBefore = Calc().CalculatedCv();
  Edit("Flowedit").Text = "20";
  Page().FloweditAsyncKeyDown(Key(13));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Click refresh to update"});
  EXPECT_EQ(Calc().CalculatedCv(), cvBefore);
  Page().FLeditAsyncKeyDown(Key(13));
  EXPECT_TRUE(Messages().empty());
  EXPECT_NEAR(Calc().CalculatedCv(), 20 / std::sqrt(20.0), 1e-9);
}

TEST_F(CalderInputs, TheGageAbsoluteMenuEntryFlipsTheRadiosAndItsCaption) {
  auto& entry = C<ui::TMenuItem>("AbsolutePressureEntry1");
  EXPECT_EQ(entry.Caption, "Switch to Abs P entry");
  Page().AbsolutePressureEntry1Click(None());
  EXPECT_TRUE(Radio("AbsP").Checked);
  EXPECT_FALSE(Radio("GageP").Checked);
  EXPECT_EQ(entry.Caption, "Switch to Gage P entry");
  EXPECT_FALSE(Session().GageP);
  EXPECT_EQ(Edit("InletPressEdit").Text, "100");  // typed pressures are not converted
  Page().AbsolutePressureEntry1Click(None());
  EXPECT_TRUE(Radio("GageP").Checked);
  EXPECT_EQ(entry.Caption, "Switch to Abs P entry");
}

}  // namespace
}  // namespace kesu

namespace kesu {
namespace {

using test::CalderFixture;

class CalderFluids : public CalderFixture {
 protected:
  void ClickState(const char* radio) {
    Radio(radio).Check();
    if (std::string(radio) == "LiquidRB") Page().LiquidRBClick(None());
    if (std::string(radio) == "GasRB") Page().GasRBClick(None());
    if (std::string(radio) == "SteamRB") Page().SteamRBClick(None());
  }
};

TEST_F(CalderFluids, SwitchingStatesChangesListsUnitsAndPropertyRows) {
  ClickState("GasRB");
  EXPECT_EQ(Combo("MaterialCombo").Items.size(), 33u);
  EXPECT_EQ(Combo("MaterialCombo").Text(), "Air @ Ambient Temp (40 - 100 deg F)");
  EXPECT_EQ(Combo("FlowUnitCombo").Items.size(), 24u);
  EXPECT_EQ(Combo("FlowUnitCombo").Text(), "Std cubic feet per hr");
  EXPECT_EQ(Calc().Fluid(), 2);
  EXPECT_EQ(Cell(9, 0), "Specific heat ratio: ");
  EXPECT_EQ(Cell(9), "1.4");
  EXPECT_EQ(Cell(10), "1");
  EXPECT_EQ(Cell(14, 0), "Calculated Xt:");
  EXPECT_EQ(Cell(14), "0.15");

  ClickState("SteamRB");
  EXPECT_EQ(Combo("MaterialCombo").Items, std::vector<std::string>{"Steam"});
  EXPECT_EQ(Combo("FlowUnitCombo").Text(), "Pounds per Hour");
  EXPECT_EQ(Calc().Fluid(), 3);
  for (std::size_t row = 9; row <= 12; ++row) EXPECT_FALSE(RowShown(row)) << row;
  EXPECT_EQ(Radio("AmbientRadio").Caption, "Saturated Steam");
  EXPECT_EQ(Radio("NonAmbientRadio").Caption, "Superheated Steam");

  ClickState("LiquidRB");
  for (std::size_t row = 9; row <= 12; ++row) EXPECT_TRUE(RowShown(row)) << row;
  EXPECT_EQ(Combo("MaterialCombo").Items.size(), 37u);
  EXPECT_EQ(Combo("FlowUnitCombo").Items.size(), 9u);
  EXPECT_EQ(Radio("AmbientRadio").Caption, "Ambient Listed");
  EXPECT_EQ(Cell(9, 0), "Vapor pressure: ");
}

TEST_F(CalderFluids, SteamInKilogramsPerHour) {
  ClickState("SteamRB");
  Choose("FlowUnitCombo", "Kilograms per Hour");
  Page().FlowUnitComboChange(None());
  EXPECT_EQ(Calc().FMF(), 2.204622128382255);
  EXPECT_EQ(Session().FlowShortLabel, "kg/hr");
}

TEST_F(CalderFluids, NormalGasUnitsUseAirAtZeroDegrees) {
  ClickState("GasRB");
  Choose("FlowUnitCombo", "Normal cubic meters per hr");
  Page().FlowUnitComboChange(None());
  EXPECT_EQ(Combo("MaterialCombo").Text(), "Air @ Normal Temp (0 deg C)");
  // Normal means 0 °C (32 °F), and a normal volume is 519.69 / 491.69 of a
  // standard one.
  EXPECT_EQ(Calc().InTemp(), 32);
  EXPECT_NEAR(Calc().FMF(), 35.3 * 519.69 / 491.69, 1e-12);
}

TEST_F(CalderFluids, GasVolumeUnitsConvertAtTheirOwnTemperature) {
  // Methane 100 Nm³/hr from 50 to 40 psig through a 1 in valve: a normal
  // cubic metre is 35.3 x 519.69 / 491.69 = 37.31 standard cubic feet (0 °C
  // against 60 °F), and the gas flows at 0 °C. x = 10 / 64.696 is past
  // Fk xT = 0.1393 (choked, Y = 0.667): Cv = 3731.0 / (1360 x 64.696 x 0.667
  // x sqrt(0.1393 / (0.555 x 491.69))) = 2.814 (hand calculation; it was
  // 2.574 with 35.3 SCFH per Nm³/hr at 0 °F).
  ClickState("GasRB");
  Choose("MaterialCombo", "Methane");
  Page().MaterialComboChange(None());
  Choose("SizeCombo", "1.00 in  Full Port");
  Page().SizeComboChange(None());
  Choose("FlowUnitCombo", "Normal cubic meters per hr");
  Edit("Flowedit").Text = "100";
  Edit("InletPressEdit").Text = "50";
  Edit("OutletPressEdit").Text = "40";
  Enter();
  EXPECT_EQ(Combo("MaterialCombo").Text(), "Methane");
  EXPECT_EQ(Cell(1), "2.81");
  EXPECT_NEAR(Calc().CalculatedCv(), 2.814, 0.0005);
}

TEST_F(CalderFluids, ActualGasUnitsCorrectToStandardAtTheInletPressure) {
  ClickState("GasRB");
  Choose("FlowUnitCombo", "Actual cubic feet per hr");
  Page().FlowUnitComboChange(None());
  EXPECT_NEAR(Calc().FMF(), 114.696 / 14.696, 1e-12);  // 100 psig
  // The same absolute inlet pressure entered as absolute gives the same factor.
  Radio("AbsP").Check();
  Edit("InletPressEdit").Text = "114.696";
  Page().AbsPClick(None());
  EXPECT_NEAR(Calc().FMF(), 114.696 / 14.696, 1e-12);
  // An applied gas at 300 °F: actual volumes are at the flowing temperature,
  // 100 ACFH = 533.9 SCFH (it was 780.5, the volume at 60 °F).
  TMaterial& hot = Session().NonAmbientData;
  hot = {"(USR) Air @ 300°F", 1, 547, 239, 0.025, 1.4, 0, 300, 1, true, 1};
  Enter();
  EXPECT_NEAR(Calc().FMF() * 100, 533.9, 0.05);
}

TEST_F(CalderFluids, GasSonicFlowShowsThePanelAndCarriesTheLongText) {
  ClickState("GasRB");
  Edit("OutletPressEdit").Text = "10";
  Enter();
  EXPECT_TRUE(C<ui::TRegion>("NotificationRegion").Visible);
  EXPECT_EQ(C<ui::TLabel>("SonicMessage").Caption.substr(0, 52),
            "The gas has reached maximum velocity through the sea");
  EXPECT_EQ(Calc().FlowWarning(), C<ui::TLabel>("SonicMessage").Caption);
  EXPECT_EQ(Cell(19, 0), "");
  EXPECT_EQ(Cell(19), "");
  EXPECT_TRUE(RowShown(15));  // Delta P Max shown while there is a warning
}

TEST_F(CalderFluids, SteamSonicFlowIsAWarningRow) {
  ClickState("SteamRB");
  Edit("OutletPressEdit").Text = "10";
  Enter();
  EXPECT_FALSE(C<ui::TRegion>("NotificationRegion").Visible);
  EXPECT_EQ(Cell(19, 0), "Flow warning:");
  EXPECT_EQ(Cell(19), "Sonic");
}

TEST_F(CalderFluids, LiquidFlashingAndCapacityWarnings) {
  // Ammonia (Pv 129 psia) from 200 psig to 50 psig: choked, outlet below Pv.
  Choose("MaterialCombo", "Ammonia");
  Edit("InletPressEdit").Text = "200";
  Edit("OutletPressEdit").Text = "50";
  Enter();
  EXPECT_EQ(Cell(19), "Flashing");
  // Water through the 0.25 in. valve (Cv 8) at 100 gpm needs more than it has.
  Choose("MaterialCombo", "Water");
  Choose("SizeCombo", ".25 in  Full Port");
  Page().SizeComboChange(None());
  Edit("Flowedit").Text = "100";
  Enter();
  EXPECT_EQ(Cell(19), "Valve capacity exceeded");
}

TEST_F(CalderFluids, FlowModeComputesTheFlowOfTheListedCv) {
  Radio("FlowRB").Check();
  Page().FlowRBClick(None());
  EXPECT_EQ(Edit("Flowedit").Text, "9600");
  EXPECT_EQ(C<ui::TLabel>("Flowlabel").Caption, "Flow Coeff. (Cv)");
  EXPECT_EQ(Cell(1, 0), "Calculated Flow: ");
  // 9600 x sqrt(20) gpm, not choked (ΔPmax ≈ 28.6 psi).
  EXPECT_NEAR(Calc().Flow(), 9600 * std::sqrt(20.0), 1e-6);
  EXPECT_EQ(Cell(1), "42932.5 gpm");
  EXPECT_TRUE(C<ui::TButton>("ChartButton").Visible);
  EXPECT_FALSE(Radio("MMNRB").Visible);
}

class SpecifiedFlow : public CalderFixture {
 protected:
  // Searches the outlet pressure at which the 0.25 in. valve (Cv 8) passes
  // 20 gpm from an inlet of `inlet` in the unit `unit`.
  void Search(const char* unit, const std::string& inlet) {
    Choose("PressUnitCombo", unit);
    Choose("SizeCombo", ".25 in  Full Port");
    Page().SizeComboChange(None());
    Edit("InletPressEdit").Text = inlet;
    Edit("MinFlowEdit").Text = "20";
    Radio("SpecflowRB").Visible = true;
    Radio("SpecflowRB").Check();
    Page().SpecflowRBClick(None());
  }
};

TEST_F(SpecifiedFlow, FindsTheOutletPressureForTheTargetFlowInPsi) {
  Search("psi", "100");
  EXPECT_EQ(C<ui::TLabel>("MinFlowLabel").Caption, "Target Flow");
  EXPECT_EQ(Session().TargetITcount, 0);  // reset after its own run
  // Flow = 8 sqrt(ΔP): 20 gpm needs ΔP = 6.25 psi.
  const double psiEntry = std::stod(Edit("OutletPressEdit").Text);
  EXPECT_NEAR(psiEntry, 93.75, 0.01);
  EXPECT_NEAR(Calc().Flow(), 20, 0.01);

  // A changed target searches again on the next Enter.
  Edit("MinFlowEdit").Text = "16";
  Page().MinFlowEditAsyncChange(None());
  Page().MinFlowEditAsyncKeyDown(Key(13));
  EXPECT_NEAR(std::stod(Edit("OutletPressEdit").Text), 96, 0.01);  // ΔP = (16 / 8)² = 4
  EXPECT_EQ(Session().TargetITcount, 101);
}

TEST_F(SpecifiedFlow, ANewTargetSearchesAgainOnEnterAlone) {
  // The page script cancels Enter, so the entry's change event never comes:
  // the new target itself restarts the search.
  Search("psi", "100");
  Edit("MinFlowEdit").Text = "16";
  Page().MinFlowEditAsyncKeyDown(Key(13));
  EXPECT_NEAR(std::stod(Edit("OutletPressEdit").Text), 96, 0.01);
  EXPECT_NEAR(Calc().Flow(), 16, 0.01);
}

TEST_F(SpecifiedFlow, FindsTheOutletPressureWhateverTheOutletTypedFirst) {
  // Air through a 1 in full port valve from 100 psig: 85000 SCFH needs an
  // outlet below 90 psig; the search no longer stops at the typed outlet.
  Radio("GasRB").Check();
  Page().GasRBClick(None());
  Choose("SizeCombo", "1.00 in  Full Port");
  Page().SizeComboChange(None());
  Radio("SpecflowRB").Visible = true;
  Radio("SpecflowRB").Check();
  std::vector<std::string> found;
  for (const char* typed : {"90", "80"}) {
    Edit("OutletPressEdit").Text = typed;
    Edit("MinFlowEdit").Text = "85000";
    Page().SpecflowRBClick(None());
    Page().MinFlowEditAsyncKeyDown(Key(13));
    found.push_back(Edit("OutletPressEdit").Text);
    EXPECT_NEAR(Calc().Flow(), 85000, 85000 * 0.005) << "from " << typed;
  }
  EXPECT_EQ(found[0], found[1]);
  EXPECT_LT(std::stod(found[0]), 90);
  EXPECT_TRUE(Messages().empty());

  // A target beyond the choked flow cannot be reached: said, not hidden.
  Edit("MinFlowEdit").Text = "900000";
  Page().MinFlowEditAsyncKeyDown(Key(13));
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("The target flow cannot be reached with this valve", 0), 0u);
}

TEST_F(SpecifiedFlow, ShowsAgainInOnOffSizingForTheAdministrator) {
  C<ui::TMenuItem>("Advancedtools1").Visible = true;  // advanced tools enabled
  Radio("SpecflowRB").Visible = true;
  Radio("ControlRB").Check();
  Page().ControlRBClick(None());
  EXPECT_FALSE(Radio("SpecflowRB").Visible);
  Radio("OnOffRb").Check();
  Page().OnOffRbClick(None());
  EXPECT_TRUE(Radio("SpecflowRB").Visible);
}

TEST_F(SpecifiedFlow, FindsTheSamePressureInBar) {
  Search("bar", "6.896551724137931");  // 100 psi in bar
  const double barEntry = std::stod(Edit("OutletPressEdit").Text);
  EXPECT_NEAR(barEntry, 93.75 / 14.5, 0.01);
}

TEST_F(CalderInputs, SchedulesFollowThePipeSizesAndMissingOnesMakeVelocitiesUnavailable) {
  C<ui::TCheckBox>("LinkDiamsCheck").Checked = false;
  Edit("UpDiamEdit").Text = "2";
  Edit("DownDiamEdit").Text = "3";
  Page().LinkDiamsCheckClick(None());
  EXPECT_EQ(Combo("PipeSchedCombo").Items,
            (std::vector<std::string>{"Sched 40", "Sched 80", "Sched 160", "Sanitary tubing", "XS",
                                      "XXS"}));
  EXPECT_FALSE(Session().SchedUnavailable);
  // 10 gpm in 2 in. schedule 40: 10 / 0.0233 x 8.0208542 / 3600.
  EXPECT_NEAR(Session().V1Norm, 10 / 0.0233 * 8.0208542 / 3600, 1e-9);
  EXPECT_EQ(Cell(16), "1.0 ft/sec.    (0.3 m/sec.)");

  Edit("UpDiamEdit").Text = "0.375";
  Page().RefreshButtonClick(None());
  EXPECT_EQ(Combo("PipeSchedCombo").Items, std::vector<std::string>{"No available schedules"});
  EXPECT_EQ(Cell(16), "Unavailable");
  EXPECT_EQ(Cell(17), "Unavailable");
  EXPECT_TRUE(Session().SchedUnavailable);
}

TEST_F(CalderInputs, ControlSizingListsRoundPortSizesAndTheSmallerSizesTrims) {
  Radio("ControlRB").Check();
  Page().ControlRBClick(None());
  EXPECT_EQ(Combo("SizeCombo").Items.size(), 13u);
  EXPECT_TRUE(C<ui::TButton>("CharseateditBtn").Visible);
  EXPECT_FALSE(Radio("SpecflowRB").Visible);
  Choose("SizeCombo", "8.00");
  Page().SizeComboChange(None());
  EXPECT_TRUE(C<ui::TListBox>("StdportListbox").Visible);
  EXPECT_EQ(C<ui::TListBox>("StdportListbox").Items.front(), "31/32\" SLOT");  // the 6 in. trims
  Choose("SizeCombo", ".25");
  Page().SizeComboChange(None());
  EXPECT_FALSE(C<ui::TListBox>("StdportListbox").Visible);
  EXPECT_FALSE(C<ui::TLabel>("Redportlabel").Visible);
}

TEST_F(CalderInputs, OnOffAfterControlKeepsTheTwoSmallestSizes) {
  Radio("ControlRB").Check();
  Page().ControlRBClick(None());
  Combo("SizeCombo").ItemIndex = 11;  // .38
  Radio("OnOffRb").Check();
  Page().OnOffRbClick(None());
  EXPECT_EQ(Combo("SizeCombo").Text(), ".38 in  Full Port");
  EXPECT_EQ(Combo("CvCombo").Text(), "8");

  Radio("ControlRB").Check();
  Page().ControlRBClick(None());
  Combo("SizeCombo").ItemIndex = 3;  // 3.00
  Radio("OnOffRb").Check();
  Page().OnOffRbClick(None());
  EXPECT_EQ(Combo("SizeCombo").Text(), "6.00 in  Red. Port");
}

TEST_F(CalderInputs, OnOffSizingAlwaysUsesFlHalfAndXtPointFifteen) {
  Edit("FLedit").Text = "0.9";
  Page().RefreshButtonClick(None());
  EXPECT_EQ(Edit("FLedit").Text, "0.5");
  EXPECT_EQ(Calc().TabFe(), 0.5);
  EXPECT_EQ(Calc().Prf(), 0.5);
}

}  // namespace
}  // namespace kesu
