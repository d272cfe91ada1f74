#pragma once

#include <array>
#include <string_view>

// Typed rows of the shipped reference data: fluids, water and air properties,
// the ball valve catalogue and the unit tables. Units are given per field.
// The tables the pages read by name are built from these (ReferenceTables.h).
namespace kesu {

struct LiquidRow {
  std::string_view DISPLAY_NA;  // fluid name as shown
  double SG_LIQ;                // specific gravity relative to water
  double CRIT_PRES;             // critical pressure, psia
  double CRIT_TEMP;             // critical temperature, °R
  double VISC;                  // dynamic viscosity, cP
  double SPEC_HEAT;             // ratio of specific heats
  double VAP_PRES;              // vapour pressure at AMB_TEMP, psia
  double AMB_TEMP;              // ambient temperature, °F
};

struct GasRow {
  std::string_view DISPLAY_NA;  // fluid name as shown
  double SG_GAS;                // specific gravity relative to air
  double CRIT_PRES;             // psia
  double CRIT_TEMP;             // °R
  double DENSITY;               // at standard conditions, lb/ft³
  double MPA_S;                 // always 0
  double VISC;                  // cP
  double SPEC_HEAT;             // ratio of specific heats k
  double VAP_PRES;              // psia
  double AMB_TEMP;              // temperature at which the row applies, °F
  double COMPRESS;              // compressibility factor Z
};

struct WaterPropsRow {
  double DEGREESF;  // °F
  double VP;        // vapour pressure, psia
  double VISC;      // cP
  double SG;        // specific gravity
};

struct AirPropsRow {
  double DEGREESF;  // °F
  double VISC;      // cP
};

struct OnOffRow {
  double SIZE;                 // nominal valve size, in
  std::string_view SIZELABEL;  // short label
  double CV;                   // full-open Cv
  std::string_view PORTSTYLE;  // " Full Port" or " Red. Port", leading blank included
};

// The FL and xT columns of a characterized seat hold one of two fixed sets.
enum class FlXtSet { Characterized, RoundPort };

inline constexpr int kTravelSteps = 10;  // 10 %, 20 %, … 100 %

struct FlXtValues {
  std::array<double, kTravelSteps> FL;  // at 10 % … 100 % travel
  std::array<double, kTravelSteps> XT;  // at 10 % … 100 % travel
};

// Slots and V-notches ("every seat except RND PORT") and the round port.
inline constexpr FlXtValues kCharacterizedFlXt{
    {0.96, 0.95, 0.94, 0.93, 0.92, 0.9, 0.88, 0.86, 0.82, 0.75},
    {0.98, 0.77, 0.71, 0.67, 0.64, 0.63, 0.62, 0.55, 0.43, 0.4}};
inline constexpr FlXtValues kRoundPortFlXt{
    {0.92, 0.91, 0.91, 0.9, 0.86, 0.8, 0.72, 0.61, 0.61, 0.5},
    {0.78, 0.74, 0.71, 0.67, 0.62, 0.56, 0.49, 0.38, 0.26, 0.15}};

struct CharseatRow {
  double SIZE;                              // nominal valve size, in
  std::string_view DESCR;                   // seat description
  double MAXCV;                             // Cv at 100 % travel
  std::array<double, kTravelSteps - 1> CV;  // Cv at 10 % … 90 % travel
  FlXtSet set;
  const FlXtValues& FlXt() const {
    return set == FlXtSet::RoundPort ? kRoundPortFlXt : kCharacterizedFlXt;
  }
};

struct PressureUnitRow {
  std::string_view LABEL;  // long label shown in the unit list
  double PMF;              // psi per unit
  std::string_view UNITS;  // short label ("psig" for psi)
};

struct FlowUnitRow {
  std::string_view LABEL;    // long label shown in the unit list
  double FMF;                // internal flow unit per unit
  std::string_view SHLABEL;  // short label
};

extern const std::array<LiquidRow, 37> kLiquidRows;
extern const std::array<GasRow, 33> kGasRows;
extern const std::array<WaterPropsRow, 33> kWaterPropsRows;
extern const std::array<AirPropsRow, 33> kAirPropsRows;
extern const std::array<OnOffRow, 24> kOnOffRows;
extern const std::array<CharseatRow, 66> kCharseatRows;
extern const std::array<PressureUnitRow, 10> kPressureUnitRows;
extern const std::array<FlowUnitRow, 9> kLiquidFlowUnitRows;
extern const std::array<FlowUnitRow, 24> kGasFlowUnitRows;

}  // namespace kesu
