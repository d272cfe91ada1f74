#pragma once

#include <array>
#include <string>

#include "calc/CvCalc.h"
#include "calc/SecondOpinion.h"
#include "calc/ServiceNoise.h"
#include "workflow/SessionRecords.h"

namespace kesu {

// Entries of RampResults: the results at maximum, minimum and normal flow.
inline constexpr std::size_t kMaxFlowResult = 0;
inline constexpr std::size_t kMinFlowResult = 1;
inline constexpr std::size_t kNormalFlowResult = 2;

// Everything one sizing needs, already in the calculator's internal units
// (psi, °F, the user's flow unit with its factor FMF, inches). No control,
// request or session is involved: the sizing page, the multi-case sequence,
// the chart and the reports build these and call RunSizing.
struct SizingInputs {
  // Every calculator input (P1, P2, fluid properties, FMF, PMF, valve and
  // pipe values, mode); the flow is set for each condition.
  TCvCalc Calc;
  // The session values the calculator reads during a calculation.
  bool GageP = false;
  double Superheatfactor = 1;  // superheated steam factor, 1 otherwise
  double ControlFL = 0;        // FL of the characterized trim at its travel
  // Normal, minimum and maximum flow in the user's unit (Cv mode).
  double FlowNorm = 0;
  double FlowMin = 0;
  double FlowMax = 0;
  // The pipe schedule of both pipes, or kNoAvailableSchedules.
  std::string Schedule;
  // Also compute the pipe velocities at minimum and maximum flow.
  bool MinMaxVelocities = false;
  // Also answer the normal flow by the IEC 60534-2-1 equations, and
  // estimate the noise of each flow.
  bool WithSecondOpinion = false;
  bool WithNoise = false;
};

// Pipe velocities of a sizing, ft/s and m/s, inlet (1) and outlet (2).
struct TPipeVelocities {
  double V1Norm = 0, V1Min = 0, V1Max = 0, V1NormM = 0, V1MinM = 0, V1MaxM = 0;
  double V2Norm = 0, V2Min = 0, V2Max = 0, V2NormM = 0, V2MinM = 0, V2MaxM = 0;
  // At the valve's outlet, its bore taken as its nominal size, ft/s; known
  // without a pipe schedule.
  double VValveNorm = 0, VValveMax = 0;
};

// What one sizing computed.
struct SizingOutcome {
  // Results at maximum, minimum and normal flow (kMaxFlowResult ...).
  std::array<Trampresults, 3> RampResults{};
  // The calculator's properties after the normal-flow calculation: the
  // inputs and CalculatedCv, Flow, Prf, Xt, Dpm, FlowWarning, GVF, GVFp1.
  TCvCalc Calc;
  // No schedule exists for the pipe sizes: the velocities are unavailable.
  bool SchedUnavailable = false;
  // The piping geometry factor had no value for one of the flows, so its
  // Cv (or, in flow mode, its flow) has none either.
  bool FpUndefined = false;
  // Every Cv and flow has a finite value, or none because of the piping
  // factor; false when an input's magnitude overflowed the equations.
  bool Finite = true;
  TPipeVelocities Velocities;
  // The normal flow by the IEC 60534-2-1 equations, when asked for.
  TSecondOpinion SecondOpinion;
  // The noise at maximum, minimum and normal flow (kMaxFlowResult ...), when
  // asked for; of the minimum and maximum flows only with MinMaxVelocities.
  std::array<TNoiseEstimate, 3> Noise{};
};

// Sizes the maximum, minimum and normal flow (in that order, so the
// calculator ends in the normal-flow state) and the pipe velocities.
SizingOutcome RunSizing(const SizingInputs& inputs);

// The outlet-pressure bracket of the specified-flow search, psi.
struct TOutletBracket {
  double MinP2 = 0;
  double MaxP2 = 0;
};

// The bracket a search starts from: from the inlet pressure less the maximum
// sizing drop of the first pass up to 0.9999 of the inlet pressure.
TOutletBracket InitialOutletBracket(const TCvCalc& firstPass);

// One bisection step of the specified-flow search after a pass at outlet
// pressure `p2` that passed `flow`: too little flow means the answer lies
// lower, so the upper end moves down; otherwise the lower end moves up.
// Returns the middle of the new bracket.
double BisectOutletPressure(TOutletBracket& bracket, double targetFlow, double flow, double p2);

}  // namespace kesu
