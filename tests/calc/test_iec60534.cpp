#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/Iec60534.h"

namespace kesu {
namespace {

// The standard's first two worked examples: water at 363 K (ρ1 965.4 kg/m³,
// pv 70.1 kPa, pc 22120 kPa, ν 3.26e-7 m²/s), 680 → 220 kPa, 360 m³/h.
TIecLiquid HotWater() {
  TIecLiquid s;
  s.Q = 360;
  s.p1 = 680;
  s.p2 = 220;
  s.pv = 70.1;
  s.pc = 22120;
  s.density = 965.4;
  s.nu = 3.26e-7;
  return s;
}

// Example 1: 150 mm globe valve, parabolic plug, FL 0.90, Fd 0.46, in
// 150 mm pipe: not choked, turbulent, Kv 165, Rev 2.97e6.
TEST(Iec60534, TheStandardsGlobeValveExampleIsNotChokedAndNeedsKv165) {
  const TIecResult r = IecLiquidKv(HotWater(), {150, 150, 150, 0.90, 0, 0.46});
  ASSERT_TRUE(r.valid) << r.problem;
  EXPECT_NEAR(r.Kv, 165.0, 0.05);
  EXPECT_FALSE(r.choked);
  EXPECT_TRUE(r.turbulent);
  EXPECT_NEAR(r.Rev / 1e6, 2.967, 0.001);
  EXPECT_DOUBLE_EQ(r.Fp, 1.0);
}

// Example 2: 100 mm segmented ball, FL 0.60, Fd 0.98: choked at
// ΔPchoked = FL² (p1 - FF pv) = 221 kPa < 460 kPa, Kv 238.
TEST(Iec60534, TheStandardsSegmentedBallExampleIsChokedAndNeedsKv238) {
  const TIecResult r = IecLiquidKv(HotWater(), {100, 100, 100, 0.60, 0, 0.98});
  ASSERT_TRUE(r.valid) << r.problem;
  EXPECT_NEAR(r.Kv, 238.0, 0.1);
  EXPECT_TRUE(r.choked);
  // Choked: C = Q / (N1 FL) sqrt((ρ1/ρo) / (p1 - FF pv)), FF = 0.96 - 0.28 sqrt(70.1/22120).
  const double FF = 0.96 - 0.28 * std::sqrt(70.1 / 22120);
  EXPECT_NEAR(r.Kv, 360 / (0.1 * 0.6) * std::sqrt(965.4 / 999.1 / (680 - FF * 70.1)), 1e-9);
}

// Example 3's valve and reducers: CO2 at 433 K through a 50 mm rotary plug
// valve (xT 0.60, FL 0.85, Fd 0.42) between an 80 mm and a 100 mm pipe. The
// reducers' coefficients are the standard's: ζ1 0.186, ζ2 0.563, ζB1 0.847,
// ζB2 0.938, Σζ 0.658. The answer must satisfy its own equations with Fp and
// xTP taken at that answer.
TEST(Iec60534, WithReducersTheAnswerSatisfiesItsEquationsWithFpAndXtpAtItself) {
  TIecGas co2;
  co2.Q = 3800;
  co2.p1 = 680;
  co2.p2 = 310;
  co2.gamma = 1.30;
  co2.M = 44.01;
  co2.T1 = 433;
  co2.Z = 0.988;
  const TIecValve valve{50, 80, 100, 0.85, 0.60, 0.42};
  const TIecResult r = IecGasKv(co2, valve);
  ASSERT_TRUE(r.valid) << r.problem;

  const double r1 = 50.0 / 80;
  const double r2 = 50.0 / 100;
  const double sumZeta = 0.5 * std::pow(1 - r1 * r1, 2) + std::pow(1 - r2 * r2, 2) +
                         (1 - std::pow(r1, 4)) - (1 - std::pow(r2, 4));
  EXPECT_NEAR(sumZeta, 0.658, 0.0005);
  const double Fp = 1 / std::sqrt(1 + sumZeta / 1.6e-3 * std::pow(r.Kv / 2500, 2));
  EXPECT_NEAR(r.Fp, Fp, 1e-12);
  const double inlet = 0.186 + 0.847;
  EXPECT_NEAR(r.xTP, 0.60 / (Fp * Fp) / (1 + 0.60 * inlet / 1.8e-3 * std::pow(r.Kv / 2500, 2)),
              2e-4);
  const double x = 370.0 / 680;  // below Fγ xTP: not choked
  EXPECT_FALSE(r.choked);
  const double Y = 1 - x / (3 * 1.30 / 1.4 * r.xTP);
  EXPECT_NEAR(r.Y, Y, 1e-12);
  // Q = N9 Fp C p1 Y sqrt(x / (M T1 Z))
  EXPECT_NEAR(24.6 * r.Fp * r.Kv * 680 * Y * std::sqrt(x / (44.01 * 433 * 0.988)), 3800, 1e-8);
  // The reducers cost capacity: the same service in line-size piping needs less.
  const TIecResult lineSize = IecGasKv(co2, {80, 80, 80, 0.85, 0.60, 0.42});
  EXPECT_NEAR(lineSize.Kv, 62.65, 0.01);
  EXPECT_GT(r.Kv, lineSize.Kv * 1.1);
}

// Non-turbulent flow: the answer C satisfies C FR(C) = Cturbulent, with FR
// below 1 and falling as the viscosity rises.
TEST(Iec60534, ViscousFlowIsCorrectedByTheReynoldsFactorAtTheAnswer) {
  double lastFR = 1.0;
  for (const double nu : {1e-4, 1e-3, 1e-2}) {  // 100 to 10,000 cSt
    TIecLiquid oil{7.2, 800, 500, 1, 2000, 870, nu};
    const TIecValve valve{50, 50, 50, 0.7, 0, 1.0, /*reducedTrim=*/true};
    const TIecResult r = IecLiquidKv(oil, valve);
    ASSERT_TRUE(r.valid) << r.problem;
    EXPECT_FALSE(r.turbulent) << nu;
    EXPECT_LT(r.FR, lastFR) << nu;
    lastFR = r.FR;
    const double turbulent = 7.2 / 0.1 * std::sqrt(870 / 999.1 / 300);
    EXPECT_NEAR(r.Kv * r.FR, turbulent, 1e-9 * turbulent) << nu;
    EXPECT_LT(r.Rev, 10000) << nu;
  }
}

// The flow a Kv passes is the flow whose required Kv is that Kv, for liquid,
// choked liquid, gas and steam by mass.
TEST(Iec60534, TheFlowAValvePassesIsTheInverseOfSizing) {
  const TIecValve globe{150, 150, 150, 0.90, 0, 0.46};
  const TIecFlow q = IecLiquidFlow(HotWater(), globe, 164.9957480948353);
  ASSERT_TRUE(q.valid) << q.problem;
  EXPECT_NEAR(q.flow, 360, 1e-6);

  const TIecValve ball{100, 150, 150, 0.60, 0, 0.98};
  const TIecResult sized = IecLiquidKv(HotWater(), ball);
  ASSERT_TRUE(sized.valid && sized.choked);
  EXPECT_NEAR(IecLiquidFlow(HotWater(), ball, sized.Kv).flow, 360, 1e-6);

  TIecGas steam;
  steam.W = 5000;
  steam.p1 = 1000;
  steam.p2 = 700;
  steam.gamma = 1.3;
  steam.density = 5.15;
  const TIecValve v{80, 100, 100, 0.6, 0.15, 1.0};
  const TIecResult s = IecGasKv(steam, v);
  ASSERT_TRUE(s.valid) << s.problem;
  const TIecFlow w = IecGasFlow(steam, v, s.Kv);
  ASSERT_TRUE(w.valid) << w.problem;
  EXPECT_NEAR(w.flow, 5000, 1e-6);
}

TEST(Iec60534, ServicesWithoutAnAnswerAreRefusedNotAnsweredWithNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TIecValve valve{100, 100, 100, 0.6, 0.15, 1.0};
  struct Case {
    const char* name;
    TIecLiquid service;
    TIecValve valve;
  } cases[] = {
      {"outlet above inlet", {100, 200, 300, 2, 22120, 1000, 0}, valve},
      {"no flow", {0, 300, 200, 2, 22120, 1000, 0}, valve},
      {"NaN pressure", {100, nan, 200, 2, 22120, 1000, 0}, valve},
      {"vapour pressure above inlet", {100, 300, 200, 400, 22120, 1000, 0}, valve},
      {"FL above 1", {100, 300, 200, 2, 22120, 1000, 0}, {100, 100, 100, 1.2, 0, 1}},
      {"no valve size", {100, 300, 200, 2, 22120, 1000, 0}, {0, 100, 100, 0.6, 0, 1}},
      // An outlet pipe far larger than the inlet at a large Kv: Fp has no value.
      {"no piping factor", {5000, 300, 299, 2, 22120, 1000, 0}, {50, 50, 300, 0.9, 0, 1}},
  };
  for (const Case& c : cases) {
    const TIecResult r = IecLiquidKv(c.service, c.valve);
    EXPECT_FALSE(r.valid) << c.name;
    EXPECT_FALSE(r.problem.empty()) << c.name;
  }
  TIecGas both;  // a gas given by volume and by mass at once
  both.Q = 100;
  both.W = 100;
  both.p1 = 300;
  both.p2 = 200;
  both.gamma = 1.4;
  both.M = 29;
  both.T1 = 300;
  both.density = 3.5;
  EXPECT_FALSE(IecGasKv(both, valve).valid);
  EXPECT_FALSE(IecLiquidFlow(HotWater(), valve, 0).valid);
}

}  // namespace
}  // namespace kesu
