// Browser events against the sizing page as the server builds it: every line
// of the input is the JSON body of one event, run in order on one session
// that lives as long as the process (building a page is the slow part). The
// page must survive anything a browser can send: a refused request, a user
// message or a reply, never a crash and never an internal error.
//
// With KESU_FUZZ_WRITE_DICT=file set, the fuzzer first writes a libFuzzer
// dictionary of the page's controls and events to that file (how
// fuzz/fuzz_event.dict is made when the page changes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "ui/Controls.h"
#include "ui/Page.h"
#include "ui/Protocol.h"
#include "web/SizingPageWiring.h"

namespace {

// Lines of an input beyond this are ignored: longer sequences only slow the
// run without reaching anything new.
constexpr int kMaxEventsPerInput = 16;

kesu::fuzz::FuzzSession& Session() {
  static kesu::fuzz::FuzzSession session(
      [](kesu::ui::TWebApplication& app) { return kesu::web::CreateSizingPage(app); });
  return session;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

void WriteDictionary(const char* path) {
  std::set<std::string> words;
  for (const char* key : {"page", "control", "event", "params", "values", "Which"}) {
    words.insert(Quoted(std::string("\"") + key + "\""));
  }
  for (const char* event : {"click", "change", "keydown", "dblclick"}) {
    words.insert(Quoted(std::string("\"") + event + "\""));
  }
  const kesu::ui::TPage& page = Session().Page();
  for (const kesu::ui::TControl* control : page.Controls()) {
    if (control->IsInput() || !page.EventsOf(control->Name()).empty()) {
      words.insert(Quoted("\"" + control->Name() + "\""));
    }
  }
  std::ofstream out(path);
  for (const std::string& word : words) out << word << '\n';
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  if (const char* path = std::getenv("KESU_FUZZ_WRITE_DICT")) WriteDictionary(path);
  Session().Page().OnRender();  // the first rendering applies the preference
  Session().Tidy();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesu::fuzz::FuzzSession& session = Session();
  kesu::ui::TWebApplication& app = session.App();
  std::string_view input = kesu::fuzz::AsText(data, size);
  {
    const kesu::fuzz::InternalErrorWatch watch;
    for (int n = 0; n < kMaxEventsPerInput && !input.empty(); ++n) {
      const std::size_t end = input.find('\n');
      const std::string_view body = input.substr(0, end);
      input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);

      const kesu::ui::TEventReply reply = kesu::ui::ProcessEvent(app, body);
      (void)kesu::ui::ToBrowserJson(reply.Body);
      // Main closes the sizing page; the server shows the entry page below
      // it, from which the user comes back to a new sizing page.
      if (app.ActivePage() == nullptr) session.Tidy();
      // The browser loads the page again when asked to, as it does after a
      // navigation to another page of the session.
      if (reply.Body.contains("reload")) (void)kesu::ui::RenderActivePage(app);
    }
  }
  // The sizing page is what the fuzzer drives: a session that has gone on
  // to another page (the data sheet) comes back to it.
  session.Tidy();
  return 0;
}
