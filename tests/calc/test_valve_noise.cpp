#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "calc/ValveNoise.h"

namespace kesu {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Cv of a valve given by its metric Kv (m³/h of water at 1 bar).
constexpr double kCvPerKv = 1.1560992283536566;

// Steel pipes, schedule 40: inside diameter and wall thickness, m.
TNoisePipe Sch40(double insideDiameter, double wall) {
  TNoisePipe p;
  p.insideDiameter = insideDiameter;
  p.wallThickness = wall;
  return p;
}
const TNoisePipe kPipe1in = Sch40(0.02664, 0.00338);
const TNoisePipe kPipe2in = Sch40(0.05250, 0.00391);
const TNoisePipe kPipe3in = Sch40(0.07793, 0.00549);
const TNoisePipe kPipe4in = Sch40(0.10226, 0.00602);
const TNoisePipe kPipe6in = Sch40(0.15405, 0.00711);
const TNoisePipe kPipe8in = Sch40(0.20272, 0.00818);
const TNoisePipe kPipe12in = Sch40(0.30323, 0.01031);

struct GasProps {
  double t1, gamma, molarMass, z;
};
constexpr GasProps kAir{293.15, 1.40, 28.97, 1.0};
constexpr GasProps kNaturalGas{288.15, 1.30, 17.4, 0.95};
constexpr GasProps kNitrogen{300.0, 1.40, 28.01, 1.0};
constexpr GasProps kSteam{523.15, 1.30, 18.02, 0.95};
constexpr GasProps kHydrogen{320.0, 1.41, 2.016, 1.0};

TGasNoiseInput Gas(const GasProps& g, double m, double p1, double p2, double cv, double fl,
                   double fd, double d, const TNoisePipe& pipe) {
  TGasNoiseInput in;
  in.t1 = g.t1, in.gamma = g.gamma, in.molarMass = g.molarMass, in.z = g.z;
  in.massFlow = m, in.p1 = p1, in.p2 = p2;
  in.cv = cv, in.fl = fl, in.fd = fd, in.valveDiameter = d;
  in.pipe = pipe;
  return in;
}

struct LiquidProps {
  double density, pv, soundSpeed;
};
constexpr LiquidProps kWater{998.0, 2.34e3, 1480.0};
constexpr LiquidProps kHotWater{958.0, 101.3e3, 1540.0};
constexpr LiquidProps kOil{850.0, 5e3, 1300.0};

TLiquidNoiseInput Liquid(const LiquidProps& l, double m, double p1, double p2, double cv, double fl,
                         double fd, double d, const TNoisePipe& pipe) {
  TLiquidNoiseInput in;
  in.density = l.density, in.pv = l.pv, in.soundSpeed = l.soundSpeed;
  in.massFlow = m, in.p1 = p1, in.p2 = p2;
  in.cv = cv, in.fl = fl, in.fd = fd, in.valveDiameter = d;
  in.pipe = pipe;
  return in;
}

template <class In>
In With(In in, const std::function<void(In&)>& change) {
  change(in);
  return in;
}

// The worked examples of IEC 60534-8-3 and 60534-8-4 as quoted in the
// python3-fluids documentation (Kv 77.85 and 77.848 m³/h).
TEST(ValveNoise, GasWorkedExample) {
  TGasNoiseInput in;
  in.massFlow = 2.22, in.p1 = 1e6, in.p2 = 7.2e5, in.t1 = 450, in.inletDensity = 5.3;
  in.gamma = 1.22, in.molarMass = 19.8, in.cv = 77.85 * kCvPerKv;
  in.fl = 0.792 / 0.98;  // FLP / FP
  in.fd = 0.296, in.valveDiameter = 0.1;
  in.pipe.insideDiameter = 0.2031, in.pipe.wallThickness = 0.008, in.pipe.wallDensity = 8000;
  in.an = -3.8;
  const TGasNoiseResult r = GasValveNoise(in);
  ASSERT_TRUE(r.valid) << r.problem;
  EXPECT_NEAR(r.lpAe1m, 91.677, 0.1);
  EXPECT_EQ(r.regime, TGasNoiseRegime::I);
  EXPECT_FALSE(r.outletNoise);
}

TEST(ValveNoise, LiquidWorkedExample) {
  TLiquidNoiseInput in;
  in.massFlow = 40, in.p1 = 1e6, in.p2 = 6.5e5, in.pv = 2.32e3, in.density = 997;
  in.soundSpeed = 1400, in.cv = 77.848 * kCvPerKv, in.fl = 0.92, in.fd = 0.42;
  in.valveDiameter = 0.1;
  in.pipe.insideDiameter = 0.1071, in.pipe.wallThickness = 0.0036;
  in.an = -4.6;
  const TLiquidNoiseResult r = LiquidValveNoise(in);
  ASSERT_TRUE(r.valid) << r.problem;
  EXPECT_NEAR(r.lpAe1m, 81.582, 0.1);
  // xFz estimated from Fd, Cv and FL; xF = 0.35 / 0.99768 is above it.
  EXPECT_NEAR(r.xFz, 0.2543, 1e-3);
  EXPECT_NEAR(r.xF, 0.35081, 1e-5);
  EXPECT_TRUE(r.cavitating);
}

// Expected levels computed with python3-fluids 1.0.22:
//   control_valve_noise_g_2011(m, P1, P2, T1, rho=P1 M / (Z R T1), gamma,
//     MW=M, Kv=fluids.Cv_to_Kv(Cv), d, Di, t_pipe, Fd, FL, rho_pipe=7800,
//     c_pipe=5000, An=-3.8)
//   control_valve_noise_l_2015(m, P1, P2, Psat=pv, rho, c, Kv=fluids.Cv_to_Kv(Cv),
//     d, Di, FL, Fd, t_pipe, rho_pipe=7800, c_pipe=5000, rho_air=1.293,
//     c_air=343, xFz, An=-4.6)
// with the arguments of each row (tests/crosscheck/noise_crosscheck.py
// recomputes them live).
struct GasCase {
  const char* name;
  TGasNoiseInput in;
  double lpAe1m;
  TGasNoiseRegime regime;
  bool outletNoise;
};

void PrintTo(const GasCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr double kTableTolerance = 0.5;  // dB

const GasCase kGasCases[] = {
    {"air, 2 in ball, small drop", Gas(kAir, 0.35, 5e5, 4.6e5, 45, 0.65, 0.9, 0.05, kPipe2in),
     56.2880, TGasNoiseRegime::I, false},
    {"natural gas, 12 in ball, small drop",
     Gas(kNaturalGas, 12, 40e5, 37e5, 900, 0.6, 0.98, 0.3, kPipe12in), 85.1744, TGasNoiseRegime::I,
     false},
    {"natural gas, 6 in ball", Gas(kNaturalGas, 6, 20e5, 12.5e5, 250, 0.6, 0.98, 0.15, kPipe6in),
     101.2336, TGasNoiseRegime::II, false},
    {"steam, 4 in V-ball", Gas(kSteam, 2, 10e5, 5e5, 110, 0.7, 0.7, 0.1, kPipe4in), 99.3468,
     TGasNoiseRegime::III, false},
    {"hydrogen, 1 in ball", Gas(kHydrogen, 0.02, 30e5, 14e5, 3, 0.75, 0.6, 0.025, kPipe1in),
     58.7405, TGasNoiseRegime::III, false},
    {"nitrogen, 3 in ball", Gas(kNitrogen, 1.5, 20e5, 4e5, 25, 0.65, 0.9, 0.075, kPipe3in), 94.7087,
     TGasNoiseRegime::IV, false},
    {"air, 8 in ball to atmosphere", Gas(kAir, 2.5, 40e5, 1e5, 40, 0.55, 1.0, 0.2, kPipe8in),
     98.9877, TGasNoiseRegime::V, false},
    // Outlet pipe Mach number 0.47: the valve outlet's own noise is added.
    {"air, 2 in ball, fast outlet pipe", Gas(kAir, 1.2, 12e5, 3e5, 40, 0.6, 0.9, 0.05, kPipe2in),
     86.7313, TGasNoiseRegime::IV, true},
};

class GasNoiseTable : public testing::TestWithParam<GasCase> {};

TEST_P(GasNoiseTable, AgreesWithFluids) {
  const GasCase& c = GetParam();
  const TGasNoiseResult r = GasValveNoise(c.in);
  ASSERT_TRUE(r.valid) << r.problem;
  EXPECT_NEAR(r.lpAe1m, c.lpAe1m, kTableTolerance);
  EXPECT_EQ(r.regime, c.regime);
  EXPECT_EQ(r.outletNoise, c.outletNoise);
  EXPECT_GT(r.peakFrequency, 0);
  // The A-weighted level outside is far below the level inside the pipe.
  EXPECT_GT(r.internalLevel, r.lpAe1m + 20);
}

INSTANTIATE_TEST_SUITE_P(ValveNoise, GasNoiseTable, testing::ValuesIn(kGasCases));

struct LiquidCase {
  const char* name;
  TLiquidNoiseInput in;
  double lpAe1m;
  bool cavitating;
};

void PrintTo(const LiquidCase& c, std::ostream* os) {
  *os << c.name;
}

const LiquidCase kLiquidCases[] = {
    {"water, 2 in ball, turbulent", Liquid(kWater, 4, 4e5, 3.5e5, 60, 0.6, 0.98, 0.05, kPipe2in),
     52.7996, false},
    {"water, 6 in ball, cavitating", Liquid(kWater, 60, 8e5, 4.5e5, 320, 0.6, 0.98, 0.15, kPipe6in),
     96.9324, true},
    // Δp = 8 bar is beyond FL² (p1 - pv): the jet velocity is limited.
    {"water, 4 in V-ball, choked", Liquid(kWater, 20, 10e5, 2e5, 70, 0.65, 0.7, 0.1, kPipe4in),
     84.5166, true},
    {"hot water, 3 in ball, cavitating",
     Liquid(kHotWater, 8, 6e5, 2.6e5, 50, 0.6, 0.98, 0.075, kPipe3in), 78.9138, true},
    {"oil, 12 in ball, turbulent, by volume flow",
     With<TLiquidNoiseInput>(Liquid(kOil, 0, 12e5, 11.5e5, 2500, 0.55, 1.0, 0.3, kPipe12in),
                             [](TLiquidNoiseInput& in) { in.volumeFlow = 0.25; }),
     73.8877, false},
    {"water, 1 in ball, xFz given",
     With<TLiquidNoiseInput>(Liquid(kWater, 0.8, 25e5, 19e5, 6, 0.7, 0.6, 0.025, kPipe1in),
                             [](TLiquidNoiseInput& in) { in.xFz = 0.35; }),
     55.6549, false},
};

class LiquidNoiseTable : public testing::TestWithParam<LiquidCase> {};

TEST_P(LiquidNoiseTable, AgreesWithFluids) {
  const LiquidCase& c = GetParam();
  const TLiquidNoiseResult r = LiquidValveNoise(c.in);
  ASSERT_TRUE(r.valid) << r.problem;
  EXPECT_NEAR(r.lpAe1m, c.lpAe1m, kTableTolerance);
  EXPECT_EQ(r.cavitating, c.cavitating);
  EXPECT_EQ(r.cavitating, r.xF > r.xFzp1);
  EXPECT_EQ(r.cavitationPeakFrequency > 0, c.cavitating);
  EXPECT_GT(r.internalLevel, r.lpAe1m + 20);
}

INSTANTIATE_TEST_SUITE_P(ValveNoise, LiquidNoiseTable, testing::ValuesIn(kLiquidCases));

// Lowering the outlet pressure in small steps (1/2 % of the smaller of p2 and
// Δp) moves a gas through all five regimes and a liquid from turbulence
// into cavitation and choking; each regime's equations meet the next one's,
// so the level never jumps.
constexpr double kSweepStep = 0.005;
constexpr double kLargestStepDb = 0.5;

TEST(ValveNoise, GasLevelIsContinuousAcrossRegimes) {
  for (const double fl : {0.5, 0.65, 0.9}) {
    SCOPED_TRACE(fl);
    const TGasNoiseInput base = Gas(kAir, 0.2, 10e5, 0, 60, fl, 0.9, 0.1, kPipe6in);
    std::set<TGasNoiseRegime> seen;
    double previous = kNaN;
    for (double p2 = 0.95 * base.p1; p2 > 0.02 * base.p1;
         p2 -= kSweepStep * std::min(p2, base.p1 - p2)) {
      const TGasNoiseResult r =
          GasValveNoise(With<TGasNoiseInput>(base, [&](auto& in) { in.p2 = p2; }));
      ASSERT_TRUE(r.valid) << r.problem;
      if (!std::isnan(previous)) {
        ASSERT_NEAR(r.lpAe1m, previous, kLargestStepDb) << "p2 " << p2;
      }
      previous = r.lpAe1m;
      seen.insert(r.regime);
    }
    EXPECT_EQ(seen.size(), 5u);
  }
}

TEST(ValveNoise, LiquidLevelIsContinuousIntoCavitationAndChoking) {
  const TLiquidNoiseInput base = Liquid(kWater, 10, 10e5, 0, 80, 0.65, 0.9, 0.1, kPipe4in);
  const double chokedDrop = base.fl * base.fl * (base.p1 - base.pv);
  bool turbulent = false, cavitating = false, choked = false;
  double previous = kNaN;
  for (double p2 = 0.95 * base.p1; p2 > 0.1 * base.p1;
       p2 -= kSweepStep * std::min(p2 - base.pv, base.p1 - p2)) {
    const TLiquidNoiseResult r =
        LiquidValveNoise(With<TLiquidNoiseInput>(base, [&](auto& in) { in.p2 = p2; }));
    ASSERT_TRUE(r.valid) << r.problem;
    if (!std::isnan(previous)) {
      ASSERT_NEAR(r.lpAe1m, previous, kLargestStepDb) << "p2 " << p2;
    }
    previous = r.lpAe1m;
    (r.cavitating ? cavitating : turbulent) = true;
    choked |= base.p1 - p2 > chokedDrop;
  }
  EXPECT_TRUE(turbulent && cavitating && choked);
}

// Inputs that have no answer are refused with a reason, never a NaN.
template <class In>
struct Refusal {
  const char* name;
  std::function<void(In&)> change;
};

template <class In>
void PrintTo(const Refusal<In>& c, std::ostream* os) {
  *os << c.name;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

using GasRefusal = Refusal<TGasNoiseInput>;
const GasRefusal kGasRefusals[] = {
    {"outlet pressure equal to the inlet's", [](auto& in) { in.p2 = in.p1; }},
    {"outlet pressure above the inlet's", [](auto& in) { in.p2 = 1.1 * in.p1; }},
    {"no flow", [](auto& in) { in.massFlow = 0; }},
    {"negative flow", [](auto& in) { in.massFlow = -1; }},
    {"NaN inlet pressure", [](auto& in) { in.p1 = kNaN; }},
    {"infinite outlet pressure", [](auto& in) { in.p2 = kInf; }},
    {"zero Cv", [](auto& in) { in.cv = 0; }},
    {"FL above 1", [](auto& in) { in.fl = 1.2; }},
    {"zero Fd", [](auto& in) { in.fd = 0; }},
    {"no valve diameter", [](auto& in) { in.valveDiameter = 0; }},
    {"no pipe wall", [](auto& in) { in.pipe.wallThickness = 0; }},
    {"NaN pipe diameter", [](auto& in) { in.pipe.insideDiameter = kNaN; }},
    {"ratio of specific heats 1", [](auto& in) { in.gamma = 1; }},
    {"zero molar mass", [](auto& in) { in.molarMass = 0; }},
    {"negative compressibility", [](auto& in) { in.z = -1; }},
    {"infinite acoustical efficiency factor", [](auto& in) { in.an = kInf; }},
    // 500 kg/s would leave the 6 in pipe above the speed of sound.
    {"sonic outlet pipe", [](auto& in) { in.massFlow = 500; }},
};

class GasNoiseRefusals : public testing::TestWithParam<GasRefusal> {};

TEST_P(GasNoiseRefusals, AreRefusedWithAReason) {
  TGasNoiseInput in = kGasCases[2].in;
  GetParam().change(in);
  const TGasNoiseResult r = GasValveNoise(in);
  EXPECT_FALSE(r.valid);
  EXPECT_FALSE(r.problem.empty());
}

INSTANTIATE_TEST_SUITE_P(ValveNoise, GasNoiseRefusals, testing::ValuesIn(kGasRefusals));

using LiquidRefusal = Refusal<TLiquidNoiseInput>;
const LiquidRefusal kLiquidRefusals[] = {
    {"outlet pressure equal to the inlet's", [](auto& in) { in.p2 = in.p1; }},
    {"outlet pressure below the vapour pressure (flashing)", [](auto& in) { in.p2 = 0.5 * in.pv; }},
    {"no flow", [](auto& in) { in.massFlow = 0; }},
    {"negative flow", [](auto& in) { in.massFlow = -1; }},
    {"both flows", [](auto& in) { in.volumeFlow = 0.06; }},
    {"NaN inlet pressure", [](auto& in) { in.p1 = kNaN; }},
    {"negative vapour pressure", [](auto& in) { in.pv = -1; }},
    {"zero density", [](auto& in) { in.density = 0; }},
    {"zero Cv", [](auto& in) { in.cv = 0; }},
    {"FL above 1", [](auto& in) { in.fl = 1.2; }},
    {"xFz of 1", [](auto& in) { in.xFz = 1; }},
    {"no pipe wall", [](auto& in) { in.pipe.wallThickness = 0; }},
    {"infinite wall density", [](auto& in) { in.pipe.wallDensity = kInf; }},
};

class LiquidNoiseRefusals : public testing::TestWithParam<LiquidRefusal> {};

TEST_P(LiquidNoiseRefusals, AreRefusedWithAReason) {
  TLiquidNoiseInput in = kLiquidCases[1].in;
  GetParam().change(in);
  const TLiquidNoiseResult r = LiquidValveNoise(in);
  EXPECT_FALSE(r.valid);
  EXPECT_FALSE(r.problem.empty());
}

INSTANTIATE_TEST_SUITE_P(ValveNoise, LiquidNoiseRefusals, testing::ValuesIn(kLiquidRefusals));

}  // namespace
}  // namespace kesu
