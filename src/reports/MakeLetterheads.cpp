// Draws the plain letterhead pictures of the reports: one PNG per brand with
// a valve symbol, the brand name and a rule, 1200 x 200 pixels (a 6 x 1 inch
// band at 200 dots per inch), and the back picture of the flow chart's
// plotting area. Usage: kesu-make-letterheads <files folder>

#include <cairo.h>

#include <cstdio>
#include <string>

#include "reports/Letterheads.h"

namespace {

// The letterhead pictures for whoever wants them as files; the reports draw
// the same letterheads as vectors (DrawLetterhead).
struct Brand {
  const char* File;
  int Identity;
};

constexpr Brand kBrands[] = {
    {"CalderLH.png", 3},
    {"MinisetLH.png", 1},
    {"CleanspanLH.png", 2},
};

bool Draw(const std::string& folder, const Brand& brand) {
  constexpr int kWidth = 1200, kHeight = 200;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  kesu::reports::DrawLetterhead(cr, brand.Identity, 0, 0, kWidth, kHeight);

  const std::string path = folder + "/" + brand.File;
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), cairo_status_to_string(status));
    return false;
  }
  return true;
}

// The flow chart's back picture: a light vertical gradient from white to a
// pale blue-grey, 400 x 200 pixels (stretched over the plotting area).
bool DrawChartBackground(const std::string& folder) {
  constexpr int kWidth = 400, kHeight = 200;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kHeight);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0.88, 0.91, 0.96);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);

  const std::string path = folder + "/Chartbackground.png";
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), cairo_status_to_string(status));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kesu-make-letterheads <files folder>\n");
    return 2;
  }
  bool ok = true;
  for (const Brand& brand : kBrands) ok = Draw(argv[1], brand) && ok;
  ok = DrawChartBackground(argv[1]) && ok;
  return ok ? 0 : 1;
}
