#pragma once

#include <array>

// Saturated-steam data read by the steam correlations. Constant, shared by the
// whole process; the rows are in ascending pressure and their order matters
// for the table walks.
namespace kesu {

struct SteamSaturationRow {
  double ASTPABS;    // saturation pressure, psia
  double ASTPGAUGE;  // the same, psig (ASTPABS - 14.7)
  double ASTTEMP;    // saturation temperature, °F
};

struct SteamPressurePoint {
  double pressurePsia;
  double value;
};

extern const std::array<SteamSaturationRow, 67> kSteamSaturationTable;
extern const std::array<SteamPressurePoint, 32> kSteamKTable;       // value: k
extern const std::array<SteamPressurePoint, 29> kSteamVolumeTable;  // value: ft³/lb

}  // namespace kesu
