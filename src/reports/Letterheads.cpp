/*
 * Draws brand letterheads as cairo vectors. BrandOf picks a name and colour from the identity.
 * DrawLetterhead scales a 1200 x 200 design into the given rectangle and draws the valve symbol,
 * the name and a rule in that colour. ShowBrandLetterhead registers one drawing per brand on a
 * report page and shows only the one for the identity.
 */
#include "reports/Letterheads.h"

#include <cairo.h>

#include <numbers>
#include <string_view>

#include "reports/ReportFonts.h"
#include "reports/ReportLayout.h"

namespace kesu::reports {

namespace {

struct TBrand {
  const char* Name;
  double Red, Green, Blue;
};

constexpr TBrand kCalder{"Calder", 0.05, 0.20, 0.45};
constexpr TBrand kMiniset{"Miniset", 0.10, 0.35, 0.20};
constexpr TBrand kCleanspan{"Cleanspan", 0.00, 0.40, 0.55};

// 1 and 2 pick their brands; every other value, including the 3 that ShowBrandLetterhead uses,
// falls back to Calder.
const TBrand& BrandOf(int identity) {
  switch (identity) {
    case 1:
      return kMiniset;
    case 2:
      return kCleanspan;
    default:
      return kCalder;
  }
}

// The valve symbol's box in its own drawing units.
constexpr double kSymbolLeft = 30;
constexpr double kSymbolTop = 40;
constexpr double kSymbolHeight = 140;

// The design is drawn in a 1200 x 200 band and scaled into the rectangle.
constexpr double kDesignWidth = 1200;
constexpr double kDesignHeight = 200;

}  // namespace

// The scale maps the symbol's 140 unit height to `height`, and the last translate moves the box
// corner (30, 40) to (left, top). For a height of 45 the scale is about 0.32, and the 160 unit
// width becomes about 51.
void DrawValveSymbol(cairo_t* cr, double left, double top, double height) {
  const double scale = height / kSymbolHeight;
  cairo_save(cr);
  cairo_translate(cr, left, top);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -kSymbolLeft, -kSymbolTop);
  // Two triangles meeting at their tips, a stem and a ball.
  cairo_move_to(cr, 30, 60);
  cairo_line_to(cr, 110, 120);
  cairo_line_to(cr, 30, 180);
  cairo_close_path(cr);
  cairo_move_to(cr, 190, 60);
  cairo_line_to(cr, 110, 120);
  cairo_line_to(cr, 190, 180);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_line_width(cr, 8);
  cairo_move_to(cr, 110, 120);
  cairo_line_to(cr, 110, 40);
  cairo_stroke(cr);
  // The ball is filled over the meeting tips, in the same source colour.
  cairo_arc(cr, 110, 120, 22, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawLetterhead(cairo_t* cr, int identity, double left, double top, double width,
                    double height) {
  const TBrand& brand = BrandOf(identity);
  const std::string family = MappedFontFamily("Arial");
  RequireFont("Arial", true);  // never another family in place of the brand name's

  cairo_save(cr);
  cairo_translate(cr, left, top);
  // Each axis scales separately, so the design keeps its proportions only in a 6:1 rectangle.
  cairo_scale(cr, width / kDesignWidth, height / kDesignHeight);

  cairo_set_source_rgb(cr, brand.Red, brand.Green, brand.Blue);
  // In design units at scale 1, the symbol sits in its own box, 140 high from y 40.
  DrawValveSymbol(cr, kSymbolLeft, kSymbolTop, kSymbolHeight);

  // The brand name and a rule under it.
  cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 96);
  cairo_move_to(cr, 230, 140);
  cairo_show_text(cr, brand.Name);
  cairo_set_line_width(cr, 6);
  cairo_move_to(cr, 230, 170);
  cairo_line_to(cr, kDesignWidth - 20, 170);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void ShowBrandLetterhead(TReportPage& report, int identity) {
  const struct {
    std::string_view Name;
    int Brand;
  } kLetterheads[] = {{"MinisetLH", 1}, {"CleanspanLH", 2}, {"CalderLH", 3}};
  // Identities other than 1 and 2 show the Calder drawing, matching the default of BrandOf.
  const int shown = identity == 1 || identity == 2 ? identity : 3;
  for (const auto& letterhead : kLetterheads) {
    // Each drawing keeps its own brand number by value; its visibility decides whether it appears.
    report.SetDrawing(letterhead.Name,
                      [brand = letterhead.Brand](cairo_t* cr, double left, double top, double width,
                                                 double height) {
                        DrawLetterhead(cr, brand, left, top, width, height);
                      });
    report.SetVisible(letterhead.Name, letterhead.Brand == shown);
  }
}

}  // namespace kesu::reports
