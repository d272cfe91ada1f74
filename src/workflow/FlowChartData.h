#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calc/CalcSessionContext.h"
#include "calc/CvCalc.h"
#include "refdata/ReferenceTable.h"

namespace kesu {

// The flow chart plots one point per percent of travel, 1 % to 100 %.
inline constexpr std::size_t kFlowChartPoints = 100;

// One point of the flow chart: the flow, in the user's flow unit, that the
// trim passes at (index + 1) % travel, and the point's label on the travel
// axis.
struct TFlowChartPoint {
  double Flow = 0;
  std::string Label;
};
using TFlowChart = std::array<TFlowChartPoint, kFlowChartPoints>;

// The label of point i: "0" at the first point, every tenth point its
// percentage, "100" at the last, empty otherwise.
std::string FlowChartLabel(std::size_t i);

// The flow a trim of a control size entry passes at every percent of travel
// under the service of `lastRun` (the calculator of the last sizing, with
// its session values in `context`): each point sizes in flow mode with the
// trim's Cv at that travel as the listed Cv; every other input is the last
// run's. A trim the size does not have gives zero flows.
TFlowChart FlowAtEveryTravel(const TCvCalc& lastRun, const CalcSessionContext& context,
                             const ReferenceTable& charseats, std::string_view trim,
                             std::string_view sizeEntry);

}  // namespace kesu
