#pragma once

#include <string_view>
#include <vector>

#include "reports/DrawnReport.h"
#include "reports/ReportOutput.h"
#include "workflow/SessionRecords.h"
#include "workflow/SizingPage.h"

// The multi-case report: two to six accepted sizings side by side, one
// column per case, drawn by code on a landscape page (no layout file), written
// as PDF into the session's cache folder and opened in the window
// "test_Report".
namespace kesu::reports {

inline constexpr std::string_view kMultiCaseBaseName = "testReport";
inline constexpr std::string_view kMultiCaseWindow = "test_Report";

// Draws the page: the title, then the cases in tables of at most three case
// columns (two cases share one table with wide columns and an "Application
// Type" row; four to six cases continue in a second table below). Case k is
// records[k - 1]; every flow is printed with `flowShortLabel`. A number of
// cases outside 2 to 6 draws the title only. Fewer records than cases is a
// fault of the caller: throws TReportError before anything is drawn.
void RvSystem2Print(TCodeCanvas& canvas, int cases, const std::vector<TMCResult>& records,
                    std::string_view flowShortLabel);

// The report of the session's multi-case run (ActiveMCsetup.Cases, the first
// that many MCResults, the page's current FlowShortLabel) as
// "testReport" + number + ".pdf" in a name that replaces no other report,
// then the report window. A failed report stores kReportErrorPrefix + the
// error in the session's amessage and shows it; no window opens and the page
// goes on. Changes nothing in the records.
TRenderResult MultiCaseReport(Tcalderform& page,
                              const TReportNumbers& numbers = RandomReportNumbers());

}  // namespace kesu::reports
