#include "calc/FluidCorrelations.h"

#include <cmath>
#include <span>

#include "calc/Constants.h"
#include "calc/FluidType.h"
#include "calc/Interpolate.h"
#include "calc/SteamTables.h"

namespace kesu {
namespace {

// Pressure below which the steam polynomials apply and the tables start, psia.
constexpr double kSteamTableStartPsia = 1000.0;
// Last pressure of the steam k and volume tables, psia.
constexpr double kSteamTableEndPsia = 3208.2;
// Inlet pressure put in place of a negative one, psi.
constexpr double kNegativeInletReplacement = 100.0;
// A liquid inlet below the vapour pressure is raised this far above it, psi.
constexpr double kAboveVapourPressure = 1.0;

// The coefficients are written as mantissa x 10^exponent, with 10^n an exact
// power (the nearest double to 10^n), as the correlations are published.
constexpr double E(double mantissa, double powerOfTen) {
  return mantissa * powerOfTen;
}

// Walks a pressure table from the first row; the first row above P is the
// upper row and the one before it the lower. At or past the last row the last
// value holds (no caller goes there: the inlet is limited to 3208 psia).
double InterpolateByPressure(std::span<const SteamPressurePoint> table, double p) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (table[i].pressurePsia > p) {
      const auto& lo = table[i - 1];
      const auto& hi = table[i];
      return Interpolate(lo.pressurePsia, hi.pressurePsia, lo.value, hi.value, p);
    }
  }
  return table.back().value;
}

}  // namespace

double LimitInletPressure(int fluidType, double p1, double vapourPressurePsia, bool gage) {
  const double atm = gage ? kAtmospherePsi : 0.0;
  if (p1 < 0) p1 = kNegativeInletReplacement;
  if (fluidType == kSteam && p1 > kSteamPressureLimitPsia - atm) p1 = kSteamPressureLimitPsia - atm;
  if (fluidType == kLiquid && p1 + atm < vapourPressurePsia) {
    p1 = vapourPressurePsia - atm + kAboveVapourPressure;
  }
  return p1;
}

double LimitOutletPressure(double p1, double p2) {
  return p2 >= p1 ? p1 - 1.0 : p2;
}

double SteamDensity(double p) {
  if (p < 9) {
    return E(1.31, 1e-4) + E(2.89, 1e-3) * p - E(5.08, 1e-5) * p * p + E(2.05, 1e-6) * p * p * p;
  }
  if (p < 150) {
    return E(1.82, 1e-3) + E(2.47, 1e-3) * p - E(4.17, 1e-6) * p * p + E(2.43, 1e-8) * p * p * p -
           E(5.63, 1e-11) * p * p * p * p;
  }
  if (p < kSteamTableStartPsia) {
    return E(3.24, 1e-3) + E(2.26, 1e-3) * p - E(6.17, 1e-7) * p * p + E(9.42, 1e-10) * p * p * p -
           E(3.51, 1e-13) * p * p * p * p;
  }
  return 1.0 / InterpolateByPressure(kSteamVolumeTable, p);
}

double SteamSpecHeatRatio(double p) {
  if (p < kSteamTableStartPsia) {
    return 1.327 - E(3.404, 1e-4) * p + E(1.34, 1e-6) * p * p - E(2.4, 1e-9) * p * p * p +
           E(1.35, 1e-12) * p * p * p * p;
  }
  if (p <= kSteamTableEndPsia) return InterpolateByPressure(kSteamKTable, p);
  return 1.0;
}

double SteamSatTemp(double pressurePsig) {
  const double x = pressurePsig + kAtmospherePsi;
  const auto& rows = kSteamSaturationTable;
  std::size_t stop = rows.size() - 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].ASTPABS >= x) {
      stop = i;
      break;
    }
  }
  if (stop == 0) return rows[0].ASTTEMP;
  const auto& lo = rows[stop - 1];
  const auto& hi = rows[stop];
  return Interpolate(lo.ASTPABS, hi.ASTPABS, lo.ASTTEMP, hi.ASTTEMP, x);
}

double StdFlowFactor(double factor, double pressurePsig, double temperatureF) {
  // Ideal gas: Vstd = Vact x (P / Pstd) x (Tstd / T), absolute P and T.
  const double pressureRatio = (pressurePsig + kAtmospherePsi) / kAtmospherePsi;
  const double temperatureRatio =
      (kStandardVolumeTempF + kRankineOffset) / (temperatureF + kRankineOffset);
  return std::fabs(factor * pressureRatio * temperatureRatio);
}

}  // namespace kesu
