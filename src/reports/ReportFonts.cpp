/*
 * Maps the font names of the layouts to the families the server draws with, and checks through
 * pango's cairo font map that such a family really resolves to itself before a report uses it.
 * RequireFont looks in a process-wide set of verified (family, bold) pairs under a mutex and calls
 * ResolvedFamily only on a miss. Only successes are stored: a failure throws and is asked again on
 * the next call.
 */
#include "reports/ReportFonts.h"

#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include <pango/pangocairo.h>

#include "reports/ReportLayout.h"

namespace kesu::reports {

namespace {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct FontDescriptionFree {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

// Compares by length and by ASCII case only, so "arial" matches "Arial", but non-ASCII letters
// must match exactly.
bool SameFamily(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (g_ascii_tolower(a[i]) != g_ascii_tolower(b[i])) return false;
  }
  return true;
}

// The family fontconfig resolves for the description, through pango's own
// font map, so the answer is the one the renderers will get.
std::string ResolvedFamily(const std::string& family, bool bold) {
  PangoFontMap* fontMap = pango_cairo_font_map_get_default();  // owned by pango
  std::unique_ptr<PangoContext, GObjectUnref> context(pango_font_map_create_context(fontMap));
  std::unique_ptr<PangoFontDescription, FontDescriptionFree> description(
      pango_font_description_new());
  pango_font_description_set_family(description.get(), family.c_str());
  pango_font_description_set_weight(description.get(),
                                    bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // A size is set so that a font can be loaded; only the family of the loaded font is read back.
  pango_font_description_set_size(description.get(), 10 * PANGO_SCALE);
  std::unique_ptr<PangoFont, GObjectUnref> font(
      pango_font_map_load_font(fontMap, context.get(), description.get()));
  // A map that loads no font yields the empty family, which RequireFont reports as "no font".
  if (!font) return {};
  std::unique_ptr<PangoFontDescription, FontDescriptionFree> loaded(
      pango_font_describe(font.get()));
  const char* name = pango_font_description_get_family(loaded.get());
  return name != nullptr ? std::string(name) : std::string();
}

}  // namespace

std::string MappedFontFamily(std::string_view fontName) {
  // The match ignores ASCII case, so "ARIAL" maps here too.
  if (SameFamily(fontName, "Arial")) return "Liberation Sans";
  if (SameFamily(fontName, "Arial Narrow")) return "Liberation Sans Narrow";
  return std::string(fontName);
}

void RequireFont(std::string_view fontName, bool bold) {
  static std::mutex mutex;
  static std::set<std::pair<std::string, bool>> verified;
  const std::string family = MappedFontFamily(fontName);
  {
    const std::lock_guard lock(mutex);
    // The lock is not held while resolving, so two threads can resolve the same pair at once; the
    // second insert into the set then changes nothing.
    if (verified.count({family, bold}) != 0) return;
  }
  const std::string resolved = ResolvedFamily(family, bold);
  // A family that fontconfig replaces by a fallback comes back under another name and throws. The
  // check ignores case, like the cache key lookup above.
  if (!SameFamily(resolved, family)) {
    throw TReportError("The font " + std::string(fontName) + " needs the font family " + family +
                       ", which is not installed (the system offers " +
                       (resolved.empty() ? std::string("no font") : resolved) + " instead)");
  }
  const std::lock_guard lock(mutex);
  verified.insert({family, bold});
}

}  // namespace kesu::reports
