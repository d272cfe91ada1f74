#include "calc/SecondOpinion.h"

#include <cmath>

#include "calc/Constants.h"
#include "calc/FluidType.h"
#include "calc/Iec60534.h"
#include "calc/SiUnits.h"

namespace kesu {
namespace {

constexpr double kPascalsPerKPa = 1000.0;
constexpr double kKPaPerPsi = kPascalsPerPsi / kPascalsPerKPa;
constexpr double kCubicMetresPerHourPerGpm = kCubicMetresPerUsGallon * 60.0;
constexpr double kMillimetresPerInch = kMetresPerInch * 1000.0;
// The standard's gas volumes are at 0 °C.
constexpr double kIecGasVolumeTempK = 273.15;

TSecondOpinion Refused(const std::string& why) {
  TSecondOpinion o;
  o.problem = why;
  return o;
}

}  // namespace

TSecondOpinion IecSecondOpinion(const TCvCalc& calc, double superheatFactor) {
  const TSizingFactors& f = calc.Factors();
  const bool cvMode = calc.CalcforCv();
  const double ours = cvMode ? calc.CalculatedCv() : calc.Flow();
  if (!std::isfinite(ours) || !(ours > 0) || !(superheatFactor > 0))
    return Refused("the calculator gave no answer to compare");

  TIecValve valve;
  valve.d = calc.ValveSize() * kMillimetresPerInch;
  valve.D1 = calc.UpDiam() * kMillimetresPerInch;
  valve.D2 = calc.DownDiam() * kMillimetresPerInch;
  valve.FL = calc.TabFe();
  valve.xT = calc.Xt();
  valve.Fd = 1;  // the calculator's valve style modifier
  const double p1 = f.P1 * kKPaPerPsi;
  const double p2 = f.P2 * kKPaPerPsi;
  // The flow in the calculator's internal unit (gpm, scfh, lb/h).
  const double flow = calc.Flow() * calc.FMF();

  TSecondOpinion o;
  o.flowMode = !cvMode;
  TIecResult sized;
  double iecFlow = 0;  // flow mode: in the internal unit
  if (calc.Fluid() == kLiquid) {
    TIecLiquid s;
    s.Q = flow * kCubicMetresPerHourPerGpm;
    s.p1 = p1;
    s.p2 = p2;
    s.pv = calc.VP() * kKPaPerPsi;
    s.pc = calc.CP() * kKPaPerPsi;
    s.density = calc.SG() * kReferenceWaterDensity;
    s.nu = calc.Visc() * kPascalSecondsPerCentipoise / s.density;
    if (cvMode) {
      sized = IecLiquidKv(s, valve);
    } else {
      const TIecFlow q = IecLiquidFlow(s, valve, calc.ListCv() * kKvPerCv);
      if (!q.valid) return Refused(q.problem);
      iecFlow = q.flow / kCubicMetresPerHourPerGpm;
    }
  } else {
    TIecGas s;
    s.p1 = p1;
    s.p2 = p2;
    s.gamma = calc.SpecHeat();
    double toInternal = 1;  // internal flow unit per the standard's flow unit
    if (calc.Fluid() == kGas) {
      // scfh at 60 °F to m³/h at 0 °C, both at one atmosphere.
      const double perScfh =
          kCubicMetresPerCubicFoot * kIecGasVolumeTempK / kStandardCubicFootTempK;
      s.Q = flow * perScfh;
      s.M = kAirMolarMass * calc.SG();
      s.T1 = KelvinFromFahrenheit(calc.InTemp());
      s.Z = calc.Compress();
      if (calc.Visc() > 0 && s.M > 0 && s.T1 > 0 && s.Z > 0) {
        const double rho1 =
            p1 * kPascalsPerKPa * s.M / (s.Z * kGasConstantSI * s.T1);  // ρ1 = p1 M / (Z R T1)
        s.nu = calc.Visc() * kPascalSecondsPerCentipoise / rho1;
      }
      toInternal = 1 / perScfh;
    } else {
      // Steam by mass, with the density the calculator took from its tables.
      s.W = flow / kPoundsPerKilogram;
      s.density = calc.GVFp1() * kKilogramsPerCubicMetrePerLbPerFt3;
      toInternal = kPoundsPerKilogram;
    }
    if (cvMode) {
      sized = IecGasKv(s, valve);
    } else {
      const TIecFlow q = IecGasFlow(s, valve, calc.ListCv() * kKvPerCv);
      if (!q.valid) return Refused(q.problem);
      iecFlow = q.flow * toInternal;
    }
  }
  if (cvMode) {
    if (!sized.valid) return Refused(sized.problem);
    o.value = sized.Kv / kKvPerCv * superheatFactor;
  } else {
    o.value = iecFlow / calc.FMF() / superheatFactor;
  }
  if (!std::isfinite(o.value)) return Refused("the standard's equations gave no finite answer");
  o.differencePercent = (o.value / ours - 1) * 100;
  o.valid = true;
  return o;
}

}  // namespace kesu
