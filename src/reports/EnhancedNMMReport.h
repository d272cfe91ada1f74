#pragma once

#include <string_view>

#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "workflow/SizingPage.h"

// The Normal-Min-Max report: the minimum, normal and maximum conditions that
// the enhanced normal-minimum-maximum sequence recorded, side by side in one
// column each on the page "MNMreport.Page1" of the layout file, written as
// PDF or HTML into the session's cache folder and opened in the window
// "MNM_Report".
namespace kesu::reports {

inline constexpr std::string_view kEnhancedNMMDefinition = "MNMreport";
inline constexpr std::string_view kEnhancedNMMBaseName = "MNMReport";
inline constexpr std::string_view kEnhancedNMMWindow = "MNM_Report";

// The three recorded conditions, in the order the sequence records them.
inline constexpr int kEnhancedNMMConditions = 3;

// Fluid names longer than this switch to the narrow face of the layout's
// size; longer than kShrinkFluidNameAbove they also shrink to
// floor(kFluidNameFontBudget / length) points, so the name keeps to its
// column.
inline constexpr int kNarrowFluidNameAbove = 18;
inline constexpr int kShrinkFluidNameAbove = 24;
inline constexpr int kFluidNameFontBudget = 256;  // points x characters
inline constexpr std::string_view kNarrowFontName = "Arial Narrow";

// Sets every component and parameter of the page from the first three
// records of the session's MCResults (minimum, normal, maximum), the
// calculator, the session's Identity and pressure unit and the page's name
// and tag boxes; changes nothing on the page or in the session. Throws
// TReportError when fewer than three conditions are recorded or `report`
// lacks a component or parameter it names.
void FillEnhancedNMMReport(TReportPage& report, const Tcalderform& page);

// Sets the session's MetricPressure by the report's velocity unit, then fills
// and renders the Normal-Min-Max report in `format`. A failed report stores
// kReportErrorPrefix + the error in the session's amessage and shows it; no
// window opens and the page goes on.
TRenderResult EnhMNMReport(Tcalderform& page, TReportFormat format,
                           const TReportNumbers& numbers = RandomReportNumbers());

}  // namespace kesu::reports
