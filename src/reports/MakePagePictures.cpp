// Draws the pictures of the data sheet page: its banner (the title "Control
// Valve Data Sheet" with a valve symbol and a rule, 687 x 70 pixels) and the
// two picture buttons "Cancel" and "Report" (120 x 40 pixels).
// Usage: kesu-make-page-pictures <files folder>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <string>

#include "reports/Letterheads.h"

namespace {

struct TColour {
  double Red, Green, Blue;
};

// The page's dark blue (the style sheet's accent) and its light grey.
constexpr TColour kAccent{0.043, 0.165, 0.357};
constexpr TColour kWhite{1, 1, 1};
constexpr TColour kInk{0.106, 0.122, 0.141};
constexpr TColour kLightGrey{0.910, 0.922, 0.941};
constexpr TColour kRule{0.788, 0.808, 0.839};

void SetColour(cairo_t* cr, const TColour& c) {
  cairo_set_source_rgb(cr, c.Red, c.Green, c.Blue);
}

// Writes `text` in bold Liberation Sans of `pixels` height, its left edge
// at x (or centred on x), vertically centred on y.
void Text(cairo_t* cr, const char* text, double pixels, double x, double y, bool centred) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Liberation Sans Bold");
  pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text, -1);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  cairo_move_to(cr, centred ? x - width / 2.0 : x, y - height / 2.0);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -G_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, G_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, G_PI / 2, G_PI);
  cairo_arc(cr, x + r, y + r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

bool WritePng(cairo_surface_t* surface, const std::string& path) {
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), cairo_status_to_string(status));
    return false;
  }
  return true;
}

bool DrawBanner(const std::string& folder) {
  constexpr int kWidth = 687, kHeight = 70;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  SetColour(cr, kWhite);
  cairo_paint(cr);

  SetColour(cr, kAccent);
  kesu::reports::DrawValveSymbol(cr, 12, 15, 45);

  Text(cr, "Control Valve Data Sheet", 30, 72, 32, false);
  SetColour(cr, kRule);
  cairo_rectangle(cr, 72, 56, kWidth - 84, 2);
  cairo_fill(cr);

  const bool ok = WritePng(surface, folder + "/Datasheet.png");
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return ok;
}

// A picture button: a rounded face with its word, on a transparent ground.
bool DrawButton(const std::string& folder, const char* file, const char* word, const TColour& face,
                const TColour& ink) {
  constexpr int kWidth = 120, kHeight = 40;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  RoundedRectangle(cr, 1, 1, kWidth - 2, kHeight - 2, 6);
  SetColour(cr, face);
  cairo_fill_preserve(cr);
  SetColour(cr, kAccent);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  SetColour(cr, ink);
  Text(cr, word, 17, kWidth / 2.0, kHeight / 2.0, true);

  const bool ok = WritePng(surface, folder + "/" + file);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kesu-make-page-pictures <files folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = DrawBanner(folder);
  ok = DrawButton(folder, "Cancel.png", "Cancel", kLightGrey, kInk) && ok;
  ok = DrawButton(folder, "Report.png", "Report", kAccent, kWhite) && ok;
  return ok ? 0 : 1;
}
