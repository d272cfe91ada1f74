#include <gtest/gtest.h>

#include "calc/FluidCorrelations.h"
#include "calc/SteamTables.h"

namespace kesu {
namespace {

struct LimitCase {
  int fluid;
  double p1;
  double vp;
  bool gage;
  double expected;
};

TEST(LimitInletPressure, CorrectsImplausibleInletPressures) {
  const LimitCase cases[] = {
      {3, 3300, 0, true, 3193.304},                            // steam above 3208 psia, gage basis
      {3, 3300, 0, false, 3208},                               // the same, absolute basis
      {3, 3000, 0, false, 3000},    {2, 3300, 0, true, 3300},  // gas: only the negative rule
      {1, 5, 30, true, 16.304},  // liquid below its vapour pressure: 1 psi above it
      {1, 20, 30, false, 31},       {1, -3, 0.26, false, 100},  // negative becomes 100
      {2, -1, 0, true, 100},        {1, 0, 0.26, true, 0},      // 14.696 psia is above 0.26 psia
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(LimitInletPressure(c.fluid, c.p1, c.vp, c.gage), c.expected, 1e-9)
        << "fluid " << c.fluid << " P1 " << c.p1 << " Pv " << c.vp << " gage " << c.gage;
  }
}

TEST(LimitOutletPressure, KeepsTheOutletBelowTheInlet) {
  EXPECT_EQ(LimitOutletPressure(100, 100), 99);
  EXPECT_EQ(LimitOutletPressure(100, 150), 99);
  EXPECT_EQ(LimitOutletPressure(100, 50), 50);
}

TEST(SteamTables, EndAt3208Point2Psia) {
  EXPECT_EQ(kSteamKTable.back().pressurePsia, 3208.2);
  EXPECT_EQ(kSteamVolumeTable.back().pressurePsia, 3208.2);
  EXPECT_EQ(kSteamSaturationTable.front().ASTPABS, 15);
  EXPECT_EQ(kSteamSaturationTable.back().ASTTEMP, 705.08);
}

TEST(SteamDensity, UsesPolynomialsThenTheVolumeTable) {
  EXPECT_NEAR(SteamDensity(100), 0.2258, 1e-4);
  EXPECT_NEAR(SteamDensity(1000), 1 / 0.44596, 1e-12);
  // Between the 1000 and 1050 psia rows.
  EXPECT_NEAR(SteamDensity(1025), 1 / ((0.44596 + 0.42224) / 2), 1e-12);
  // Each polynomial range, against the published coefficients.
  EXPECT_NEAR(SteamDensity(5), 1.31e-4 + 2.89e-3 * 5 - 5.08e-5 * 25 + 2.05e-6 * 125, 1e-15);
  EXPECT_NEAR(SteamDensity(500),
              3.24e-3 + 2.26e-3 * 500 - 6.17e-7 * 25e4 + 9.42e-10 * 125e6 - 3.51e-13 * 625e8,
              1e-12);
}

TEST(SteamSpecHeatRatio, PolynomialBelow1000TableToLimitThenOne) {
  EXPECT_NEAR(SteamSpecHeatRatio(999), 1.276, 1e-3);
  EXPECT_DOUBLE_EQ(SteamSpecHeatRatio(1000), 1.258);
  EXPECT_DOUBLE_EQ(SteamSpecHeatRatio(1050), 1.2575);
  EXPECT_DOUBLE_EQ(SteamSpecHeatRatio(3208.2), 1.25);
  EXPECT_EQ(SteamSpecHeatRatio(3300), 1.0);
  EXPECT_NEAR(SteamSpecHeatRatio(114.696), 1.3022, 1e-4);
}

TEST(SteamSatTemp, InterpolatesInTheSaturationTable) {
  EXPECT_EQ(SteamSatTemp(0), 213.03);               // 14.696 psia, below the first row
  EXPECT_NEAR(SteamSatTemp(85.304), 327.82, 1e-9);  // 100 psia, row 10
  EXPECT_NEAR(SteamSatTemp(100), 337.703, 1e-3);    // between 100 and 120 psia
  EXPECT_NEAR(SteamSatTemp(3250), 705.08 + (3264.696 - 3200) / 100 * (705.08 - 700.28),
              1e-9);  // extrapolated
}

TEST(StdFlowFactor, CorrectsActualToStandardVolume) {
  EXPECT_NEAR(StdFlowFactor(100, 100, 60), 780.46, 0.005);
  EXPECT_NEAR(StdFlowFactor(1, 0, 60), 1, 1e-15);
  EXPECT_NEAR(StdFlowFactor(-2, 0, 60), 2, 1e-15);  // the magnitude
  // Hotter gas is less dense: 100 ACFH at 100 psig and 300 °F is 533.9 SCFH.
  EXPECT_NEAR(StdFlowFactor(1, 0, 100), 519.69 / 559.69, 1e-15);
  EXPECT_NEAR(StdFlowFactor(100, 100, 300), 100 * 114.696 / 14.696 * 519.69 / 759.69, 1e-9);
  EXPECT_NEAR(StdFlowFactor(100, 100, 300), 533.9, 0.05);
}

}  // namespace
}  // namespace kesu
