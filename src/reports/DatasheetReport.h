#pragma once

#include <string>
#include <string_view>

#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "ui/WebApplication.h"
#include "workflow/UserSessionUnit.h"

// The customer data sheet: one control valve in the numbered-line style of
// instrument data sheets, the process data of the current sizing beside the
// hundred and twenty entries typed on the data sheet page, as the page
// "Datasheet.Page1" of the layout file, written as PDF into the session's
// cache folder and opened in the window "Tavk_DSReport".
namespace kesu::reports {

inline constexpr std::string_view kDatasheetDefinition = "Datasheet";
inline constexpr std::string_view kDatasheetBaseName = "TavkDSReport";
inline constexpr std::string_view kDatasheetWindow = "Tavk_DSReport";

// A noise text as the data sheet and the Normal-Min-Max report print it:
// without any "Predicted noise: " and any "dB", in whatever letter case they
// were written.
std::string NoiseWithoutWords(std::string_view noise);

// Sets the letterheads, the process components (from the session's Printvar
// and travel texts) and the 120 entry components (from DatasheetList; an
// entry the list does not reach is empty). Changes nothing in the session.
// Throws TReportError when `report` lacks a component it names.
void FillDatasheetReport(TReportPage& report, const TIWUserSession& session);

// Fills and renders the data sheet as PDF. A failed report stores
// kReportErrorPrefix + the error in the session's amessage and shows it; no
// window opens.
TRenderResult GenerateDSreport(ui::TWebApplication& app, TIWUserSession& session,
                               const TReportNumbers& numbers = RandomReportNumbers());

}  // namespace kesu::reports
