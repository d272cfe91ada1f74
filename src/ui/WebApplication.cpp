/*
 * Keeps one session's stack of pages and the queue of browser actions for the current request, and
 * turns script text into calls of the allowed library functions. Handlers add messages, calls,
 * cookies, a download or a target URL to actions_, and TakeActions hands them all over while
 * starting an empty queue. ParseClientScript accepts only names listed in kClientFunctions with
 * literal arguments, and NewWindowScript builds text that this reader accepts. A hidden page moves
 * to a second list and lives there until ReleaseHiddenPages.
 */
#include "ui/WebApplication.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "ui/Page.h"

namespace kesu::ui {

using nlohmann::json;

bool TClientActions::Empty() const {
  // A download that is set counts even with no bytes, and cookies alone make the actions
  // non-empty.
  return Messages.empty() && Calls.empty() && Cookies.empty() && !Download && GoToURL.empty();
}

namespace {

// Writes a single-quoted literal that String() reads back; only backslash, quote, newline and CR
// are escaped, so it's becomes 'it\'s'.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '\'';
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\'':
        out += "\\'";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  out += '\'';
}

// A reader for the small call syntax of ParseClientScript.
class ScriptReader {
 public:
  explicit ScriptReader(std::string_view text) : text_(text) {}

  // Each name is checked against kClientFunctions before its arguments are read, and the semicolon
  // is optional, so "Focus('a') Focus('b')" gives two calls. Blank text gives none.
  std::vector<TClientCall> Calls() {
    std::vector<TClientCall> calls;
    SkipBlanks();
    while (pos_ < text_.size()) {
      TClientCall call;
      call.Function = Identifier();
      if (std::find(std::begin(kClientFunctions), std::end(kClientFunctions), call.Function) ==
          std::end(kClientFunctions)) {
        Fail("not a function of the page library: " + call.Function);
      }
      Expect('(');
      SkipBlanks();
      // "f()" gives no arguments, while "f(1,)" fails because Argument then meets ')'.
      if (Peek() != ')') {
        for (;;) {
          call.Args.push_back(Argument());
          SkipBlanks();
          if (Peek() != ',') break;
          ++pos_;
        }
      }
      Expect(')');
      SkipBlanks();
      if (Peek() == ';') ++pos_;
      SkipBlanks();
      calls.push_back(std::move(call));
    }
    return calls;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::invalid_argument("script not accepted: " + what);
  }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void SkipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  void Expect(char c) {
    SkipBlanks();
    if (Peek() != c) Fail(std::string("expected ") + c);
    ++pos_;
  }
  std::string Identifier() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
      ++pos_;
    }
    if (start == pos_) Fail("expected a function name");
    return std::string(text_.substr(start, pos_ - start));
  }
  json Argument() {
    SkipBlanks();
    const char c = Peek();
    // Either quote may open a string, and the same quote must close it.
    if (c == '\'' || c == '"') return String(c);
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return Number();
    const std::string word = Identifier();
    if (word == "true") return true;
    if (word == "false") return false;
    // Fail never returns, so no value is returned here.
    Fail("expected a literal argument");
  }
  json String(char quote) {
    ++pos_;
    std::string s;
    while (pos_ < text_.size() && text_[pos_] != quote) {
      char c = text_[pos_++];
      if (c == '\\') {
        if (pos_ >= text_.size()) Fail("unfinished escape");
        c = text_[pos_++];
        if (c == 'n')
          c = '\n';
        else if (c == 'r')
          c = '\r';
        else if (c == 't')
          c = '\t';
      }
      s += c;
    }
    if (pos_ >= text_.size()) Fail("unfinished string");
    ++pos_;
    return s;
  }
  // Only a minus, digits and dots are taken. stod may stop early ("1.2.3" reads 1.2), and the
  // leftover then fails the check for ',' or ')'; a lone "-" fails here.
  json Number() {
    const std::size_t start = pos_;
    if (Peek() == '-') ++pos_;
    while (pos_ < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
      ++pos_;
    }
    try {
      return std::stod(std::string(text_.substr(start, pos_ - start)));
    } catch (const std::exception&) {
      Fail("bad number");
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string NewWindowScript(std::string_view url, std::string_view name, std::string_view options) {
  std::string script = "NewWindow(";
  AppendQuoted(script, url);
  script += ", ";
  AppendQuoted(script, name);
  script += ", ";
  AppendQuoted(script, options);
  script += ')';
  return script;
}

std::vector<TClientCall> ParseClientScript(std::string_view script) {
  return ScriptReader(script).Calls();
}

TWebApplication::TWebApplication(std::string sessionId, std::filesystem::path filesFolder,
                                 std::filesystem::path sessionDataFolder)
    : sessionId_(std::move(sessionId)),
      filesFolder_(std::move(filesFolder)),
      sessionDataFolder_(sessionDataFolder.empty() ? filesFolder_ : std::move(sessionDataFolder)) {}

TWebApplication::~TWebApplication() = default;

TPage* TWebApplication::ActivePage() const {
  // The last page shown is the active one; with no pages the result is null.
  return pages_.empty() ? nullptr : pages_.back().get();
}

void TWebApplication::ShowPage(std::unique_ptr<TPage> page) {
  pages_.push_back(std::move(page));
}

void TWebApplication::HidePage(const TPage& page) {
  const auto it =
      std::find_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == &page; });
  // A page that is not shown, or is already hidden, leaves both lists unchanged.
  if (it == pages_.end()) return;
  // The page may be running the handler that hides it: keep it alive until
  // the request is over.
  hidden_.push_back(std::move(*it));
  pages_.erase(it);
}

void TWebApplication::ReleaseHiddenPages() {
  hidden_.clear();
}

void TWebApplication::ShowMessage(std::string text) {
  actions_.Messages.push_back(std::move(text));
}

void TWebApplication::AddToInitProc(std::string_view script) {
  auto calls = ParseClientScript(script);
  for (auto& call : calls) actions_.Calls.push_back(std::move(call));
}

void TWebApplication::GoToURL(std::string url) {
  actions_.GoToURL = std::move(url);
}

void TWebApplication::SendFile(TDownload download) {
  actions_.Download = std::move(download);
}

void TWebApplication::SetCookie(TCookie cookie) {
  actions_.Cookies.push_back(std::move(cookie));
}

void TWebApplication::DiscardMessagesFrom(std::size_t count) {
  // A count at or above the number of messages changes nothing. With five messages and a count of
  // 2, the first two stay.
  if (actions_.Messages.size() > count) actions_.Messages.resize(count);
}

TClientActions TWebApplication::TakeActions() {
  // The queue is empty afterwards, so a second call in the same request returns no actions.
  return std::exchange(actions_, TClientActions{});
}

void TWebApplication::SetRequestCookies(std::vector<std::pair<std::string, std::string>> cookies) {
  // Replaces the cookies of the previous request entirely.
  requestCookies_ = std::move(cookies);
}

}  // namespace kesu::ui
