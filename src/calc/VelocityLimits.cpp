#include "calc/VelocityLimits.h"

#include <cmath>

#include "calc/Constants.h"

namespace kesu {

namespace {
constexpr double kGc = 32.174;                     // lbm ft / (lbf s²)
constexpr double kUniversalGasConstant = 1545.35;  // ft lbf / (lbmol °R)
constexpr double kSquareInchesPerSquareFoot = 144.0;
}  // namespace

double GasSpeedOfSound(double k, double temperatureF, double specificGravity) {
  const double T = temperatureF + kRankineOffset;
  const double M = kAirMolarMass * specificGravity;
  return std::sqrt(k * kGc * kUniversalGasConstant * T / M);
}

double SteamSpeedOfSound(double k, double pressurePsia, double densityLbPerFt3) {
  return std::sqrt(k * kGc * pressurePsia * kSquareInchesPerSquareFoot / densityLbPerFt3);
}

}  // namespace kesu
