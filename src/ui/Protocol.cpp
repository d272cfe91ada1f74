#include "ui/Protocol.h"

#include <exception>
#include <iostream>

#include "ui/Html.h"
#include "ui/Limits.h"
#include "ui/Page.h"
#include "ui/UserError.h"

namespace kesu::ui {

using nlohmann::json;

namespace {

TEventReply Refuse(std::string why) {
  TEventReply reply;
  reply.Status = 400;
  reply.Body = json{{"error", std::move(why)}};
  return reply;
}

json CallsJson(const std::vector<TClientCall>& calls) {
  json out = json::array();
  for (const auto& call : calls) out.push_back(json{{"f", call.Function}, {"a", call.Args}});
  return out;
}

// Moves the pending browser actions into a reply body.
void AddActions(TClientActions actions, json& body, TEventReply* reply) {
  if (!actions.Messages.empty()) body["messages"] = actions.Messages;
  if (!actions.Calls.empty()) body["calls"] = CallsJson(actions.Calls);
  if (!actions.GoToURL.empty()) body["goto"] = actions.GoToURL;
  if (reply != nullptr) {
    if (actions.Download) body["download"] = true;
    reply->Cookies = std::move(actions.Cookies);
    reply->Download = std::move(actions.Download);
  }
}

// A fault of the program: the user gets the generic message, the server's
// standard error the details. The line is written in one piece so that the
// lines of sessions running in parallel do not interleave.
void LogInternalError(const TPage& page, std::string_view action, std::string_view what) {
  std::string line = "kesu-server: internal error on page ";
  line += page.Name();
  line += ", ";
  line += action;
  line += ": ";
  line += what;
  line += '\n';
  std::cerr << line;
}

void ReportInternalError(TWebApplication& app, const TPage& page, std::string_view action,
                         std::string_view what) {
  LogInternalError(page, action, what);
  app.ShowMessage(kInternalErrorMessage);
}

// What an answer too heavy to send says about itself on the standard error.
std::string OversizeText(std::size_t bytes) {
  return "the answer of " + std::to_string(bytes) + " bytes exceeds the limit of " +
         std::to_string(limits::kMaxAnswerBytes) + " bytes and was not sent";
}

// A name the browser sent, as a refusal repeats it: a long one is cut, so
// that a refusal never weighs what the request did.
std::string Quoted(std::string_view name) {
  constexpr std::size_t kShown = 64;
  if (name.size() <= kShown) return std::string(name);
  std::size_t cut = kShown;
  // Cut before a character, not inside one.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0U) == 0x80U) --cut;
  return std::string(name.substr(0, cut)) + "...";
}

// Runs page code for one action (an event's handler, the render hook). What
// the user caused is shown to the user as it is; anything else is reported as
// an internal error. Either way the session goes on.
template <class Code>
void RunPageCode(TWebApplication& app, const TPage& page, std::string_view action,
                 const Code& code) {
  try {
    code();
  } catch (const TUserError& e) {
    app.ShowMessage(e.what());
  } catch (const std::exception& e) {
    ReportInternalError(app, page, action, e.what());
  } catch (...) {
    ReportInternalError(app, page, action, "an exception that is not a std::exception");
  }
}

// The first input a user can reach, in the page's reading order: where the
// skip link at the top of the page leads, past the menus. None on a page
// without inputs.
const TControl* FirstReachableInput(const std::vector<TControl*>& controls) {
  for (const TControl* control : controls) {
    if (!control->Visible || !control->Enabled) continue;
    if (control->IsInput()) return control;
    if (const TControl* inner = FirstReachableInput(control->Children())) return inner;
  }
  return nullptr;
}

}  // namespace

TEventReply ProcessEvent(TWebApplication& app, std::string_view requestBody) {
  const json request = json::parse(requestBody, nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded() || !request.is_object()) return Refuse("not a JSON object");
  const auto control = request.find("control");
  const auto event = request.find("event");
  if (control == request.end() || !control->is_string() || event == request.end() ||
      !event->is_string()) {
    return Refuse("control and event must be texts");
  }

  TPage* page = app.ActivePage();
  if (page == nullptr) return Refuse("no page");
  if (const auto serial = request.find("page"); serial != request.end()) {
    if (!serial->is_number_unsigned()) return Refuse("page must be a number");
    if (serial->get<std::uint64_t>() != page->Serial()) {
      // The browser shows a page the session has left: show the current one.
      TEventReply reply;
      reply.Body = json{{"reload", true}};
      return reply;
    }
  }

  const std::string& name = control->get_ref<const std::string&>();
  TControl* target = page->Find(name);
  if (target == nullptr) return Refuse("unknown control " + Quoted(name));
  const TEventHandler* handler = page->Handler(name, event->get_ref<const std::string&>());
  if (handler == nullptr) return Refuse("no such event on " + name);
  // A hidden or disabled control cannot be used in the browser, so its event
  // is not run: hidden controls guard the administrator's tools. It is
  // ignored quietly, since a second click of a double click on a button that
  // the first click hid (the panels' Apply) arrives this way.
  if (!target->ShownInBrowser() || !target->Enabled) {
    TEventReply ignored;
    ignored.Body = json{{"changes", json::array()}};
    return ignored;
  }

  TEventParams params;
  if (const auto p = request.find("params"); p != request.end()) {
    if (!p->is_object()) return Refuse("params must be an object");
    if (p->size() > limits::kMaxEventParams) return Refuse("too many parameters");
    for (const auto& [key, value] : p->items()) {
      if (value.is_string()) {
        if (CharacterCount(value.get_ref<const std::string&>()) > limits::kMaxParamChars) {
          return Refuse("parameter " + Quoted(key) + " is too long");
        }
        params[key] = value.get<std::string>();
      } else if (value.is_number_integer()) {
        params[key] = std::to_string(value.get<long long>());
      } else {
        return Refuse("parameter " + Quoted(key) + " must be a text or a whole number");
      }
    }
  }

  std::vector<std::pair<TControl*, const json*>> values;
  if (const auto v = request.find("values"); v != request.end()) {
    if (!v->is_object()) return Refuse("values must be an object");
    if (v->size() > limits::kMaxEventValues) return Refuse("too many values");
    for (const auto& [key, value] : v->items()) {
      TControl* input = page->Find(key);
      if (input == nullptr || !input->IsInput()) return Refuse("not an input: " + Quoted(key));
      // The browser sends every input, including the hidden ones with
      // whatever they held when hidden, so such a value is no reason to
      // refuse; but the user cannot change an input that is hidden or
      // disabled, so its value is ignored. Hidden inputs guard the
      // administrator's settings.
      if (!input->ShownInBrowser() || !input->Enabled) continue;
      if (std::string why = input->CheckValue(value); !why.empty()) return Refuse(why);
      values.emplace_back(input, &value);
    }
  }
  // Every value is well-formed; one that is more than its control takes (a
  // text past its entry's length) is the user's to put right: the message
  // names the entry and nothing is applied.
  try {
    for (const auto& [input, value] : values) input->CheckLimits(*value);
  } catch (const TUserError& e) {
    app.ShowMessage(e.what());
    TEventReply refused;
    refused.Body = json{{"changes", json::array()}};
    AddActions(app.TakeActions(), refused.Body, &refused);
    return refused;
  }
  // Everything is checked: from here on the request takes effect.
  std::vector<TControl*> applied;
  applied.reserve(values.size());
  for (const auto& [input, value] : values) {
    input->ApplyValue(*value);
    applied.push_back(input);
  }

  page->RememberBrowserState(applied);
  RunPageCode(app, *page, "control " + name + ", event " + event->get<std::string>(),
              [&] { (*handler)(params); });

  TEventReply reply;
  reply.Body = json::object();
  if (app.ActivePage() != page) {
    reply.Body["reload"] = true;
  } else {
    reply.Body["changes"] = page->ChangesSinceRemembered();
  }
  AddActions(app.TakeActions(), reply.Body, &reply);
  app.ReleaseHiddenPages();

  // The limits on what a session holds keep every answer far below this; one
  // past it is a fault of the program, not something to send. The browser
  // shows the message and then the page again, as the server now has it.
  std::string text = ToBrowserJson(reply.Body);
  if (text.size() > limits::kMaxAnswerBytes) {
    LogInternalError(*page, "control " + name + ", event " + event->get<std::string>(),
                     OversizeText(text.size()));
    TEventReply fault;
    fault.Body = json{{"messages", json::array({kInternalErrorMessage})}, {"reload", true}};
    return fault;
  }
  reply.BodyText = std::move(text);
  return reply;
}

std::string ToBrowserJson(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

TPageRender RenderActivePage(TWebApplication& app) {
  TPage* page = app.ActivePage();
  if (page == nullptr) throw std::logic_error("session without a page");
  page->NewRendering();
  RunPageCode(app, *page, "render", [page] { page->OnRender(); });

  TPageRender render;
  std::string& out = render.Html;
  out.reserve(16384);
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<meta name=\"referrer\" content=\"no-referrer\"><title>";
  AppendEscaped(out, page->Title);
  out += "</title><link rel=\"icon\" type=\"image/svg+xml\" href=\"";
  out += TWebApplication::ApplicationFilesURL();
  out += "favicon.svg\"><link rel=\"stylesheet\" href=\"";
  out += TWebApplication::ApplicationFilesURL();
  out += "kesu.css\"><script src=\"";
  out += TWebApplication::ApplicationFilesURL();
  out += "kesu.js\" defer></script></head>\n<body class=\"page-";
  AppendEscaped(out, page->Name());
  out += "\" data-page=\"" + std::to_string(page->Serial()) + "\">\n";
  if (const TControl* first = FirstReachableInput(page->Roots())) {
    out += "<a id=\"k-skip\" class=\"k-skip\" href=\"#";
    AppendEscaped(out, first->Name());
    out += "\">Skip to inputs</a>\n";
  }
  for (const TControl* control : page->Roots()) {
    control->Render(out);
    out += '\n';
  }
  out +=
      "<dialog id=\"k-dialog\" aria-labelledby=\"k-dialog-text\"><p id=\"k-dialog-text\"></p>"
      "<form method=\"dialog\"><button id=\"k-dialog-ok\" value=\"ok\">OK</button></form>"
      "</dialog>\n";

  json pending = json::object();
  TClientActions actions = app.TakeActions();
  render.Cookies = std::move(actions.Cookies);
  actions.Download.reset();  // a download belongs to an event, never to a page view
  AddActions(std::move(actions), pending, nullptr);
  out += "<script type=\"application/json\" id=\"k-pending\">";
  out += JsonForScriptElement(ToBrowserJson(pending));
  out += "</script>\n</body></html>\n";
  app.ReleaseHiddenPages();

  // As for an event: a page past the limit is a fault and is not sent; a
  // plain page with the generic message goes instead.
  if (out.size() > limits::kMaxAnswerBytes) {
    LogInternalError(*page, "render", OversizeText(out.size()));
    out.clear();
    out.shrink_to_fit();
    out +=
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"referrer\" content=\"no-referrer\"><title>";
    AppendEscaped(out, page->Title);
    out += "</title><link rel=\"stylesheet\" href=\"";
    out += TWebApplication::ApplicationFilesURL();
    out += "kesu.css\"></head>\n<body><p role=\"alert\">";
    AppendEscaped(out, kInternalErrorMessage);
    out += "</p></body></html>\n";
  }
  return render;
}

}  // namespace kesu::ui
