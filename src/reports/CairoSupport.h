#pragma once

// Cairo and pango helpers shared by the page renderer and the drawn reports.
// Internal to src/reports.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "reports/ReportLayout.h"

namespace kesu::reports::detail {

struct CairoDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDestroy>;

// Throws TReportError with `what` when the surface or context failed.
void CheckStatus(cairo_status_t status, const std::string& what);

// A pango layout of `text` in the font family (already mapped) and size in
// points, with the width in points (0 for no width) and alignment.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;
LayoutPtr MakeTextLayout(cairo_t* cr, std::string_view text, const std::string& family, double size,
                         bool bold, double width, TAlignment alignment);

// The text to show in a box of `width` x `height` points: `text` itself when
// its lines, wrapped at the width, fit the height; otherwise the lines that
// fit (at least the first), the last of them ending in an ellipsis ("\u2026")
// that replaces what is left out. Laid out with MakeTextLayout at the width,
// the result never runs below the box.
std::string FitTextInBox(cairo_t* cr, std::string_view text, const std::string& family, double size,
                         bool bold, double width, double height, TAlignment alignment);

// The height in points of one line of the font.
double LineHeight(cairo_t* cr, const std::string& family, double size, bool bold);

// Draws the layout with its top left corner at (left, top), in black.
void ShowLayout(cairo_t* cr, PangoLayout* layout, double left, double top);

}  // namespace kesu::reports::detail
