#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CalcFixtures.h"
#include "calc/CvCalc.h"
#include "calc/FluidCorrelations.h"
#include "calc/VelocityLimits.h"

namespace kesu {
namespace {

using test::SizedCalc;
using test::Sizing;

constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

struct Expected {
  double cv = kUnchecked;    // CalculatedCv
  double flow = kUnchecked;  // Flow, user unit
  double dpm = kUnchecked;   // Dpm, psi
  const char* warning = "";
  double tolerance = 0;  // absolute, for every checked number
};

struct CalcCase {
  const char* name;
  Sizing in;
  Expected out;
};

// Failing rows print their name rather than their bytes.
void PrintTo(const CalcCase& c, std::ostream* os) {
  *os << c.name;
}

Sizing Water() {
  return Sizing{};
}

Sizing Viscous() {
  Sizing s;
  s.sg = 0.91, s.visc = 180, s.vp = 0, s.cp = 0, s.tabFe = 0.9;
  s.p1 = 20, s.p2 = 10, s.flow = 10, s.valveSize = 1, s.upDiam = 1, s.downDiam = 1;
  return s;
}

Sizing Air() {
  Sizing s;
  s.fluid = 2, s.k = 1.4, s.sg = 1, s.z = 1, s.inTemp = 60;
  s.p1 = 100, s.p2 = 95, s.flow = 10000;
  return s;
}

Sizing Steam() {
  Sizing s;
  s.fluid = 3, s.p1 = 100, s.p2 = 90, s.flow = 1000;
  return s;
}

template <class F>
Sizing With(Sizing s, F change) {
  change(s);
  return s;
}

// Expected values are the worked examples of the sizing equations, checked by
// hand to the digits they are quoted with.
const CalcCase kCases[] = {
    // Water, not choked: ΔPmax = 0.81 (114.696 - FF 0.26) ≈ 92.70, FR ≈ 1.03, Fp = 1,
    // Cv = 100 / sqrt(50).
    {"water", Water(), {100 / std::sqrt(50.0), kUnchecked, 92.702, "", 1e-3}},
    // ΔP = 95 ≥ ΔPmax: choked, Cv = (q / FL) sqrt(Gf / (P1 - FF Pv)), no Fp.
    {"water_choked",
     With(Water(), [](Sizing& s) { s.p2 = 5; }),
     {10.386, kUnchecked, 92.702, "Cavitating", 1e-3}},
    // 3 in. pipes around the 2 in. valve: Fp ≈ 0.9968.
    {"water_reducers",
     With(Water(), [](Sizing& s) { s.upDiam = 3, s.downDiam = 3; }),
     {14.188, kUnchecked, kUnchecked, "", 1e-3}},
    // A choked liquid is not divided by Fp even with reducers.
    {"water_choked_reducers",
     With(Water(), [](Sizing& s) { s.p2 = 5, s.upDiam = 3, s.downDiam = 3; }),
     {10.386, kUnchecked, kUnchecked, "Cavitating", 1e-3}},
    // Outlet below the vapour pressure (absolute entry, Pv 30 psia): flashing.
    {"liquid_flashing",
     With(Water(), [](Sizing& s) { s.gage = false, s.vp = 30, s.p1 = 100, s.p2 = 20; }),
     {kUnchecked, kUnchecked, kUnchecked, "Flashing", 0}},
    // Outlet exactly at the vapour pressure: no text in Cv mode…
    {"liquid_p2_at_vp_cv_mode",
     With(Water(), [](Sizing& s) { s.gage = false, s.vp = 20, s.p2 = 20; }),
     {kUnchecked, kUnchecked, kUnchecked, "", 0}},
    // …and "Flashing" in flow mode.
    {"liquid_p2_at_vp_flow_mode",
     With(Water(),
          [](Sizing& s) { s.gage = false, s.vp = 20, s.p2 = 20, s.cvMode = false, s.listCv = 5; }),
     {kUnchecked, kUnchecked, kUnchecked, "Flashing", 0}},
    // Viscous liquid: FR ≈ 0.740, Cv = q / (sqrt(ΔP / Gf) FR).
    {"viscous_cv_mode", Viscous(), {4.078, kUnchecked, kUnchecked, "", 1e-3}},
    // Viscous liquid in flow mode with list Cv 5: FR ≈ 0.756.
    {"viscous_flow_mode",
     With(Viscous(), [](Sizing& s) { s.cvMode = false, s.listCv = 5; }),
     {5, 12.53, kUnchecked, "", 5e-3}},
    // Air, x = 5 / 114.696 < 0.15: Y ≈ 0.9031.
    {"air", Air(), {7.750, kUnchecked, 5, "", 1e-3}},
    // Air at 80 psig: x > 0.15, sonic, ΔP limited to 0.15 P1.
    {"air_sonic",
     With(Air(), [](Sizing& s) { s.p2 = 80; }),
     {5.657, kUnchecked, 17.204, "Sonic", 1e-3}},
    // Exactly at x = 0.15 k / 1.4 (absolute 100 to 85 psia): not choked.
    {"air_at_choked_limit",
     With(Air(), [](Sizing& s) { s.gage = false, s.p1 = 100, s.p2 = 85; }),
     {kUnchecked, kUnchecked, 15, "", 1e-9}},
    // Just above it: sonic, Dpm = P1 x 0.15 k / 1.4 = 15.
    {"air_past_choked_limit",
     With(Air(), [](Sizing& s) { s.gage = false, s.p1 = 100, s.p2 = 84.99; }),
     {kUnchecked, kUnchecked, 15, "Sonic", 1e-9}},
    // Saturated steam 100 psig to 90 psig, 1000 lb/h.
    {"steam", Steam(), {12.44, kUnchecked, 10, "", 5e-3}},
    // Steam to 50 psig: sonic.
    {"steam_sonic",
     With(Steam(), [](Sizing& s) { s.p2 = 50; }),
     {11.67, kUnchecked, kUnchecked, "Sonic", 5e-3}},
    // Superheat factor 1.1 scales the Cv.
    {"steam_superheated",
     With(Steam(), [](Sizing& s) { s.superheat = 1.1; }),
     {12.4427 * 1.1, kUnchecked, kUnchecked, "", 1e-3}},
    // Required Cv above the list Cv, even when also choked.
    {"capacity_exceeded_sonic",
     With(Air(), [](Sizing& s) { s.p2 = 80, s.listCv = 5; }),
     {5.657, kUnchecked, kUnchecked, "Valve capacity exceeded", 1e-3}},
    {"capacity_exceeded_flashing",
     With(Water(), [](Sizing& s) { s.gage = false, s.vp = 30, s.p2 = 20, s.listCv = 1; }),
     {kUnchecked, kUnchecked, kUnchecked, "Valve capacity exceeded", 0}},
    // The superheat correction comes after the capacity test: 12.44 x 1.1 > 13 but 12.44 < 13.
    {"capacity_tested_before_superheat",
     With(Steam(), [](Sizing& s) { s.superheat = 1.1, s.listCv = 13; }),
     {12.4427 * 1.1, kUnchecked, kUnchecked, "", 1e-3}},
    // Flow mode divides by the superheat factor.
    {"steam_flow_mode_superheated",
     With(Steam(),
          [](Sizing& s) { s.cvMode = false, s.listCv = 12.442684970881807, s.superheat = 1.25; }),
     {kUnchecked, 800, kUnchecked, "", 1e-6}},
    // Flow mode gives back the flow that needs the Cv of Cv mode.
    {"air_flow_mode_round_trip",
     With(Air(), [](Sizing& s) { s.cvMode = false, s.listCv = 7.750433621331528; }),
     {kUnchecked, 10000, kUnchecked, "", 1e-6}},
    {"water_flow_mode_round_trip",
     With(Water(),
          [](Sizing& s) { s.cvMode = false, s.listCv = 100 / std::sqrt(50.0), s.upDiam = 2; }),
     {100 / std::sqrt(50.0), 100, kUnchecked, "", 1e-9}},
};

class CalculateCvCase : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalculateCvCase, ReproducesExample) {
  const auto& c = GetParam();
  SizedCalc sized(c.in);
  const TCvCalc& calc = sized.Run();
  if (!std::isnan(c.out.cv)) {
    EXPECT_NEAR(calc.CalculatedCv(), c.out.cv, c.out.tolerance);
  }
  if (!std::isnan(c.out.flow)) {
    EXPECT_NEAR(calc.Flow(), c.out.flow, c.out.tolerance);
  }
  if (!std::isnan(c.out.dpm)) {
    EXPECT_NEAR(calc.Dpm(), c.out.dpm, c.out.tolerance);
  }
  EXPECT_EQ(calc.FlowWarning(), c.out.warning);
}

INSTANTIATE_TEST_SUITE_P(Examples, CalculateCvCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CalcCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(CalculateCv, LeavesInputPressuresAsSetEvenWhenLimited) {
  // A negative inlet and an outlet above it are corrected for the
  // calculation only.
  SizedCalc sized(With(Water(), [](Sizing& s) { s.p1 = -5, s.p2 = 300; }));
  const TCvCalc& calc = sized.Run();
  EXPECT_EQ(calc.P1(), -5);
  EXPECT_EQ(calc.P2(), 300);
  // The calculation ran with 100 psig to 99 psig: ΔP = 1.
  EXPECT_NEAR(calc.CalculatedCv(), 100.0, 1e-9);
}

TEST(CalculateCv, ReplacesZeroVapourAndCriticalPressureAndKeepsTheReplacement) {
  SizedCalc sized(Viscous());
  const TCvCalc& calc = sized.Run();
  EXPECT_EQ(calc.VP(), 0.0001);
  EXPECT_EQ(calc.CP(), 0.0001);
}

TEST(CalculateCv, OverwritesXtGvfAndSpecHeatByFluid) {
  SizedCalc liquid(Water());
  liquid.calc.SetXt(0.7);
  liquid.calc.SetGVF(5);
  liquid.calc.SetGVFp1(5);
  liquid.Run();
  EXPECT_EQ(liquid.calc.Xt(), 0);
  EXPECT_EQ(liquid.calc.GVF(), 1);
  EXPECT_EQ(liquid.calc.GVFp1(), 1);

  SizedCalc gas(Air());
  gas.calc.SetXt(0.7);
  gas.Run();
  EXPECT_EQ(gas.calc.Xt(), 0.15);

  SizedCalc steam(With(Steam(), [](Sizing& s) { s.k = 9; }));
  steam.calc.SetXt(0.7);
  steam.Run();
  EXPECT_EQ(steam.calc.Xt(), 0.15);
  EXPECT_EQ(steam.calc.SpecHeat(), SteamSpecHeatRatio(114.696));
  EXPECT_NEAR(steam.calc.SpecHeat(), 1.3022, 1e-4);
  EXPECT_NEAR(steam.calc.GVFp1(), 0.2572, 1e-4);
}

TEST(CalculateCv, ChokedGasUsesTheLimitExpansionFactorInBothModes) {
  // Past the choked limit x is Fk xT and Y is the constant 0.667:
  // Cv = q / (1360 P1 0.667 sqrt(x / (Gf T1 Z))).
  const Sizing sonic =
      With(Air(), [](Sizing& s) { s.gage = false, s.p1 = 100, s.p2 = 50, s.flow = 20000; });
  SizedCalc cvMode(sonic);
  const double expectedCv = 20000 / (1360 * 100 * 0.667 * std::sqrt(0.15 / (1 * 519.69 * 1)));
  EXPECT_NEAR(cvMode.Run().CalculatedCv(), expectedCv, 1e-9);
  EXPECT_NEAR(cvMode.calc.Dpm(), 15, 1e-12);

  SizedCalc flowMode(With(sonic, [&](Sizing& s) { s.cvMode = false, s.listCv = expectedCv; }));
  EXPECT_NEAR(flowMode.Run().Flow(), 20000, 1e-6);
  EXPECT_EQ(flowMode.calc.FlowWarning(), "Sonic");
  EXPECT_NEAR(flowMode.calc.Dpm(), 15, 1e-12);
}

TEST(CalculateCv, WhereFpHasNoValueTheCvHasNoneAndTheCapacityIsStillChecked) {
  // A 2 in valve in a 2 in inlet and a 3 in outlet pipe: ΣK = 0.3086 - 0.8025
  // < 0, so Fp has no real value once C/d² > sqrt(890 / 0.494) = 42.4.
  // Water 1000 gpm from 100 to 90 psig: C = 1000 / sqrt(10) = 316 > 4 x 42.4.
  const Sizing wide = With(Water(), [](Sizing& s) {
    s.flow = 1000, s.p2 = 90, s.upDiam = 2, s.downDiam = 3, s.listCv = 260, s.tabFe = 0.5;
  });
  SizedCalc exceeded(wide);
  EXPECT_TRUE(std::isnan(exceeded.Run().CalculatedCv()));
  EXPECT_EQ(exceeded.calc.FlowWarning(), "Valve capacity exceeded");  // 316 > 260
  SizedCalc enough(With(wide, [](Sizing& s) { s.listCv = 400; }));
  EXPECT_TRUE(std::isnan(enough.Run().CalculatedCv()));
  EXPECT_EQ(enough.calc.FlowWarning(), "");
  // Small enough a C keeps the formula's value (Fp > 1 here).
  SizedCalc small(With(wide, [](Sizing& s) { s.flow = 100; }));
  EXPECT_LT(small.Run().CalculatedCv(), 100 / std::sqrt(10.0));
}

TEST(CalculateCv, PrfIsTheTrimFlForACharacterizedTrim) {
  SizedCalc onOff(Water());
  EXPECT_EQ(onOff.Run().Prf(), 0.9);
  SizedCalc control(With(Water(), [](Sizing& s) { s.linTaper = false, s.controlFL = 0.86; }));
  EXPECT_EQ(control.Run().Prf(), 0.86);
}

TEST(CalculateCv, WithoutSessionUsesAbsoluteEntryNoSuperheatAndNoTrimFl) {
  // 100 psia to 50 psia with no session: ΔP = 50, as in the gage example,
  // but ΔPmax from 100 psia; Prf from the (absent) trim is 0.
  TCvCalc calc;
  calc.SetFluid(1);
  calc.SetCalcforCv(true);
  calc.SetP1(100);
  calc.SetP2(50);
  calc.SetFlow(100);
  calc.SetFMF(1);
  calc.SetSG(1);
  calc.SetVP(0.26);
  calc.SetCP(3206);
  calc.SetTabFe(0.9);
  calc.SetVisc(1.1);
  calc.SetListCv(20);
  calc.SetValveSize(2);
  calc.SetUpDiam(2);
  calc.SetDownDiam(2);
  calc.CalculateCv();
  const double ff = 0.96 - 0.28 * std::sqrt(0.26 / 3206);
  EXPECT_NEAR(calc.Dpm(), 0.81 * (100 - ff * 0.26), 1e-9);
  EXPECT_NEAR(calc.CalculatedCv(), 100 / std::sqrt(50.0), 1e-9);
  EXPECT_EQ(calc.Prf(), 0);
}

TEST(TCvCalc, NewCalculatorIsAllZeroFalseAndEmpty) {
  const TCvCalc calc;
  EXPECT_EQ(calc.P1(), 0);
  EXPECT_EQ(calc.ValveSize(), 0);
  EXPECT_EQ(calc.Fluid(), 0);
  EXPECT_FALSE(calc.CalcforCv());
  EXPECT_FALSE(calc.linTaper());
  EXPECT_EQ(calc.FlowWarning(), "");
  EXPECT_EQ(calc.Style(), "");
  EXPECT_EQ(calc.SGstyle(), TValvestyle::BPRV);
}

}  // namespace
}  // namespace kesu

namespace kesu {
namespace {

// The Reynolds-number correction written straight from the equations, for a
// non-choked liquid in line-size pipes (Fp = 1), to check the calculator
// across laminar, transitional and turbulent viscosities.
struct ViscosityReference {
  double q, dP, Gf, FL, d;

  double FS(double Cx) const {
    return (1.0 / std::pow(FL, 0.333)) *
           std::pow((FL * FL * Cx * Cx) / (890 * std::pow(d, 4)) + 1, 1.0 / 6);
  }
  double Cv(double mu) const {
    const double C = q / std::sqrt(dP / Gf);
    const double Cvs = std::pow(q * mu / (47 * dP), 0.667) / FS(C);
    const double FR = 1.044 - 0.358 * std::pow(Cvs / C, 0.665);
    if (FR < 0.48) return Cvs;
    if (FR <= 0.98) return q / (std::sqrt(dP / Gf) * FR);
    return C;
  }
  double Flow(double C, double mu) const {
    const double turbulent = C * std::sqrt(dP / Gf);
    const double qs = 47 * dP * std::pow(FS(C) * C, 1.5) / mu;
    const double FR = 1.004 - 0.358 * std::pow(turbulent / qs, 0.588);
    if (FR < 0.48) return qs;
    if (FR <= 0.98) return std::sqrt(dP / Gf) * C * FR;
    return turbulent;
  }
};

TEST(CalculateCv, ViscosityCorrectionMatchesTheEquationsFromWaterToTar) {
  // 20 psig to 10 psig (not choked), 1 in. valve and pipes.
  const ViscosityReference ref{10, 10, 0.91, 0.9, 1};
  for (double mu = 0.01; mu < 1e5; mu *= 1.31) {
    SizedCalc cv(With(Viscous(), [&](Sizing& s) { s.visc = mu; }));
    EXPECT_NEAR(cv.Run().CalculatedCv(), ref.Cv(mu), 1e-9 * ref.Cv(mu)) << "mu " << mu;
    SizedCalc flow(
        With(Viscous(), [&](Sizing& s) { s.visc = mu, s.cvMode = false, s.listCv = 3; }));
    EXPECT_NEAR(flow.Run().Flow(), ref.Flow(3, mu), 1e-9 * ref.Flow(3, mu)) << "mu " << mu;
  }
}

}  // namespace
}  // namespace kesu

namespace kesu {
namespace {

TEST(SizingFactors, ExplainTheLiquidAnswerWithTheStandardsQuantities) {
  // Water, 100 gpm, 100 → 50 psig, Pv 0.26, Pc 3206 psia, FL 0.9, 1.1 cP,
  // 2 in valve in 2 in pipe: figures worked out by hand from ISA-75.01.
  SizedCalc water(Water());
  water.Run();
  const TSizingFactors& f = water.calc.Factors();
  EXPECT_NEAR(f.P1, 114.696, 1e-12);
  EXPECT_NEAR(f.DeltaP, 50, 1e-12);
  EXPECT_NEAR(f.X, 50 / 114.696, 1e-12);
  EXPECT_NEAR(f.FF, 0.9574784769280016, 1e-12);
  EXPECT_NEAR(f.DeltaPMax, 92.70211503275897, 1e-9);
  EXPECT_NEAR(f.DeltaPMax, water.calc.Dpm(), 0);  // the figure the page shows
  EXPECT_NEAR(f.Sigma, 2.28872, 1e-9);
  EXPECT_FALSE(f.Choked);
  EXPECT_EQ(f.Why, "not choked: ΔP < ΔPmax = FL² (P1 - FF Pv)");
  EXPECT_EQ(f.FR, 1.0);
  EXPECT_EQ(f.Regime, "turbulent");
  // Rev = N4 Fd q / (ν sqrt(C FL)) (FL² C² / (N2 d⁴) + 1)^¼, C = 100 / sqrt(50).
  EXPECT_NEAR(f.Rev, 442082.03696123976, 1e-6);
  EXPECT_TRUE(std::isnan(f.Y) && std::isnan(f.Fk));

  // A drop past ΔPmax with P2 above Pv cavitates; a viscous service is
  // corrected by FR and says how.
  SizedCalc choked(With(Water(), [](Sizing& s) { s.p2 = 5; }));
  choked.Run();
  EXPECT_TRUE(choked.calc.Factors().Choked);
  EXPECT_NE(choked.calc.Factors().Why.find("cavitating"), std::string::npos);
  EXPECT_EQ(choked.calc.FlowWarning(), "Cavitating");
  SizedCalc viscous(Viscous());
  viscous.Run();
  const TSizingFactors& v = viscous.calc.Factors();
  EXPECT_LT(v.FR, 0.98);
  EXPECT_EQ(v.Regime, v.FR < 0.48 ? "laminar" : "transitional");
  EXPECT_LT(v.Rev, 10000);
  // From water to tar, the FR reported is the one the equations applied:
  // 1 while turbulent (the correlation's own value may exceed 1 there).
  for (double mu = 0.01; mu < 1e5; mu *= 1.31) {
    for (const bool cvMode : {true, false}) {
      SizedCalc run(
          With(Viscous(), [&](Sizing& s) { s.visc = mu, s.cvMode = cvMode, s.listCv = 3; }));
      run.Run();
      const TSizingFactors& r = run.calc.Factors();
      ASSERT_GT(r.FR, 0) << mu;
      ASSERT_LE(r.FR, 1.0) << mu;
      EXPECT_EQ(r.Regime, r.FR == 1.0   ? "turbulent"
                          : r.FR < 0.48 ? "laminar"
                                        : "transitional")
          << mu;
    }
  }
}

TEST(SizingFactors, ExplainTheGasAnswerAndItsChokedLimit) {
  SizedCalc air(Air());  // 100 → 95 psig, k 1.4
  air.Run();
  const TSizingFactors& f = air.calc.Factors();
  EXPECT_NEAR(f.X, 5 / 114.696, 1e-12);
  EXPECT_EQ(f.Fk, 1.0);
  EXPECT_EQ(f.XT, 0.15);
  EXPECT_NEAR(f.XChoked, 0.15, 1e-15);
  EXPECT_NEAR(f.Y, 0.9031255570280471, 1e-12);  // 1 - x / (3 Fk xT)
  EXPECT_FALSE(f.Choked);
  EXPECT_TRUE(std::isnan(f.FL) && std::isnan(f.Sigma));

  SizedCalc sonic(With(Air(), [](Sizing& s) { s.gage = false, s.p1 = 100, s.p2 = 50; }));
  sonic.Run();
  EXPECT_TRUE(sonic.calc.Factors().Choked);
  EXPECT_EQ(sonic.calc.Factors().Y, 0.667);
  EXPECT_NEAR(sonic.calc.Factors().X, 0.5, 1e-15);  // as given; the equations use Fk xT
  EXPECT_NE(sonic.calc.Factors().Why.find("sonic"), std::string::npos);

  SizedCalc steam(Steam());
  steam.Run();
  EXPECT_NEAR(steam.calc.Factors().Fk, steam.calc.SpecHeat() / 1.4, 1e-12);
  EXPECT_FALSE(steam.calc.Factors().Choked);
}

}  // namespace
}  // namespace kesu

namespace kesu {
namespace {

TEST(VelocityLimits, SpeedsOfSoundAreThePhysicalOnes) {
  // Air at 60 °F: 1117 ft/s; methane (SG 0.555, k 1.31) at 60 °F: about
  // 1450 ft/s; saturated steam at 100 psia (0.2258 lb/ft³, k 1.3): about
  // 1633 ft/s.
  EXPECT_NEAR(GasSpeedOfSound(1.4, 60, 1.0), 1117, 2);
  EXPECT_NEAR(GasSpeedOfSound(1.31, 60, 0.555), 1450, 5);
  EXPECT_NEAR(SteamSpeedOfSound(1.3, 100, 0.2258), 1633, 5);
  EXPECT_EQ(kLiquidVelocityLimitFtPerS, 30);
  EXPECT_EQ(kGasMachLimit, 0.3);
}

}  // namespace
}  // namespace kesu
