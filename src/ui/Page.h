#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/Controls.h"

namespace kesu::ui {

class TWebApplication;

// The parameters of an event as a name=value list; a key event holds the
// key code as "Which".
using TEventParams = std::map<std::string, std::string, std::less<>>;
using TEventHandler = std::function<void(const TEventParams&)>;

// A server-side form: it owns its named controls and the handlers of their
// events. Pages are created for one session and live in its TWebApplication.
class TPage {
 public:
  TPage(TWebApplication& app, std::string name);
  TPage(const TPage&) = delete;
  TPage& operator=(const TPage&) = delete;
  virtual ~TPage();

  const std::string& Name() const { return name_; }
  TWebApplication& WebApplication() const { return *app_; }
  // Distinguishes this page instance from earlier and later ones of the session.
  std::uint64_t Serial() const { return serial_; }

  std::string Title;

  // Creates a control named `name` inside `parent` (or at the top of the page).
  template <class T>
  T& Add(std::string name, TControl* parent = nullptr) {
    auto control = std::make_unique<T>(*this, std::move(name), parent);
    T& ref = *control;
    Register(std::move(control));
    return ref;
  }

  TControl* Find(std::string_view name) const;
  // The control of that name and kind; a missing one is a programming error.
  template <class T>
  T& Get(std::string_view name) const {
    auto* control = dynamic_cast<T*>(Find(name));
    if (control == nullptr) throw std::logic_error("no control " + std::string(name));
    return *control;
  }

  // Connects an event ("click", "change", "keydown") of a control to a handler.
  void Bind(std::string_view control, std::string_view event, TEventHandler handler);
  const TEventHandler* Handler(std::string_view control, std::string_view event) const;
  // The bound event names of a control, separated by blanks.
  std::string EventsOf(std::string_view control) const;

  const std::vector<TControl*>& Roots() const { return roots_; }
  // Every control, in the order created.
  std::vector<TControl*> Controls() const;

  // The browser-visible state of every control, by name.
  nlohmann::json Snapshot() const;

  // Records the controls' state as the browser shows it now.
  void RememberBrowserState();
  // What changed since the state was recorded, as
  // [{"id": name, "p": property, "v": value}] in control order; the current
  // state becomes the recorded one. Only controls whose fingerprint changed
  // have their state built, so an event costs little on a large page.
  nlohmann::json ChangesSinceRemembered();

  // The render hook: runs before every full render of the page.
  virtual void OnRender() {}

 private:
  void Register(std::unique_ptr<TControl> control);

  TWebApplication* app_;
  std::string name_;
  std::uint64_t serial_;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::map<std::string, TControl*, std::less<>> byName_;
  std::vector<TControl*> roots_;
  std::map<std::string, TEventHandler, std::less<>> handlers_;  // key: control + ' ' + event

  struct RememberedState {
    bool Valid = false;
    std::string Fingerprint;
    nlohmann::json State;
  };
  std::vector<RememberedState> remembered_;  // by position in controls_
  std::string fingerprint_;                  // scratch buffer
};

}  // namespace kesu::ui
