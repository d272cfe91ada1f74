/*
 * Checks the unit conversions built on the shipped tables: pressure factors and gage or absolute
 * labels, and the flow-unit lists read from the liquid and gas flow tables. It also checks the
 * factors that take a flow to the internal unit, the fixed steam units, temperature and velocity
 * conversions, and the rule for reporting velocity in metric. Flows go through FlowToInternal and
 * FlowFromInternal with a factor from LiquidFlowFactor or GasFlowFactor, so each test checks the
 * chosen factor, the converted flow, or both.
 */
#include <gtest/gtest.h>

#include "calc/Constants.h"
#include "refdata/ReferenceTables.h"
#include "refdata/Units.h"

namespace kesu {
namespace {

const ReferenceTables& Tables() {
  return ReferenceTables::Shipped();
}

// Returns the first unit whose full label matches. A missing label fails the test, but a default
// Tflowunit is still returned so the test can go on.
Tflowunit UnitWithLabel(const std::vector<Tflowunit>& units, std::string_view label) {
  for (const auto& u : units) {
    if (u.Flabel == label) return u;
  }
  ADD_FAILURE() << "no unit " << label;
  return {};
}

TEST(PressureUnits, ConvertWithTheTableFactor) {
  const auto& p = Tables().PressureDataSet;
  EXPECT_EQ(p.Text(5, "LABEL"), "bar");
  // The bar row's PMF makes 1 bar exactly 14.5 psi, so conversions use the table's factor and not
  // the physical value.
  EXPECT_EQ(PressureToPsi(1, p.Number(5, "PMF")), 14.5);  // not 14.5038
  EXPECT_EQ(PsiToPressureUnit(14.5, p.Number(5, "PMF")), 1);
  // Row 8 is kilopascals: 100 kPa comes to 14.5 psi, compared with DOUBLE_EQ because the product
  // need not be exact.
  EXPECT_DOUBLE_EQ(PressureToPsi(100, p.Number(8, "PMF")), 14.5);  // kilo pascal
}

TEST(PressureLabel, GageAndAbsoluteLabels) {
  EXPECT_EQ(PressureLabel("psig", true), "psig");
  // When the flag is false, psig becomes psia and other units gain an "(abs)" suffix; when it is
  // true, the label stays as given.
  EXPECT_EQ(PressureLabel("psig", false), "psia");
  EXPECT_EQ(PressureLabel("kPa", true), "kPa");
  EXPECT_EQ(PressureLabel("kPa", false), "kPa (abs)");
  EXPECT_EQ(kFluidPressureLabel, "  psia");
}

TEST(FlowUnits, AreTheTableRowsInOrder) {
  const auto liquid = FlowUnits(Tables().LiqFlowDataSet);
  ASSERT_EQ(liquid.size(), 9u);
  EXPECT_EQ(liquid[0].Flabel, "Gallons per Minute");
  EXPECT_EQ(liquid[5].Shlabel, "M³/hr");
  const auto gas = FlowUnits(Tables().GasFlowDataSet);
  ASSERT_EQ(gas.size(), 24u);
  // Indexes 3, 10 and 17 share the factor 0.0000353.
  for (int i : {3, 10, 17}) EXPECT_EQ(gas[static_cast<std::size_t>(i)].FMF, 0.0000353) << i;
  EXPECT_EQ(gas[23].FMF, 28.818572);
}

TEST(LiquidFlowFactor, MassUnitsDivideBySpecificGravity) {
  const auto units = FlowUnits(Tables().LiqFlowDataSet);
  // Pounds per hour is a mass unit, so its factor is divided by the specific gravity 0.8; 1000
  // lb/h then comes to 2.4975 gpm.
  const double gpm =
      FlowToInternal(1000, LiquidFlowFactor(UnitWithLabel(units, "Pounds per Hour"), 0.8));
  EXPECT_DOUBLE_EQ(gpm, 2.4975);
  const auto litres = UnitWithLabel(units, "Liters per Minute");
  // A volume unit ignores the gravity: litres per minute keep the table factor 0.26418.
  EXPECT_EQ(LiquidFlowFactor(litres, 0.8), 0.26418);
  // Converting in and back out with the same factor must return the starting 37.
  EXPECT_DOUBLE_EQ(FlowFromInternal(FlowToInternal(37, LiquidFlowFactor(litres, 0.8)),
                                    LiquidFlowFactor(litres, 0.8)),
                   37);
}

TEST(GasFlowFactor, ActualUnitsCorrectToStandardAtInletPressure) {
  const auto units = FlowUnits(Tables().GasFlowDataSet);
  const auto acfh = UnitWithLabel(units, "Actual cubic feet per hr");
  // 100 ACFH at 100 psig; an absolute entry of 114.696 psia is passed as gage.
  EXPECT_NEAR(FlowToInternal(100, GasFlowFactor(acfh, 1, 100, 60)), 780.46, 0.005);
  EXPECT_NEAR(FlowToInternal(100, GasFlowFactor(acfh, 1, 114.696 - kAtmospherePsi, 60)), 780.46,
              0.005);
  // ... and at the flowing temperature: at 300 °F the gas is less dense.
  EXPECT_NEAR(FlowToInternal(100, GasFlowFactor(acfh, 1, 100, 300)), 533.9, 0.05);
  // Normal volumes are at 0 °C, standard ones at 60 °F: 1 Nm³/hr = 35.3 x
  // 519.69 / 491.69 = 37.31 SCFH, whatever the pressure and temperature.
  const auto nm3h = UnitWithLabel(units, "Normal cubic meters per hr");
  EXPECT_NEAR(GasFlowFactor(nm3h, 0.5, 100, 0), 35.3 * 519.69 / 491.69, 1e-12);
  // Different gravity, pressure and temperature arguments leave the normal-unit factor unchanged.
  EXPECT_NEAR(GasFlowFactor(nm3h, 0.5, 7, 300), 37.31, 0.005);
  // Standard units use their factor; mass units divide by SG.
  EXPECT_EQ(GasFlowFactor(UnitWithLabel(units, "Std cubic meters per hr"), 0.5, 100, 300), 35.3);
  // The mass unit's factor 13.0719 is divided by SG 0.5.
  EXPECT_EQ(GasFlowFactor(UnitWithLabel(units, "Pounds per Hour"), 0.5, 100, 60), 13.0719 / 0.5);
  EXPECT_TRUE(IsNormalGasUnit("Normal liters per min"));
  EXPECT_FALSE(IsNormalGasUnit("Std liters per min"));
  EXPECT_TRUE(IsActualGasUnit("Actual liters per min"));
}

TEST(SteamFlowUnits, PoundsAndKilograms) {
  const auto& steam = SteamFlowUnits();
  EXPECT_EQ(steam[0].Flabel, "Pounds per Hour");
  EXPECT_EQ(steam[0].FMF, 1);
  EXPECT_EQ(steam[1].Shlabel, "kg/hr");
  // Steam flows are held in pounds per hour (factor 1), so 10 kg/h becomes about 22.046 lb/h.
  EXPECT_NEAR(FlowToInternal(10, SteamFlowUnitByLabel("Kilograms per Hour").FMF), 22.046, 1e-3);
  EXPECT_EQ(SteamFlowUnitByLabel("Pounds per Hour").Shlabel, "lbs/hr");
}

TEST(Temperature, ConvertsBothWays) {
  EXPECT_EQ(FahrenheitFromCelsius(100), 212);
  EXPECT_EQ(CelsiusFromFahrenheit(212), 100);
  // Minus 40 is the one point where both scales agree.
  EXPECT_EQ(FahrenheitFromCelsius(-40), -40);
  EXPECT_EQ(kFahrenheitLabel, "° F");
  EXPECT_EQ(kCelsiusLabel, "° C");
}

TEST(Velocity, PageTextAndReportUnitRule) {
  EXPECT_NEAR(MetresPerSecond(32.808), 10, 1e-12);
  // Both speeds are rounded to one decimal and set apart by fixed spacing.
  EXPECT_EQ(VelocityText(9.562, MetresPerSecond(9.562)), "9.6 ft/sec.    (2.9 m/sec.)");
  // The chosen pressure unit decides the report's velocity unit: psig, inches of water or mercury,
  // bar and mbar keep feet per second.
  for (const char* units : {"psig", "In/H2O", "In/Hg", "bar", "mbar"})
    EXPECT_FALSE(ReportVelocityIsMetric(units)) << units;
  for (const char* units : {"kg/cm2", "Pa", "kPa", "MPa", "MM/H2O"})
    EXPECT_TRUE(ReportVelocityIsMetric(units)) << units;
}

}  // namespace
}  // namespace kesu
