/*
 * Builds the flow chart's hundred points by rerunning a copy of the last sizing in flow mode once
 * per percent of travel, using the trim's Cv at that travel as the listed Cv, and labels the
 * travel axis.
 */
#include "workflow/FlowChartData.h"

#include "workflow/ValveCatalogue.h"

namespace kesu {

namespace {

// Points labelled on the travel axis: every tenth.
constexpr std::size_t kLabelEvery = 10;

}  // namespace

std::string FlowChartLabel(std::size_t i) {
  // Point i plots i + 1 percent, so the last point is labelled "100", while points 0, 10, ... 90
  // show their index: point 10 reads "10" though it plots 11 %.
  if (i + 1 == kFlowChartPoints) return "100";
  if (i % kLabelEvery == 0 && i < kFlowChartPoints) return std::to_string(i);
  return {};
}

TFlowChart FlowAtEveryTravel(const TCvCalc& lastRun, const CalcSessionContext& context,
                             const ReferenceTable& charseats, std::string_view trim,
                             std::string_view sizeEntry) {
  TFlowChart chart;
  TCvCalc calc(&context);
  calc.AssignProperties(lastRun);
  // In flow mode each run computes Flow from the listed Cv instead of sizing a Cv.
  calc.SetCalcforCv(false);
  for (std::size_t i = 0; i < kFlowChartPoints; ++i) {
    chart[i].Label = FlowChartLabel(i);
    const double percent = static_cast<double>(i + 1);
    const auto values = TrimValuesAt(charseats, trim, sizeEntry, percent);
    // A travel with no trim values keeps its label but leaves its Flow at zero.
    if (!values) continue;
    calc.SetListCv(values->Cv);
    calc.CalculateCv();
    chart[i].Flow = calc.Flow();
  }
  return chart;
}

}  // namespace kesu
