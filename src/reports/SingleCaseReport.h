#pragma once

#include <cstddef>
#include <string_view>

#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "ui/Page.h"
#include "workflow/SizingPage.h"

// The single-case sizing report: the sizing on the page (service conditions,
// fluid, valve and trim, the calculated Cv or flow, velocities, travel, FL or
// Xt and the flow warning) as the page "Report1.Page1" of the layout file,
// written as PDF or HTML into the session's cache folder and opened in the
// window "Kesu_Report".
namespace kesu::reports {

inline constexpr std::string_view kSingleCaseDefinition = "Report1";
// The page of the details that follows it, with its number of lines.
inline constexpr std::string_view kSingleCaseDetailsDefinition = "Report1Details";
inline constexpr std::size_t kDetailSlots = 20;
inline constexpr std::string_view kSingleCaseBaseName = "KesuReport";
inline constexpr std::string_view kSingleCaseWindow = "Kesu_Report";

// Sets every component and parameter of the single-case page from the page's
// controls and the state the last sizing run left in its session; changes
// nothing on the page or in the session. Throws TReportError when `report`
// lacks a component or parameter it names.
void FillSingleCaseReport(TReportPage& report, const Tcalderform& page);

// Fills the details page from the page's last sizing: the factors, the
// noise and the standard's second answer, one line each where they apply.
void FillSingleCaseDetails(TReportPage& report, const Tcalderform& page);

// Fills and renders the single-case report in `format` from the state of the
// last sizing run. A failed report stores kReportErrorPrefix + the error in
// the session's amessage and shows it; no window opens and the page goes on.
TRenderResult GenerateReport(Tcalderform& page, TReportFormat format,
                             const TReportNumbers& numbers = RandomReportNumbers());

// Report, PDF: sizes again, then the report as PDF.
void PDF1Click(Tcalderform& page, const ui::TEventParams& params);
// Report, HTML: the report as HTML from the last sizing run.
void HTML1Click(Tcalderform& page, const ui::TEventParams& params);

// Connects Report, PDF and Report, HTML to their handlers (called by the
// wiring point in src/web).
void BindReportHandlers(Tcalderform& page);

}  // namespace kesu::reports
