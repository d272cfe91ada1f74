#pragma once

// Physical and unit constants shared by the calculator, the correlations and
// the pages. One definition each; nothing else spells these numbers.
namespace kesu {

// Standard atmosphere, psi: added to gage pressures to make them absolute.
inline constexpr double kAtmospherePsi = 14.696;

// Offset from degrees Fahrenheit to degrees Rankine.
inline constexpr double kRankineOffset = 459.69;

// Standard temperature of gas flow (60 °F), °R.
inline constexpr double kStandardTempRankine = 520.0;

// Temperatures of the gas volume units: standard cubic feet are measured at
// 60 °F, normal cubic metres at 0 °C (32 °F); both at one atmosphere.
inline constexpr double kStandardVolumeTempF = 60.0;
inline constexpr double kNormalVolumeTempF = 32.0;

// Cubic feet per hour in one US gallon per minute.
inline constexpr double kCuFtPerHourPerGpm = 8.0208542;

// Feet per second in one metre per second, as the velocity rows use it.
inline constexpr double kFeetPerMetre = 3.2808;

// Molar mass of air, lb/lbmol or kg/kmol: a gas of specific gravity Gg has
// M = 28.9647 Gg.
inline constexpr double kAirMolarMass = 28.9647;

// Pounds in one kilogram (steam mass flow).
inline constexpr double kPoundsPerKilogram = 2.204622128382255;

// Numerical constant N2 of the ISA equations for Cv and inches (piping
// geometry factor and streamline flow factor).
inline constexpr double kN2 = 890.0;

// Numerical constant N4 of the valve Reynolds number for gpm, centistokes
// and inches.
inline constexpr double kN4 = 17300.0;

// Upper pressure limit of the saturated-steam correlations, psia.
inline constexpr double kSteamPressureLimitPsia = 3208.0;

}  // namespace kesu
