#include "reports/CairoSupport.h"

namespace kesu::reports::detail {

namespace {

struct FontDescriptionFree {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

}  // namespace

void CheckStatus(cairo_status_t status, const std::string& what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw TReportError(what + ": " + cairo_status_to_string(status));
  }
}

LayoutPtr MakeTextLayout(cairo_t* cr, std::string_view text, const std::string& family, double size,
                         bool bold, double width, TAlignment alignment) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  std::unique_ptr<PangoFontDescription, FontDescriptionFree> font(pango_font_description_new());
  pango_font_description_set_family(font.get(), family.c_str());
  pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Cairo units are points, so the size is absolute: no screen resolution
  // comes between the layout's points and the page's.
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font.get());
  if (width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout.get(), alignment == TAlignment::Center  ? PANGO_ALIGN_CENTER
                                           : alignment == TAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                            : PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

double LineHeight(cairo_t* cr, const std::string& family, double size, bool bold) {
  const LayoutPtr layout = MakeTextLayout(cr, "Ag", family, size, bold, 0, TAlignment::Left);
  int width = 0, height = 0;
  pango_layout_get_size(layout.get(), &width, &height);
  return static_cast<double>(height) / PANGO_SCALE;
}

void ShowLayout(cairo_t* cr, PangoLayout* layout, double left, double top) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, left, top);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

}  // namespace kesu::reports::detail
