// The data sheet's process texts, taken from the calculator and the last
// sizing run when the user opens the data sheet.
#include <string>

#include "calc/CvCalc.h"
#include "calc/FluidType.h"
#include "calc/NumberFormat.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

namespace {

// A Cv with the decimals its size calls for.
std::string CvText(double cv) {
  return FormatFixed(cv, DisplayDecimals(cv));
}

}  // namespace

void Tcalderform::Preparedatasheet() {
  TIWUserSession& s = session_;
  const TCvCalc& calc = s.Calc();
  Tprintvar& p = s.Printvar;
  const bool normalOnly = p.NormFlowOnly;
  // A text the data sheet shows in its minimum and maximum columns only
  // when the run sized all three flows.
  const auto minMax = [normalOnly](const std::string& text) {
    return normalOnly ? std::string() : text;
  };

  // Fluid: flow unit, temperature and the liquid's properties.
  p.ViscUnits.clear();
  p.Visc.clear();
  p.VapPress.clear();
  p.Intemp.clear();
  if (calc.Fluid() == kLiquid || calc.Fluid() == kGas) {
    const ReferenceTable& units =
        calc.Fluid() == kLiquid ? s.Tables.LiqFlowDataSet : s.Tables.GasFlowDataSet;
    p.Flowunits = units.Text(s.FlowUnitRec, "SHLABEL");
    p.Intemp = FormatFixed(calc.InTemp(), 0);  // °F
  } else {
    p.Flowunits = s.FlowShortLabel;
  }
  if (calc.Fluid() == kLiquid) {
    p.ViscUnits = "cP";
    p.Visc = FormatFixed(calc.Visc(), 2);
    p.VapPress = FormatFixed(calc.VP(), 2);  // psia
  }

  // Flows, pressures in the user's unit and Cv at each flow.
  p.NormFlow = s.FlowNormText;
  p.MinFlow = minMax(s.FlowMinText);
  p.MaxFlow = minMax(s.FlowMaxText);
  const double pmf = calc.PMF();
  p.P1norm = FormatFixed(calc.P1() / pmf, 2);
  p.P1min = p.P1max = minMax(p.P1norm);
  p.P2norm = FormatFixed(calc.P2() / pmf, 2);
  p.P2min = p.P2max = minMax(p.P2norm);
  if (normalOnly) {
    p.Cvnorm = CvText(calc.CalculatedCv());
    p.Cvmin.clear();
    p.Cvmax.clear();
  } else {
    p.Cvnorm = CvText(s.RampResults[kNormalFlowResult].Cv);
    p.Cvmin = CvText(s.RampResults[kMinFlowResult].Cv);
    p.Cvmax = CvText(s.RampResults[kMaxFlowResult].Cv);
  }

  // The critical pressure is kept in psia; in any other unit it is shown in
  // that unit with the unit's own text. Only a liquid's sizing reads one:
  // for a gas or steam the calculator still holds an earlier liquid's, which
  // the sheet must not print as this fluid's.
  p.Pressunits = s.Tables.PressureDataSet.Text(s.PressUnitRec, "UNITS");
  p.CritpressStr.clear();
  if (calc.Fluid() == kLiquid) {
    p.CritpressStr = FormatFixed(calc.CP() / pmf, 2) + (pmf == 1 ? "  psia" : " " + p.Pressunits);
  }
  p.Specgrav = FormatFixed(calc.SG(), 2);
}

}  // namespace kesu
