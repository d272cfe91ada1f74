// One sizing as a value: the calculator at maximum, minimum and normal flow,
// and the pipe velocities of the normal (and minimum and maximum) flow.
#include "workflow/SizingRun.h"

#include <cmath>
#include <utility>

#include "calc/CalcSessionContext.h"
#include "calc/Constants.h"
#include "calc/FluidType.h"
#include "calc/PipingGeometry.h"
#include "refdata/Units.h"

namespace kesu {

namespace {

// Upper end of the outlet bracket of the specified-flow search, as a
// fraction of the inlet pressure.
constexpr double kSearchMaxP2Fraction = 0.9999;

// Velocity in ft/s of a flow in the internal unit (gpm, scfh, lb/h) through
// a pipe of the schedule; steam divides once more because its volume factor
// is a density.
double Velocity(const TCvCalc& calc, int sizeIndex, const std::string& schedule, double flow,
                double volumeFactor) {
  double v = PipeVelocity(sizeIndex, schedule, flow, volumeFactor);
  if (calc.Fluid() == kSteam) v /= kCuFtPerHourPerGpm;
  return v;
}

// The velocity at the valve's outlet: through a bore of the valve's nominal
// size, at outlet conditions.
double ValveOutletVelocity(const TCvCalc& calc, double flow) {
  double v = BoreVelocity(calc.ValveSize(), flow * calc.FMF(), calc.GVF());
  if (calc.Fluid() == kSteam) v /= kCuFtPerHourPerGpm;
  return v;
}

TPipeVelocities Velocities(const SizingInputs& in, const TCvCalc& calc) {
  TPipeVelocities v;
  const double fmf = calc.FMF();
  const auto inlet = [&](double flow) {
    return Velocity(calc, calc.Schedindex(), in.Schedule, flow * fmf, calc.GVFp1());
  };
  const auto outlet = [&](double flow) {
    return Velocity(calc, calc.Schedindexdown(), in.Schedule, flow * fmf, calc.GVF());
  };
  v.V1Norm = inlet(calc.Flow());
  v.V2Norm = outlet(calc.Flow());
  v.V1NormM = MetresPerSecond(v.V1Norm);
  v.V2NormM = MetresPerSecond(v.V2Norm);
  if (in.MinMaxVelocities) {
    v.V1Min = inlet(in.FlowMin);
    v.V1Max = inlet(in.FlowMax);
    v.V2Min = outlet(in.FlowMin);
    v.V2Max = outlet(in.FlowMax);
    v.V1MinM = MetresPerSecond(v.V1Min);
    v.V1MaxM = MetresPerSecond(v.V1Max);
    v.V2MinM = MetresPerSecond(v.V2Min);
    v.V2MaxM = MetresPerSecond(v.V2Max);
  }
  return v;
}

}  // namespace

SizingOutcome RunSizing(const SizingInputs& in) {
  const FixedCalcContext context(in.GageP, in.Superheatfactor, in.ControlFL);
  TCvCalc calc(&context);
  calc.AssignProperties(in.Calc);

  SizingOutcome out;
  const std::pair<std::size_t, double> flows[] = {
      {kMaxFlowResult, in.FlowMax}, {kMinFlowResult, in.FlowMin}, {kNormalFlowResult, in.FlowNorm}};
  for (const auto& [k, flow] : flows) {
    calc.SetFlow(flow);
    calc.CalculateCv();
    out.FpUndefined = out.FpUndefined || calc.PipingFactorUndefined();
    out.RampResults[k] = {calc.Prf(),          calc.Dpm(),  calc.Xt(),
                          calc.CalculatedCv(), calc.Flow(), calc.FlowWarning()};
    // The noise of the minimum and maximum flows only where they are shown.
    if (in.WithNoise && (k == kNormalFlowResult || in.MinMaxVelocities))
      out.Noise[k] = ServiceNoise(calc, in.Schedule);
  }

  for (const Trampresults& r : out.RampResults) {
    if (!std::isfinite(calc.CalcforCv() ? r.Cv : r.Flow)) out.Finite = out.FpUndefined;
  }
  out.SchedUnavailable = in.Schedule == kNoAvailableSchedules;
  if (!out.SchedUnavailable) out.Velocities = Velocities(in, calc);
  out.Velocities.VValveNorm = ValveOutletVelocity(calc, calc.Flow());
  out.Velocities.VValveMax = in.MinMaxVelocities ? ValveOutletVelocity(calc, in.FlowMax) : 0;
  if (in.WithSecondOpinion) out.SecondOpinion = IecSecondOpinion(calc, in.Superheatfactor);
  out.Calc.AssignProperties(calc);
  return out;
}

TOutletBracket InitialOutletBracket(const TCvCalc& firstPass) {
  return {firstPass.P1() - firstPass.Dpm(), kSearchMaxP2Fraction * firstPass.P1()};
}

double BisectOutletPressure(TOutletBracket& bracket, double targetFlow, double flow, double p2) {
  if (targetFlow > flow) {
    bracket.MaxP2 = p2;
  } else {
    bracket.MinP2 = p2;
  }
  return (bracket.MinP2 + bracket.MaxP2) / 2;
}

}  // namespace kesu
