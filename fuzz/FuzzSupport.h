#pragma once

// What the fuzzers share: the watch on the server's standard error and a
// session with its sizing page, built as the web layer builds them.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A fault of the program that the session survives (an exception other than
// a user error escaping a handler or a preference step) is written to the
// standard error stream and shown to the user as a generic message. For a
// fuzzer it is a finding like a crash: while a watch is alive, std::cerr is
// collected, and anything written to it stops the run with the text.
class InternalErrorWatch {
 public:
  InternalErrorWatch() : previous_(std::cerr.rdbuf(collected_.rdbuf())) {}
  InternalErrorWatch(const InternalErrorWatch&) = delete;
  InternalErrorWatch& operator=(const InternalErrorWatch&) = delete;
  ~InternalErrorWatch() {
    std::cerr.rdbuf(previous_);
    const std::string text = collected_.str();
    if (text.empty()) return;
    std::fprintf(stderr, "internal error reported while handling the input:\n%s", text.c_str());
    std::abort();
  }

 private:
  std::ostringstream collected_;
  std::streambuf* previous_;
};

// A files folder for the fuzzed sessions: a fresh temporary folder holding a
// link to every installed file (the report layout, the pictures), so that
// reports are really drawn while each session's own folder, which they
// write into, stays outside the repository. Removed at exit.
inline const std::filesystem::path& FuzzFilesFolder() {
  static const std::filesystem::path folder = [] {
    namespace fs = std::filesystem;
    const char* installed = std::getenv("KESU_FUZZ_FILES");
    const fs::path source = installed != nullptr ? fs::path(installed) : fs::path(KESU_FILES_DIR);
    std::string pattern = (fs::temp_directory_path() / "kesu-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("kesu fuzz: mkdtemp");
      std::abort();
    }
    const fs::path made(pattern);
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, ignored)) {
      fs::create_symlink(entry.path(), made / entry.path().filename(), ignored);
    }
    std::atexit([] {
      std::error_code e;
      fs::remove_all(FuzzFilesFolder(), e);
    });
    return made;
  }();
  return folder;
}

// One browser user: the session object bound to the thread, the
// application and its sizing page, with the preference flags the entry page
// leaves. `makePage` builds the page (the plain page or the wired one).
class FuzzSession {
 public:
  using PageFactory = std::function<std::unique_ptr<Tcalderform>(ui::TWebApplication&)>;

  explicit FuzzSession(PageFactory makePage) : makePage_(std::move(makePage)) {
    session_.SetEntryPagePreferences();
    BackToSizingPage();
  }

  TIWUserSession& Session() { return session_; }
  ui::TWebApplication& App() { return app_; }
  Tcalderform& Page() { return *page_; }

  // Forgets what the last input left behind: the pending browser actions,
  // the files the session wrote and any page it went on to; a session whose
  // sizing page was closed (Main) gets a new one, as the entry page gives.
  void Tidy() {
    app_.TakeActions();
    std::error_code ignored;
    std::filesystem::remove_all(app_.UserCacheFolder(), ignored);
    BackToSizingPage();
  }

 private:
  void BackToSizingPage() {
    while (app_.ActivePage() != nullptr &&
           dynamic_cast<Tcalderform*>(app_.ActivePage()) == nullptr) {
      app_.HidePage(*app_.ActivePage());
    }
    app_.ReleaseHiddenPages();
    if (app_.ActivePage() == nullptr) app_.ShowPage(makePage_(app_));
    page_ = dynamic_cast<Tcalderform*>(app_.ActivePage());
    app_.TakeActions();
  }

  PageFactory makePage_;
  TIWUserSession session_;
  TCurrentSessionScope scope_{session_};
  ui::TWebApplication app_{"fuzz", FuzzFilesFolder()};
  Tcalderform* page_ = nullptr;
};

// The plain sizing page, with only the page's own handlers.
inline std::unique_ptr<Tcalderform> PlainSizingPage(ui::TWebApplication& app) {
  return std::make_unique<Tcalderform>(app);
}

}  // namespace kesu::fuzz
