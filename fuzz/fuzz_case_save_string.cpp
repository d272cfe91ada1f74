// The case save string reader (the preset in the preference cookie, the text
// of a sizing file) with arbitrary text, on one sizing page kept for the
// whole run. A bad string is refused with a user error and changes nothing;
// a string that restores gives a case whose own save string restores again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "persist/CaseSaveString.h"
#include "ui/UserError.h"

namespace {

// The page's save string, or nothing when the page holds a text the string
// cannot give back (a "~" in a fluid name): refusing it is the documented
// answer.
std::optional<std::string> SaveString(const kesu::Tcalderform& page) {
  try {
    return kesu::persist::Createsavestring(page);
  } catch (const kesu::ui::TUserError&) {
    return std::nullopt;
  }
}

// The reader refuses a string before it changes anything with a message
// that starts so; any other user error comes from the case's sizing run.
bool IsRefusalOfTheString(const kesu::ui::TUserError& e) {
  return std::string_view(e.what()).starts_with("This is not a sizing file: ");
}

kesu::fuzz::FuzzSession& Session() {
  static kesu::fuzz::FuzzSession session(kesu::fuzz::PlainSizingPage);
  return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesu::fuzz::FuzzSession& session = Session();
  kesu::Tcalderform& page = session.Page();
  {
    const kesu::fuzz::InternalErrorWatch watch;
    const std::optional<std::string> before = SaveString(page);
    try {
      kesu::persist::Loadrestore(page, kesu::fuzz::AsText(data, size));
    } catch (const kesu::ui::TUserError& e) {
      // An entry that is no number is restored as typed and refused by the
      // final sizing run; only a refusal of the string itself leaves the
      // page as it was.
      const std::optional<std::string> after = SaveString(page);
      if (IsRefusalOfTheString(e) && after != before) {
        std::fprintf(stderr, "a refused case save string changed the page (%s)\n", e.what());
        std::fprintf(stderr, "before: %s\nafter:  %s\n", before.value_or("-").c_str(),
                     after.value_or("-").c_str());
        std::abort();
      }
    }
    if (const std::optional<std::string> saved = SaveString(page)) {
      try {
        kesu::persist::Loadrestore(page, *saved);
      } catch (const kesu::ui::TUserError& e) {
        if (IsRefusalOfTheString(e)) {
          std::fprintf(stderr, "the page's own save string is refused: %s\n%s\n", e.what(),
                       saved->c_str());
          std::abort();
        }
      }
    }
  }
  session.Tidy();
  return 0;
}
