#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/Constants.h"
#include "refdata/ReferenceTable.h"

// Units of measure: conversions between the units users enter and the
// calculator's internal units (psi, °F, gpm, scfh, lb/h, ft/s), with their
// labels. Unit lists select table rows by list position (position + 1 = row).
namespace kesu {

// A flow unit: long label, factor (internal unit per unit), short label.
struct Tflowunit {
  std::string Flabel;
  double FMF = 0.0;
  std::string Shlabel;
};

// Row `row` (1-based) of a flow unit table (LiqFlowDataSet or GasFlowDataSet).
Tflowunit FlowUnitAt(const ReferenceTable& flowUnitTable, int row);
// Every row of a flow unit table, in order.
std::vector<Tflowunit> FlowUnits(const ReferenceTable& flowUnitTable);

// Steam flow units, in list order: "Pounds per Hour" (1) and
// "Kilograms per Hour" (2.204622128382255).
const std::array<Tflowunit, 2>& SteamFlowUnits();

// The steam unit whose long label is `label`; any other label is kilograms.
const Tflowunit& SteamFlowUnitByLabel(std::string_view label);

// --- Pressure ------------------------------------------------------------

// psi = entered value x PMF (psi per unit). Holds for pressures, drops and
// limits alike; the basis (gage or absolute) is unchanged.
constexpr double PressureToPsi(double entered, double pmf) {
  return entered * pmf;
}
// Shown value = psi / PMF.
constexpr double PsiToPressureUnit(double psi, double pmf) {
  return psi / pmf;
}

// Label of an entered pressure: the unit's UNITS text in gage entry; in
// absolute entry "psia" for "psig" and otherwise UNITS + " (abs)".
std::string PressureLabel(std::string_view units, bool gage);

// Vapour and critical pressures are always absolute psi and shown so.
inline constexpr std::string_view kFluidPressureLabel = "  psia";

// --- Flow ------------------------------------------------------------------

// A mass flow unit: its factor is per unit of water (liquid) or air (gas) and
// is divided by the fluid's specific gravity.
bool IsMassFlowUnit(std::string_view shortLabel);
// A gas unit of actual volume at inlet pressure ("Act…").
bool IsActualGasUnit(std::string_view label);
// A gas unit of normal volume at 0 °C ("Nor…"). Such units size at the
// normal temperature, 0 °C.
bool IsNormalGasUnit(std::string_view label);
inline constexpr double kNormalUnitFlowingTempF = kNormalVolumeTempF;

// Liquid: gpm per entered unit, FMF or FMF / SG for a mass unit.
double LiquidFlowFactor(const Tflowunit& unit, double specificGravity);

// Gas: scfh per entered unit. FMF, corrected from actual to standard volume
// at the inlet pressure and flowing temperature (StdFlowFactor) for an
// "Act…" unit, from normal (0 °C) to standard (60 °F) volume for a "Nor…"
// unit, and divided by SG for a mass unit.
double GasFlowFactor(const Tflowunit& unit, double specificGravity, double inletPsig,
                     double temperatureF);

// Internal flow = entered flow x factor; shown flow = internal / factor.
constexpr double FlowToInternal(double entered, double factor) {
  return entered * factor;
}
constexpr double FlowFromInternal(double internal, double factor) {
  return internal / factor;
}

// --- Temperature -------------------------------------------------------------

constexpr double FahrenheitFromCelsius(double c) {
  return c * 1.8 + 32.0;
}
constexpr double CelsiusFromFahrenheit(double f) {
  return (f - 32.0) * 5.0 / 9.0;
}
inline constexpr std::string_view kFahrenheitLabel = "° F";
inline constexpr std::string_view kCelsiusLabel = "° C";

// --- Velocity, viscosity -------------------------------------------------------

// m/s from ft/s (÷ 3.2808).
double MetresPerSecond(double feetPerSecond);
inline constexpr std::string_view kFeetPerSecondLabel = "ft/sec.";
inline constexpr std::string_view kMetresPerSecondLabel = "m/sec.";

// The page's velocity text: ft/s, " ft/sec.    (", m/s, " m/sec.)", one decimal each.
std::string VelocityText(double feetPerSecond, double metresPerSecond);

// The normal-minimum-maximum report shows velocities in m/s unless the
// pressure unit is one of "psig", "In/H2O", "In/Hg", "bar" and "mbar".
bool ReportVelocityIsMetric(std::string_view pressureUnits);

inline constexpr std::string_view kViscosityLabel = " cP";

}  // namespace kesu
