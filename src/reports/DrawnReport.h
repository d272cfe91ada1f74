#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/ReportLayout.h"

namespace kesu::reports {

enum class TPageOrientation { Portrait, Landscape };

struct TBorders {
  bool Left = false, Top = false, Right = false, Bottom = false;
  static constexpr TBorders All() { return {true, true, true, true}; }
};

struct TColor {
  double Red = 0, Green = 0, Blue = 0;  // 0 to 1
};

// The drawing surface of a code-drawn report: a letter page (landscape or
// portrait) with measures in inches from the top left corner of the paper,
// a current line that advances down the page and tab stops that make table
// cells. Texts are measured and drawn with pango in the current font. A line
// that would pass the bottom margin starts a new page. What is drawn is kept
// as vector recordings and written out by TCodeReportEngine afterwards.
//
// The cells of a line are held until the line ends (NewLine, NewPage or
// writing the pages): a cell's text wraps within the cell (between words, or
// inside a word wider than the cell) and the row grows to the height of its
// tallest cell, so a long text never runs into a neighbouring cell or row.
// A row that no longer fits above the bottom margin moves whole to the next
// page.
class TCodeCanvas {
 public:
  static constexpr double kMargin = 0.5;  // inches, on every side

  explicit TCodeCanvas(TPageOrientation orientation);
  TCodeCanvas(const TCodeCanvas&) = delete;
  TCodeCanvas& operator=(const TCodeCanvas&) = delete;
  ~TCodeCanvas();

  double PageWidth() const { return pageWidth_; }  // inches
  double PageHeight() const { return pageHeight_; }
  int PageCount() const;

  // Font and pen. The font name is mapped and checked as for layout pages
  // (Arial draws as Liberation Sans); a family that is not installed throws
  // TReportError. The pen width is in points.
  void SetFont(std::string_view name, double sizePoints);
  void SetBold(bool bold);
  void SetPen(TColor color, double widthPoints);

  // The current line: its top and height in inches. NewLine draws the cells
  // of the line and moves below it, by the line height or the height of a
  // grown row (starting a new page when the next line would pass the bottom
  // margin); AdjustLine re-measures the line height for the current font.
  double LineTop() const { return lineTop_; }
  double LineHeight() const { return lineHeight_; }
  void NewLine();
  void AdjustLine();
  void NewPage();

  // Prints a text on the current line between the left and right margins.
  void PrintHeader(std::string_view text, TAlignment alignment);

  // Tab stops. A stop is placed at `left` inches, or directly after the
  // previous stop when left is empty; its cell spans `width` inches and the
  // current line. Text in the cell keeps `margin` inches from the sides the
  // alignment pushes it to. Shade is the percentage of black filling the
  // cell (0 for none).
  void ClearTabs();
  void SetTab(std::optional<double> left, TAlignment alignment, double width, double margin,
              TBorders borders, double shadePercent = 0);
  // Moves to the next tab stop (the first one after a new line) and opens
  // its cell: shade (or `shadeOverride`), then the borders with the pen, as
  // they stand now, drawn when the line ends. Throws TReportError when the
  // line has no further stop.
  void Tab(std::optional<double> shadeOverride = std::nullopt);
  // Prints in the current tab stop's cell with its alignment, in the current
  // font, wrapped to the cell's width inside its margins.
  void Print(std::string_view text);

  // Free drawing, inches from the top left corner of the paper.
  void Line(double x1, double y1, double x2, double y2);
  void Rectangle(double left, double top, double width, double height);
  void ShadeRect(double left, double top, double width, double height, double percent);
  // Prints a text whose line top is at y; x is its left edge, centre or
  // right edge by the alignment.
  void TextAt(double x, double y, std::string_view text, TAlignment alignment);

  // The file the engine writes the pages to once drawing is over.
  void SetOutputFile(std::filesystem::path file) { outputFile_ = std::move(file); }
  const std::filesystem::path& OutputFile() const { return outputFile_; }

  // Ends the current line's cells and writes every page drawn so far into a
  // PDF file (fonts embedded).
  void WritePdf(const std::filesystem::path& file);

 private:
  struct TabStop {
    double Left, Width, Margin;
    TAlignment Alignment;
    TBorders Borders;
    double Shade;
  };
  struct Impl;

  void DrawText(double left, double top, double width, std::string_view text, TAlignment alignment);
  // Starts a fresh page without ending the current line's cells.
  void StartPage();
  // Draws the cells of the current line and returns the height of the row
  // (0 when the line has no cells).
  double EndRow();

  std::unique_ptr<Impl> impl_;
  double pageWidth_, pageHeight_;
  std::string family_ = "Liberation Sans";
  double fontSize_ = 10;
  bool bold_ = false;
  TColor pen_;
  double penWidth_ = 1;
  double lineTop_ = kMargin;
  double lineHeight_ = 0;
  std::vector<TabStop> tabs_;
  int tabIndex_ = -1;
  std::filesystem::path outputFile_;
};

// The engine of code-drawn reports: Execute hands a fresh canvas to the
// drawing function once; the function draws and names the output file with
// SetOutputFile; after it returns the engine writes the pages as PDF to that
// file (through a temporary name, so a reader never sees half a file).
// Errors of drawing or writing propagate as exceptions.
class TCodeReportEngine {
 public:
  explicit TCodeReportEngine(TPageOrientation orientation = TPageOrientation::Landscape)
      : orientation_(orientation) {}
  void Execute(const std::function<void(TCodeCanvas&)>& draw) const;

 private:
  TPageOrientation orientation_;
};

}  // namespace kesu::reports
