#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/TextLists.h"
#include "persist/Preferences.h"
#include "persist/UserFluids.h"
#include "ui/Encoding.h"
#include "ui/UserError.h"
#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::test {

// The cookies of one browser. What the server sets is kept as the wire
// carries it (URL-form-encoded) and sent back unchanged with every request;
// a cookie set again keeps its place, an expired one is dropped.
class CookieJar {
 public:
  void Keep(const std::vector<ui::TCookie>& cookies) {
    for (const ui::TCookie& c : cookies) {
      const std::string name = ui::UrlFormEncode(c.Name);
      if (c.ExpiresDays <= 0) {
        std::erase_if(cookies_, [&](const auto& kept) { return kept.first == name; });
      } else {
        Put(name, ui::UrlFormEncode(c.Value));
      }
    }
  }
  // A cookie as a browser sends it: `encoded` is its value on the wire.
  void Put(const std::string& name, const std::string& encoded) {
    for (auto& kept : cookies_) {
      if (kept.first == name) {
        kept.second = encoded;
        return;
      }
    }
    cookies_.emplace_back(name, encoded);
  }
  const std::vector<std::pair<std::string, std::string>>& Sent() const { return cookies_; }
  // The value of a cookie, decoded; nothing when the browser has none.
  std::optional<std::string> Value(std::string_view name) const {
    for (const auto& [n, v] : cookies_) {
      if (n == name) return ui::UrlFormDecode(v);
    }
    return std::nullopt;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& kept : cookies_) names.push_back(kept.first);
    return names;
  }

 private:
  std::vector<std::pair<std::string, std::string>> cookies_;
};

// One browser session on the sizing page, served as the web layer serves it:
// the entry page's preference flags, the page with the handlers of the case
// persistence bound as the wiring point binds them, and every request
// carrying the jar's cookies and handing the cookies it sets back to the jar.
// A user error escaping a handler is shown as a message, as the page layer
// shows it.
class BrowserSession {
 public:
  explicit BrowserSession(CookieJar& jar) : jar_(jar) {
    // As the entry page leaves them.
    session_.SetEntryPagePreferences();
    app_.SetRequestCookies(jar_.Sent());
    auto page = std::make_unique<Tcalderform>(app_);
    page_ = page.get();
    persist::BindPreferenceHandlers(*page_);
    persist::BindUserFluidHandlers(*page_);
    app_.ShowPage(std::move(page));
    Finish();
  }

  Tcalderform& Page() { return *page_; }
  TIWUserSession& Session() { return session_; }
  ui::TWebApplication& App() { return app_; }

  // A full rendering of the page (its render hooks run); the messages shown.
  std::vector<std::string> Render() {
    return Request([&] { page_->OnRender(); });
  }
  // The control's bound handler for `event`, as a request runs it.
  std::vector<std::string> Fire(const ui::TControl& control, std::string_view event = "click") {
    const ui::TEventHandler* handler = page_->Handler(control.Name(), event);
    if (handler == nullptr) {
      ADD_FAILURE() << control.Name() << " has no " << event << " handler";
      return {};
    }
    return Request([&] { (*handler)({}); });
  }
  // Any page code as one request; the messages shown.
  template <class Code>
  std::vector<std::string> Request(Code code) {
    app_.SetRequestCookies(jar_.Sent());
    try {
      code();
    } catch (const ui::TUserError& e) {
      app_.ShowMessage(e.what());
    }
    return Finish();
  }
  // The cookies the last request set.
  const std::vector<ui::TCookie>& SetCookies() const { return setCookies_; }

  // Selects the entry of a list with that text; fails the test when there is none.
  void Choose(ui::TItemsControl& list, const std::string& text) {
    const auto it = std::find(list.Items.begin(), list.Items.end(), text);
    if (it == list.Items.end()) {
      ADD_FAILURE() << list.Name() << " has no entry " << text;
      return;
    }
    list.ItemIndex = static_cast<int>(it - list.Items.begin());
  }
  // Opens the fluid panel as a click on "Non Ambient or User Defined" does.
  void OpenFluidPanel() {
    page_->NonAmbientRadio.Check();
    Request([&] { page_->NonAmbientRadioClick({}); });
  }
  // Switches the fluid state to gas.
  void Gas() {
    page_->GasRB.Check();
    Request([&] { page_->GasRBClick({}); });
  }

 private:
  std::vector<std::string> Finish() {
    ui::TClientActions actions = app_.TakeActions();
    jar_.Keep(actions.Cookies);
    setCookies_ = std::move(actions.Cookies);
    return std::move(actions.Messages);
  }

  CookieJar& jar_;
  TIWUserSession session_;
  ui::TWebApplication app_{"persist-test", "/nonexistent"};
  TCurrentSessionScope scope_{session_};
  Tcalderform* page_ = nullptr;
  std::vector<ui::TCookie> setCookies_;
};

// The fields of a text split at `separator`, empty fields kept.
inline std::vector<std::string> Fields(std::string_view text, std::string_view separator) {
  std::vector<std::string> fields;
  SplitString(fields, text, separator);
  return fields;
}

}  // namespace kesu::test
