#pragma once

// cairo's context, declared as cairo.h does (see ReportLayout.h).
typedef struct _cairo cairo_t;  // NOLINT(bugprone-reserved-identifier,modernize-use-using)

namespace kesu::reports {

// The letterhead of a brand (the session's Identity: 1 Miniset, 2 Cleanspan,
// anything else Calder): a valve symbol, the brand name and a rule, drawn as
// vectors into the rectangle (points) of a cairo context, so a PDF keeps it
// sharp and small.
void DrawLetterhead(cairo_t* cr, int identity, double left, double top, double width,
                    double height);

}  // namespace kesu::reports
