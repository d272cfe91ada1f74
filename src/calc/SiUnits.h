#pragma once

// Conversions from the calculator's US customary units to SI, for the
// methods written in SI (the IEC sizing equations, noise). Exact where the
// unit is defined exactly.
namespace kesu {

inline constexpr double kPascalsPerPsi = 6894.757293168361;
inline constexpr double kCubicMetresPerUsGallon = 0.003785411784;
inline constexpr double kCubicMetresPerCubicFoot = 0.028316846592;
inline constexpr double kMetresPerInch = 0.0254;
inline constexpr double kKilogramsPerCubicMetrePerLbPerFt3 = 16.018463373960138;
inline constexpr double kPascalSecondsPerCentipoise = 1e-3;
inline constexpr double kSecondsPerHourSI = 3600.0;
// Universal gas constant, J / (kmol K).
inline constexpr double kGasConstantSI = 8314.462618;
// One standard atmosphere, Pa (14.696 psia).
inline constexpr double kAtmospherePa = 101325.0;
// Molar mass of water, kg/kmol (steam).
inline constexpr double kWaterMolarMass = 18.01528;
// A liquid's specific gravity is to water at 60 °F, taken as the IEC
// reference density ρo of water at 15 °C, kg/m³.
inline constexpr double kReferenceWaterDensity = 999.1;

// Kelvin from degrees Fahrenheit.
constexpr double KelvinFromFahrenheit(double t) {
  return (t + 459.67) / 1.8;
}

// Standard cubic feet are measured at 60 °F and one atmosphere.
inline constexpr double kStandardCubicFootTempK = KelvinFromFahrenheit(60.0);

}  // namespace kesu
