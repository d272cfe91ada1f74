#include "calc/CvCalc.h"

#include <algorithm>
#include <cmath>

#include "calc/Constants.h"
#include "calc/FluidCorrelations.h"
#include "calc/FluidType.h"
#include "calc/PipingGeometry.h"

namespace kesu {
namespace {

// Vapour or critical pressure put in place of exactly 0, psia.
constexpr double kZeroPressureStandIn = 0.0001;

// Liquid critical pressure ratio factor FF = 0.96 - 0.28 sqrt(Pv / Pc).
constexpr double kFFBase = 0.96;
constexpr double kFFSlope = 0.28;

// Streamline flow factor FS = Fd^0.667 / FL^0.333 x ((FL² C²) / (N2 d⁴) + 1)^(1/6),
// with the valve style modifier Fd fixed at 1.
constexpr double kFd = 1.0;
constexpr double kFsExponentFd = 0.667;
constexpr double kFsExponentFL = 0.333;
constexpr double kFsExponentOuter = 1.0 / 6.0;

// Reynolds-number (viscosity) correction, US units:
//   Cv mode:   Cvs = (q μ / (47 ΔP))^0.667 / FS,  FR = 1.044 - 0.358 (Cvs / C)^0.665
//   flow mode: qs = 47 ΔP (FS C)^1.5 / μ,          FR = 1.004 - 0.358 (q / qs)^0.588
constexpr double kLaminarConstant = 47.0;
constexpr double kLaminarCvExponent = 0.667;
constexpr double kLaminarFlowExponent = 1.5;
constexpr double kFRCvModeOffset = 1.044;
constexpr double kFRFlowModeOffset = 1.004;
constexpr double kFRSlope = 0.358;
constexpr double kFRCvModeExponent = 0.665;
constexpr double kFRFlowModeExponent = 0.588;
// FR below this: laminar, the laminar Cv or flow replaces the turbulent one.
constexpr double kFRLaminarLimit = 0.48;
// FR above this: turbulent, no correction.
constexpr double kFRTurbulentLimit = 0.98;

// The viscosity correction changes nothing while FR > 0.98, that is while
// Cvs / C < ((1.044 - 0.98) / 0.358)^(1 / 0.665) ≈ 0.0751 (Cv mode) or
// q / qs < ((1.004 - 0.98) / 0.358)^(1 / 0.588) ≈ 0.0101 (flow mode). A
// service whose cheap bound on the ratio is below half of that is certainly
// turbulent and skips the four powers of the full correction: the result is
// the same, and most services (water, light oils) take this path.
constexpr double kCertainlyTurbulentCvRatio = 0.0751 / 2;
constexpr double kCertainlyTurbulentFlowRatio = 0.0101 / 2;

// Upper bound of Cvs = (q μ / (47 ΔP))^0.667 / FS, from A^0.667 <= sqrt(A)
// for A < 1, A^0.667 <= A for A >= 1 and FS >= FL^-0.333 >= min(1, 1 / FL).
double LaminarCvUpperBound(double a, double FL) {
  return (a < 1.0 ? std::sqrt(a) : a) * std::max(1.0, FL);
}

// Lower bound of qs = 47 ΔP (FS C)^1.5 / μ with the same bound on FS.
double LaminarFlowLowerBound(double dP, double C, double mu, double FL) {
  const double fsC = std::min(1.0, 1.0 / FL) * C;
  return kLaminarConstant * dP * fsC * std::sqrt(fsC) / mu;
}

// Pressure drop ratio factor xT used for every gas and steam trim.
constexpr double kGasXT = 0.15;
// Ratio of specific heats of air; Fk = k / 1.4.
constexpr double kAirSpecHeatRatio = 1.4;
// Expansion factor Y = 1 - x / (3 Fk xT); 0.667 at the choked limit.
constexpr double kExpansionDivisor = 3.0;
constexpr double kChokedExpansionFactor = 0.667;
// Gas: q (scfh) = N7 Cv P1 Y sqrt(x / (Gf T1 Z)), N7 = 1360 (psia, °R).
constexpr double kN7 = 1360.0;
// Steam: w (lb/h) = N6 Cv Y sqrt(x P1 ρ1), N6 = 63.3 (psia, lb/ft³).
constexpr double kN6 = 63.3;
// N6 x 0.667, the choked steam constant as written in the sizing equations.
constexpr double kN6Choked = 42.2211;

}  // namespace

// Absolute pressures and the other locals that every branch reads.
struct TCvCalc::Conditions {
  double q;   // flow in internal units (gpm, scfh, lb/h)
  double P1;  // inlet pressure, psia
  double P2;  // outlet pressure, psia
  double dP;  // P1 - P2, psi
  double T1;  // inlet temperature, °R
  double FL;  // liquid pressure recovery factor
};

bool TCvCalc::SessionGageP() const {
  return context_ != nullptr && context_->GageP();
}
double TCvCalc::SessionSuperheatfactor() const {
  return context_ != nullptr ? context_->Superheatfactor() : 1.0;
}
double TCvCalc::SessionControlFL() const {
  return context_ != nullptr ? context_->ControlFL() : 0.0;
}

double TCvCalc::PipingFactor(double cv) {
  const double fp = CalcFp(Fvalvesize, fUpDiam, fDownDiam, cv);
  if (std::isnan(fp)) pipingFactorUndefined_ = true;
  factors_.Fp = fp;
  return fp;
}

void TCvCalc::CalculateCv() {
  // A. Preparation.
  pipingFactorUndefined_ = false;
  Conditions c{};
  c.q = Fflow * Ffmf;
  if (Fvp == 0.0) Fvp = kZeroPressureStandIn;
  if (Fcp == 0.0) Fcp = kZeroPressureStandIn;
  c.T1 = Fintemp + kRankineOffset;
  const bool gage = SessionGageP();
  const double p1 = LimitInletPressure(Ffluidtype, Fp1, Fvp, gage);
  const double p2 = LimitOutletPressure(p1, Fp2);
  c.P1 = gage ? p1 + kAtmospherePsi : p1;
  c.P2 = gage ? p2 + kAtmospherePsi : p2;
  c.dP = c.P1 - c.P2;
  factors_ = {};
  factors_.P1 = c.P1;
  factors_.P2 = c.P2;
  factors_.DeltaP = c.dP;
  factors_.X = c.dP / c.P1;
  FflowWarning.clear();
  fGVF = 1.0;
  fGVFp1 = 1.0;
  Fprf = FTabFe;
  c.FL = Fprf;

  bool choked = false;
  double xT = 0.0;
  switch (Ffluidtype) {
    case kLiquid:
      choked = CalculateLiquid(c);
      break;
    case kGas:
      choked = CalculateGas(c);
      xT = kGasXT;
      break;
    default:
      choked = CalculateSteam(c);
      xT = kGasXT;
      break;
  }
  Finish(choked, xT);
}

bool TCvCalc::CalculateLiquid(const Conditions& c) {
  const double Gf = Fsg;
  const double FL = c.FL;
  const double d = Fvalvesize;
  const double mu = Fvisc;
  const double FF = kFFBase - kFFSlope * std::sqrt(Fvp / Fcp);
  const double dPmax = FL * FL * (c.P1 - FF * Fvp);  // choked drop ΔPmax = FL² (P1 - FF Pv)
  FDPm = dPmax;
  const bool choked = c.dP >= dPmax;
  const double d4 = d * d * d * d;
  TSizingFactors& f = factors_;
  f.FL = FL;
  f.FF = FF;
  f.DeltaPMax = dPmax;
  f.Sigma = (c.P1 - Fvp) / c.dP;  // cavitation index σ = (P1 - Pv) / ΔP
  f.Choked = choked;
  f.Why = choked ? (c.P2 < Fvp ? "choked: ΔP ≥ ΔPmax = FL² (P1 - FF Pv), and P2 < Pv: flashing"
                               : "choked: ΔP ≥ ΔPmax = FL² (P1 - FF Pv), and P2 > Pv: cavitating")
                 : "not choked: ΔP < ΔPmax = FL² (P1 - FF Pv)";
  f.FR = 1.0;
  f.Regime = "turbulent";
  // The FR the equations applied: above the turbulent limit none, that is
  // 1; below the laminar limit the streamline equation replaces the
  // correlation, and its result over the turbulent one is the factor it
  // amounts to (`streamline`, the correlation being meaningless there).
  const auto noteFR = [&f](double FR, double streamline) {
    const bool turbulent = FR > kFRTurbulentLimit;
    const bool laminar = FR < kFRLaminarLimit;
    f.FR = turbulent ? 1.0 : laminar ? streamline : FR;
    f.Regime = turbulent ? "turbulent" : laminar ? "laminar" : "transitional";
  };
  // Rev = N4 Fd q / (ν sqrt(C FL)) (FL² C² / (N2 d⁴) + 1)^¼, ν = μ / Gf (cSt).
  const auto noteRev = [&](double q, double C) {
    if (!(mu > 0.0 && Gf > 0.0 && C > 0.0)) return;
    f.Rev = kN4 * kFd * q / ((mu / Gf) * std::sqrt(C * FL)) *
            std::pow((FL * FL * C * C) / (kN2 * d4) + 1.0, 0.25);
  };
  const auto FS = [&](double Cx) {
    return (std::pow(kFd, kFsExponentFd) / std::pow(FL, kFsExponentFL)) *
           std::pow((FL * FL * Cx * Cx) / (kN2 * d4) + 1.0, kFsExponentOuter);
  };

  if (FCalcforCv) {
    double C = c.q / std::sqrt(c.dP / Gf);  // C = q / sqrt(ΔP / Gf)
    if (choked) {
      C = (c.q / FL) * std::sqrt(Gf / (c.P1 - FF * Fvp));
      if (c.P2 < Fvp) FflowWarning = kWarningFlashing;
      if (c.P2 > Fvp) FflowWarning = kWarningCavitating;
    }
    const double a = c.q * mu / (kLaminarConstant * c.dP);
    if (!(LaminarCvUpperBound(a, FL) / C < kCertainlyTurbulentCvRatio)) {
      const double Cvs = std::pow(a, kLaminarCvExponent) / FS(C);
      const double FR = kFRCvModeOffset - kFRSlope * std::pow(Cvs / C, kFRCvModeExponent);
      noteFR(FR, C / Cvs);  // C = Cturbulent / FR
      if (FR < kFRLaminarLimit) {
        C = Cvs;
      } else if (FR <= kFRTurbulentLimit) {
        C = c.q / (std::sqrt(c.dP / Gf) * FR);
      }
    }
    uncorrectedCv_ = C;
    noteRev(c.q, C);
    const double Fp = PipingFactor(C);
    if (c.dP < dPmax) C = C / Fp;  // a choked liquid gets no piping correction
    FCalculatedCv = C;
    return choked;
  }

  const double C = FListCv;
  FCalculatedCv = C;
  double q = C * std::sqrt(c.dP / Gf);
  if (choked) {
    q = FL * C * std::sqrt((c.P1 - FF * Fvp) / Gf);
    FflowWarning = c.P2 > Fvp ? kWarningCavitating : kWarningFlashing;
  }
  Fflow = q;
  // With no viscosity the laminar flow qs is infinite: no correction.
  if (mu > 0.0 &&
      !(Fflow / LaminarFlowLowerBound(c.dP, C, mu, FL) < kCertainlyTurbulentFlowRatio)) {
    const double qs = kLaminarConstant * c.dP * std::pow(FS(C) * C, kLaminarFlowExponent) / mu;
    const double FR = kFRFlowModeOffset - kFRSlope * std::pow(Fflow / qs, kFRFlowModeExponent);
    noteFR(FR, qs / Fflow);  // q = qturbulent FR
    if (FR < kFRLaminarLimit) {
      Fflow = qs;
    } else if (FR <= kFRTurbulentLimit) {
      Fflow = std::sqrt(c.dP / Gf) * C * FR;
    }
  }
  noteRev(Fflow, C);
  const double Fp = PipingFactor(C);
  if (c.dP < dPmax) Fflow = Fflow * Fp;
  Fflow = Fflow / Ffmf;
  return choked;
}

bool TCvCalc::CalculateGas(const Conditions& c) {
  const double Gf = Fsg;
  fGVF = (kStandardTempRankine / c.T1) * (c.P2 / kAtmospherePsi) * kCuFtPerHourPerGpm;
  fGVFp1 = (kStandardTempRankine / c.T1) * (c.P1 / kAtmospherePsi) * kCuFtPerHourPerGpm;
  const double k = Fk;
  const double Fk_ = k / kAirSpecHeatRatio;  // ratio of specific heats factor Fk
  double x = c.dP / c.P1;                    // pressure drop ratio
  const bool choked = !(x <= kGasXT * k / kAirSpecHeatRatio);
  double Y = kChokedExpansionFactor;
  if (choked) {
    FflowWarning = kWarningSonic;
    x = Fk_ * kGasXT;  // limited at the choked ratio Fk xT
  } else {
    Y = 1.0 - x / (kExpansionDivisor * Fk_ * kGasXT);
  }
  NoteCompressible(Fk_, Y, choked);
  FDPm = c.P1 - c.P1 * (1.0 - x);
  // q = N7 Cv P1 Y sqrt(x / (Gf T1 Z))
  const double perCv = kN7 * c.P1 * Y * std::sqrt(x / (Gf * c.T1 * Fz));
  if (FCalcforCv) {
    const double C = c.q / perCv;
    uncorrectedCv_ = C;
    FCalculatedCv = C / PipingFactor(C);
  } else {
    const double q = perCv * FListCv;
    Fflow = q * PipingFactor(FListCv) / Ffmf;
  }
  return choked;
}

bool TCvCalc::CalculateSteam(const Conditions& c) {
  const double rho1 = SteamDensity(c.P1);
  fGVFp1 = rho1;
  fGVF = SteamDensity(c.P2);
  const double k = SteamSpecHeatRatio(c.P1);
  Fk = k;
  const double Fk_ = k / kAirSpecHeatRatio;
  double x = c.dP / c.P1;
  const bool choked = !(x <= kGasXT * k / kAirSpecHeatRatio);
  double perCv = 0.0;  // w per unit Cv = N6 Y sqrt(x P1 ρ1)
  if (choked) {
    FflowWarning = kWarningSonic;
    x = Fk_ * kGasXT;
    perCv = kN6Choked * std::sqrt(x * c.P1 * rho1);
  } else {
    const double Y = 1.0 - x / (kExpansionDivisor * Fk_ * kGasXT);
    perCv = kN6 * Y * std::sqrt(x * c.P1 * rho1);
  }
  NoteCompressible(
      Fk_, choked ? kChokedExpansionFactor : 1.0 - x / (kExpansionDivisor * Fk_ * kGasXT), choked);
  FDPm = c.P1 - c.P1 * (1.0 - x);
  if (FCalcforCv) {
    const double C = c.q / perCv;
    uncorrectedCv_ = C;
    FCalculatedCv = C / PipingFactor(C);
  } else {
    const double q = perCv * FListCv;
    Fflow = q * PipingFactor(FListCv) / Ffmf;
  }
  return choked;
}

void TCvCalc::NoteCompressible(double specHeatFactor, double Y, bool choked) {
  TSizingFactors& f = factors_;
  f.Fk = specHeatFactor;
  f.XT = kGasXT;
  f.XChoked = specHeatFactor * kGasXT;
  f.Y = Y;
  f.Choked = choked;
  f.Why = choked ? "choked (sonic): x ≥ Fk xT; x is limited to Fk xT and Y to 0.667"
                 : "not choked: x < Fk xT";
}

void TCvCalc::Finish(bool choked, double xT) {
  fXt = xT;
  if (!FlinTaper) Fprf = SessionControlFL();
  if (FCalcforCv) {
    // Where Fp has no real value (CalcFp), the Cv has none either; the
    // capacity is then judged on the Cv without the piping correction, so an
    // undersized valve is still reported.
    const double capacityCv = std::isnan(FCalculatedCv) ? uncorrectedCv_ : FCalculatedCv;
    if (capacityCv > FListCv) {
      FflowWarning = kWarningCapacityExceeded;
    } else if (!choked) {
      FflowWarning.clear();
    }
    // The capacity test above is made on the saturated-steam Cv.
    FCalculatedCv = FCalculatedCv * SessionSuperheatfactor();
  } else {
    if (!choked) FflowWarning.clear();
    Fflow = Fflow / SessionSuperheatfactor();
  }
}

}  // namespace kesu
