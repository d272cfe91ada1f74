#pragma once

namespace kesu {

// Velocities above which a service is usually in trouble (erosion, noise,
// vibration); the page advises about them beside its results, without
// changing any result or warning.
inline constexpr double kLiquidVelocityLimitFtPerS = 30.0;
inline constexpr double kGasMachLimit = 0.3;

// Speed of sound in an ideal gas, ft/s: c = sqrt(k gc Ru T / M), with T the
// temperature in °R, M = 28.9647 SG the molar mass, gc = 32.174 lbm ft /
// (lbf s²) and Ru = 1545.35 ft lbf / (lbmol °R).
double GasSpeedOfSound(double k, double temperatureF, double specificGravity);

// Speed of sound in steam from its state, ft/s: c = sqrt(k gc p / ρ), with p
// the absolute pressure in lbf/ft² (psia × 144) and ρ the density, lb/ft³.
double SteamSpeedOfSound(double k, double pressurePsia, double densityLbPerFt3);

}  // namespace kesu
