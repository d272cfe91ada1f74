#include "reports/CairoSupport.h"

#include <algorithm>
#include <cstring>

namespace kesu::reports::detail {

namespace {

struct FontDescriptionFree {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The number of lines from the top of the layout whose bottom lies within
// `height` (pango units); at least one.
int LinesWithin(PangoLayout* layout, int height) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int lines = 0;
  do {
    int top = 0, bottom = 0;
    pango_layout_iter_get_line_yrange(iter, &top, &bottom);
    if (bottom > height) break;
    ++lines;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  return std::max(lines, 1);
}

// The start of the ellipsis pango put into a one-line layout (a byte index
// into its text), or the text's length when the line needed none.
std::size_t EllipsisStart(PangoLayout* line) {
  const PangoLayoutLine* first = pango_layout_get_line_readonly(line, 0);
  for (const GSList* run = first->runs; run != nullptr; run = run->next) {
    const auto* item = static_cast<const PangoGlyphItem*>(run->data)->item;
    if ((item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) != 0) {
      return static_cast<std::size_t>(item->offset);
    }
  }
  return std::strlen(pango_layout_get_text(line));
}

// The start of the last UTF-8 character of a non-empty text.
std::size_t LastCharacter(std::string_view text) {
  std::size_t at = text.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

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

// The cut is made by hand rather than with pango's own height limit: pango
// drops whole paragraphs past the height without any mark, and cairo would
// keep the text behind its ellipsis in the PDF, where a reader copying or
// searching the text finds words that are not shown.
std::string FitTextInBox(cairo_t* cr, std::string_view text, const std::string& family, double size,
                         bool bold, double width, double height, TAlignment alignment) {
  if (width <= 0 || height <= 0 || text.empty()) return std::string(text);
  const LayoutPtr whole = MakeTextLayout(cr, text, family, size, bold, width, alignment);
  const int lineCount = pango_layout_get_line_count(whole.get());
  const int kept = LinesWithin(whole.get(), static_cast<int>(height * PANGO_SCALE));
  if (kept >= lineCount) return std::string(text);

  // Lines above the last one kept stay as they are; the last one shows as
  // much of its paragraph as fits with the ellipsis after it.
  const PangoLayoutLine* last = pango_layout_get_line_readonly(whole.get(), kept - 1);
  const auto start = static_cast<std::size_t>(last->start_index);
  std::string_view rest = text.substr(start);
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);

  const LayoutPtr line = MakeTextLayout(cr, std::string(rest) + std::string(kEllipsis), family,
                                        size, bold, 0, alignment);
  pango_layout_set_width(line.get(), static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_ellipsize(line.get(), PANGO_ELLIPSIZE_END);  // one line, cut at its end
  std::string shown(rest.substr(0, std::min(EllipsisStart(line.get()), rest.size())));
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();

  // Laid out again as plain text, the kept lines must break where they did;
  // should the last one still wrap, it gives up characters until it fits.
  for (;;) {
    std::string fitted = std::string(text.substr(0, start)) + shown + std::string(kEllipsis);
    const LayoutPtr check = MakeTextLayout(cr, fitted, family, size, bold, width, alignment);
    if (pango_layout_get_line_count(check.get()) <= kept || shown.empty()) return fitted;
    shown.erase(LastCharacter(shown));
  }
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
