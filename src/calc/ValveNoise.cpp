#include "calc/ValveNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

#include "calc/SiUnits.h"

namespace kesu {
namespace {

// ---------------------------------------------------------------------------
// Shared by both methods

constexpr double kPi = std::numbers::pi;

// Jet diameter Dj = N14 Fd sqrt(C FL) and the valve-size term C / (N34 d²),
// constants for Cv, d in m.
constexpr double kN14 = 4.6e-3;
constexpr double kN34 = 1.17;

// Lpi = 10 lg(3.2e9 Wa ρ2 c2 / Di²): the sound power of a plane wave filling
// the pipe, as a pressure level re 20 µPa.
constexpr double kInternalLevelFactor = 3.2e9;

// The level 1 m from the pipe wall falls with the radiating cylinder's
// spreading: -10 lg((Di + 2 ts + 2 l) / (Di + 2 ts)), l = 1 m.
constexpr double kObserverDistance = 1.0;  // m

// The air around the pipe.
constexpr double kAirSoundSpeed = 343.0;  // ca, m/s

// 1/3-octave bands, nominal centre frequencies fi (Hz), and the A-weighting
// ΔLA(fi) of each (dB).
constexpr std::size_t kBands = 33;
constexpr std::array<double, kBands> kBandHz = {
    12.5, 16,   20,   25,   31.5, 40,   50,   63,    80,    100,   125,
    160,  200,  250,  315,  400,  500,  630,  800,   1000,  1250,  1600,
    2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr std::array<double, kBands> kAWeightDb = {
    -63.4, -56.7, -50.5, -44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1, -16.1,
    -13.4, -10.9, -8.6,  -6.6,  -4.8,  -3.2,  -1.9,  -0.8,  0.0,   0.6,   1.0,
    1.2,   1.3,   1.2,   1.0,   0.5,   -0.1,  -1.1,  -2.5,  -4.3,  -6.6,  -9.3};

double Square(double v) {
  return v * v;
}

// Level (dB) of a power ratio, and back.
double Db(double ratio) {
  return 10.0 * std::log10(ratio);
}
double Power(double db) {
  return std::pow(10.0, db / 10.0);
}

bool Positive(double v) {
  return std::isfinite(v) && v > 0;
}

bool Fraction(double v) {
  return Positive(v) && v <= 1.0;
}

// The problem with a pipe, or nothing.
const char* PipeProblem(const TNoisePipe& p) {
  if (!Positive(p.insideDiameter)) return "pipe inside diameter must be positive";
  if (!Positive(p.wallThickness)) return "pipe wall thickness must be positive";
  if (!Positive(p.wallSoundSpeed)) return "speed of sound in the pipe wall must be positive";
  if (!Positive(p.wallDensity)) return "pipe wall density must be positive";
  return nullptr;
}

// -10 lg((Di + 2 ts + 2 l) / (Di + 2 ts)).
double DistanceCorrection(const TNoisePipe& p) {
  const double outside = p.insideDiameter + 2 * p.wallThickness;
  return -Db((outside + 2 * kObserverDistance) / outside);
}

// LpAe,1m = 10 lg Σ 10^((Lpi(fi) + TL(fi) + ΔLA(fi)) / 10) + distance
// correction, for `bandLevel(i)` = Lpi(fi) + TL(fi) in dB.
template <class BandLevel>
double AWeightedSum(BandLevel bandLevel, const TNoisePipe& pipe) {
  double sum = 0;
  for (std::size_t i = 0; i < kBands; ++i) sum += Power(bandLevel(i) + kAWeightDb[i]);
  return Db(sum) + DistanceCorrection(pipe);
}

// ---------------------------------------------------------------------------
// IEC 60534-8-3, aerodynamic noise

// Downstream pressure where regime V begins: p2CE = p1 / (22 α).
constexpr double kRegimeVRatio = 22.0;
// Acoustical efficiency exponent of the jet Mach number: Mj^(6.6 FL²).
constexpr double kJetMachExponent = 6.6;
// Strouhal number at the peak frequency of a subsonic jet, fp = Stp Uvc / Dj.
constexpr double kPeakStrouhal = 0.2;
// Shock-cell noise of a supersonic jet (regimes IV and V):
// fp = 0.35 Uvcc / (1.25 Dj sqrt(Mj² - 1)).
constexpr double kShockStrouhal = 0.35;
constexpr double kShockCellFactor = 1.25;
// Internal spectrum ΔLpi(fi) = -8 - 10 lg(1 + (fi / 2fp)^2.5)
// - 10 lg(1 + (fp / 2fi)^1.7): normalised so the bands sum to Lpi.
constexpr double kGasSpectrumNorm = -8.0;
constexpr double kGasSpectrumHigh = 2.5;
constexpr double kGasSpectrumLow = 1.7;
constexpr double kGasSpectrumCorner = 2.0;
// Velocity term Lg = 16 lg(1 / (1 - M2)), with M2 no more than 0.3.
constexpr double kMachTerm = 16.0;
// Above this outlet pipe Mach number the valve outlet's own noise is added.
constexpr double kOutletNoiseMach = 0.3;
// Contraction coefficient β of the valve outlet (expander inlet) jet.
constexpr double kOutletContraction = 0.93;
// Loss of the expansion into the pipe: (1 - d² / Di²)² + 0.2.
constexpr double kExpansionLossExtra = 0.2;
// Pipe wall transmission loss,
//   TL(fi) = 10 lg[8.25e-7 (c2 / (ts fi))² Gx / ((ρ2 c2 + 2π ts fi ρs ηs)
//            / (415 Gy) + 1) (pa / ps)] - ΔTL,
// with 415 Pa s/m the characteristic impedance of air and pa = ps.
constexpr double kTransmissionFactor = 8.25e-7;
constexpr double kAirImpedance = 415.0;
// Structural loss factor of the pipe wall, ηs = 0.1 / sqrt(fi).
constexpr double kWallLossFactor = 0.1;
// ΔTL, allowance for small valves (valve outlet d in m): none above 0.15 m;
// -16660 d³ + 6370 d² - 813 d + 35.8 dB from 0.05 m to 0.15 m; 9 dB below.
constexpr double kSmallValveLarge = 0.15;
constexpr double kSmallValveSmall = 0.05;
constexpr double kSmallValveMax = 9.0;
constexpr double kSmallValveC3 = -16660.0;
constexpr double kSmallValveC2 = 6370.0;
constexpr double kSmallValveC1 = -813.0;
constexpr double kSmallValveC0 = 35.8;

TGasNoiseResult GasRefused(std::string why) {
  TGasNoiseResult r;
  r.problem = std::move(why);
  return r;
}

const char* GasInputProblem(const TGasNoiseInput& in) {
  if (!Positive(in.massFlow)) return "mass flow must be positive";
  if (!Positive(in.p1)) return "inlet pressure must be positive";
  if (!Positive(in.p2)) return "outlet pressure must be positive";
  if (in.p2 >= in.p1) return "outlet pressure must be below the inlet pressure";
  if (!Positive(in.t1)) return "inlet temperature must be positive";
  if (!std::isfinite(in.gamma) || in.gamma <= 1) return "ratio of specific heats must exceed 1";
  if (!Positive(in.molarMass)) return "molar mass must be positive";
  if (!Positive(in.z)) return "compressibility must be positive";
  if (!std::isfinite(in.inletDensity) || in.inletDensity < 0)
    return "inlet density must be positive (or 0 to compute it)";
  if (!Positive(in.cv)) return "Cv must be positive";
  if (!Fraction(in.fl)) return "FL must be in (0, 1]";
  if (!Fraction(in.fd)) return "Fd must be in (0, 1]";
  if (!Positive(in.valveDiameter)) return "valve outlet diameter must be positive";
  if (!std::isfinite(in.an)) return "acoustical efficiency factor must be finite";
  return PipeProblem(in.pipe);
}

// ΔTL for the valve outlet diameter d (m).
double SmallValveAllowance(double d) {
  if (d > kSmallValveLarge) return 0.0;
  if (d < kSmallValveSmall) return kSmallValveMax;
  return ((kSmallValveC3 * d + kSmallValveC2) * d + kSmallValveC1) * d + kSmallValveC0;
}

// ΔLpi(fi) of a jet peaking at fp.
double GasSpectrum(double f, double fp) {
  const double x = f / fp;
  return kGasSpectrumNorm - Db(1 + std::pow(x / kGasSpectrumCorner, kGasSpectrumHigh)) -
         Db(1 + std::pow(1 / (kGasSpectrumCorner * x), kGasSpectrumLow));
}

// Frequencies of the pipe: ring fr = cs / (π Di), internal coincidence
// fo = (fr / 4)(c2 / ca), external coincidence fg = sqrt(3) ca² / (π ts cs).
struct PipeFrequencies {
  double fr = 0, fo = 0, fg = 0;
};

// Gx(fi): (fo / fr)^⅔ (fi / fo)⁴ below fo, (fi / fr)^½ up to fr, then 1.
double Gx(double f, const PipeFrequencies& p) {
  if (f < p.fo) return std::pow(p.fo / p.fr, 2.0 / 3.0) * std::pow(f / p.fo, 4);
  if (f < p.fr) return std::sqrt(f / p.fr);
  return 1.0;
}

// Gy(fi): fo / fg below fo (1 when fo ≥ fg), fi / fg up to fg, then 1.
double Gy(double f, const PipeFrequencies& p) {
  if (f < p.fo) return p.fo < p.fg ? p.fo / p.fg : 1.0;
  if (f < p.fg) return f / p.fg;
  return 1.0;
}

}  // namespace

TGasNoiseResult GasValveNoise(const TGasNoiseInput& in) {
  if (const char* why = GasInputProblem(in)) return GasRefused(why);
  const double g = in.gamma;
  const double p1 = in.p1, p2 = in.p2, m = in.massFlow, FL = in.fl;
  const double FL2 = Square(FL);
  const double Di = in.pipe.insideDiameter, d = in.valveDiameter;
  const double ts = in.pipe.wallThickness;
  const double rho1 =
      in.inletDensity > 0
          ? in.inletDensity
          : p1 * in.molarMass / (in.z * kGasConstantSI * in.t1);  // ρ1 = p1 M / (Z R T1)
  const double e = (g - 1) / g;                                   // (γ - 1) / γ

  // Pressures that divide the regimes.
  const double pvc = p1 - (p1 - p2) / FL2;                 // vena contracta, subcritical
  const double pvcc = p1 * std::pow(2 / (g + 1), 1 / e);   // vena contracta, critical
  const double p2C = p1 - FL2 * (p1 - pvcc);               // critical outlet pressure
  const double alpha = pvcc / p2C;                         // α, recovery correction
  const double p2B = p1 / alpha * std::pow(1 / g, 1 / e);  // break point
  const double p2CE = p1 / (kRegimeVRatio * alpha);        // constant acoustical efficiency

  TGasNoiseResult r;
  r.regime = p2 >= p2C    ? TGasNoiseRegime::I
             : p2 >= pvcc ? TGasNoiseRegime::II
             : p2 >= p2B  ? TGasNoiseRegime::III
             : p2 >= p2CE ? TGasNoiseRegime::IV
                          : TGasNoiseRegime::V;

  // Outlet conditions: T2 = T1, ρ2 = ρ1 p2 / p1, c2 = sqrt(γ R T2 / M).
  const double c2 = std::sqrt(g * kGasConstantSI * in.t1 / in.molarMass);
  const double rho2 = rho1 * p2 / p1;
  const double Dj = kN14 * in.fd * std::sqrt(in.cv * FL);  // jet diameter, m
  const double etaScale = std::pow(10.0, in.an);           // 10^Aη

  double eta = 0;  // acoustical efficiency η
  if (r.regime == TGasNoiseRegime::I) {
    // Subsonic vena contracta:
    //   Uvc = sqrt(2γ/(γ-1) (1 - (pvc/p1)^((γ-1)/γ)) p1/ρ1),
    //   cvc = sqrt(γ (p1/ρ1) (pvc/p1)^((γ-1)/γ)), Mvc = Uvc / cvc,
    //   Wm = m Uvc² / 2, ηI = 10^Aη FL² Mvc³, fp = Stp Uvc / Dj.
    const double expansion = std::pow(pvc / p1, e);
    const double Uvc = std::sqrt(2 / e * (1 - expansion) * p1 / rho1);
    const double cvc = std::sqrt(g * p1 / rho1 * expansion);
    r.streamPower = m * Square(Uvc) / 2;
    eta = etaScale * FL2 * std::pow(Uvc / cvc, 3);
    r.peakFrequency = kPeakStrouhal * Uvc / Dj;
  } else {
    // Sonic vena contracta: Uvcc = sqrt(2γ/(γ+1) p1/ρ1), Wms = m Uvcc² / 2,
    // jet Mach number Mj = sqrt(2/(γ-1) ((p1 / (α p2))^((γ-1)/γ) - 1)).
    const double Uvcc = std::sqrt(2 * g / (g + 1) * p1 / rho1);
    r.streamPower = m * Square(Uvcc) / 2;
    const double Mj = std::sqrt(2 / (g - 1) * (std::pow(p1 / (alpha * p2), e) - 1));
    const double machExponent = kJetMachExponent * FL2;  // 6.6 FL²
    switch (r.regime) {
      case TGasNoiseRegime::II:
        // ηII = 10^Aη Mj^(6.6 FL²) (p1 - p2) / (p1 - pvcc): from FL² of
        // regime I at p2C up to regime III's at pvcc.
        eta = etaScale * std::pow(Mj, machExponent) * (p1 - p2) / (p1 - pvcc);
        r.peakFrequency = kPeakStrouhal * Mj * Uvcc / Dj;  // fp = Stp Mj Uvcc / Dj
        break;
      case TGasNoiseRegime::III:
        eta = etaScale * std::pow(Mj, machExponent);  // ηIII = 10^Aη Mj^(6.6 FL²)
        r.peakFrequency = kPeakStrouhal * Mj * Uvcc / Dj;
        break;
      default: {
        // Regimes IV and V: ηIV = 10^Aη (Mj² / 2) sqrt(2)^(6.6 FL²); in
        // regime V Mj stays at its value at p2CE, Mj5 (p1 / (α p2) = 22).
        const double M = r.regime == TGasNoiseRegime::IV
                             ? Mj
                             : std::sqrt(2 / (g - 1) * (std::pow(kRegimeVRatio, e) - 1));
        eta = etaScale * Square(M) / 2 * std::pow(std::sqrt(2.0), machExponent);
        r.peakFrequency =
            kShockStrouhal * Uvcc / (kShockCellFactor * Dj * std::sqrt(Square(M) - 1));
        break;
      }
    }
  }
  r.acousticPower = eta * r.streamPower;  // Wa = η Wm

  // Outlet pipe Mach number M2 = 4 m / (π Di² ρ2 c2); Lg = 16 lg(1 / (1 - M2)).
  r.pipeMach = 4 * m / (kPi * Square(Di) * rho2 * c2);
  if (r.pipeMach >= 1)
    return GasRefused("outlet pipe velocity at or above sonic: the flow cannot pass the pipe");
  const double Lg = kMachTerm * std::log10(1 / (1 - std::min(r.pipeMach, kOutletNoiseMach)));
  const double pipeImpedance = rho2 * c2;
  const double Lpi = Db(kInternalLevelFactor * r.acousticPower * pipeImpedance / Square(Di)) + Lg;

  // Valve outlet noise (M2 > 0.3): Mo = 4 m / (π β d² ρ2 c2), UR = Mo c2,
  // WmR = m UR² / 2 ((1 - d²/Di²)² + 0.2), WaR = 10^Aη Mo³ WmR,
  // fpR = Stp UR / d.
  double LpiR = 0, fpR = 0;
  r.outletNoise = r.pipeMach > kOutletNoiseMach;
  if (r.outletNoise) {
    r.outletMach = 4 * m / (kPi * kOutletContraction * Square(d) * pipeImpedance);
    const double UR = r.outletMach * c2;
    const double WmR = m * Square(UR) / 2 * (Square(1 - Square(d / Di)) + kExpansionLossExtra);
    const double WaR = etaScale * std::pow(r.outletMach, 3) * WmR;
    LpiR = Db(kInternalLevelFactor * WaR * pipeImpedance / Square(Di)) + Lg;
    fpR = kPeakStrouhal * UR / d;
  }
  r.internalLevel = r.outletNoise ? Db(Power(Lpi) + Power(LpiR)) : Lpi;

  PipeFrequencies pf;
  pf.fr = in.pipe.wallSoundSpeed / (kPi * Di);
  pf.fo = pf.fr / 4 * c2 / kAirSoundSpeed;
  pf.fg = std::sqrt(3.0) * Square(kAirSoundSpeed) / (kPi * ts * in.pipe.wallSoundSpeed);
  const double smallValve = SmallValveAllowance(d);
  const double fp = r.peakFrequency;
  r.lpAe1m = AWeightedSum(
      [&](std::size_t i) {
        const double f = kBandHz[i];
        double inside = Power(Lpi + GasSpectrum(f, fp));
        if (r.outletNoise) inside += Power(LpiR + GasSpectrum(f, fpR));
        const double gy = Gy(f, pf);
        const double wallLoss = kWallLossFactor / std::sqrt(f);  // ηs
        const double TL = Db(kTransmissionFactor * Square(c2 / (ts * f)) * Gx(f, pf) /
                             ((pipeImpedance + 2 * kPi * ts * f * in.pipe.wallDensity * wallLoss) /
                                  (kAirImpedance * gy) +
                              1)) -
                          smallValve;
        return Db(inside) + TL;
      },
      in.pipe);
  if (!std::isfinite(r.lpAe1m) || !std::isfinite(r.internalLevel))
    return GasRefused("noise level outside the numerical range (check the pressures and flow)");
  r.valid = true;
  return r;
}

namespace {

// ---------------------------------------------------------------------------
// IEC 60534-8-4, hydrodynamic noise

// Estimated xFz = 0.90 / sqrt(1 + 3 Fd sqrt(C / (N34 FL))).
constexpr double kXFzCeiling = 0.90;
constexpr double kXFzValveTerm = 3.0;
// xFzp1 = xFz (6 bar / p1)^0.125.
constexpr double kXFzReferencePressure = 6e5;  // Pa
constexpr double kXFzPressureExponent = 0.125;
// ηcav = 0.32 ηturb sqrt((p1 - p2) / (Δpc xFzp1)) e^(5 xFzp1)
//        ((1 - xFzp1) / (1 - xF))^0.5 (xF / xFzp1)^5 (xF - xFzp1)^1.5.
constexpr double kCavitationFactor = 0.32;
constexpr double kCavitationExp = 5.0;
constexpr double kCavitationRatioExponent = 5.0;
constexpr double kCavitationExcessExponent = 1.5;
// Turbulent peak: fp,turb = Stp Uvc / Dj with the Strouhal number
// Stp = 0.036 FL² (C / (N34 xFzp1^1.5 d²)) Fd^0.75 (1 / (p1 - pv))^0.57,
// pressures in Pa.
constexpr double kTurbulentStrouhal = 0.036;
constexpr double kStrouhalXFzExponent = 1.5;
constexpr double kStrouhalFdExponent = 0.75;
constexpr double kStrouhalPressureExponent = 0.57;
// Cavitation peak: fp,cav = 6 fp,turb ((1 - xF) / (1 - xFzp1))² (xFzp1 / xF)^2.5.
constexpr double kCavitationPeakFactor = 6.0;
constexpr double kCavitationPeakExponent = 2.5;
// Spectrum shapes, each summing to about 0 dB over the bands:
//   turbulent  -8 - 10 lg(0.25 (fi/fp)³ + (fi/fp)^-1),
//   cavitating -9 - 10 lg(0.25 (fi/fp)^1.5 + (fi/fp)^-1.5).
constexpr double kTurbulentNorm = -8.0;
constexpr double kCavitatingNorm = -9.0;
constexpr double kSpectrumHighWeight = 0.25;
constexpr double kTurbulentHighExponent = 3.0;
constexpr double kCavitatingExponent = 1.5;
// Pipe wall transmission loss for a liquid-filled pipe,
//   TL(fi) = -10 - 10 lg(cs ρs ts / (ca ρa Di)) - 20 lg(fr / fi + (fi / fr)^1.5).
constexpr double kLiquidTransmissionBase = -10.0;
constexpr double kLiquidRingExponent = 1.5;
constexpr double kAirDensity = 1.293;  // ρa, kg/m³

TLiquidNoiseResult LiquidRefused(std::string why) {
  TLiquidNoiseResult r;
  r.problem = std::move(why);
  return r;
}

const char* LiquidInputProblem(const TLiquidNoiseInput& in) {
  const bool mass = in.massFlow != 0, volume = in.volumeFlow != 0;
  if (mass == volume) return "give exactly one of the mass flow and the volume flow";
  if (!Positive(mass ? in.massFlow : in.volumeFlow)) return "flow must be positive";
  if (!Positive(in.p1)) return "inlet pressure must be positive";
  if (!std::isfinite(in.pv) || in.pv < 0) return "vapour pressure must not be negative";
  if (!std::isfinite(in.p2) || in.p2 >= in.p1)
    return "outlet pressure must be below the inlet pressure";
  if (in.p2 <= in.pv) return "outlet pressure at or below the vapour pressure: flashing";
  if (!Positive(in.density)) return "liquid density must be positive";
  if (!Positive(in.soundSpeed)) return "speed of sound in the liquid must be positive";
  if (!Positive(in.cv)) return "Cv must be positive";
  if (!Fraction(in.fl)) return "FL must be in (0, 1]";
  if (!Fraction(in.fd)) return "Fd must be in (0, 1]";
  if (!Positive(in.valveDiameter)) return "valve outlet diameter must be positive";
  if (!std::isfinite(in.xFz) || in.xFz < 0 || in.xFz >= 1)
    return "xFz must be in (0, 1) (or 0 to estimate it)";
  if (!std::isfinite(in.an)) return "acoustical efficiency factor must be finite";
  return PipeProblem(in.pipe);
}

}  // namespace

TLiquidNoiseResult LiquidValveNoise(const TLiquidNoiseInput& in) {
  if (const char* why = LiquidInputProblem(in)) return LiquidRefused(why);
  const double p1 = in.p1, p2 = in.p2, pv = in.pv, rho = in.density, FL = in.fl;
  const double FL2 = Square(FL);
  const double m = in.massFlow > 0 ? in.massFlow : in.volumeFlow * rho;
  const double Di = in.pipe.insideDiameter, ts = in.pipe.wallThickness;

  TLiquidNoiseResult r;
  r.xF = (p1 - p2) / (p1 - pv);                           // xF = (p1 - p2) / (p1 - pv)
  const double dpc = std::min(p1 - p2, FL2 * (p1 - pv));  // Δpc, limited at choking
  r.vcVelocity = std::sqrt(2 * dpc / rho) / FL;           // Uvc = (1/FL) sqrt(2 Δpc / ρL)
  r.streamPower = m * Square(r.vcVelocity) * FL2 / 2;     // Wm = m Uvc² FL² / 2
  r.xFz = in.xFz > 0
              ? in.xFz
              : kXFzCeiling / std::sqrt(1 + kXFzValveTerm * in.fd * std::sqrt(in.cv / (kN34 * FL)));
  r.xFzp1 = r.xFz * std::pow(kXFzReferencePressure / p1, kXFzPressureExponent);
  r.cavitating = r.xF > r.xFzp1;

  const double Uvc = r.vcVelocity, xF = r.xF, xz = r.xFzp1;
  r.etaTurbulent = std::pow(10.0, in.an) * Uvc / in.soundSpeed;  // ηturb = 10^Aη Uvc / cL
  if (r.cavitating) {
    r.etaCavitation = kCavitationFactor * r.etaTurbulent * std::sqrt((p1 - p2) / (dpc * xz)) *
                      std::exp(kCavitationExp * xz) * std::sqrt((1 - xz) / (1 - xF)) *
                      std::pow(xF / xz, kCavitationRatioExponent) *
                      std::pow(xF - xz, kCavitationExcessExponent);
  }
  const double etaSum = r.etaTurbulent + r.etaCavitation;
  r.acousticPower = etaSum * r.streamPower;  // Wa = (ηturb + ηcav) Wm
  // Lpi = 10 lg(3.2e9 Wa ρL cL / Di²)
  r.internalLevel = Db(kInternalLevelFactor * r.acousticPower * rho * in.soundSpeed / Square(Di));

  const double Dj = kN14 * in.fd * std::sqrt(in.cv * FL);
  const double Stp =
      kTurbulentStrouhal * FL2 *
      (in.cv / (kN34 * std::pow(xz, kStrouhalXFzExponent) * Square(in.valveDiameter))) *
      std::pow(in.fd, kStrouhalFdExponent) * std::pow(1 / (p1 - pv), kStrouhalPressureExponent);
  r.turbulentPeakFrequency = Stp * Uvc / Dj;
  if (r.cavitating) {
    r.cavitationPeakFrequency = kCavitationPeakFactor * r.turbulentPeakFrequency *
                                Square((1 - xF) / (1 - xz)) *
                                std::pow(xz / xF, kCavitationPeakExponent);
  }

  const double fr = in.pipe.wallSoundSpeed / (kPi * Di);  // ring frequency
  const double wall = kLiquidTransmissionBase - Db(in.pipe.wallSoundSpeed * in.pipe.wallDensity *
                                                   ts / (kAirSoundSpeed * kAirDensity * Di));
  const double turbulentShare = r.etaTurbulent / etaSum;
  const double cavitationShare = r.etaCavitation / etaSum;
  r.lpAe1m = AWeightedSum(
      [&](std::size_t i) {
        const double f = kBandHz[i];
        const double x = f / r.turbulentPeakFrequency;
        // Lpi(fi) = Lpi + 10 lg(ηturb/η 10^(Fturb/10) + ηcav/η 10^(Fcav/10))
        double shape = turbulentShare *
                       Power(kTurbulentNorm -
                             Db(kSpectrumHighWeight * std::pow(x, kTurbulentHighExponent) + 1 / x));
        if (r.cavitating) {
          const double y = f / r.cavitationPeakFrequency;
          shape +=
              cavitationShare *
              Power(kCavitatingNorm - Db(kSpectrumHighWeight * std::pow(y, kCavitatingExponent) +
                                         std::pow(y, -kCavitatingExponent)));
        }
        const double TL = wall - 2 * Db(fr / f + std::pow(f / fr, kLiquidRingExponent));
        return r.internalLevel + Db(shape) + TL;
      },
      in.pipe);
  if (!std::isfinite(r.lpAe1m) || !std::isfinite(r.internalLevel))
    return LiquidRefused("noise level outside the numerical range (check the pressures and flow)");
  r.valid = true;
  return r;
}

}  // namespace kesu
