#include "reports/Sequences.h"

#include <cmath>
#include <string>

#include "calc/Constants.h"
#include "calc/CvCalc.h"
#include "calc/NumberFormat.h"
#include "reports/DatasheetReport.h"
#include "reports/EnhancedNMMReport.h"
#include "reports/MultiCaseReport.h"
#include "workflow/CalderTexts.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {

namespace {

namespace text = calder_text;

constexpr int kPressureDecimals = 2;
constexpr int kVelocityDecimals = 1;
constexpr std::string_view kOnOff = "On-Off";
constexpr std::string_view kControl = "Control";

std::string UnitsText(const TIWUserSession& s) {
  return s.Tables.PressureDataSet.Text(s.PressUnitRec, "UNITS");
}

// The fields both kinds of record share.
TMCResult CommonRecord(const Tcalderform& page) {
  const TIWUserSession& s = page.Session();
  const TCvCalc& calc = *s.CvCalc;
  TMCResult r;
  r.Material = s.Printvar.Material;
  r.P1 = SequencePressureNumber(calc.P1(), calc.PMF());
  r.P2 = SequencePressureNumber(calc.P2(), calc.PMF());
  r.Flow = calc.Flow();
  r.Cv = calc.CalculatedCv();
  r.Warnings = calc.FlowWarning();
  r.Size = calc.ValveSize();
  r.updiam = calc.UpDiam();
  r.downdiam = calc.DownDiam();
  r.Fluidtype = calc.Fluid();
  r.Intemp = calc.InTemp();
  r.Travel = s.TravelNormal + "% of " + FormatGeneral(calc.ListCv()) + " Cv";
  return r;
}

void StartSequence(Tcalderform& page, int cases) {
  TIWUserSession& s = page.Session();
  // A multi-case menu always starts a multi-case sequence, whatever the
  // Enhanced NMM radio started before.
  s.EnhancedMNM = false;
  s.ActiveMCsetup.Cases = cases;
  page.StartMultiCase();
}

std::string CasePrompt(int caseNumber) {
  return std::string(text::kCasePromptPrefix) + std::to_string(caseNumber) +
         std::string(text::kCasePromptSuffix);
}

}  // namespace

std::string SequencePressureNumber(double psi, double pmf) {
  return FormatFixed(psi / pmf, kPressureDecimals);
}

std::string SequencePressureSuffix(bool gage, std::string_view units) {
  if (gage) return " " + std::string(units);
  if (units == "psig") return " psia";
  return " " + std::string(units) + " (abs)";
}

TMCResult MultiCaseRecord(const Tcalderform& page) {
  const TIWUserSession& s = page.Session();
  const TCvCalc& calc = *s.CvCalc;
  TMCResult r = CommonRecord(page);
  const std::string suffix = SequencePressureSuffix(s.GageP, UnitsText(s));
  r.P1 += suffix;
  r.P2 += suffix;
  r.Velocity = "(" + FormatFixed(s.V1Norm, kVelocityDecimals) + ") " +
               FormatFixed(s.V2Norm, kVelocityDecimals) + " ft/s";
  r.Applicationtype = std::string(calc.linTaper() ? kOnOff : kControl);
  r.Noise = s.Printvar.NoiseNorm;
  return r;
}

TMCResult EnhancedNMMRecord(const Tcalderform& page) {
  const TIWUserSession& s = page.Session();
  const TCvCalc& calc = *s.CvCalc;
  TMCResult r = CommonRecord(page);
  const double pmf = calc.PMF();
  r.DeltaP = calc.P1() / pmf - calc.P2() / pmf;
  r.Noise = NoiseWithoutWords(s.Printvar.NoiseNorm);
  r.Xt = calc.Xt();
  r.Prf = calc.Prf();
  r.Cp = calc.CP();
  r.Visc = calc.Visc();
  r.SG = calc.SG();
  r.SpecHeat = calc.SpecHeat();
  r.Compress = calc.Compress();
  r.sched = page.PipeSchedCombo.Text();
  r.vin = s.V1Norm;
  r.vout = s.V2Norm;
  r.DPM = calc.Dpm() / pmf;
  // The pressure-drop ratio x = ΔP / P1 takes the absolute inlet pressure.
  const double inletPsia = s.GageP ? calc.P1() + kAtmospherePsi : calc.P1();
  r.DPoverP1 = r.DeltaP / (inletPsia / pmf);
  return r;
}

void Case2menuClick(Tcalderform& page, const ui::TEventParams&) { StartSequence(page, 2); }
void Case3menuClick(Tcalderform& page, const ui::TEventParams&) { StartSequence(page, 3); }
void Case4menuClick(Tcalderform& page, const ui::TEventParams&) { StartSequence(page, 4); }
void Case5menuClick(Tcalderform& page, const ui::TEventParams&) { StartSequence(page, 5); }
void Case6menuClick(Tcalderform& page, const ui::TEventParams&) { StartSequence(page, 6); }

void EnhMNMClick(Tcalderform& page, const ui::TEventParams&) {
  TIWUserSession& s = page.Session();
  // The page shows the normal-only results this radio stands for before the
  // first condition is accepted.
  page.updatedisplay();
  s.EnhancedMNM = true;
  s.ActiveMCsetup.Cases = kEnhancedNMMConditions;
  page.StartMultiCase();
}

void MCbuttonAcceptClick(Tcalderform& page, const ui::TEventParams&) {
  TIWUserSession& s = page.Session();
  // A press from a page that no longer collects (a second tab) records nothing.
  if (!page.SequenceCollecting()) return;
  page.updatedisplay();
  page.updatedisplay();
  const int k = s.MCcaseNo;
  const int cases = static_cast<int>(s.MCResults.size());
  if (k < 0 || k >= cases) {
    page.CancelSequence();
    return;
  }
  const bool last = k == cases - 1;
  if (s.EnhancedMNM) {
    s.MCResults[k] = EnhancedNMMRecord(page);
    page.MCbuttonAccept.Caption = std::string(k == 0 ? text::kNormalConditionsPrompt
                                                     : text::kMaximumConditionsPrompt);
  } else {
    s.MCResults[k] = MultiCaseRecord(page);
    page.MCbuttonAccept.Caption = CasePrompt(k + 2);
  }
  if (!last) {
    s.MCcaseNo = k + 1;
    return;
  }
  page.MCbuttonAccept.Visible = false;
  page.MCbuttonCancel.Visible = false;
  s.MCcaseNo = 0;
  if (s.EnhancedMNM) {
    EnhMNMReport(page, TReportFormat::Pdf);
  } else {
    MultiCaseReport(page);
  }
}

void MCbuttonCancelClick(Tcalderform& page, const ui::TEventParams&) { page.CancelSequence(); }

void BindSequenceHandlers(Tcalderform& page) {
  ui::BindPageHandler(page, page.Case2menu, "click", Case2menuClick);
  ui::BindPageHandler(page, page.Case3menu, "click", Case3menuClick);
  ui::BindPageHandler(page, page.Case4menu, "click", Case4menuClick);
  ui::BindPageHandler(page, page.Case5menu, "click", Case5menuClick);
  ui::BindPageHandler(page, page.Case6menu, "click", Case6menuClick);
  ui::BindPageHandler(page, page.EnhMNM, "click", EnhMNMClick);
  ui::BindPageHandler(page, page.MCbuttonAccept, "click", MCbuttonAcceptClick);
  ui::BindPageHandler(page, page.MCbuttonCancel, "click", MCbuttonCancelClick);
}

}  // namespace kesu::reports
