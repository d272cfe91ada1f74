#pragma once

// Pressure plausibility limits and saturated-steam correlations used by the
// calculator and the pages. Pure functions; pressures in psi (basis stated
// per function), temperatures °F, densities lb/ft³.
namespace kesu {

// Inlet pressure P1 (psi, gage when `gage`) made plausible: negative becomes
// 100; steam above 3208 psia is lowered to 3208 psia; a liquid below its vapour
// pressure Pv (psia) is raised to 1 psi above it. Gas only gets the first rule.
double LimitInletPressure(int fluidType, double p1, double vapourPressurePsia, bool gage);

// Outlet pressure P2 not below the (limited) inlet P1: otherwise P1 - 1.
double LimitOutletPressure(double p1, double p2);

// Density of saturated steam at P (psia), lb/ft³: polynomials below 1000 psia,
// the reciprocal of the tabulated specific volume from 1000 psia up.
double SteamDensity(double pressurePsia);

// Ratio of specific heats k of steam at P (psia): a polynomial below
// 1000 psia, the table up to 3208.2 psia, 1.0 above.
double SteamSpecHeatRatio(double pressurePsia);

// Saturation temperature (°F) of steam at P (psig), interpolated in the
// saturated-steam table; below its first row the first row's temperature.
double SteamSatTemp(double pressurePsig);

// Flow factor F corrected from actual volume at P (psig) and T (°F) to
// standard volume (14.696 psia, 60 °F):
// |F x ((P + 14.696) / 14.696) x ((60 + 459.69) / (T + 459.69))|.
double StdFlowFactor(double factor, double pressurePsig, double temperatureF);

}  // namespace kesu
