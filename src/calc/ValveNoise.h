#pragma once

#include <string>

// Control valve noise at 1 m from the outlet pipe wall, A-weighted:
//   gases and vapours by IEC 60534-8-3 (2010), aerodynamic noise;
//   liquids by IEC 60534-8-4 (2015), hydrodynamic (turbulent and cavitating)
//   noise.
// Both sum the internal spectrum, the pipe wall's frequency-dependent
// transmission loss and the A-weighting over the 1/3-octave bands from
// 12.5 Hz to 20 kHz. SI units throughout: kg/s, Pa absolute, K, m, kg/m³, m/s.
// The valve's flow coefficient is Cv (US gallons per minute of water at
// 1 psi), at the operating point, not the rated one.
namespace kesu {

// The pipe downstream of the valve, through whose wall the sound leaves.
struct TNoisePipe {
  double insideDiameter = 0;     // Di, m
  double wallThickness = 0;      // ts, m
  double wallSoundSpeed = 5000;  // cs, speed of longitudinal waves in the wall, m/s (steel)
  double wallDensity = 7800;     // ρs, kg/m³ (steel)
};

struct TGasNoiseInput {
  double massFlow = 0;       // m, kg/s
  double p1 = 0;             // inlet pressure, Pa absolute
  double p2 = 0;             // outlet pressure, Pa absolute
  double t1 = 0;             // inlet temperature, K
  double gamma = 0;          // ratio of specific heats γ
  double molarMass = 0;      // M, kg/kmol
  double z = 1;              // compressibility at inlet conditions
  double inletDensity = 0;   // ρ1, kg/m³; 0: p1 M / (Z R T1)
  double cv = 0;             // Cv at the operating point
  double fl = 0;             // FL; with reducers, FLP / FP
  double fd = 0;             // valve style modifier Fd
  double valveDiameter = 0;  // d, valve outlet diameter, m
  TNoisePipe pipe;
  // Valve correction factor for the acoustical efficiency, Aη (log10 of a
  // factor); valve-type specific. -3.8 is that of the standard's examples.
  double an = -3.8;
};

// Flow regimes I to V, by the outlet pressure against the vena contracta's.
enum class TGasNoiseRegime { None = 0, I = 1, II = 2, III = 3, IV = 4, V = 5 };

struct TGasNoiseResult {
  bool valid = false;
  std::string problem;  // why there is no answer, when not valid
  double lpAe1m = 0;    // LpAe,1m, dB(A) re 20 µPa, 1 m from the pipe wall
  TGasNoiseRegime regime = TGasNoiseRegime::None;
  double peakFrequency = 0;  // fp of the valve's jet noise, Hz
  double internalLevel = 0;  // Lpi, overall sound pressure level inside the pipe, dB re 20 µPa
  double streamPower = 0;    // Wm, mechanical stream power at the vena contracta, W
  double acousticPower = 0;  // Wa, sound power of the valve's jet, W
  double pipeMach = 0;       // M2, Mach number in the outlet pipe
  // M2 above 0.3: the noise of the valve outlet (its Mach number Mo and the
  // expansion into the pipe) is added, and it is counted in internalLevel.
  bool outletNoise = false;
  double outletMach = 0;  // Mo, valve outlet Mach number (only with outletNoise)
};

TGasNoiseResult GasValveNoise(const TGasNoiseInput& in);

struct TLiquidNoiseInput {
  // Exactly one of the two flows is given (> 0).
  double massFlow = 0;       // m, kg/s
  double volumeFlow = 0;     // Q, m³/s
  double p1 = 0;             // inlet pressure, Pa absolute
  double p2 = 0;             // outlet pressure, Pa absolute
  double pv = 0;             // vapour pressure at the inlet temperature, Pa absolute
  double density = 0;        // ρL, kg/m³
  double soundSpeed = 1400;  // cL, m/s
  double cv = 0;             // Cv at the operating point
  double fl = 0;             // FL; with reducers, FLP / FP
  double fd = 0;             // valve style modifier Fd
  double valveDiameter = 0;  // d, valve outlet diameter, m
  TNoisePipe pipe;
  // Characteristic pressure ratio xFz at which cavitation noise starts, for
  // p1 = 6 bar; 0: estimated from the valve's Fd, Cv and FL.
  double xFz = 0;
  // Valve correction factor for the acoustical efficiency, Aη: -4.6 for
  // globe valves, about -4.3 for butterfly valves.
  double an = -4.6;
};

struct TLiquidNoiseResult {
  bool valid = false;
  std::string problem;       // why there is no answer, when not valid
  double lpAe1m = 0;         // LpAe,1m, dB(A) re 20 µPa, 1 m from the pipe wall
  double xF = 0;             // differential pressure ratio (p1 - p2) / (p1 - pv)
  double xFz = 0;            // characteristic pressure ratio used (given or estimated)
  double xFzp1 = 0;          // xFz corrected to the inlet pressure
  bool cavitating = false;   // xF > xFzp1: cavitation noise is included
  double vcVelocity = 0;     // Uvc, jet velocity at the vena contracta, m/s
  double internalLevel = 0;  // Lpi, overall sound pressure level inside the pipe, dB re 20 µPa
  double streamPower = 0;    // Wm, W
  double acousticPower = 0;  // Wa, W
  double etaTurbulent = 0;   // ηturb, acoustical efficiency of turbulence
  double etaCavitation = 0;  // ηcav, acoustical efficiency added by cavitation
  double turbulentPeakFrequency = 0;   // fp,turb, Hz
  double cavitationPeakFrequency = 0;  // fp,cav, Hz (0 when not cavitating)
};

TLiquidNoiseResult LiquidValveNoise(const TLiquidNoiseInput& in);

}  // namespace kesu
