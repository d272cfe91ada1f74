#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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
  // Distinguishes this page, as last rendered whole, from earlier and later
  // pages and renderings of the session: a browser tab showing an older
  // rendering (a duplicated tab, say) holds values the page no longer has.
  std::uint64_t Serial() const { return serial_; }
  // Starts a new rendering: events of earlier renderings are answered with a
  // reload instead of being applied.
  void NewRendering();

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
  void Bind(const TControl& control, std::string_view event, TEventHandler handler) {
    Bind(control.Name(), event, std::move(handler));
  }
  const TEventHandler* Handler(std::string_view control, std::string_view event) const;
  // The bound event names of a control, separated by blanks.
  std::string EventsOf(std::string_view control) const;

  const std::vector<TControl*>& Roots() const { return roots_; }
  // The radio buttons of the page, in the order created.
  const std::vector<TRadioButton*>& RadioButtons() const { return radios_; }
  // Every control, in the order created.
  std::vector<TControl*> Controls() const;

  // The browser-visible state of every control, by name.
  nlohmann::json Snapshot() const;

  // Records the state of `changedInBrowser` (the inputs the browser has just
  // set), and of any control not recorded yet, as the browser shows it now.
  // Every other control's recorded state is what the last answer sent or the
  // page rendered, which nothing but the browser's values changes between
  // requests; one changed anyhow is simply sent again.
  void RememberBrowserState(const std::vector<TControl*>& changedInBrowser);
  // Records every control's state as the browser shows it now.
  void RememberBrowserState();
  // What changed since the state was recorded, as
  // [{"id": name, "p": property, "v": value}] in control order; the current
  // state becomes the recorded one. Only controls whose fingerprint changed
  // have their state built, so an event costs little on a large page.
  nlohmann::json ChangesSinceRemembered();

  // Render hooks: what runs before every full render of the page, in the
  // order registered (a layer above the page registers its own, e.g. loading
  // the saved preferences on the first render).
  void AddRenderHook(std::function<void()> hook) { renderHooks_.push_back(std::move(hook)); }
  void OnRender() {
    for (const auto& hook : renderHooks_) hook();
  }

 private:
  void Register(std::unique_ptr<TControl> control);

  TWebApplication* app_;
  std::string name_;
  std::uint64_t serial_;
  std::vector<std::unique_ptr<TControl>> controls_;
  // Sorted by a view of the control's own name: controls live as long as
  // the page and are never renamed. A sorted vector costs a third of a map's
  // nodes, which counts on a page of a few hundred controls per session.
  std::vector<std::pair<std::string_view, TControl*>> byName_;
  std::vector<TControl*> roots_;
  std::vector<TRadioButton*> radios_;
  std::vector<std::function<void()>> renderHooks_;
  // Handlers by control name (a view of the control's own name) and event.
  struct HandlerKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const std::string_view ae(a.second), be(b.second);
      return a.first != b.first ? a.first < b.first : ae < be;
    }
  };
  std::map<std::pair<std::string_view, std::string>, TEventHandler, HandlerKeyLess> handlers_;

  // What the browser shows, kept as hashes so that a session's page costs a
  // few bytes per control between requests: the hash of each control's
  // fingerprint and of each of its property values, in the order State()
  // writes them (its keys are always the same for a control).
  struct RememberedState {
    std::uint64_t Fingerprint = 0;
    std::uint32_t FirstValue = kNotRemembered;  // position in valueHashes_
    std::uint32_t ValueCount = 0;
    bool Valid() const { return FirstValue != kNotRemembered; }
  };
  static constexpr std::uint32_t kNotRemembered = 0xFFFFFFFF;
  std::vector<RememberedState> remembered_;  // by position in controls_
  std::vector<std::uint64_t> valueHashes_;
  std::vector<TPropertyHash> propertyHashes_;  // of the control being compared
  // Records control i unless its fingerprint shows it unchanged.
  void RememberControl(std::size_t i);
  // Records the hashes of control i's fingerprint and state values.
  void Remember(std::size_t i, std::uint64_t fingerprint);
  // The same with the property hashes already in propertyHashes_.
  void RememberHashes(std::size_t i, std::uint64_t fingerprint);
  std::uint64_t FingerprintHash(std::size_t i);
  // Gives back the spare capacity of the page's vectors once the page is
  // complete (its first remembered state), since a session holds its pages
  // for as long as it lives.
  void Compact();
  bool compacted_ = false;
  std::string fingerprint_;  // scratch buffer
};

// Connects an event of a control of `page` to a handler of an upper layer
// written as a free function of the page: handler(page, params).
template <class Page>
void BindPageHandler(Page& page, const TControl& control, std::string_view event,
                     void (*handler)(Page&, const TEventParams&)) {
  page.Bind(control, event, [&page, handler](const TEventParams& p) { handler(page, p); });
}

}  // namespace kesu::ui
