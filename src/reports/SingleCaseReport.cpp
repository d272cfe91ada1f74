#include "reports/SingleCaseReport.h"

#include <string>

#include "calc/CvCalc.h"
#include "calc/NumberFormat.h"
#include "reports/Letterheads.h"
#include "ui/Controls.h"
#include "ui/WebApplication.h"
#include "workflow/SizingDetails.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {

namespace {

// F followed by the small capital L (U+029F): the liquid pressure recovery
// factor.
constexpr const char* kFLSymbol = "F\xCA\x9F";

// The size text of a size entry: the characters before the one that precedes
// the first "in" ("1.00 in." gives "1.00"); an entry without "in" is taken
// whole.
std::string SizeText(const std::string& entry) {
  const auto at = entry.find("in");
  if (at == std::string::npos) return entry;
  return entry.substr(0, at >= 1 ? at - 1 : 0);
}

// "(" inlet ") " outlet, each with one decimal.
std::string Velocities(double inlet, double outlet) {
  return "(" + FormatFixed(inlet, 1) + ") " + FormatFixed(outlet, 1);
}

std::string WithBlank(const std::string& text, const std::string& unit) {
  return text + " " + unit;
}

// Step 2: letterhead, who and which tag, subtitle, version.
void FillHeader(TReportPage& report, const Tcalderform& page, const TIWUserSession& s,
                const TCvCalc& calc) {
  // The letterhead of the brand chosen on the entry page, drawn as vectors.
  report.SetVisible("PendleLH", true);
  report.SetDrawing("PendleLH", [identity = s.Identity](cairo_t* cr, double left, double top,
                                                        double width, double height) {
    DrawLetterhead(cr, identity, left, top, width, height);
  });
  const std::string& name = page.NameEditbox.Text;
  const std::string& tag = page.TagEditBox.Text;
  report.SetText("Userlabel", name.empty() ? std::string() : "Prepared By: " + name);
  report.SetText("Taglabel", tag.empty() ? std::string() : "Tag No.: " + tag);
  const bool normal = page.NormRB.Checked;
  if (calc.linTaper()) {
    report.SetText("Subtitle", normal ? "On-Off Sizing" : "Normal-Min-Max On-Off Sizing");
  } else {
    report.SetText("Subtitle", normal ? "Control Sizing" : "Normal-Min-Max Control Sizing");
  }
  report.SetParam("Version", "Web Kesu Version: " + s.Version);
}

// Steps 3 to 5: valve, pressures, pipes.
void FillValveAndPiping(TReportPage& report, const Tcalderform& page, const TIWUserSession& s,
                        const TCvCalc& calc) {
  const std::string size = SizeText(page.SizeCombo.Text());
  report.SetParam("ValveSize", size + " in.");
  report.SetParam("Rtitle", "Valve Type: " + size + " in." + " " + s.Printvar.Valvename + "  " +
                                s.Controldata.Trim);
  report.SetParam("CvorFlow", calc.CalcforCv() ? "Cv" : "Flow");

  const std::string unit = s.Tables.PressureDataSet.Text(s.PressUnitRec, "UNITS");
  std::string suffix;
  if (page.GageP.Checked) {
    suffix = " " + unit;
  } else if (unit == "psig") {
    suffix = " psia";
  } else {
    suffix = " " + unit + " (abs)";
  }
  report.SetParam("P1", page.InletPressEdit.Text + suffix);
  const std::string outlet =
      page.DeltaPRB.Checked ? FormatFixed(calc.P2() / calc.PMF(), 2) : page.OutletPressEdit.Text;
  report.SetParam("P2", outlet + suffix);

  report.SetParam("Updiam", FormatGeneral(calc.UpDiam()) + " in.");
  report.SetParam("Downdiam", FormatGeneral(calc.DownDiam()) + " in.");
  report.SetParam("Sched", page.PipeSchedCombo.Text());
}

// Step 6: what is given and what is sought.
void FillMode(TReportPage& report, const TCvCalc& calc, int d) {
  if (calc.CalcforCv()) {
    report.SetText("Text20", "");
    report.SetParam("FlorXt", "Xt");
    report.SetText("Ftext", "");
    report.SetText("Ltext", "");
    report.SetParam("PRF", "");
  } else {
    report.SetText("Text20", ":");
    report.SetParam("FlorXt", kFLSymbol);
    report.SetText("Ftext", "Cv Require");
    report.SetText("Ltext", "d");
    report.SetParam("PRF", FormatFixed(calc.linTaper() ? calc.ListCv() : calc.TabularCv(), d));
  }
}

// Step 7: flows and fluid.
void FillFlowsAndFluid(TReportPage& report, const TIWUserSession& s, const TCvCalc& calc) {
  const std::string& f = s.FlowShortLabel;
  if (!s.Printvar.NormFlowOnly) {
    report.SetParam("NormFlow", WithBlank(s.FlowNormText, f));
    report.SetParam("MinFlow", WithBlank(s.FlowMinText, f));
    report.SetParam("MaxFlow", WithBlank(s.FlowMaxText, f));
    report.SetVisible("NormFlowlabel", true);
    report.SetText("NormFlowlabel", "Normal Flow required: ");
    report.SetVisible("MinFlowlabel", true);
    report.SetText("MinFlowlabel", "Minimum Flow required: ");
    report.SetVisible("MaxFlowlabel", true);
    report.SetText("MaxFlowlabel", "Maximum Flow required: ");
  } else {
    const bool cvMode = calc.CalcforCv();
    report.SetParam("NormFlow", cvMode ? WithBlank(s.FlowNormText, f) : std::string());
    report.SetParam("MinFlow", "");
    report.SetParam("MaxFlow", "");
    report.SetVisible("NormFlowlabel", cvMode);
    if (cvMode) report.SetText("NormFlowlabel", "Flow required: ");
    report.SetVisible("MinFlowlabel", false);
    report.SetVisible("MaxFlowlabel", false);
  }

  report.SetParam("Material", "Fluid: " + s.Printvar.Material);
  const int fluid = calc.Fluid();
  if (fluid == 1 || fluid == 2) {
    report.SetParam("Visc", FormatGeneral8(calc.Visc()) + " cP");
    report.SetParam("Specgrav", FormatGeneral8(calc.SG()));
  } else {
    report.SetParam("Visc", "");
    report.SetParam("Specgrav", "");
  }

  if (fluid == 1) {
    const std::string unit = s.Tables.PressureDataSet.Text(s.PressUnitRec, "UNITS");
    const double pmf = calc.PMF();
    const std::string suffix = pmf == 1 ? std::string("  psia") : " " + unit;
    report.SetParam("FluidState", "Liquid");
    report.SetText("Specheatlabel", "Vapor Pressure: ");
    report.SetText("Compresslabel", "Critical Pressure: ");
    report.SetParam("Specheat", FormatFixed(calc.VP() / pmf, 2) + suffix);
    report.SetParam("Compress", FormatFixed(calc.CP() / pmf, 2) + suffix);
  } else if (fluid == 2) {
    report.SetParam("FluidState", "Gas");
    report.SetText("Specheatlabel", "Specific Heat Ratio: ");
    report.SetText("Compresslabel", "Compressibility: ");
    report.SetParam("Specheat", FormatGeneral(calc.SpecHeat()));
    report.SetParam("Compress", FormatGeneral(calc.Compress()));
  } else {
    report.SetParam("FluidState", "Steam");
    report.SetText("Specheatlabel", "");
    report.SetText("Compresslabel", "");
    report.SetParam("Specheat", "");
    report.SetParam("Compress", "");
    report.SetText("Specgravlabel", "");
    report.SetText("Visclabel", "");
  }
}

// Steps 8 and 9: the calculated Cv or flow, velocities and travel.
void FillResult(TReportPage& report, const TIWUserSession& s, const TCvCalc& calc, int d) {
  const bool cvMode = calc.CalcforCv();
  const bool allFlows = cvMode && !s.Printvar.NormFlowOnly;
  report.SetText("cvsubtitle",
                 cvMode ? "Calculated Cv for Required Flow" : "Calculated Flow for Required Cv");

  if (!cvMode) {
    report.SetParam(
        "CvVal", FormatFixed(calc.Flow(), DisplayDecimals(calc.Flow())) + " " + s.FlowShortLabel);
  } else if (allFlows) {
    report.SetParam("CvVal", "Norm " + FormatFixed(calc.CalculatedCv(), d));
  } else {
    report.SetParam("CvVal", FormatFixed(calc.CalculatedCv(), d));
  }
  report.SetParam("MinCv", allFlows ? "Min " + FormatFixed(s.RampResults[1].Cv, d) : "");
  report.SetParam("MaxCv", allFlows ? "Max " + FormatFixed(s.RampResults[0].Cv, d) : "");

  report.SetParam("Velocitynorm", Velocities(s.V1Norm, s.V2Norm));
  report.SetParam("VelocitynormM", Velocities(s.V1NormM, s.V2NormM));
  report.SetParam("Velocitymin", allFlows ? Velocities(s.V1Min, s.V2Min) : "");
  report.SetParam("VelocityminM", allFlows ? Velocities(s.V1MinM, s.V2MinM) : "");
  report.SetParam("Velocitymax", allFlows ? Velocities(s.V1Max, s.V2Max) : "");
  report.SetParam("VelocitymaxM", allFlows ? Velocities(s.V1MaxM, s.V2MaxM) : "");

  std::string travel;
  if (cvMode) {
    travel = "Cv Selected: " + FormatFixed(calc.ListCv(), d) + " Cv @ " + s.TravelNormal + "% open";
  } else if (calc.linTaper()) {
    travel = "Cv Selected: " + FormatGeneral(calc.TabularCv()) + " @ " + s.TravelNormal + "% open";
  } else {
    travel = "Cv Selected: " + FormatFixed(calc.ListCv(), d) + " @ " + s.TravelNormal + "% open";
  }
  report.SetParam("TravelNorm", travel);
  report.SetParam("TravelMin", "");
  report.SetParam("TravelMax", "");

  report.SetText("ActualCvlabel", "");
  report.SetText("MinCvlabel", "");
  report.SetText("MaxCvlabel", "");
  report.SetText("MinVlabel", allFlows ? "Min Velocity (In) Out:" : "");
  report.SetText("MaxVlabel", allFlows ? "Max Velocity (In) Out:" : "");

  if (s.SchedUnavailable) {
    report.SetParam("Velocitynorm", "NA");
    report.SetParam("VelocitynormM", "NA");
    const std::string others = s.Printvar.NormFlowOnly ? "" : "NA";
    for (const char* name : {"Velocitymin", "VelocityminM", "Velocitymax", "VelocitymaxM"}) {
      report.SetParam(name, others);
    }
  }
}

// Steps 10 and 11: FL or Xt, and the flow warning.
void FillFactorsAndWarning(TReportPage& report, const TIWUserSession& s, const TCvCalc& calc) {
  if (calc.Fluid() == 1) {
    report.SetParam("Noisenorm", "FL: " + FormatGeneral(calc.Prf()));
  } else {
    const double xt = calc.linTaper() ? calc.Xt() : s.Controldata.Xt;
    report.SetParam("Noisenorm", "Xt: " + FormatFixed(xt, 2));
  }
  report.SetParam("Noisemin", "");
  report.SetParam("Noisemax", "");
  report.SetParam("Warnings", s.SuppressWarnings ? std::string() : calc.FlowWarning());
}

}  // namespace

void FillSingleCaseReport(TReportPage& report, const Tcalderform& page) {
  const TIWUserSession& s = page.Session();
  const TCvCalc& calc = *s.CvCalc;
  const int d = DisplayDecimals(calc.CalculatedCv());
  FillHeader(report, page, s, calc);
  FillValveAndPiping(report, page, s, calc);
  FillMode(report, calc, d);
  FillFlowsAndFluid(report, s, calc);
  FillResult(report, s, calc, d);
  FillFactorsAndWarning(report, s, calc);
}

void FillSingleCaseDetails(TReportPage& report, const Tcalderform& page) {
  const TIWUserSession& s = page.Session();
  report.SetParam("Version", "Web Kesu Version: " + s.Version);
  const std::string tag = page.TagEditBox.Text;
  report.SetParam("Tag", tag.empty() ? std::string() : "Tag No.: " + tag);
  std::size_t slot = 1;
  for (const TDetailRow& row :
       SizingDetailRows(s.CvCalc->Factors(), s.Noise[kNormalFlowResult], s.SecondOpinion)) {
    if (row.value.empty()) continue;  // does not apply to this sizing
    if (slot > kDetailSlots) throw TReportError("The details have more lines than their page");
    report.SetText("DetailLabel" + std::to_string(slot), std::string(row.label));
    report.SetText("DetailValue" + std::to_string(slot), row.value);
    ++slot;
  }
}

TRenderResult GenerateReport(Tcalderform& page, TReportFormat format,
                             const TReportNumbers& numbers) {
  ui::TWebApplication& app = page.WebApplication();
  const TReportOutput output{std::string(kSingleCaseBaseName), std::string(kSingleCaseWindow),
                             format};
  // The report, then its details on a page of their own.
  const TLayoutPageFill pages[] = {
      {kSingleCaseDefinition, [&page](TReportPage& report) { FillSingleCaseReport(report, page); }},
      {kSingleCaseDetailsDefinition,
       [&page](TReportPage& report) { FillSingleCaseDetails(report, page); }},
  };
  TRenderResult result = RunLayoutReport(app, pages, output, numbers);
  TellFailure(app, result, page.Session().amessage);
  return result;
}

void PDF1Click(Tcalderform& page, const ui::TEventParams& /*params*/) {
  page.updatedisplay();
  GenerateReport(page, TReportFormat::Pdf);
}

void HTML1Click(Tcalderform& page, const ui::TEventParams& /*params*/) {
  GenerateReport(page, TReportFormat::Html);
}

void BindReportHandlers(Tcalderform& page) {
  ui::BindPageHandler(page, page.PDF1, "click", PDF1Click);
  ui::BindPageHandler(page, page.HTML1, "click", HTML1Click);
}

}  // namespace kesu::reports
