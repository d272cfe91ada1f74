// The cookie readers with an arbitrary Cookie header: the header parser, the
// preference applied at the first rendering (with its preset case), the user
// fluids, and every saved case listed by File, Load and chosen from the list,
// on one sizing page kept for the whole run. A cookie that cannot be read is
// left out with a message; nothing may crash or report an internal error.
// A saved case the page writes itself restores again.
//
// With KESU_FUZZ_WRITE_SEEDS=folder set, the fuzzer first writes a Cookie
// header holding the cookies the page itself sets into that folder (how the
// seeds in fuzz/corpus/fuzz_cookies were made).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "persist/Preferences.h"
#include "persist/SavedCaseCookie.h"
#include "persist/SizingFiles.h"
#include "persist/UserFluids.h"
#include "ui/Cookies.h"
#include "ui/Encoding.h"
#include "ui/UserError.h"

namespace {

using CookiePairs = std::vector<std::pair<std::string, std::string>>;

kesu::fuzz::FuzzSession& Session() {
  static kesu::fuzz::FuzzSession session([](kesu::ui::TWebApplication& app) {
    auto page = kesu::fuzz::PlainSizingPage(app);
    kesu::persist::BindPreferenceHandlers(*page);
    kesu::persist::BindUserFluidHandlers(*page);
    kesu::persist::BindSizingFileHandlers(*page);
    return page;
  });
  return session;
}

// Page code as one request: a user error becomes a message, as the page
// layer shows it.
template <class Code>
void Request(Code code) {
  try {
    code();
  } catch (const kesu::ui::TUserError&) {
  }
}

// The cookies as a browser sends them back: every Set-Cookie kept is sent
// as name=value, joined by "; ".
std::string CookieHeader(const std::vector<kesu::ui::TCookie>& cookies) {
  std::string header;
  for (const kesu::ui::TCookie& c : cookies) {
    if (!header.empty()) header += "; ";
    header += kesu::ui::UrlFormEncode(c.Name) + "=" + kesu::ui::UrlFormEncode(c.Value);
  }
  return header;
}

void WriteSeeds(const std::filesystem::path& folder) {
  kesu::fuzz::FuzzSession& session = Session();
  kesu::Tcalderform& page = session.Page();
  std::vector<kesu::ui::TCookie> cookies;
  session.Session().Loadpreset = true;
  kesu::persist::SavePreferences(page);
  cookies.push_back({"KesusaveSeed", kesu::persist::SavedCaseCookieValue(page), 1});
  std::vector<kesu::ui::TCookie> set = session.App().TakeActions().Cookies;
  cookies.insert(cookies.begin(), set.begin(), set.end());
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "page-cookies") << CookieHeader(cookies);
  session.Session().Loadpreset = false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  if (const char* folder = std::getenv("KESU_FUZZ_WRITE_SEEDS")) WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesu::fuzz::FuzzSession& session = Session();
  kesu::Tcalderform& page = session.Page();
  kesu::ui::TWebApplication& app = session.App();
  {
    const kesu::fuzz::InternalErrorWatch watch;
    CookiePairs cookies = kesu::ui::ParseCookieHeader(kesu::fuzz::AsText(data, size));
    const auto now = std::chrono::system_clock::now();
    for (const auto& [name, value] : cookies) {
      (void)kesu::ui::FormatSetCookie({name, value, 1}, now);
      (void)kesu::ui::UrlFormDecode(value);
    }
    app.SetRequestCookies(std::move(cookies));

    // The first rendering of a session applies the preference.
    session.Session().AutoloadFluidflag = true;
    Request([&] { page.OnRender(); });
    Request([&] { kesu::persist::LoadUserFluids(page); });
    Request([&] { kesu::persist::LoadMenuClick(page, {}); });
    for (std::size_t i = 1; i < page.LoadCombo.Items.size(); ++i) {
      page.LoadCombo.ItemIndex = static_cast<int>(i);
      Request([&] { kesu::persist::LoadComboChange(page, {}); });
    }

    std::optional<std::string> own;
    Request([&] { own = kesu::persist::SavedCaseCookieValue(page); });
    if (own) {
      try {
        kesu::persist::RestoreSavedCaseCookie(page, *own);
      } catch (const kesu::ui::TUserError& e) {
        // An entry that is no number is restored as typed and refused by the
        // case's sizing run; the cookie itself must never be refused.
        if (std::string_view(e.what()).starts_with("This saved case cannot be read: ")) {
          std::fprintf(stderr, "the page's own saved-case cookie is refused: %s\n%s\n", e.what(),
                       own->c_str());
          std::abort();
        }
      }
    }
  }
  session.Tidy();
  return 0;
}
