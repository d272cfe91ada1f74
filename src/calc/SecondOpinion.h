#pragma once

#include <string>

#include "calc/CvCalc.h"

namespace kesu {

// The answer of the IEC 60534-2-1 equations for the service and valve of a
// calculator that has just calculated, beside the calculator's own: the Cv
// it needs (Cv mode) or the flow the listed Cv passes (flow mode, in the
// user's flow unit). Same inputs, other equations: the standard's metric
// constants, ρo of water at 15 °C, gas volumes at 0 °C, the valve Reynolds
// number and FR for viscous liquids, FLP and xTP with reducers.
struct TSecondOpinion {
  bool valid = false;
  std::string problem;           // why the standard's equations give no answer
  bool flowMode = false;         // the value is a flow, not a Cv
  double value = 0;              // Cv, or flow in the user's unit
  double differencePercent = 0;  // (value / the calculator's - 1) x 100
};

// `superheatFactor` is the factor the calculator applied to superheated
// steam (1 otherwise); it is applied alike so that only the equations differ.
TSecondOpinion IecSecondOpinion(const TCvCalc& calc, double superheatFactor);

}  // namespace kesu
