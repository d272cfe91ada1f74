#pragma once

// cairo's context, declared as cairo.h does (see ReportLayout.h).
typedef struct _cairo cairo_t;  // NOLINT(bugprone-reserved-identifier,modernize-use-using)

namespace kesu::reports {

class TReportPage;

// The letterhead of a brand (the session's Identity: 1 Miniset, 2 Cleanspan,
// anything else Calder): a valve symbol, the brand name and a rule, drawn as
// vectors into the rectangle (points) of a cairo context, so a PDF keeps it
// sharp and small.
void DrawLetterhead(cairo_t* cr, int identity, double left, double top, double width,
                    double height);

// The valve symbol of the letterheads in the current source colour, its
// left and top edges at (left, top) and `height` high (it is 8/7 as wide).
void DrawValveSymbol(cairo_t* cr, double left, double top, double height);

// The three letterhead drawings of a layout page, "MinisetLH", "CleanspanLH"
// and "CalderLH": each draws its own brand and only the one of `identity`
// (1 Miniset, 2 Cleanspan, anything else Calder) is shown.
void ShowBrandLetterhead(TReportPage& report, int identity);

}  // namespace kesu::reports
