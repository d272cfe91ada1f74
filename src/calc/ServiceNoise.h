#pragma once

#include <string>
#include <string_view>

#include "calc/CvCalc.h"

namespace kesu {

// The noise a sized service makes, 1 m from the outlet pipe's wall: by
// IEC 60534-8-3 for gases and steam, IEC 60534-8-4 for liquids.
struct TNoiseEstimate {
  bool valid = false;
  std::string problem;       // why there is no estimate, when not valid
  double level = 0;          // LpAe,1m, dB(A)
  bool aerodynamic = false;  // gas or steam method
  std::string condition;     // "regime III" (gas), "cavitating" or "turbulent" (liquid)
};

// The estimate for the condition a calculator has just calculated: its flow,
// absolute pressures, fluid, the Cv at that condition (the required Cv in Cv
// mode, the valve's in flow mode), the valve's FL and size, and the outlet
// pipe of schedule `schedule`. The valve style modifier is the calculator's
// (Fd = 1); the valve-type factors are the standards' defaults.
TNoiseEstimate ServiceNoise(const TCvCalc& calc, std::string_view schedule);

}  // namespace kesu
