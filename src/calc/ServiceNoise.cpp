#include "calc/ServiceNoise.h"

#include <cmath>

#include "calc/Constants.h"
#include "calc/FluidType.h"
#include "calc/PipingGeometry.h"
#include "calc/SiUnits.h"
#include "calc/ValveNoise.h"

namespace kesu {
namespace {

constexpr double kFd = 1.0;  // the calculator's valve style modifier
constexpr double kKilogramsPerPound = 1.0 / kPoundsPerKilogram;

TNoiseEstimate Refused(std::string why) {
  TNoiseEstimate e;
  e.problem = std::move(why);
  return e;
}

const char* RegimeName(TGasNoiseRegime r) {
  switch (r) {
    case TGasNoiseRegime::I:
      return "regime I";
    case TGasNoiseRegime::II:
      return "regime II";
    case TGasNoiseRegime::III:
      return "regime III";
    case TGasNoiseRegime::IV:
      return "regime IV";
    case TGasNoiseRegime::V:
      return "regime V";
    case TGasNoiseRegime::None:
      break;
  }
  return "";
}

}  // namespace

TNoiseEstimate ServiceNoise(const TCvCalc& calc, std::string_view schedule) {
  const TSizingFactors& f = calc.Factors();
  const auto wall = PipeWallOf(PipeSizeIndex(calc.DownDiam()), schedule);
  if (!wall) return Refused("the outlet pipe's wall is not known for this schedule");
  TNoisePipe pipe;
  pipe.insideDiameter = wall->insideDiameter * kMetresPerInch;
  pipe.wallThickness = wall->wallThickness * kMetresPerInch;
  const double cv = calc.CalcforCv() ? calc.CalculatedCv() : calc.ListCv();
  const double flow = calc.Flow() * calc.FMF();  // gpm, scfh or lb/h
  const double p1 = f.P1 * kPascalsPerPsi;
  const double p2 = f.P2 * kPascalsPerPsi;
  const double d = calc.ValveSize() * kMetresPerInch;

  TNoiseEstimate e;
  if (calc.Fluid() == kLiquid) {
    TLiquidNoiseInput in;
    in.volumeFlow = flow * kCubicMetresPerUsGallon / 60.0;
    in.p1 = p1;
    in.p2 = p2;
    in.pv = calc.VP() * kPascalsPerPsi;
    in.density = calc.SG() * kReferenceWaterDensity;
    in.cv = cv;
    in.fl = calc.TabFe();
    in.fd = kFd;
    in.valveDiameter = d;
    in.pipe = pipe;
    const TLiquidNoiseResult r = LiquidValveNoise(in);
    if (!r.valid) return Refused(r.problem);
    e.level = r.lpAe1m;
    e.condition = r.cavitating ? "cavitating" : "turbulent";
  } else {
    TGasNoiseInput in;
    in.p1 = p1;
    in.p2 = p2;
    in.gamma = calc.SpecHeat();
    if (calc.Fluid() == kGas) {
      in.molarMass = kAirMolarMass * calc.SG();
      in.t1 = KelvinFromFahrenheit(calc.InTemp());
      in.z = calc.Compress();
      // Standard cubic feet per hour at 60 °F, one atmosphere, to kg/s.
      const double standardDensity =
          kAtmospherePa * in.molarMass / (kGasConstantSI * kStandardCubicFootTempK);
      in.massFlow = flow * kCubicMetresPerCubicFoot / kSecondsPerHourSI * standardDensity;
    } else {
      // Steam by mass, with the density the calculator took from its
      // tables and the temperature an ideal gas of that density would have.
      in.molarMass = kWaterMolarMass;
      in.inletDensity = calc.GVFp1() * kKilogramsPerCubicMetrePerLbPerFt3;
      in.t1 = p1 * kWaterMolarMass / (kGasConstantSI * in.inletDensity);
      in.massFlow = flow * kKilogramsPerPound / kSecondsPerHourSI;
    }
    in.cv = cv;
    in.fl = calc.TabFe();
    in.fd = kFd;
    in.valveDiameter = d;
    in.pipe = pipe;
    const TGasNoiseResult r = GasValveNoise(in);
    if (!r.valid) return Refused(r.problem);
    e.level = r.lpAe1m;
    e.aerodynamic = true;
    e.condition = RegimeName(r.regime);
  }
  e.valid = std::isfinite(e.level);
  if (!e.valid) e.problem = "the noise equations gave no finite level";
  return e;
}

}  // namespace kesu
