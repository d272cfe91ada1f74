// An uploaded sizing file of arbitrary bytes, loaded as File, Load does it,
// on one sizing page kept for the whole run. A file that is no sizing file is
// refused with a user error; the text of one that is goes back into the same
// bytes when saved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "persist/SizingFiles.h"
#include "ui/UserError.h"

namespace {

kesu::fuzz::FuzzSession& Session() {
  static kesu::fuzz::FuzzSession session(kesu::fuzz::PlainSizingPage);
  return session;
}

// The text read from a file is written back as it was read: every character
// came from a Windows-1252 byte, so saving it never fails, and reading the
// saved bytes gives the same text.
void CheckTextWritesBack(std::string_view bytes) {
  std::string text;
  try {
    text = kesu::persist::SizingFileText(bytes);
  } catch (const kesu::ui::TUserError&) {
    return;
  }
  try {
    if (kesu::persist::SizingFileText(kesu::persist::SizingFileBytes(text)) == text) return;
    std::fprintf(stderr, "a sizing file's text reads back different once saved\n");
  } catch (const kesu::ui::TUserError& e) {
    std::fprintf(stderr, "a sizing file's text cannot be saved again: %s\n", e.what());
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesu::fuzz::FuzzSession& session = Session();
  kesu::Tcalderform& page = session.Page();
  const std::string_view bytes = kesu::fuzz::AsText(data, size);
  {
    const kesu::fuzz::InternalErrorWatch watch;
    CheckTextWritesBack(bytes);
    page.IWFile1.FileName = "case.ksf";
    page.IWFile1.Content = std::string(bytes);
    try {
      kesu::persist::LoadbuttonClick(page, {});
    } catch (const kesu::ui::TUserError&) {
      // Shown to the user as a message; the page is as it was.
    }
  }
  session.Tidy();
  return 0;
}
