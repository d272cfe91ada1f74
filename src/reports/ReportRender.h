#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/ReportLayout.h"

namespace kesu::reports {

// Document information of every PDF the server writes.
inline constexpr std::string_view kPdfCreator = "Online Tavk";
inline constexpr std::string_view kPdfProducer = "Kesu Valve Sizing";

// A filled page ready to draw: only the visible components, each with its
// final text (a field shows its parameter), its font family resolved and
// checked, and its picture as a path that exists.
struct TPageLayout {
  std::string Title;  // the page's full name
  double Width = 612, Height = 792;
  std::vector<TComponent> Items;  // Font.Name is the family; File a full path
};

// Lays the page out. Throws TReportError for a font family that is not
// installed or a picture file missing from `filesFolder`.
TPageLayout LayOutPage(const TReportPage& page, const std::filesystem::path& filesFolder);

// Draws the pages into a PDF at `file`, one PDF page each in its own size
// (fonts embedded as subsets, text selectable); the document takes the first
// page's title. Throws TReportError when the file cannot be written.
void WritePdf(const TPageLayout& layout, const std::filesystem::path& file);
void WritePdf(std::span<const TPageLayout> pages, const std::filesystem::path& file);

// Writes the pages as one self-contained HTML file at `file`, one below the
// other: absolutely positioned, every text escaped, pictures inline, no
// script.
void WriteHtmlPage(const TPageLayout& layout, const std::filesystem::path& file);
void WriteHtmlPage(std::span<const TPageLayout> pages, const std::filesystem::path& file);

// The HTML renderer writes one file per page with the page number after the
// base name; this gives the name of the first page for an output name:
// every ".htm" (any letter case) becomes "1.htm", so KesuReport4711.htm
// gives KesuReport47111.htm.
std::string HtmlFirstPageName(std::string_view outputFileName);

// Sets the creator and producer of a finished PDF file written by cairo
// (cairo fixes its own producer) by appending an incremental update with a
// new document information dictionary.
void SetPdfDocumentInfo(const std::filesystem::path& file, std::string_view title);

}  // namespace kesu::reports
