/*
 * Converts between the units users enter and the calculator's internal units, and builds their
 * labels. Flow units come from rows of a flow unit table read by column name, or, for steam, from
 * a fixed two-entry list. The factor functions start from a unit's FMF and adjust it according to
 * the long label's prefix and the short label. Pressure labels and velocity text are assembled
 * from fixed strings.
 */
#include "refdata/Units.h"

#include <algorithm>

#include "calc/Constants.h"
#include "calc/FluidCorrelations.h"
#include "calc/NumberFormat.h"

namespace kesu {
namespace {

// Standard volume per normal volume of a gas: both at one atmosphere, the
// standard one at 60 °F, the normal one at 0 °C (Charles's law).
constexpr double kStandardPerNormalVolume =
    (kStandardVolumeTempF + kRankineOffset) / (kNormalVolumeTempF + kRankineOffset);

constexpr std::string_view kGageUnitsPsi = "psig";
constexpr std::string_view kAbsoluteUnitsPsi = "psia";
constexpr std::string_view kAbsoluteSuffix = " (abs)";

}  // namespace

Tflowunit FlowUnitAt(const ReferenceTable& table, int row) {
  // Relies on the column names BuildFlowUnits gives; a row outside 1 to RowCount throws
  // std::out_of_range from the table.
  return {table.Text(row, "LABEL"), table.Number(row, "FMF"), table.Text(row, "SHLABEL")};
}

std::vector<Tflowunit> FlowUnits(const ReferenceTable& table) {
  std::vector<Tflowunit> units;
  units.reserve(static_cast<std::size_t>(table.RowCount()));
  // Element i of the result is row i + 1, matching the list-position rule.
  for (int row = 1; row <= table.RowCount(); ++row) units.push_back(FlowUnitAt(table, row));
  return units;
}

const std::array<Tflowunit, 2>& SteamFlowUnits() {
  // Built once, on first call, and returned by reference.
  static const std::array<Tflowunit, 2> units{
      Tflowunit{"Pounds per Hour", 1.0, "lbs/hr"},
      Tflowunit{"Kilograms per Hour", kPoundsPerKilogram, "kg/hr"},
  };
  return units;
}

const Tflowunit& SteamFlowUnitByLabel(std::string_view label) {
  const auto& units = SteamFlowUnits();
  return label == units[0].Flabel ? units[0] : units[1];
}

std::string PressureLabel(std::string_view units, bool gage) {
  if (gage) return std::string(units);
  // Example: "psig" becomes "psia", while "bar" becomes "bar (abs)".
  if (units == kGageUnitsPsi) return std::string(kAbsoluteUnitsPsi);
  return std::string(units) + std::string(kAbsoluteSuffix);
}

bool IsMassFlowUnit(std::string_view shortLabel) {
  return shortLabel == "lbs/hr" || shortLabel == "kg/hr";
}
bool IsActualGasUnit(std::string_view label) {
  return label.starts_with("Act");
}
bool IsNormalGasUnit(std::string_view label) {
  return label.starts_with("Nor");
}

double LiquidFlowFactor(const Tflowunit& unit, double specificGravity) {
  // Only the short labels "lbs/hr" and "kg/hr" count as mass units. Example: an FMF of 2 at an SG
  // of 0.8 gives 2.5.
  return IsMassFlowUnit(unit.Shlabel) ? unit.FMF / specificGravity : unit.FMF;
}

double GasFlowFactor(const Tflowunit& unit, double specificGravity, double inletPsig,
                     double temperatureF) {
  double factor = unit.FMF;
  // Actual and normal labels start with different prefixes, so at most one of these two lines
  // applies, and the mass division can follow either of them.
  if (IsActualGasUnit(unit.Flabel)) factor = StdFlowFactor(factor, inletPsig, temperatureF);
  if (IsNormalGasUnit(unit.Flabel)) factor *= kStandardPerNormalVolume;
  if (IsMassFlowUnit(unit.Shlabel)) factor = factor / specificGravity;
  return factor;
}

double MetresPerSecond(double feetPerSecond) {
  return feetPerSecond / kFeetPerMetre;
}

std::string VelocityText(double feetPerSecond, double metresPerSecond) {
  // Example: 10.0 and 3.0 give "10.0 ft/sec.    (3.0 m/sec.)".
  return FormatFixed(feetPerSecond, 1) + " " + std::string(kFeetPerSecondLabel) + "    (" +
         FormatFixed(metresPerSecond, 1) + " " + std::string(kMetresPerSecondLabel) + ")";
}

bool ReportVelocityIsMetric(std::string_view pressureUnits) {
  static constexpr std::array<std::string_view, 5> kImperialVelocityUnits{"psig", "In/H2O", "In/Hg",
                                                                          "bar", "mbar"};
  // The match is exact and case-sensitive, so "PSIG" or any unit not in the list gives metric.
  return std::ranges::find(kImperialVelocityUnits, pressureUnits) == kImperialVelocityUnits.end();
}

}  // namespace kesu
