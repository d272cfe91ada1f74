/*
 * Draws code-built reports as PDF through cairo and pango. TCodeCanvas records each page on its
 * own cairo recording surface while the drawing function runs. The current line, font, pen and tab
 * stops are shared state in inches. Cells opened with Tab and filled with Print wait in Impl::Row
 * until EndRow measures and paints the row, and WritePdf replays every page into one PDF surface.
 */
#include "reports/DrawnReport.h"

#include <cairo-pdf.h>

#include <algorithm>

#include "reports/CairoSupport.h"
#include "reports/ReportFonts.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRender.h"

namespace kesu::reports {

using detail::CairoPtr;
using detail::CheckStatus;
using detail::SurfacePtr;

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kLetterShort = 8.5;  // inches
constexpr double kLetterLong = 11;

// Converts inches, the canvas's own measure, to the points cairo draws in: 8.5 inches is 612
// points.
double Points(double inches) {
  return inches * kPointsPerInch;
}

}  // namespace

// Each page is a cairo recording surface in points; the pages are replayed
// into the PDF surface once the output file is known.
struct TCodeCanvas::Impl {
  // A cell of the current line, waiting for the line's height: its stop,
  // shade and pen as they were when the cell was opened and its texts laid
  // out (to the cell's width) when they were printed.
  struct Cell {
    double Left, Width, Margin, Shade;
    TBorders Borders;
    TColor Pen;
    double PenWidth;
    std::vector<detail::LayoutPtr> Texts;
  };

  std::vector<SurfacePtr> Pages;
  CairoPtr Cr;  // draws on the last page
  std::vector<Cell> Row;
};

TCodeCanvas::TCodeCanvas(TPageOrientation orientation)
    : impl_(std::make_unique<Impl>()),
      pageWidth_(orientation == TPageOrientation::Landscape ? kLetterLong : kLetterShort),
      pageHeight_(orientation == TPageOrientation::Landscape ? kLetterShort : kLetterLong) {
  // StartPage must come first, because AdjustLine measures with the context StartPage creates.
  StartPage();
  AdjustLine();
}

TCodeCanvas::~TCodeCanvas() = default;

int TCodeCanvas::PageCount() const {
  return static_cast<int>(impl_->Pages.size());
}

void TCodeCanvas::NewPage() {
  EndRow();
  StartPage();
}

void TCodeCanvas::StartPage() {
  cairo_rectangle_t extents{0, 0, Points(pageWidth_), Points(pageHeight_)};
  SurfacePtr page(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
  CheckStatus(cairo_surface_status(page.get()), "Cannot start a report page");
  impl_->Cr.reset(cairo_create(page.get()));
  impl_->Pages.push_back(std::move(page));
  // A fresh page puts the line back at the top margin and leaves tab stops but no current stop;
  // pending cells in Row are kept.
  lineTop_ = kMargin;
  tabIndex_ = -1;
}

void TCodeCanvas::SetFont(std::string_view name, double sizePoints) {
  if (!(sizePoints > 0)) throw TReportError("A font size must be positive");
  // The font is checked before any state changes, so a missing font leaves family, size and weight
  // as they were.
  RequireFont(name, bold_);
  family_ = MappedFontFamily(name);
  fontSize_ = sizePoints;
}

void TCodeCanvas::SetBold(bool bold) {
  RequireFont(family_, bold);
  bold_ = bold;
}

void TCodeCanvas::SetPen(TColor color, double widthPoints) {
  pen_ = color;
  penWidth_ = widthPoints;
}

void TCodeCanvas::AdjustLine() {
  // LineHeight gives points, and dividing by 72 keeps the line height in inches. SetFont does not
  // re-measure, so a font change needs AdjustLine before the line height follows it.
  lineHeight_ = detail::LineHeight(impl_->Cr.get(), family_, fontSize_, bold_) / kPointsPerInch;
}

void TCodeCanvas::NewLine() {
  // EndRow runs first and may move the row to a new page, resetting lineTop_. The line then
  // advances by the taller of line and row: 0.2 and 0.6 inches gives 0.6.
  lineTop_ += std::max(lineHeight_, EndRow());
  tabIndex_ = -1;
  // On portrait letter the bottom limit is 10.5 inches: a line top of 10.4 with height 0.2 reaches
  // 10.6, so a new page starts.
  if (lineTop_ + lineHeight_ > pageHeight_ - kMargin) StartPage();
}

double TCodeCanvas::EndRow() {
  if (impl_->Row.empty()) return 0;
  // The row is taken out before drawing and Row is cleared, since a moved-from vector is only
  // valid, not guaranteed empty.
  std::vector<Impl::Cell> row = std::move(impl_->Row);
  impl_->Row.clear();

  double height = lineHeight_;
  for (const Impl::Cell& cell : row) {
    for (const detail::LayoutPtr& text : cell.Texts) {
      int width = 0, textHeight = 0;
      pango_layout_get_size(text.get(), &width, &textHeight);
      height = std::max(height, static_cast<double>(textHeight) / PANGO_SCALE / kPointsPerInch);
    }
  }
  // A row is never split over two pages; one taller than a whole page can
  // only start at the top of one.
  const bool moved = lineTop_ + height > pageHeight_ - kMargin && lineTop_ > kMargin;
  if (moved) StartPage();

  // Shades first, so that neither texts nor the borders of a neighbour are
  // painted over.
  for (const Impl::Cell& cell : row) {
    if (cell.Shade > 0) ShadeRect(cell.Left, lineTop_, cell.Width, height, cell.Shade);
  }
  cairo_t* cr = impl_->Cr.get();
  for (const Impl::Cell& cell : row) {
    for (const detail::LayoutPtr& text : cell.Texts) {
      // Laid out on the previous page's context: bring it to this one.
      if (moved) pango_cairo_update_layout(cr, text.get());
      detail::ShowLayout(cr, text.get(), Points(cell.Left + cell.Margin), Points(lineTop_));
    }
  }
  // Line draws with pen_, so each cell's pen from its Tab call is swapped in for its borders, and
  // the current pen is restored after.
  const TColor pen = pen_;
  const double penWidth = penWidth_;
  const double bottom = lineTop_ + height;
  for (const Impl::Cell& cell : row) {
    pen_ = cell.Pen;
    penWidth_ = cell.PenWidth;
    const double right = cell.Left + cell.Width;
    if (cell.Borders.Left) Line(cell.Left, lineTop_, cell.Left, bottom);
    if (cell.Borders.Top) Line(cell.Left, lineTop_, right, lineTop_);
    if (cell.Borders.Right) Line(right, lineTop_, right, bottom);
    if (cell.Borders.Bottom) Line(cell.Left, bottom, right, bottom);
  }
  pen_ = pen;
  penWidth_ = penWidth;
  return height;
}

void TCodeCanvas::DrawText(double left, double top, double width, std::string_view text,
                           TAlignment alignment) {
  if (text.empty()) return;
  const auto layout = detail::MakeTextLayout(impl_->Cr.get(), text, family_, fontSize_, bold_,
                                             Points(width), alignment);
  detail::ShowLayout(impl_->Cr.get(), layout.get(), Points(left), Points(top));
}

void TCodeCanvas::PrintHeader(std::string_view text, TAlignment alignment) {
  DrawText(kMargin, lineTop_, pageWidth_ - 2 * kMargin, text, alignment);
}

void TCodeCanvas::ClearTabs() {
  tabs_.clear();
  tabIndex_ = -1;
}

void TCodeCanvas::SetTab(std::optional<double> left, TAlignment alignment, double width,
                         double margin, TBorders borders, double shadePercent) {
  double at = kMargin;
  if (left) {
    at = *left;
  } else if (!tabs_.empty()) {
    at = tabs_.back().Left + tabs_.back().Width;
  }
  tabs_.push_back({at, width, margin, alignment, borders, shadePercent});
}

void TCodeCanvas::Tab(std::optional<double> shadeOverride) {
  // Checked before the index moves, so a failed Tab leaves the line as it was.
  if (tabIndex_ + 1 >= static_cast<int>(tabs_.size())) {
    throw TReportError("A drawn report moved past its last tab stop");
  }
  const TabStop& tab = tabs_[static_cast<std::size_t>(++tabIndex_)];
  Impl::Cell cell{tab.Left,    tab.Width, tab.Margin, shadeOverride.value_or(tab.Shade),
                  tab.Borders, pen_,      penWidth_,  {}};
  impl_->Row.push_back(std::move(cell));
}

void TCodeCanvas::Print(std::string_view text) {
  // Before the first Tab of a line, the text is drawn at once across the full width instead of
  // being held in a cell.
  if (tabIndex_ < 0) {
    DrawText(kMargin, lineTop_, pageWidth_ - 2 * kMargin, text, TAlignment::Left);
    return;
  }
  if (text.empty()) return;
  const TabStop& tab = tabs_[static_cast<std::size_t>(tabIndex_)];
  // Row.back() is the cell the last Tab opened. Its text wraps to the width inside both margins: a
  // 2-inch stop with 0.1-inch margins wraps at 1.8 inches, 129.6 points.
  impl_->Row.back().Texts.push_back(
      detail::MakeTextLayout(impl_->Cr.get(), text, family_, fontSize_, bold_,
                             Points(tab.Width - 2 * tab.Margin), tab.Alignment));
}

void TCodeCanvas::Line(double x1, double y1, double x2, double y2) {
  cairo_t* cr = impl_->Cr.get();
  cairo_save(cr);
  cairo_set_source_rgb(cr, pen_.Red, pen_.Green, pen_.Blue);
  cairo_set_line_width(cr, penWidth_);
  cairo_move_to(cr, Points(x1), Points(y1));
  cairo_line_to(cr, Points(x2), Points(y2));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void TCodeCanvas::Rectangle(double left, double top, double width, double height) {
  cairo_t* cr = impl_->Cr.get();
  cairo_save(cr);
  cairo_set_source_rgb(cr, pen_.Red, pen_.Green, pen_.Blue);
  cairo_set_line_width(cr, penWidth_);
  cairo_rectangle(cr, Points(left), Points(top), Points(width), Points(height));
  cairo_stroke(cr);
  cairo_restore(cr);
}

void TCodeCanvas::ShadeRect(double left, double top, double width, double height, double percent) {
  cairo_t* cr = impl_->Cr.get();
  // Percent is clamped to 0 to 100 and turned into a grey level: 25 gives 0.75, and 100 gives
  // black.
  const double grey = 1 - std::clamp(percent, 0.0, 100.0) / 100;
  cairo_save(cr);
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_rectangle(cr, Points(left), Points(top), Points(width), Points(height));
  cairo_fill(cr);
  cairo_restore(cr);
}

void TCodeCanvas::TextAt(double x, double y, std::string_view text, TAlignment alignment) {
  if (text.empty()) return;
  const auto layout =
      detail::MakeTextLayout(impl_->Cr.get(), text, family_, fontSize_, bold_, 0, TAlignment::Left);
  int width = 0, height = 0;
  pango_layout_get_size(layout.get(), &width, &height);
  double left = Points(x);
  // Centre shifts the left edge by half the measured width: a 100-point text centred at x = 4
  // inches starts at 238 points.
  const double textWidth = static_cast<double>(width) / PANGO_SCALE;
  if (alignment == TAlignment::Center) left -= textWidth / 2;
  if (alignment == TAlignment::Right) left -= textWidth;
  detail::ShowLayout(impl_->Cr.get(), layout.get(), left, Points(y));
}

void TCodeCanvas::WritePdf(const std::filesystem::path& file) {
  // Pending cells are drawn before the pages are replayed, or the last row would be missing.
  EndRow();
  const SurfacePtr surface(
      cairo_pdf_surface_create(file.c_str(), Points(pageWidth_), Points(pageHeight_)));
  CheckStatus(cairo_surface_status(surface.get()), "Cannot create the PDF file " + file.string());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                 std::string(kPdfCreator).c_str());
  const CairoPtr cr(cairo_create(surface.get()));
  for (const SurfacePtr& page : impl_->Pages) {
    cairo_set_source_surface(cr.get(), page.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_show_page(cr.get());
  }
  CheckStatus(cairo_status(cr.get()), "Cannot draw the report");
  cairo_surface_finish(surface.get());
  CheckStatus(cairo_surface_status(surface.get()), "Cannot write the PDF file " + file.string());
}

void TCodeReportEngine::Execute(const std::function<void(TCodeCanvas&)>& draw) const {
  TCodeCanvas canvas(orientation_);
  draw(canvas);
  // A drawing function that never called SetOutputFile fails here, before any file is written.
  if (canvas.OutputFile().empty()) {
    throw TReportError("A drawn report ended without naming its output file");
  }
  // Both the PDF and its document info are written to the temporary path, with the output file's
  // stem passed to SetPdfDocumentInfo.
  WriteFileAtomically(canvas.OutputFile(), [&](const std::filesystem::path& temporary) {
    canvas.WritePdf(temporary);
    SetPdfDocumentInfo(temporary, canvas.OutputFile().stem().string());
  });
}

}  // namespace kesu::reports
