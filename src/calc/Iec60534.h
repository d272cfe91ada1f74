#pragma once

#include <string>

// The IEC 60534-2-1 (2011) sizing equations for incompressible and
// compressible fluids, written apart from the calculator's own US-customary
// equations so that each checks the other. Units are the standard's metric
// ones: flow coefficient Kv (m³/h of water at 1 bar), pressures kPa absolute,
// diameters mm, temperatures K, volume flows m³/h, mass flows kg/h,
// densities kg/m³, kinematic viscosity m²/s.
//
// Every factor that depends on the flow coefficient (Fp, FLP, xTP, Rev, FR)
// is evaluated at the answer itself: the result is the Kv that satisfies the
// equations, found by iteration to full precision, not after a fixed number
// of the standard's 30 % steps.
namespace kesu {

// Kv = 0.865 Cv.
inline constexpr double kKvPerCv = 0.865;

// The valve and the pipes it is fitted between. A pipe the valve's own size
// (or 0) means no reducer on that side.
struct TIecValve {
  double d = 0;   // valve size, mm
  double D1 = 0;  // upstream pipe inside diameter, mm
  double D2 = 0;  // downstream pipe inside diameter, mm
  double FL = 0;  // liquid pressure recovery factor without fittings
  double xT = 0;  // pressure differential ratio factor without fittings (gases)
  double Fd = 1;  // valve style modifier
  // A trim of less capacity than the body's full-size one; the Reynolds
  // number factor then takes n2 instead of n1.
  bool reducedTrim = false;
};

struct TIecLiquid {
  double Q = 0;        // volume flow, m³/h
  double p1 = 0;       // inlet pressure, kPa absolute
  double p2 = 0;       // outlet pressure, kPa absolute
  double pv = 0;       // vapour pressure at the inlet temperature, kPa absolute
  double pc = 0;       // thermodynamic critical pressure, kPa absolute
  double density = 0;  // ρ1, kg/m³
  double nu = 0;       // kinematic viscosity, m²/s (0: turbulent assumed)
};

// A gas, by its volume flow at 0 °C and 101.325 kPa with its molar mass,
// temperature and compressibility; or a vapour (steam), by its mass flow and
// inlet density. Exactly one of Q and W is given (> 0).
struct TIecGas {
  double Q = 0;        // volume flow at 0 °C and 101.325 kPa, m³/h
  double W = 0;        // mass flow, kg/h
  double p1 = 0;       // inlet pressure, kPa absolute
  double p2 = 0;       // outlet pressure, kPa absolute
  double gamma = 0;    // ratio of specific heats γ
  double M = 0;        // molar mass, kg/kmol (with Q)
  double T1 = 0;       // inlet temperature, K (with Q)
  double Z = 1;        // compressibility at inlet conditions (with Q)
  double density = 0;  // ρ1 at inlet conditions, kg/m³ (with W)
  double nu = 0;       // kinematic viscosity at inlet conditions, m²/s (0: turbulent assumed)
};

struct TIecResult {
  bool valid = false;
  std::string problem;  // why there is no answer, when not valid
  double Kv = 0;
  double Fp = 1;        // piping geometry factor
  double FLP = 0;       // FL with fittings (liquids)
  double xTP = 0;       // xT with fittings (gases)
  double Y = 0;         // expansion factor (gases)
  double FR = 1;        // Reynolds number factor
  double Rev = 0;       // valve Reynolds number (0: not computed)
  bool choked = false;  // choked flow decided the answer
  bool turbulent = true;
};

// The Kv a liquid service needs.
TIecResult IecLiquidKv(const TIecLiquid& service, const TIecValve& valve);

// The Kv a gas or vapour service needs.
TIecResult IecGasKv(const TIecGas& service, const TIecValve& valve);

// The flow that a valve of coefficient `kv` passes: the flow whose required
// Kv is `kv`, in the service's own kind (Q, or W for a vapour given by mass);
// the service's flow value itself is not read.
struct TIecFlow {
  bool valid = false;
  std::string problem;
  double flow = 0;
  TIecResult sizing;  // the sizing at that flow
};
TIecFlow IecLiquidFlow(TIecLiquid service, const TIecValve& valve, double kv);
TIecFlow IecGasFlow(TIecGas service, const TIecValve& valve, double kv);

}  // namespace kesu
