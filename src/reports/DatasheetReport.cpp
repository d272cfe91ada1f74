/*
 * Fills and renders the customer data sheet. FillDatasheetReport sets the letterhead, then the
 * process components from Printvar and the travel texts, then one component per data sheet field
 * from the session's entries. GenerateDSreport passes it as the filler to RunLayoutReport and
 * hands the result to TellFailure with the session's message.
 */
#include "reports/DatasheetReport.h"

#include <cstddef>
#include <string>
#include <vector>

#include "calc/TextLists.h"
#include "reports/Letterheads.h"
#include "workflow/DatasheetFields.h"

namespace kesu::reports {

namespace {

// `text` with every occurrence of `part` (ASCII letter case ignored) taken
// out, in one pass from the left: what the removal joins is not searched
// again.
std::string RemoveIgnoringCase(std::string_view text, std::string_view part) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Each match is skipped whole and scanning resumes after it. For example, removing "dB" from
    // "72 DB, -3db" gives "72 , -3".
    if (EqualsIgnoreCase(text.substr(i, part.size()), part)) {
      i += part.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Step 3: the process data of the sizing. The minimum and maximum columns
// stay empty when only the normal flow was sized.
void FillProcess(TReportPage& report, const TIWUserSession& s) {
  const Tprintvar& p = s.Printvar;
  report.SetText("Material", p.Material);
  report.SetText("Critpress", p.CritpressStr);
  report.SetText("Flowunits", p.Flowunits);
  report.SetText("InPressUnits", p.Pressunits);
  report.SetText("OutPressUnits", p.Pressunits);
  report.SetText("ViscUnits", p.ViscUnits);
  report.SetText("Maxflow", p.MaxFlow);
  report.SetText("Normflow", p.NormFlow);
  report.SetText("Minflow", p.MinFlow);
  report.SetText("P1min", p.P1min);
  report.SetText("P1norm", p.P1norm);
  report.SetText("P1max", p.P1max);
  report.SetText("P2min", p.P2min);
  report.SetText("P2norm", p.P2norm);
  report.SetText("P2max", p.P2max);
  report.SetText("Cvmin", p.Cvmin);
  report.SetText("Cvnorm", p.Cvnorm);
  report.SetText("Cvmax", p.Cvmax);

  // With NormFlowOnly set, minMax blanks the minimum and maximum columns of every row below; the
  // normal column is always set.
  const bool all = !p.NormFlowOnly;
  const auto minMax = [all](const std::string& text) { return all ? text : std::string(); };
  // Temperature, specific gravity, viscosity and vapour pressure each have one value, repeated in
  // all three columns; only travel and noise differ per column.
  const struct {
    const char* Min;
    const char* Norm;
    const char* Max;
    std::string MinText, NormText, MaxText;
  } kRows[] = {
      {"intempmin", "intempnorm", "intempmax", p.Intemp, p.Intemp, p.Intemp},
      {"SGmin", "SGnorm", "SGmax", p.Specgrav, p.Specgrav, p.Specgrav},
      {"Viscmin", "Viscnorm", "Viscmax", p.Visc, p.Visc, p.Visc},
      {"VPmin", "VPnorm", "VPmax", p.VapPress, p.VapPress, p.VapPress},
      {"Travelmin", "Travelnorm", "Travelmax", s.TravelMinimum, s.TravelNormal, s.TravelMaximum},
      {"Noisemin", "Noisenorm", "Noisemax", NoiseWithoutWords(p.NoiseMin), NoiseWithoutWords(p.NoiseNorm),
       NoiseWithoutWords(p.NoiseMax)},
  };
  for (const auto& row : kRows) {
    report.SetText(row.Min, minMax(row.MinText));
    report.SetText(row.Norm, row.NormText);
    report.SetText(row.Max, minMax(row.MaxText));
  }
}

// Step 4: entry k of the data sheet page into its component.
void FillEntries(TReportPage& report, const std::vector<std::string>& entries) {
  // Runs over the fixed field table, not the entries: entries past its end are ignored, and fields
  // past the last entry get an empty text.
  for (std::size_t k = 0; k < kDatasheetFields.size(); ++k) {
    report.SetText(kDatasheetFields[k].Component,
                   k < entries.size() ? std::string_view(entries[k]) : std::string_view());
  }
}

}  // namespace

std::string NoiseWithoutWords(std::string_view noise) {
  // "Predicted noise: " goes first, then "dB", so "predicted NOISE: 72 DB" becomes "72 ".
  return RemoveIgnoringCase(RemoveIgnoringCase(noise, "Predicted noise: "), "dB");
}

void FillDatasheetReport(TReportPage& report, const TIWUserSession& session) {
  ShowBrandLetterhead(report, session.Identity);
  FillProcess(report, session);
  FillEntries(report, session.DatasheetList);
}

TRenderResult GenerateDSreport(ui::TWebApplication& app, TIWUserSession& session,
                               const TReportNumbers& numbers) {
  // The data sheet is always rendered as PDF, under its own base name and window.
  const TReportOutput output{std::string(kDatasheetBaseName), std::string(kDatasheetWindow),
                             TReportFormat::Pdf};
  TRenderResult result = RunLayoutReport(
      app, kDatasheetDefinition,
      [&session](TReportPage& report) { FillDatasheetReport(report, session); }, output, numbers);
  // TellFailure receives the result whether or not it failed, and the result is returned
  // unchanged.
  TellFailure(app, result, session.amessage);
  return result;
}

}  // namespace kesu::reports
