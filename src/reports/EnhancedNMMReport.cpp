#include "reports/EnhancedNMMReport.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "calc/CvCalc.h"
#include "calc/NumberFormat.h"
#include "refdata/Units.h"
#include "reports/Letterheads.h"
#include "ui/WebApplication.h"
#include "workflow/SessionRecords.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {

namespace {

// The column of each recorded condition, as the component names end: record
// 0 is the minimum, 1 the normal and 2 the maximum condition.
constexpr std::array<const char*, kEnhancedNMMConditions> kConditionSuffix = {"min", "norm", "max"};

using TRowText = std::function<std::string(const TMCResult&)>;

// Sets the three components "<row>min", "<row>norm" and "<row>max".
void SetRow(TReportPage& report, const std::string& row, const std::vector<TMCResult>& records,
            const TRowText& text) {
  for (std::size_t k = 0; k < kConditionSuffix.size(); ++k) {
    report.SetText(row + kConditionSuffix[k], text(records[k]));
  }
}

void ClearRow(TReportPage& report, const std::string& row) {
  for (const char* suffix : kConditionSuffix) report.SetText(row + suffix, "");
}

TRowText Fixed(double TMCResult::*field, int decimals) {
  return [field, decimals](const TMCResult& r) { return FormatFixed(r.*field, decimals); };
}

TRowText Verbatim(std::string TMCResult::*field) {
  return [field](const TMCResult& r) { return r.*field; };
}

// Characters of a UTF-8 text (a degree sign counts once).
int CharacterCount(const std::string& text) {
  int count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++count;
  }
  return count;
}

// A long fluid name takes the narrow face, a very long one a smaller size as
// well, so that it keeps to its column.
void FitFluidName(TReportPage& report, const std::string& component, const std::string& name) {
  const int length = CharacterCount(name);
  if (length <= kNarrowFluidNameAbove) return;
  const TComponent* c = report.FindComponent(component);
  // Without the component SetFont fails and names it.
  double size = c != nullptr ? c->Font.Size : 1;
  if (length > kShrinkFluidNameAbove) size = std::floor(double{kFluidNameFontBudget} / length);
  report.SetFont(component, kNarrowFontName, size);
}

// Who prepared it, the tag and the letterhead of the session's brand.
void FillHeader(TReportPage& report, const Tcalderform& page, const TIWUserSession& s) {
  ShowBrandLetterhead(report, s.Identity);

  const std::string& name = page.NameEditbox.Text;
  const std::string& tag = page.TagEditBox.Text;
  report.SetText("Userlabel", name.empty() ? std::string() : "Prepared By: " + name);
  report.SetText("Taglabel", tag.empty() ? std::string() : "Tag No.: " + tag);
}

// Service conditions, fluid, piping and valve: the rows every fluid shows.
void FillConditions(TReportPage& report, const std::vector<TMCResult>& records) {
  SetRow(report, "P1", records, Verbatim(&TMCResult::P1));
  SetRow(report, "dp", records, Fixed(&TMCResult::DeltaP, 2));
  for (std::size_t k = 0; k < kConditionSuffix.size(); ++k) {
    const std::string component = std::string(kConditionSuffix[k]) + "material";
    FitFluidName(report, component, records[k].Material);
    report.SetText(component, records[k].Material);
  }
  SetRow(report, "temp", records, Fixed(&TMCResult::Intemp, 2));
  SetRow(report, "SelFloworCv", records, Fixed(&TMCResult::Flow, 2));
  SetRow(report, "updiam", records, Fixed(&TMCResult::updiam, 2));
  SetRow(report, "downdiam", records, Fixed(&TMCResult::downdiam, 2));
  SetRow(report, "sched", records, Verbatim(&TMCResult::sched));
  SetRow(report, "size", records, Fixed(&TMCResult::Size, 2));
  SetRow(report, "visc", records, Fixed(&TMCResult::Visc, 2));
  SetRow(report, "SG", records, Fixed(&TMCResult::SG, 2));
  // The sequence never records a critical temperature.
  ClearRow(report, "crittemp");
}

// FL belongs to liquids, Xt to gas and steam; critical pressure to liquids;
// the specific heat ratio and compressibility to gas.
void FillFluidState(TReportPage& report, const std::vector<TMCResult>& records,
                    const TCvCalc& calc) {
  const int fluid = calc.Fluid();
  const bool liquid = fluid == 1;
  const bool gas = fluid == 2;
  report.SetParam("FluidState", liquid ? "Liquid" : gas ? "Gas" : "Steam");

  if (liquid) {
    SetRow(report, "fl", records, Fixed(&TMCResult::Prf, 2));
    ClearRow(report, "Xt");
    const double pmf = calc.PMF();
    SetRow(report, "cp", records,
           [pmf](const TMCResult& r) { return FormatFixed(PsiToPressureUnit(r.Cp, pmf), 2); });
  } else {
    ClearRow(report, "fl");
    SetRow(report, "Xt", records, Fixed(&TMCResult::Xt, 2));
    ClearRow(report, "cp");
  }
  if (gas) {
    SetRow(report, "specheat", records, Fixed(&TMCResult::SpecHeat, 2));
    SetRow(report, "compress", records, Fixed(&TMCResult::Compress, 2));
  } else {
    ClearRow(report, "specheat");
    ClearRow(report, "compress");
  }
}

// Velocities are recorded in ft/s; the report prints them in m/s beside a
// metric pressure unit.
void FillVelocities(TReportPage& report, const std::vector<TMCResult>& records, bool metric) {
  report.SetParam("Velocityunit", metric ? kMetresPerSecondLabel : kFeetPerSecondLabel);
  const auto velocity = [metric](double feetPerSecond) {
    return FormatFixed(metric ? MetresPerSecond(feetPerSecond) : feetPerSecond, 1);
  };
  SetRow(report, "vin", records, [&velocity](const TMCResult& r) { return velocity(r.vin); });
  SetRow(report, "vout", records, [&velocity](const TMCResult& r) { return velocity(r.vout); });
}

// Noise, Cv, choked drop, drop ratio and the flow condition.
void FillResults(TReportPage& report, const std::vector<TMCResult>& records, const TCvCalc& calc) {
  SetRow(report, "noise", records, Verbatim(&TMCResult::Noise));
  // One more decimal than the calculated Cv shows on the page, the same for
  // all three conditions so the column compares.
  const int cvDecimals = DisplayDecimals(calc.CalculatedCv()) + 1;
  SetRow(report, "CvorFlow", records, Fixed(&TMCResult::Cv, cvDecimals));
  SetRow(report, "dpchoked", records, Fixed(&TMCResult::DPM, 1));
  SetRow(report, "dpp1", records, Fixed(&TMCResult::DPoverP1, 2));
  SetRow(report, "flowcond", records, Verbatim(&TMCResult::Warnings));
}

std::string PressureUnits(const TIWUserSession& s) {
  return s.Tables.PressureDataSet.Text(s.PressUnitRec, "UNITS");
}

}  // namespace

void FillEnhancedNMMReport(TReportPage& report, const Tcalderform& page) {
  const TIWUserSession& s = page.Session();
  const std::vector<TMCResult>& records = s.MCResults;
  if (records.size() < kConditionSuffix.size()) {
    throw TReportError(
        "The Normal-Min-Max report needs the minimum, normal and maximum "
        "conditions, but " +
        std::to_string(records.size()) + " of 3 have been accepted");
  }
  const TCvCalc& calc = *s.CvCalc;
  const std::string units = PressureUnits(s);

  FillHeader(report, page, s);
  report.SetParam("CvorFlow", calc.CalcforCv() ? "Cv" : "Flow");
  report.SetParam("Punit", units);
  FillConditions(report, records);
  FillFluidState(report, records, calc);
  FillVelocities(report, records, ReportVelocityIsMetric(units));
  FillResults(report, records, calc);
}

TRenderResult EnhMNMReport(Tcalderform& page, TReportFormat format, const TReportNumbers& numbers) {
  TIWUserSession& s = page.Session();
  s.MetricPressure = ReportVelocityIsMetric(PressureUnits(s));
  ui::TWebApplication& app = page.WebApplication();
  const TReportOutput output{std::string(kEnhancedNMMBaseName), std::string(kEnhancedNMMWindow),
                             format};
  TRenderResult result = RunLayoutReport(
      app, kEnhancedNMMDefinition,
      [&page](TReportPage& report) { FillEnhancedNMMReport(report, page); }, output, numbers);
  TellFailure(app, result, s.amessage);
  return result;
}

}  // namespace kesu::reports
