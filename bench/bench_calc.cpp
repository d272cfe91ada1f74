// Cost of one CalculateCv call per fluid state and mode, choked and not, and
// of the schedule list. The sizing run calls CalculateCv three times per
// event and the chart once per point of travel. Beside each page's sizing:
// the standard's second answer (normal flow) and the noise (each flow).
#include <benchmark/benchmark.h>

#include "calc/CalcSessionContext.h"
#include "calc/CvCalc.h"
#include "calc/PipingGeometry.h"
#include "calc/SecondOpinion.h"
#include "calc/ServiceNoise.h"

namespace kesu {
namespace {

enum Service : int64_t { kWater, kWaterChoked, kAir, kAirSonic, kSteam, kSteamSonic };

void SetUp(TCvCalc& calc, Service service, bool cvMode) {
  const bool liquid = service == kWater || service == kWaterChoked;
  const bool gas = service == kAir || service == kAirSonic;
  calc.SetFluid(liquid ? 1 : gas ? 2 : 3);
  calc.SetCalcforCv(cvMode);
  calc.SetP1(100);
  calc.SetP2(service == kWaterChoked                          ? 5
             : service == kAirSonic || service == kSteamSonic ? 50
                                                              : 90);
  calc.SetFlow(liquid ? 100 : gas ? 10000 : 1000);
  calc.SetFMF(1);
  calc.SetSG(1);
  calc.SetVP(0.26);
  calc.SetCP(3206);
  calc.SetTabFe(0.9);
  calc.SetVisc(1.1);
  calc.SetSpecHeat(1.4);
  calc.SetCompress(1);
  calc.SetInTemp(60);
  calc.SetListCv(20);
  calc.SetValveSize(2);
  calc.SetUpDiam(3);  // reducers, so Fp is computed in full
  calc.SetDownDiam(3);
  calc.SetlinTaper(true);
}

void BM_CalculateCv(benchmark::State& state) {
  const auto service = static_cast<Service>(state.range(0));
  const bool cvMode = state.range(1) != 0;
  FixedCalcContext context(true, 1.0, 0.0);
  TCvCalc calc(&context);
  SetUp(calc, service, cvMode);
  const double flow = calc.Flow();
  for (auto _ : state) {
    calc.SetFlow(flow);  // flow mode overwrites it
    calc.CalculateCv();
    benchmark::DoNotOptimize(calc.CalculatedCv());
    benchmark::DoNotOptimize(calc.Flow());
  }
}
BENCHMARK(BM_CalculateCv)
    ->ArgNames({"service", "cvMode"})
    ->ArgsProduct({{kWater, kWaterChoked, kAir, kAirSonic, kSteam, kSteamSonic}, {1, 0}});

// A calculator that has just sized `service` in `cvMode`.
TCvCalc Sized(const FixedCalcContext& context, Service service, bool cvMode) {
  TCvCalc calc(&context);
  SetUp(calc, service, cvMode);
  calc.CalculateCv();
  return calc;
}

void BM_IecSecondOpinion(benchmark::State& state) {
  const FixedCalcContext context(true, 1.0, 0.0);
  const TCvCalc calc = Sized(context, static_cast<Service>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(IecSecondOpinion(calc, 1.0));
}
BENCHMARK(BM_IecSecondOpinion)
    ->ArgNames({"service", "cvMode"})
    ->ArgsProduct({{kWater, kWaterChoked, kAir, kSteam}, {1, 0}});

void BM_ServiceNoise(benchmark::State& state) {
  const FixedCalcContext context(true, 1.0, 0.0);
  const TCvCalc calc = Sized(context, static_cast<Service>(state.range(0)), true);
  for (auto _ : state) benchmark::DoNotOptimize(ServiceNoise(calc, "Sched 40"));
}
BENCHMARK(BM_ServiceNoise)->ArgName("service")->DenseRange(kWater, kSteamSonic);

void BM_AvailableSchedules(benchmark::State& state) {
  for (auto _ : state) {
    auto list = AvailableSchedules(2, 3);
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_AvailableSchedules);

}  // namespace
}  // namespace kesu
