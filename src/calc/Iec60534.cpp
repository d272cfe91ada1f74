#include "calc/Iec60534.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "calc/SiUnits.h"

namespace kesu {
namespace {

// Numerical constants of IEC 60534-2-1 for Kv, kPa, mm, m³/h, kg/h, K.
constexpr double kN1 = 1e-1;      // liquid volume flow
constexpr double kN2 = 1.6e-3;    // piping geometry factor
constexpr double kN4 = 7.07e-2;   // valve Reynolds number
constexpr double kN5 = 1.8e-3;    // xTP
constexpr double kN6 = 3.16;      // gas mass flow, kg/m³
constexpr double kN9 = 2.46e1;    // gas volume flow at 0 °C, 101.325 kPa
constexpr double kN18 = 8.65e-1;  // full-size or reduced trim
constexpr double kN22 = 1.73e1;   // non-turbulent gas, volume flow at 0 °C, 101.325 kPa
constexpr double kN32 = 1.4e2;    // reduced trim

// Ratio of specific heats of air: Fγ = γ / 1.4.
constexpr double kAirGamma = 1.4;
// Below this valve Reynolds number the flow is not turbulent.
constexpr double kTurbulentReynolds = 10000.0;
// Below this, only the laminar FR equation applies.
constexpr double kLaminarOnlyReynolds = 10.0;
// FL critical pressure ratio factor FF = 0.96 - 0.28 sqrt(pv / pc).
constexpr double kFFBase = 0.96;
constexpr double kFFSlope = 0.28;

constexpr double kRelativeTolerance = 1e-13;
constexpr int kMaxFixedPointSteps = 500;
constexpr int kMaxBisectionSteps = 200;

double Square(double v) {
  return v * v;
}

bool Positive(double v) {
  return std::isfinite(v) && v > 0;
}

TIecResult Refused(std::string why) {
  TIecResult r;
  r.problem = std::move(why);
  return r;
}

// Loss and Bernoulli coefficients of the reducers next to the valve:
//   ζ1 = 0.5 (1 - (d/D1)²)², ζ2 = 1.0 (1 - (d/D2)²)², ζB = 1 - (d/D)⁴.
struct Fittings {
  double zeta1 = 0, zeta2 = 0, zetaB1 = 0, zetaB2 = 0;
  [[nodiscard]] double Sum() const {
    return zeta1 + zeta2 + zetaB1 - zetaB2;  // Σζ = ζ1 + ζ2 + ζB1 - ζB2
  }
  [[nodiscard]] double Inlet() const {
    return zeta1 + zetaB1;  // ζ1 + ζB1
  }
  [[nodiscard]] bool Any() const { return zeta1 != 0 || zeta2 != 0; }
};

Fittings FittingsOf(const TIecValve& v) {
  Fittings f;
  if (v.D1 > v.d) {
    const double r = v.d / v.D1;
    f.zeta1 = 0.5 * Square(1 - r * r);
    f.zetaB1 = 1 - Square(r * r);
  }
  if (v.D2 > v.d) {
    const double r = v.d / v.D2;
    f.zeta2 = 1.0 * Square(1 - r * r);
    f.zetaB2 = 1 - Square(r * r);
  }
  return f;
}

// Fp = (1 + Σζ / N2 (C / d²)²)^-½; NaN where it has no real value.
double PipingFactor(const Fittings& f, double C, double d) {
  const double inner = 1 + f.Sum() / kN2 * Square(C / (d * d));
  return inner > 0 ? 1 / std::sqrt(inner) : std::nan("");
}

// Rev = N4 Fd Q / (ν sqrt(C FL)) (FL² C² / (N2 D⁴) + 1)^¼, D the inlet pipe.
double ValveReynolds(const TIecValve& v, double Q, double nu, double C) {
  const double D = v.D1 > 0 ? v.D1 : v.d;
  return kN4 * v.Fd * Q / (nu * std::sqrt(C * v.FL)) *
         std::pow(Square(v.FL * C) / (kN2 * Square(D * D)) + 1, 0.25);
}

// Reynolds number factor FR of non-turbulent flow, at most 1:
//   full-size trim, within its range C/d² < 0.016 N18: n1 = N2 / (C/d²)²;
//   reduced trim, and full-size beyond that range:     n2 = 1 + N32 (C/d²)^⅔;
//   transitional FR = 1 + 0.33 FL^½ / n^¼ log10(Rev / 10000),
//   laminar      FR = 0.026 / FL sqrt(n Rev); the smaller applies, and
//   only the laminar one below Rev = 10.
double ReynoldsFactor(const TIecValve& v, double Rev, double C) {
  const double cOverD2 = C / (v.d * v.d);
  const bool fullSizeRange = !v.reducedTrim && cOverD2 < 0.016 * kN18;
  const double n = fullSizeRange ? kN2 / Square(cOverD2) : 1 + kN32 * std::pow(cOverD2, 2.0 / 3.0);
  const double laminar = 0.026 / v.FL * std::sqrt(n * Rev);
  const double transitional =
      1 + 0.33 * std::sqrt(v.FL) / std::pow(n, 0.25) * std::log10(Rev / kTurbulentReynolds);
  const double FR = Rev < kLaminarOnlyReynolds ? laminar : std::min(laminar, transitional);
  return std::min(FR, 1.0);
}

// C = f(C) solved by plain iteration from `start`; NaN when it does not settle.
double FixedPoint(const std::function<double(double)>& f, double start) {
  double C = start;
  for (int i = 0; i < kMaxFixedPointSteps; ++i) {
    const double next = f(C);
    if (!Positive(next)) return std::nan("");
    if (std::abs(next - C) <= kRelativeTolerance * next) return next;
    C = next;
  }
  return std::nan("");
}

// A root of h above `lo`, where h(lo) ≤ 0, by doubling then bisecting in
// log C; a NaN of h counts as above the root (the equations have no value
// there). NaN when h(lo) is not ≤ 0 or h never turns.
double RootAbove(const std::function<double(double)>& h, double lo) {
  constexpr double kWidestBracket = 1e12;
  if (!(h(lo) <= 0)) return std::nan("");
  const double start = lo;
  double hi = lo;
  while (h(hi) <= 0) {
    lo = hi;
    hi *= 2;
    if (hi > start * kWidestBracket) return std::nan("");
  }
  for (int i = 0; i < kMaxBisectionSteps && hi - lo > kRelativeTolerance * hi; ++i) {
    const double mid = std::sqrt(lo * hi);
    (h(mid) <= 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Non-turbulent flow: C FR(C) = Cbase, with Rev taken at C. Close-coupled
// fittings are left out, as the standard has no data for them here.
bool SolveNonTurbulent(TIecResult& r, const TIecValve& v, double Cbase, double Qrev, double nu) {
  const auto FRat = [&](double c) { return ReynoldsFactor(v, ValveReynolds(v, Qrev, nu, c), c); };
  const double C = RootAbove([&](double c) { return c * FRat(c) - Cbase; }, Cbase);
  if (!Positive(C)) return false;
  r.Kv = C;
  r.Fp = 1;
  r.Rev = ValveReynolds(v, Qrev, nu, C);
  r.FR = FRat(C);
  r.turbulent = false;
  return true;
}

bool ValveUsable(const TIecValve& v) {
  return Positive(v.d) && Positive(v.FL) && v.FL <= 1 && Positive(v.Fd) && v.Fd <= 1 &&
         std::isfinite(v.D1) && std::isfinite(v.D2) && v.D1 >= 0 && v.D2 >= 0;
}

const char* const kNoPipingFactor =
    "the piping geometry factor has no value for this valve in these pipes";
const char* const kNoSolution = "the sizing equations have no solution for this service";

}  // namespace

TIecResult IecLiquidKv(const TIecLiquid& s, const TIecValve& v) {
  if (!ValveUsable(v)) return Refused("the valve's size, FL or Fd is not usable");
  if (!(Positive(s.Q) && Positive(s.p1) && Positive(s.density) && std::isfinite(s.p2) &&
        s.p2 >= 0 && std::isfinite(s.pv) && s.pv >= 0 && Positive(s.pc) && std::isfinite(s.nu) &&
        s.nu >= 0))
    return Refused("the service's flow, pressures or properties are not usable");
  const double dp = s.p1 - s.p2;
  if (!(dp > 0)) return Refused("the outlet pressure is not below the inlet pressure");
  const double FF = kFFBase - kFFSlope * std::sqrt(std::min(s.pv / s.pc, 1.0));
  const double chokeBase = s.p1 - FF * s.pv;  // p1 - FF pv
  if (!(chokeBase > 0)) return Refused("the vapour pressure is above the inlet pressure");
  const double rel = s.density / kReferenceWaterDensity;  // ρ1 / ρo
  const Fittings fit = FittingsOf(v);
  const double d2 = v.d * v.d;

  TIecResult r;
  // FLP = FL / sqrt(1 + FL² / N2 (ζ1 + ζB1) (C/d²)²); FLP = FL without fittings.
  const auto FLPat = [&](double C) {
    return v.FL / std::sqrt(1 + Square(v.FL) / kN2 * fit.Inlet() * Square(C / d2));
  };
  // Turbulent: C = Q / (N1 Fp) sqrt((ρ1/ρo) / Δp) while Δp < (FLP/Fp)² (p1 - FF pv),
  // else the choked C = Q / (N1 FLP) sqrt((ρ1/ρo) / (p1 - FF pv)).
  const auto turbulent = [&](double C) {
    const double Fp = PipingFactor(fit, C, v.d);
    const double FLP = FLPat(C);
    const bool choked = dp >= Square(FLP / Fp) * chokeBase;
    return choked ? s.Q / (kN1 * FLP) * std::sqrt(rel / chokeBase)
                  : s.Q / (kN1 * Fp) * std::sqrt(rel / dp);
  };
  const double Cstart = s.Q / kN1 * std::sqrt(rel / std::min(dp, Square(v.FL) * chokeBase));
  const double C = fit.Any() ? FixedPoint(turbulent, Cstart) : turbulent(Cstart);
  if (!Positive(C)) return Refused(kNoPipingFactor);
  r.Kv = C;
  r.Fp = PipingFactor(fit, C, v.d);
  r.FLP = FLPat(C);
  r.choked = dp >= Square(r.FLP / r.Fp) * chokeBase;
  if (s.nu > 0) {
    r.Rev = ValveReynolds(v, s.Q, s.nu, C);
    if (r.Rev < kTurbulentReynolds) {
      // C = Q / (N1 FR) sqrt((ρ1/ρo) / Δp)
      r.choked = false;
      r.FLP = v.FL;
      if (!SolveNonTurbulent(r, v, s.Q / kN1 * std::sqrt(rel / dp), s.Q, s.nu))
        return Refused(kNoSolution);
    }
  }
  r.valid = true;
  return r;
}

TIecResult IecGasKv(const TIecGas& s, const TIecValve& v) {
  if (!ValveUsable(v) || !Positive(v.xT) || v.xT > 1)
    return Refused("the valve's size, FL, xT or Fd is not usable");
  const bool byVolume = s.Q > 0;
  const bool propertiesUsable =
      byVolume ? Positive(s.Q) && s.W == 0 && Positive(s.M) && Positive(s.T1) && Positive(s.Z)
               : Positive(s.W) && Positive(s.density);
  if (!(propertiesUsable && Positive(s.p1) && Positive(s.gamma) && std::isfinite(s.p2) &&
        s.p2 >= 0 && std::isfinite(s.nu) && s.nu >= 0))
    return Refused("the service's flow, pressures or properties are not usable");
  const double dp = s.p1 - s.p2;
  if (!(dp > 0)) return Refused("the outlet pressure is not below the inlet pressure");
  const double x = dp / s.p1;                 // x = Δp / p1
  const double Fgamma = s.gamma / kAirGamma;  // Fγ = γ / 1.4
  const Fittings fit = FittingsOf(v);
  const double d2 = v.d * v.d;

  // xTP = (xT / Fp²) / (1 + xT (ζ1 + ζB1) / N5 (C/d²)²)
  const auto xTPat = [&](double C, double Fp) {
    return v.xT / Square(Fp) / (1 + v.xT * fit.Inlet() / kN5 * Square(C / d2));
  };
  // The C of a flow at ratio xs (x limited to Fγ xTP) and expansion factor Y:
  //   Q = N9 Fp C p1 Y sqrt(x / (M T1 Z)),  W = N6 Fp C Y sqrt(x p1 ρ1).
  const auto coefficient = [&](double Fp, double xs, double Y) {
    return byVolume ? s.Q / (kN9 * Fp * s.p1 * Y) * std::sqrt(s.M * s.T1 * s.Z / xs)
                    : s.W / (kN6 * Fp * Y * std::sqrt(xs * s.p1 * s.density));
  };
  // Y = 1 - x / (3 Fγ xTP)
  const auto turbulent = [&](double C) {
    const double Fp = PipingFactor(fit, C, v.d);
    const double xChoked = Fgamma * xTPat(C, Fp);
    const double xs = std::min(x, xChoked);
    return coefficient(Fp, xs, 1 - xs / (3 * xChoked));
  };
  const double C = FixedPoint(turbulent, turbulent(coefficient(1, x, 1)));
  if (!Positive(C)) return Refused(kNoPipingFactor);
  TIecResult r;
  r.Kv = C;
  r.Fp = PipingFactor(fit, C, v.d);
  r.xTP = xTPat(C, r.Fp);
  r.choked = x >= Fgamma * r.xTP;
  r.Y = 1 - std::min(x, Fgamma * r.xTP) / (3 * Fgamma * r.xTP);
  if (byVolume && s.nu > 0) {
    // Reynolds number on the volume flow at 0 °C and 101.325 kPa, and the
    // non-turbulent equation C = Q / (N22 FR) sqrt(M T1 / (Δp (p1 + p2))).
    r.Rev = ValveReynolds(v, s.Q, s.nu, C);
    if (r.Rev < kTurbulentReynolds) {
      r.choked = false;
      r.Y = 0;
      r.xTP = v.xT;
      const double Cbase = s.Q / kN22 * std::sqrt(s.M * s.T1 / (dp * (s.p1 + s.p2)));
      if (!SolveNonTurbulent(r, v, Cbase, s.Q, s.nu)) return Refused(kNoSolution);
    }
  }
  r.valid = true;
  return r;
}

namespace {

// The flow whose required Kv is `kv`. The required Kv is nearly
// proportional to the flow (exactly, for a turbulent service without
// reducers), so scaling the flow by kv / Kv(flow) from a first turbulent
// estimate converges in a few steps; should it not, the answer is bracketed
// and bisected, since the required Kv grows with the flow.
TIecFlow FlowFor(const std::function<TIecResult(double)>& size, double kv, double estimate) {
  TIecFlow out;
  if (!Positive(kv) || !Positive(estimate)) {
    out.problem = "the flow coefficient is not usable";
    return out;
  }
  constexpr double kLowestEstimateFraction = 1e-6;
  constexpr double kAgreement = 1e-9;
  constexpr int kMaxScalingSteps = 60;
  double scaled = estimate;
  for (int i = 0; i < kMaxScalingSteps && Positive(scaled); ++i) {
    const TIecResult r = size(scaled);
    if (!r.valid) break;
    if (std::abs(r.Kv / kv - 1) <= kRelativeTolerance) {
      out.flow = scaled;
      out.sizing = r;
      out.valid = true;
      return out;
    }
    scaled *= kv / r.Kv;
  }
  std::string problem;
  const double flow = RootAbove(
      [&](double q) {
        const TIecResult r = size(q);
        if (!r.valid) problem = r.problem;
        return r.valid ? r.Kv - kv : std::nan("");
      },
      estimate * kLowestEstimateFraction);
  if (Positive(flow)) out.sizing = size(flow);
  if (!Positive(flow) || !out.sizing.valid || !(std::abs(out.sizing.Kv / kv - 1) < kAgreement)) {
    out.problem = problem.empty() ? kNoSolution : problem;
    return out;
  }
  out.flow = flow;
  out.valid = true;
  return out;
}

}  // namespace

TIecFlow IecLiquidFlow(TIecLiquid s, const TIecValve& v, double kv) {
  const double estimate =
      kN1 * kv * std::sqrt(std::max(s.p1 - s.p2, 0.0) / (s.density / kReferenceWaterDensity));
  return FlowFor(
      [&](double q) {
        s.Q = q;
        return IecLiquidKv(s, v);
      },
      kv, estimate);
}

TIecFlow IecGasFlow(TIecGas s, const TIecValve& v, double kv) {
  const bool byVolume = s.Q > 0;
  const double x = s.p1 > 0 ? std::max(s.p1 - s.p2, 0.0) / s.p1 : 0;
  const double estimate = byVolume ? kN9 * kv * s.p1 * std::sqrt(x / (s.M * s.T1 * s.Z))
                                   : kN6 * kv * std::sqrt(x * s.p1 * s.density);
  return FlowFor(
      [&](double flow) {
        (byVolume ? s.Q : s.W) = flow;
        return IecGasKv(s, v);
      },
      kv, estimate);
}

}  // namespace kesu
