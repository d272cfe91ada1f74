#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "calc/CalcSessionContext.h"

namespace kesu {

// Sliding-gate valve style, carried for other pages.
enum class TValvestyle : std::int32_t { BPRV, Piloted, PRV, DCV };

// Flow warning texts; the empty text means none.
inline constexpr const char* kWarningFlashing = "Flashing";
inline constexpr const char* kWarningCavitating = "Cavitating";
inline constexpr const char* kWarningSonic = "Sonic";
inline constexpr const char* kWarningCapacityExceeded = "Valve capacity exceeded";

// Type, property name and field name of every calculator property, in the
// declared order. Units and roles:
//   P1, P2        psi, gage when the session's GageP is true, else absolute (in)
//   Flow          user's flow unit (in in Cv mode, out in flow mode)
//   SG            specific gravity Gf, liquid to water, gas to air (in)
//   Prf           FL used or reported (out)
//   Xt            xT used: 0 liquid, 0.15 gas and steam (out)
//   TabFe         FL of the selected valve or trim (in)
//   PMF           psi per user pressure unit (carried)
//   FMF           internal flow unit per user flow unit (in)
//   VP, CP        vapour and critical pressure, psia (in/out: 0 becomes 0.0001)
//   Visc          centipoise (in)
//   SpecHeat      ratio of specific heats k (in for gas, out for steam)
//   Compress      compressibility Z (in)
//   Dpm           maximum (liquid) or effective (gas, steam) sizing drop, psi (out)
//   ListCv        Cv of the selected valve or trim (in)
//   TabularCv     catalogue Cv of the selected valve (carried)
//   UpDiam, DownDiam  pipe nominal sizes D1, D2, inches (in)
//   GVF, GVFp1    outlet and inlet volume factor (gas) or density (steam) (out)
//   CalculatedCv  required Cv, or a copy of ListCv in flow mode (out)
//   ValveSize     valve nominal size d, inches (in)
//   InTemp        inlet temperature, °F (in)
//   Fluid         1 liquid, 2 gas, anything else steam (in)
//   FlowWarning   warning text (out)
//   CalcforCv     true: Cv mode, false: flow mode (in)
//   linTaper      true while the on/off port style is selected (in)
// ValveID, Schedindex, Schedindexdown, Style and SGstyle are carried for the
// pages and never read by the calculation.
#define KESU_TCVCALC_PROPERTIES(X)                 \
  X(double, P1, Fp1)                               \
  X(double, P2, Fp2)                               \
  X(double, Flow, Fflow)                           \
  X(double, SG, Fsg)                               \
  X(double, Prf, Fprf)                             \
  X(double, Xt, fXt)                               \
  X(double, TabFe, FTabFe)                         \
  X(double, PMF, Fpmf)                             \
  X(double, FMF, Ffmf)                             \
  X(double, VP, Fvp)                               \
  X(double, CP, Fcp)                               \
  X(double, Visc, Fvisc)                           \
  X(double, SpecHeat, Fk)                          \
  X(double, Compress, Fz)                          \
  X(double, Dpm, FDPm)                             \
  X(double, ListCv, FListCv)                       \
  X(double, TabularCv, FTabularCv)                 \
  X(double, UpDiam, fUpDiam)                       \
  X(double, DownDiam, fDownDiam)                   \
  X(double, GVF, fGVF)                             \
  X(double, GVFp1, fGVFp1)                         \
  X(double, CalculatedCv, FCalculatedCv)           \
  X(float, ValveSize, Fvalvesize)                  \
  X(float, InTemp, Fintemp)                        \
  X(std::int32_t, Fluid, Ffluidtype)               \
  X(std::int32_t, ValveID, Fvalveid)               \
  X(std::int32_t, Schedindex, FSchedindex)         \
  X(std::int32_t, Schedindexdown, FSchedindexdown) \
  X(std::string, FlowWarning, FflowWarning)        \
  X(std::string, Style, FStyle)                    \
  X(bool, CalcforCv, FCalcforCv)                   \
  X(bool, linTaper, FlinTaper)                     \
  X(TValvestyle, SGstyle, FSGstyle)

// What one CalculateCv used and decided, for an engineer who checks the
// answer (ISA-75.01 names; pressures psia, drops psi). Quantities that do
// not apply to the fluid state, or that the calculation did not reach, are
// NaN. Recording them changes no result.
struct TSizingFactors {
  static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  double P1 = kNone, P2 = kNone;  // absolute, after the pressure limits
  double DeltaP = kNone;          // ΔP = P1 - P2
  double X = kNone;               // pressure drop ratio x = ΔP / P1
  double Fp = kNone;              // piping geometry factor (NaN: none exists)
  // Liquids.
  double FL = kNone;         // liquid pressure recovery factor
  double FF = kNone;         // critical pressure ratio factor 0.96 - 0.28 sqrt(Pv / Pc)
  double DeltaPMax = kNone;  // choked drop FL² (P1 - FF Pv)
  double Sigma = kNone;      // cavitation index σ = (P1 - Pv) / ΔP
  double FR = kNone;         // Reynolds number factor applied; 1 where the flow is turbulent
  double Rev = kNone;        // valve Reynolds number
  std::string Regime;        // "turbulent", "transitional" or "laminar"
  // Gases and steam.
  double Fk = kNone;       // ratio of specific heats factor k / 1.4
  double XT = kNone;       // pressure drop ratio factor
  double XChoked = kNone;  // Fk xT, the ratio at which the flow chokes
  double Y = kNone;        // expansion factor
  bool Choked = false;
  std::string Why;  // the choked-flow (or flashing) decision, in words
};

// The control valve sizing calculator: ISA liquid, gas and steam sizing in US
// customary units. One per session; every call works only from the current
// property values, and a caller that evaluates several conditions sets every
// input again before each call. A new calculator has every number 0, every
// Boolean false and every text empty.
class TCvCalc {
 public:
  // `context` must outlive the calculator; nullptr means the values false,
  // 1.0 and 0 for GageP, Superheatfactor and ControlFL.
  explicit TCvCalc(const CalcSessionContext* context = nullptr) : context_(context) {}

// The macro arguments are a type and names, which cannot be parenthesized.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KESU_TCVCALC_ACCESSORS(Type, Property, Field) \
  [[nodiscard]] const Type& Property() const {        \
    return Field;                                     \
  }                                                   \
  void Set##Property(Type value) {                    \
    Field = std::move(value);                         \
  }
  KESU_TCVCALC_PROPERTIES(KESU_TCVCALC_ACCESSORS)
#undef KESU_TCVCALC_ACCESSORS
  // NOLINTEND(bugprone-macro-parentheses)

  // Copies every property value of `other`; this calculator keeps its own
  // session context.
  void AssignProperties(const TCvCalc& other) {
    const CalcSessionContext* own = context_;
    *this = other;
    context_ = own;
  }

  // Computes the required Cv (CalcforCv true) or the flow that ListCv passes
  // (CalcforCv false) and leaves CalculatedCv, Flow, Prf, Xt, Dpm,
  // FlowWarning, GVF, GVFp1 and, for steam, SpecHeat. P1 and P2 are never
  // changed. Never fails: implausible pressures are corrected silently. Where
  // the piping geometry factor has no real value (an outlet pipe larger than
  // the inlet pipe with a valve the inlet's size, at a large Cv), CalculatedCv
  // or Flow is NaN: the caller says so in words.
  void CalculateCv();

  // The last calculation met a piping geometry factor without real value;
  // its Cv (or flow) is then NaN.
  [[nodiscard]] bool PipingFactorUndefined() const {
    return pipingFactorUndefined_;
  }

  // The factors of the last calculation.
  [[nodiscard]] const TSizingFactors& Factors() const {
    return factors_;
  }

 private:
  struct Conditions;  // the prepared absolute pressures and locals of one call
  bool CalculateLiquid(const Conditions& c);
  bool CalculateGas(const Conditions& c);
  bool CalculateSteam(const Conditions& c);
  void Finish(bool choked, double xT);
  // Records the factors of a gas or steam calculation.
  void NoteCompressible(double specHeatFactor, double Y, bool choked);
  // CalcFp for the valve and pipes at flow coefficient `cv`, noting when it
  // has no value.
  double PipingFactor(double cv);

  bool SessionGageP() const;
  double SessionSuperheatfactor() const;
  double SessionControlFL() const;

  const CalcSessionContext* context_;
  // The required Cv before the piping correction, of the last Cv-mode call.
  double uncorrectedCv_ = 0;
  bool pipingFactorUndefined_ = false;
  TSizingFactors factors_;

  // NOLINTNEXTLINE(bugprone-macro-parentheses): a type and a field name
#define KESU_TCVCALC_FIELD(Type, Property, Field) Type Field{};
  KESU_TCVCALC_PROPERTIES(KESU_TCVCALC_FIELD)
#undef KESU_TCVCALC_FIELD
};

}  // namespace kesu
