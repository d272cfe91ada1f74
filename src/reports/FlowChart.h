#pragma once

// The flow chart of a characterized trim: the flow it passes at every percent
// of travel, drawn with cairo into the page's picture (SVG) and, as vectors,
// into the chart report (PDF).

#include <filesystem>
#include <string>
#include <string_view>

#include "reports/ReportLayout.h"
#include "ui/Page.h"
#include "workflow/FlowChartData.h"
#include "workflow/SizingPage.h"

namespace kesu::reports {

// The picture drawn in the plotting area, in the application's files folder.
// A PNG: cairo reads PNG pictures, not JPEG.
inline constexpr std::string_view kChartBackgroundFile = "Chartbackground.png";

// The chart's own size in pixels; drawn into another rectangle it is scaled
// as a whole, keeping its proportions.
inline constexpr double kFlowChartWidth = 1000;
inline constexpr double kFlowChartHeight = 476;

// What one chart shows: its data, texts, kind and back picture.
struct TFlowChartPicture {
  TFlowChart Points;
  std::string Title;            // "Kesu Flow Plot - 3.00 in RND PORT"
  std::string Subtitle;         // the fluid
  std::string LeftAxisTitle;    // "Flow (gpm)"
  std::string BottomAxisTitle;  // "Percent Open"
  bool Area = false;            // an area series; otherwise a line series
  std::filesystem::path Background;
};

// Draws the chart into the rectangle (in the context's units) of any cairo
// context. Throws TReportError when the back picture cannot be read or a
// font is not installed.
void DrawFlowChart(cairo_t* cr, const TFlowChartPicture& chart, double left, double top,
                   double width, double height);

// The chart at its own size as an SVG or PNG file.
void WriteFlowChartSvg(const TFlowChartPicture& chart, const std::filesystem::path& file);
void WriteFlowChartPng(const TFlowChartPicture& chart, const std::filesystem::path& file);

// The chart of the page's trim selection under the last sizing run's service:
// a full-port trim of the selected size entry, else a reduced-port trim of
// the next smaller size entry, else zero flows. The calculator of the session
// is not changed.
TFlowChartPicture FlowChartOfPage(Tcalderform& page);

// The chart panel's handlers.
void ChartButtonClick(Tcalderform& page, const ui::TEventParams& params);
void areachartClick(Tcalderform& page, const ui::TEventParams& params);
void ChartcloseClick(Tcalderform& page, const ui::TEventParams& params);
void PrintPDFClick(Tcalderform& page, const ui::TEventParams& params);

// Binds the chart button and the chart panel's controls to their handlers.
void BindChartHandlers(Tcalderform& page);

}  // namespace kesu::reports
