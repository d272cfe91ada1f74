// The flow chart's points: the flow of a trim at every percent of travel.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/CalcSessionContext.h"
#include "refdata/ReferenceTables.h"
#include "workflow/FlowChartData.h"
#include "workflow/ValveCatalogue.h"

namespace kesu {
namespace {

// Water from 100 to 80 psig in a 3 in control valve with 3 in pipes (Fp = 1),
// FL 0.9: ΔPmax = 0.81 x (114.7 - 0.96 x 0.26) = 92.7 psi > 20, so the flow
// is not choked and, turbulent, q = Cv sqrt(ΔP / Gf) = Cv sqrt(20).
TCvCalc WaterService() {
  TCvCalc calc;
  calc.SetFluid(1);
  calc.SetP1(100);
  calc.SetP2(80);
  calc.SetFMF(1);
  calc.SetSG(1);
  calc.SetVP(0.26);
  calc.SetCP(3206);
  calc.SetTabFe(0.9);
  calc.SetVisc(1.1);
  calc.SetValveSize(3);
  calc.SetUpDiam(3);
  calc.SetDownDiam(3);
  calc.SetlinTaper(false);
  return calc;
}

TEST(FlowChartLabel, LabelsEveryTenthPointAndTheLast) {
  for (std::size_t i = 0; i < kFlowChartPoints; ++i) {
    const std::string expected =
        i == 99 ? "100" : (i % 10 == 0 ? std::to_string(i) : std::string());
    EXPECT_EQ(FlowChartLabel(i), expected) << i;
  }
  EXPECT_EQ(FlowChartLabel(0), "0");
  EXPECT_EQ(FlowChartLabel(90), "90");
}

TEST(FlowAtEveryTravel, EachPointSizesTheTrimsCvAtItsTravelInFlowMode) {
  const ReferenceTables& tables = ReferenceTables::Shipped();
  const FixedCalcContext context(true, 1.0, 0.9);
  const TFlowChart chart =
      FlowAtEveryTravel(WaterService(), context, tables.CharseatsDataSet, kRoundPortTrim, "3.00");
  // Point i carries the flow at (i + 1) % travel.
  for (const std::size_t i : {std::size_t{49}, std::size_t{89}, std::size_t{99}}) {
    const auto trim =
        TrimValuesAt(tables.CharseatsDataSet, kRoundPortTrim, "3.00", static_cast<double>(i + 1));
    ASSERT_TRUE(trim.has_value());
    EXPECT_NEAR(chart[i].Flow, trim->Cv * std::sqrt(20.0), 1e-9 * chart[i].Flow) << i;
  }
  // More travel passes more flow.
  for (std::size_t i = 1; i < kFlowChartPoints; ++i)
    EXPECT_GE(chart[i].Flow, chart[i - 1].Flow) << i;
  EXPECT_GT(chart[99].Flow, 0);
  EXPECT_EQ(chart[99].Label, "100");
}

TEST(FlowAtEveryTravel, ATrimTheSizeDoesNotHaveGivesZeroFlows) {
  const FixedCalcContext context(true, 1.0, 0.9);
  const TFlowChart chart = FlowAtEveryTravel(
      WaterService(), context, ReferenceTables::Shipped().CharseatsDataSet, "NO SUCH TRIM", "3.00");
  for (const auto& point : chart) EXPECT_EQ(point.Flow, 0);
}

}  // namespace
}  // namespace kesu
