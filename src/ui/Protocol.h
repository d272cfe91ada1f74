#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/Cookies.h"
#include "ui/WebApplication.h"

namespace kesu::ui {

// The answer to one browser event. (Its implicit members only construct and
// move library types; the check cannot see into the JSON default constructor.)
struct TEventReply {  // NOLINT(bugprone-exception-escape)
  // 200, or 400 when the request was refused; a refused request changes nothing.
  int Status = 200;
  // {"changes": [...], "messages": [...], "calls": [...], "goto": url,
  //  "download": true, "reload": true} or, refused, {"error": text}.
  nlohmann::json Body;
  // Body as the browser gets it (ToBrowserJson), when ProcessEvent has
  // written it already; empty otherwise.
  std::string BodyText;
  std::vector<TCookie> Cookies;
  std::optional<TDownload> Download;
};

// What the user sees when an exception other than TUserError escapes a page:
// the exception's own text names internals (a table, a column, an index) and
// goes to the server's standard error instead.
inline constexpr const char* kInternalErrorMessage =
    "An internal error stopped this action before it was finished; the error has been "
    "recorded.";

// Runs one event of the active page. The request is JSON:
//   {"page": serial, "control": name, "event": "click" | "change" | "keydown" ...,
//    "params": {"Which": "13"}, "values": {name: value of every input}}
// Values are checked first and applied all together before the handler runs;
// values of inputs the browser does not offer (hidden or disabled) are
// ignored, and a radio button's value reaches it through its group. The reply
// lists what the handler changed. An error escaping the handler becomes a
// message (a TUserError's own text, else kInternalErrorMessage) and the page
// stays as the handler left it.
// The request is bounded by ui/Limits.h: more values or parameters than a
// page has are refused; a value longer than its entry takes is answered with
// a message naming the entry, and nothing is applied. An answer heavier than
// limits::kMaxAnswerBytes is a fault: it is recorded on the standard error
// and replaced by kInternalErrorMessage and a reload.
TEventReply ProcessEvent(TWebApplication& app, std::string_view requestBody);

// JSON text for the browser. A text that is not valid UTF-8 (a byte taken
// from a Latin-1 cookie value, say) is sent with U+FFFD in place of the bad
// bytes instead of failing the whole answer.
std::string ToBrowserJson(const nlohmann::json& value);

// The active page as a whole HTML document, after running its render hook
// (an error escaping the hook becomes a message, as for an event). Actions
// still pending (messages, calls) travel with the page. A page heavier than
// limits::kMaxAnswerBytes is recorded on the standard error and replaced by a
// plain page with kInternalErrorMessage.
struct TPageRender {
  std::string Html;
  std::vector<TCookie> Cookies;
};
TPageRender RenderActivePage(TWebApplication& app);

}  // namespace kesu::ui
