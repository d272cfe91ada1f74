/*
 * Builds a chart of flow against percent of travel for the page's trim selection and draws it with
 * cairo and Pango. FlowChartOfPage gathers the points, texts and chart kind from the session and
 * the page. DrawFlowChart scales the fixed 1000 x 476 layout of DrawChartAtOwnSize into any
 * rectangle, and the SVG, PNG and PDF outputs all go through it. The chart button writes an SVG
 * under a fresh name in the user's cache folder, points the page's picture at it and removes the
 * file shown before; closing the panel removes that file too. The PDF handler computes the chart
 * again and hands it to the layout report as a drawing.
 */
#include "reports/FlowChart.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "calc/CalcSessionContext.h"
#include "reports/CairoSupport.h"
#include "reports/Letterheads.h"
#include "reports/ReportFonts.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRender.h"
#include "ui/Html.h"
#include "ui/UserError.h"
#include "ui/WebApplication.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {

using detail::CairoPtr;
using detail::CheckStatus;
using detail::SurfacePtr;

namespace {

// Texts of the chart.
constexpr std::string_view kTitlePrefix = "Kesu Flow Plot - ";
// The title is the prefix, the size entry, this join and the trim, e.g. "Kesu Flow Plot - 3.00 in
// RND PORT".
constexpr std::string_view kTitleTrimJoin = " in ";
// The flow axis title wraps the session's short flow unit, e.g. "Flow (gpm)".
constexpr std::string_view kFlowAxisPrefix = "Flow (";
constexpr std::string_view kFlowAxisSuffix = ")";
constexpr std::string_view kTravelAxisTitle = "Percent Open";

// The chart report and the page's chart files.
constexpr std::string_view kChartReport = "Chartreport";
// Name of the drawing in the chart report's layout that DrawFlowChart fills; the letterhead
// drawing beside it is "ChartLH".
constexpr std::string_view kChartDrawing = "LineChart";
// Base name and window of the PDF output handed to RunLayoutReport.
constexpr std::string_view kChartReportBase = "KesuChartReport";
constexpr std::string_view kChartReportWindow = "Chart_Report";
// Chart files are named from this base, a random number and the extension, in the user's cache
// folder.
constexpr std::string_view kChartFileBase = "KesuChart";
constexpr std::string_view kChartFileExtension = ".svg";

// Settings of the drawing, in pixels of the chart's own size.
constexpr double kPointsToPixels = 96.0 / 72.0;
constexpr double kTitleSize = 14;     // points
constexpr double kSubtitleSize = 10;  // points
constexpr double kAxisTitleSize = 10;
constexpr double kAxisLabelSize = 8;
constexpr double kMargin = 12;
constexpr double kGap = 4;
constexpr double kTickLength = 7;
constexpr double kMinorTickLength = 5;
constexpr int kMinorTicks = 4;  // between two labels
// The travel axis spans 0 to 100 percent, and each point's index is taken as its percent of
// travel.
constexpr double kTravelMinimum = 0;
constexpr double kTravelMaximum = 100;
constexpr int kFlowLabelsWanted = 8;  // about this many labels on the flow axis
constexpr double kFrameWidth = 1.5;
constexpr double kSeriesWidth = 2;
// Alpha of the filled area under the series; the outline over it is drawn opaque.
constexpr double kAreaOpacity = 0.7;
const std::string kChartFont = "Arial";

struct TRgb {
  double R, G, B;
};
constexpr TRgb kBlack{0, 0, 0};
constexpr TRgb kDarkBlue{0, 0, 139.0 / 255};
constexpr TRgb kRed{1, 0, 0};
constexpr TRgb kGrid{0.6, 0.6, 0.6};
constexpr TRgb kPanel{1, 1, 1};

// The default alpha of 1 gives an opaque colour.
void SetColour(cairo_t* cr, const TRgb& c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

// One line of text in the chart's font, its size in points.
class TChartText {
 public:
  // Lays out and measures the text once. Pango reports sizes in units of 1/PANGO_SCALE pixel, so
  // they are divided down, and the size in points becomes pixels through kPointsToPixels.
  TChartText(cairo_t* cr, std::string_view text, double points)
      : layout_(detail::MakeTextLayout(cr, text, MappedFontFamily(kChartFont),
                                       points * kPointsToPixels, false, 0, TAlignment::Left)) {
    int w = 0, h = 0;
    pango_layout_get_size(layout_.get(), &w, &h);
    width_ = static_cast<double>(w) / PANGO_SCALE;
    height_ = static_cast<double>(h) / PANGO_SCALE;
  }
  double Width() const { return width_; }
  double Height() const { return height_; }
  // Draws the text with its top left corner at (x, y), rotated by a quarter
  // turn to the left when `upwards` (then (x, y) is its bottom left corner).
  void Show(cairo_t* cr, double x, double y, bool upwards = false) const {
    // Save and restore keep the move, the rotation and the black source from leaking into the
    // caller's drawing.
    cairo_save(cr);
    SetColour(cr, kBlack);
    cairo_move_to(cr, x, y);
    if (upwards) cairo_rotate(cr, -M_PI / 2);
    // The layout is refreshed after the rotation so Pango lays it out under the current transform.
    pango_cairo_update_layout(cr, layout_.get());
    pango_cairo_show_layout(cr, layout_.get());
    cairo_restore(cr);
  }

 private:
  detail::LayoutPtr layout_;
  double width_ = 0, height_ = 0;
};

// A "nice" increment (1, 2 or 5 times a power of ten) for about `wanted`
// steps over `span`.
double NiceStep(double span, int wanted) {
  // For a span of 3700 with 8 wanted: raw 462.5, power 100, fraction 4.625, so nice is 5 and the
  // step is 500. A fraction above 5 rounds up to 10, the next power of ten. The span must be
  // positive; FlowAxisRange makes sure of that.
  const double raw = span / wanted;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double fraction = raw / power;
  const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  return nice * power;
}

// The automatic range of the flow axis: from the smallest to the largest
// flow (zero included), widened to whole steps.
struct TAxisRange {
  // FlowAxisRange assigns all three fields.
  double Minimum = 0, Maximum = 1, Step = 0.2;
};
TAxisRange FlowAxisRange(const TFlowChart& points) {
  // Both ends start at zero, so the axis includes zero even when every flow is positive.
  double low = 0, high = 0;
  for (const TFlowChartPoint& p : points) {
    low = std::min(low, p.Flow);
    high = std::max(high, p.Flow);
  }
  // With no points or all flows zero the span would be zero; the axis then spans one unit, 0 to 1
  // in steps of 0.2.
  if (!(high > low)) high = low + 1;
  TAxisRange range;
  range.Step = NiceStep(high - low, kFlowLabelsWanted);
  // The ends are rounded outwards to whole steps: flows 0 to 3700 with a step of 500 give 0 to
  // 4000, eight steps.
  range.Minimum = std::floor(low / range.Step) * range.Step;
  range.Maximum = std::ceil(high / range.Step) * range.Step;
  return range;
}

// A flow axis label: thousands grouped, as many decimals as the step needs.
std::string AxisNumber(double value, double step) {
  // Decimals follow the step's order of magnitude: a step of 500 gives 0, 0.2 gives 1 and 0.05
  // gives 2. The 1e-9 keeps a step whose logarithm lands just below a whole number, such as 0.1,
  // from getting an extra decimal.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  char buffer[64];
  // A value within a millionth of a step of zero, left over from adding steps, prints as 0 and not
  // as a tiny or negative zero number.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::abs(value) < step / 1e6 ? 0 : value);
  std::string text(buffer);
  std::size_t digitsEnd = text.find('.');
  if (digitsEnd == std::string::npos) digitsEnd = text.size();
  // Commas go in every three digits leftwards from the decimal point, after any minus sign:
  // "12500.5" becomes "12,500.5" and "-1234" becomes "-1,234".
  const std::size_t digitsStart = text[0] == '-' ? 1 : 0;
  for (std::size_t at = digitsEnd; at > digitsStart + 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

void PaintBackground(cairo_t* cr, const std::filesystem::path& picture, double x, double y,
                     double w, double h) {
  // An unreadable picture becomes an error naming its path; a picture without pixels is skipped.
  const SurfacePtr image(cairo_image_surface_create_from_png(picture.c_str()));
  CheckStatus(cairo_surface_status(image.get()),
              "Cannot read the chart background " + picture.string());
  const int iw = cairo_image_surface_get_width(image.get());
  const int ih = cairo_image_surface_get_height(image.get());
  if (iw <= 0 || ih <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // The picture is stretched to the rectangle on each axis separately, so it need not share the
  // plotting area's proportions; the clip limits the paint to that rectangle.
  cairo_scale(cr, w / iw, h / ih);
  cairo_set_source_surface(cr, image.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Only adds a segment to the current path; callers stroke many segments at once.
void Line(cairo_t* cr, double x1, double y1, double x2, double y2) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
}

// Draws the chart at its own size, from (0, 0).
void DrawChartAtOwnSize(cairo_t* cr, const TFlowChartPicture& chart) {
  // Everything below is in the chart's own pixels; DrawFlowChart supplies the scaling to the
  // target.
  const double width = kFlowChartWidth, height = kFlowChartHeight;
  // The white panel comes first because an RGB24 image surface starts out black.
  SetColour(cr, kPanel);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);

  const TChartText title(cr, chart.Title, kTitleSize);
  const TChartText subtitle(cr, chart.Subtitle, kSubtitleSize);
  const TChartText flowTitle(cr, chart.LeftAxisTitle, kAxisTitleSize);
  const TChartText travelTitle(cr, chart.BottomAxisTitle, kAxisTitleSize);

  const TAxisRange flow = FlowAxisRange(chart.Points);
  // Whole steps between the rounded ends, with one label more than steps: 0 to 4000 by 500 is 8
  // steps and 9 labels. lround absorbs rounding error in the division.
  const int flowSteps = static_cast<int>(std::lround((flow.Maximum - flow.Minimum) / flow.Step));
  std::vector<TChartText> flowLabels;
  double flowLabelWidth = 0;
  for (int i = 0; i <= flowSteps; ++i) {
    flowLabels.emplace_back(cr, AxisNumber(flow.Minimum + i * flow.Step, flow.Step),
                            kAxisLabelSize);
    flowLabelWidth = std::max(flowLabelWidth, flowLabels.back().Width());
  }
  // Height of one label line, used for half a label of room above the plot and a full label below
  // and to the right.
  const double labelHeight = TChartText(cr, "0", kAxisLabelSize).Height();

  // The plotting area.
  double top = kMargin + title.Height();
  if (!chart.Subtitle.empty()) top += subtitle.Height();
  // Half a label of room keeps the top flow label, centred on the top grid line, inside the chart.
  top += kGap + labelHeight / 2;
  // The left edge leaves room for the rotated axis title, whose height is its width on the page,
  // the widest flow label and the ticks.
  const double left = kMargin + flowTitle.Height() + kGap + flowLabelWidth + kGap + kTickLength;
  const double right = width - kMargin - labelHeight;  // room for the last travel label
  const double bottom =
      height - kMargin - travelTitle.Height() - kGap - labelHeight - kGap - kTickLength;
  const double plotWidth = right - left, plotHeight = bottom - top;
  // For example, with left at 80 and a plot width of 880, a travel of 50 maps to 80 + 0.5 * 880 =
  // 520.
  const auto xAt = [&](double travel) {
    return left + (travel - kTravelMinimum) / (kTravelMaximum - kTravelMinimum) * plotWidth;
  };
  // Page y grows downwards, so the flow minimum sits at the bottom and the maximum at the top.
  const auto yAt = [&](double value) {
    return bottom - (value - flow.Minimum) / (flow.Maximum - flow.Minimum) * plotHeight;
  };

  // Titles.
  double y = kMargin;
  title.Show(cr, (width - title.Width()) / 2, y);
  y += title.Height();
  if (!chart.Subtitle.empty()) subtitle.Show(cr, (width - subtitle.Width()) / 2, y);
  // Rotated upwards, (x, y) is the text's bottom left, so adding half its length to half the plot
  // height centres it vertically.
  flowTitle.Show(cr, kMargin, top + (plotHeight + flowTitle.Width()) / 2, true);
  travelTitle.Show(cr, left + (plotWidth - travelTitle.Width()) / 2,
                   height - kMargin - travelTitle.Height());

  // The background goes in before the grid and the series so they are drawn over it; an unreadable
  // file stops the drawing here with an error.
  PaintBackground(cr, chart.Background, left, top, plotWidth, plotHeight);

  // Grid lines: one at every label of either axis.
  cairo_save(cr);
  SetColour(cr, kGrid);
  cairo_set_line_width(cr, 1);
  const double dash[] = {2, 2};
  cairo_set_dash(cr, dash, 2, 0);
  // Travel grid lines, ticks and labels sit only at points whose Label is not empty, at the
  // point's index as percent.
  std::vector<double> travelLabelsAt;
  for (std::size_t i = 0; i < chart.Points.size(); ++i) {
    if (!chart.Points[i].Label.empty()) travelLabelsAt.push_back(static_cast<double>(i));
  }
  for (const double travel : travelLabelsAt) Line(cr, xAt(travel), top, xAt(travel), bottom);
  for (int i = 0; i <= flowSteps; ++i) {
    const double at = yAt(flow.Minimum + i * flow.Step);
    Line(cr, left, at, right, at);
  }
  // One stroke for all grid segments, grey and dashed 2 on, 2 off; the restore drops the dash
  // before the series.
  cairo_stroke(cr);
  cairo_restore(cr);

  // The series.
  cairo_save(cr);
  // The clip keeps the series and its fill inside the plotting area.
  cairo_rectangle(cr, left, top, plotWidth, plotHeight);
  cairo_clip(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // With no current point the first line_to acts as a move_to, so the series starts at point 0.
  cairo_new_path(cr);
  for (std::size_t i = 0; i < chart.Points.size(); ++i) {
    cairo_line_to(cr, xAt(static_cast<double>(i)), yAt(chart.Points[i].Flow));
  }
  if (chart.Area) {
    // The area closes down to the zero line: the flow range includes zero, so max(Minimum, 0) is 0
    // here.
    const double base = yAt(std::max(flow.Minimum, 0.0));
    cairo_line_to(cr, xAt(static_cast<double>(chart.Points.size() - 1)), base);
    cairo_line_to(cr, xAt(0), base);
    cairo_close_path(cr);
    SetColour(cr, kRed, kAreaOpacity);
    // fill_preserve keeps the closed path, so the outline is stroked over the fill, along the base
    // too.
    cairo_fill_preserve(cr);
  }
  SetColour(cr, kRed);
  cairo_set_line_width(cr, kSeriesWidth);
  cairo_stroke(cr);
  cairo_restore(cr);

  // Axes: ticks outwards, labels, and the frame of the plotting area.
  cairo_save(cr);
  SetColour(cr, kBlack);
  cairo_set_line_width(cr, 1);
  // Ticks point outwards below the plot. Four minor ticks split each gap between labelled points
  // into fifths, e.g. labels at indices 0 and 10 get minor ticks at 2, 4, 6 and 8.
  for (std::size_t k = 0; k < travelLabelsAt.size(); ++k) {
    const double at = xAt(travelLabelsAt[k]);
    Line(cr, at, bottom, at, bottom + kTickLength);
    if (k + 1 < travelLabelsAt.size()) {
      const double next = xAt(travelLabelsAt[k + 1]);
      for (int m = 1; m <= kMinorTicks; ++m) {
        const double minor = at + (next - at) * m / (kMinorTicks + 1);
        Line(cr, minor, bottom, minor, bottom + kMinorTickLength);
      }
    }
    // The index was stored as a double for xAt; it is cast back to find the label's text.
    const TChartText label(cr, chart.Points[static_cast<std::size_t>(travelLabelsAt[k])].Label,
                           kAxisLabelSize);
    label.Show(cr, at - label.Width() / 2, bottom + kTickLength + kGap);
  }
  for (int i = 0; i <= flowSteps; ++i) {
    const double at = yAt(flow.Minimum + i * flow.Step);
    Line(cr, left - kTickLength, at, left, at);
    // The top flow label has no gap above it, so no minor ticks follow it.
    if (i < flowSteps) {
      const double next = yAt(flow.Minimum + (i + 1) * flow.Step);
      for (int m = 1; m <= kMinorTicks; ++m) {
        const double minor = at + (next - at) * m / (kMinorTicks + 1);
        Line(cr, left - kMinorTickLength, minor, left, minor);
      }
    }
    const TChartText& label = flowLabels[static_cast<std::size_t>(i)];
    label.Show(cr, left - kTickLength - kGap - label.Width(), at - label.Height() / 2);
  }
  cairo_stroke(cr);
  // The frame is drawn last, thicker and in dark blue, so it covers the ends of the grid lines and
  // the series.
  SetColour(cr, kDarkBlue);
  cairo_set_line_width(cr, kFrameWidth);
  cairo_rectangle(cr, left, top, plotWidth, plotHeight);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A file name in the session's cache folder that no file has yet.
std::string FreshChartFileName(const std::filesystem::path& folder) {
  // Tries up to 10000 random numbers and returns the first name with no file in the folder; when
  // all are taken it throws a report error.
  const TReportNumbers numbers = RandomReportNumbers();
  for (int attempt = 0; attempt < 10000; ++attempt) {
    std::string name =
        std::string(kChartFileBase) + std::to_string(numbers()) + std::string(kChartFileExtension);
    std::error_code error;
    if (!std::filesystem::exists(folder / name, error)) return name;
  }
  throw TReportError("No free chart file name in " + folder.string());
}

// Removes the chart file the page's picture shows, if any.
void DropShownChart(Tcalderform& page) {
  // Only a picture source that starts with the user's cache URL names a file in the cache folder
  // and is removed. A failed removal is ignored, and the source and the alt text are cleared
  // either way.
  ui::TWebApplication& app = page.WebApplication();
  const std::string prefix = app.UserCacheURL();
  const std::string& src = page.IWChart1.Src;
  if (src.rfind(prefix, 0) == 0) {
    std::error_code ignored;
    std::filesystem::remove(app.UserCacheFolder() / src.substr(prefix.size()), ignored);
  }
  page.IWChart1.Src.clear();
  page.IWChart1.AltText.clear();
}

}  // namespace

void DrawFlowChart(cairo_t* cr, const TFlowChartPicture& chart, double left, double top,
                   double width, double height) {
  // The font check comes before any drawing starts.
  RequireFont(kChartFont, false);
  // One scale for both axes keeps the proportions, and the chart is centred in the rectangle. For
  // 500 x 500: scale min(0.5, 1.05) = 0.5, the chart is 500 x 238 and starts 131 below top.
  const double scale = std::min(width / kFlowChartWidth, height / kFlowChartHeight);
  cairo_save(cr);
  cairo_translate(cr, left + (width - kFlowChartWidth * scale) / 2,
                  top + (height - kFlowChartHeight * scale) / 2);
  cairo_scale(cr, scale, scale);
  // A throw inside still restores the context, so the caller's save stack stays balanced.
  try {
    DrawChartAtOwnSize(cr, chart);
  } catch (...) {
    cairo_restore(cr);
    throw;
  }
  cairo_restore(cr);
  // Errors cairo kept while drawing come out here as a report error.
  CheckStatus(cairo_status(cr), "Cannot draw the flow chart");
}

void WriteFlowChartSvg(const TFlowChartPicture& chart, const std::filesystem::path& file) {
  // Cairo streams the SVG into this string through the callback, so the title can go in before
  // anything reaches the file.
  std::string svg;
  {
    const SurfacePtr surface(cairo_svg_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
          static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
          return CAIRO_STATUS_SUCCESS;
        },
        &svg, kFlowChartWidth, kFlowChartHeight));
    CheckStatus(cairo_surface_status(surface.get()), "Cannot create the chart " + file.string());
    // Pixel units make the SVG 1000 x 476 px and not points.
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    {
      const CairoPtr cr(cairo_create(surface.get()));
      DrawFlowChart(cr.get(), chart, 0, 0, kFlowChartWidth, kFlowChartHeight);
    }
    // Finishing writes the rest of the document into the string; the status check after it catches
    // errors cairo reports only then.
    cairo_surface_finish(surface.get());
    CheckStatus(cairo_surface_status(surface.get()), "Cannot write the chart " + file.string());
  }
  // Cairo writes text as glyph outlines: the title also goes in as the
  // document's title, for readers and searches.
  const std::size_t root = svg.find("<svg");
  const std::size_t rootEnd = root == std::string::npos ? root : svg.find('>', root);
  if (rootEnd != std::string::npos) {
    svg.insert(rootEnd + 1, "\n<title>" + ui::HtmlEscape(chart.Title) + "</title>");
  }
  // Binary and truncate write the bytes as they are over any earlier file; the stream is checked
  // after close, so a failed flush is also an error.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
  out.close();
  if (!out) throw TReportError("Cannot write the chart " + file.string());
}

void WriteFlowChartPng(const TFlowChartPicture& chart, const std::filesystem::path& file) {
  // RGB24 has no alpha; the chart paints its own white panel.
  const SurfacePtr surface(cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(kFlowChartWidth), static_cast<int>(kFlowChartHeight)));
  CheckStatus(cairo_surface_status(surface.get()), "Cannot create the chart picture");
  {
    const CairoPtr cr(cairo_create(surface.get()));
    DrawFlowChart(cr.get(), chart, 0, 0, kFlowChartWidth, kFlowChartHeight);
  }
  // The status of cairo's PNG writer becomes a report error naming the file.
  CheckStatus(cairo_surface_write_to_png(surface.get(), file.c_str()),
              "Cannot write the chart " + file.string());
}

TFlowChartPicture FlowChartOfPage(Tcalderform& page) {
  TIWUserSession& s = page.Session();
  TFlowChartPicture chart;
  // Each point first gets its travel label; these stay when neither trim list has a selection.
  for (std::size_t i = 0; i < chart.Points.size(); ++i) chart.Points[i].Label = FlowChartLabel(i);
  // The calculator of the last run with the session values it reads.
  const FixedCalcContext context(s.GageP, s.NonAmbientData.Superheatfactor, s.Controldata.FL);
  // A reduced-port selection uses the size entry below the chosen one. A full-port selection uses
  // the chosen size and, being assigned last, wins when both lists have a selection.
  if (page.StdportListbox.ItemIndex >= 0) {
    chart.Points =
        FlowAtEveryTravel(s.Calc(), context, s.Tables.CharseatsDataSet, page.StdportListbox.Text(),
                          calder::NextSmallerSize(page.SizeCombo));
  }
  if (page.FullportListbox.ItemIndex >= 0) {
    chart.Points = FlowAtEveryTravel(s.Calc(), context, s.Tables.CharseatsDataSet,
                                     page.FullportListbox.Text(), page.SizeCombo.Text());
  }
  chart.Title = std::string(kTitlePrefix) + page.SizeCombo.Text() + std::string(kTitleTrimJoin) +
                s.Controldata.Trim;
  chart.Subtitle = s.Printvar.Material;
  chart.LeftAxisTitle =
      std::string(kFlowAxisPrefix) + s.FlowShortLabel + std::string(kFlowAxisSuffix);
  chart.BottomAxisTitle = std::string(kTravelAxisTitle);
  // A session chart type of 1 means an area plot; any other value means a line plot.
  chart.Area = s.Charttype == 1;
  // The path is only built here; ChartButtonClick checks the file exists and DrawFlowChart reads
  // it.
  chart.Background = page.WebApplication().ApplicationFilesFolder() / kChartBackgroundFile;
  return chart;
}

void ChartButtonClick(Tcalderform& page, const ui::TEventParams& /*params*/) {
  const TFlowChartPicture chart = FlowChartOfPage(page);
  std::error_code error;
  // Checking the back picture first gives the user a plain message in place of a cairo read error.
  if (!std::filesystem::is_regular_file(chart.Background, error)) {
    throw ui::TUserError("The chart cannot be drawn: the picture " +
                         std::string(kChartBackgroundFile) + " is missing from the files folder.");
  }
  ui::TWebApplication& app = page.WebApplication();
  const std::filesystem::path folder = app.UserCacheFolder();
  // Without an error code, create_directories throws when the folder cannot be made.
  std::filesystem::create_directories(folder);
  const std::string name = FreshChartFileName(folder);
  try {
    // The SVG is written to the temporary path that WriteFileAtomically hands over; a report error
    // becomes a user error.
    WriteFileAtomically(folder / name, [&chart](const std::filesystem::path& temporary) {
      WriteFlowChartSvg(chart, temporary);
    });
  } catch (const TReportError& e) {
    throw ui::TUserError(std::string("The chart cannot be drawn: ") + e.what());
  }
  // The old file is removed only after the new one is written, so a failure above leaves the shown
  // chart in place.
  DropShownChart(page);
  page.IWChart1.Src = app.UserCacheURL() + name;
  // For example the title followed by ", line plot of Flow (gpm) against Percent Open".
  page.IWChart1.AltText = chart.Title + (chart.Area ? ", area plot of " : ", line plot of ") +
                          chart.LeftAxisTitle + " against " + chart.BottomAxisTitle;
  // The chart panel takes the place of the seat and nametag regions; ChartcloseClick reverses
  // this.
  page.Charseatregion.Visible = false;
  page.Nametagregion.Visible = false;
  page.Chartregion.Visible = true;
}

void areachartClick(Tcalderform& page, const ui::TEventParams& params) {
  // Stores the choice in the session, where FlowChartOfPage reads it, then draws the chart again.
  page.Session().Charttype = page.areachart.Checked ? 1 : 0;
  ChartButtonClick(page, params);
}

void ChartcloseClick(Tcalderform& page, const ui::TEventParams& /*params*/) {
  // Removes the shown chart file and brings back the regions the chart button hid.
  DropShownChart(page);
  page.Chartregion.Visible = false;
  page.Charseatregion.Visible = true;
  page.Nametagregion.Visible = true;
}

void PrintPDFClick(Tcalderform& page, const ui::TEventParams& /*params*/) {
  // The chart region hides the trim lists, so the selection is the one the
  // shown chart was drawn from: the same points are computed again.
  const TFlowChartPicture chart = FlowChartOfPage(page);
  const TReportOutput output{std::string(kChartReportBase), std::string(kChartReportWindow),
                             TReportFormat::Pdf};
  ui::TWebApplication& app = page.WebApplication();
  // The outer lambda holds the chart by reference and runs only within RunLayoutReport; the
  // drawing lambdas copy the chart and the identity, so they hold their own values whenever the
  // report calls them.
  const TRenderResult result = RunLayoutReport(
      app, kChartReport,
      [&chart, identity = page.Session().Identity](TReportPage& report) {
        report.SetDrawing("ChartLH", [identity](cairo_t* cr, double left, double top, double width,
                                                double height) {
          DrawLetterhead(cr, identity, left, top, width, height);
        });
        report.SetDrawing(kChartDrawing, [chart](cairo_t* cr, double left, double top, double width,
                                                 double height) {
          DrawFlowChart(cr, chart, left, top, width, height);
        });
      },
      output);
  // Any failure of the run is reported through the session's message.
  TellFailure(app, result, page.Session().amessage);
}

void BindChartHandlers(Tcalderform& page) {
  ui::BindPageHandler(page, page.ChartButton, "click", ChartButtonClick);
  ui::BindPageHandler(page, page.areachart, "click", areachartClick);
  ui::BindPageHandler(page, page.PrintPDF, "click", PrintPDFClick);
  ui::BindPageHandler(page, page.Chartclose, "click", ChartcloseClick);
}

}  // namespace kesu::reports
