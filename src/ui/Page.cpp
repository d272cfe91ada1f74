#include "ui/Page.h"

#include "ui/WebApplication.h"

namespace kesu::ui {

using nlohmann::json;

namespace {

std::string HandlerKey(std::string_view control, std::string_view event) {
  std::string key(control);
  key += ' ';
  key += event;
  return key;
}

}  // namespace

TPage::TPage(TWebApplication& app, std::string name)
    : app_(&app), name_(std::move(name)), serial_(app.NextPageSerial()) {}

TPage::~TPage() = default;

void TPage::Register(std::unique_ptr<TControl> control) {
  const std::string& name = control->Name();
  if (name.empty() || byName_.contains(name)) {
    throw std::logic_error("control name empty or used twice: " + name);
  }
  TControl* raw = control.get();
  byName_.emplace(name, raw);
  if (raw->parent_ != nullptr) {
    raw->parent_->children_.push_back(raw);
  } else {
    roots_.push_back(raw);
  }
  controls_.push_back(std::move(control));
}

TControl* TPage::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void TPage::Bind(std::string_view control, std::string_view event, TEventHandler handler) {
  if (Find(control) == nullptr)
    throw std::logic_error("bind to unknown control " + std::string(control));
  handlers_[HandlerKey(control, event)] = std::move(handler);
}

const TEventHandler* TPage::Handler(std::string_view control, std::string_view event) const {
  const auto it = handlers_.find(HandlerKey(control, event));
  return it == handlers_.end() ? nullptr : &it->second;
}

std::string TPage::EventsOf(std::string_view control) const {
  std::string events;
  const std::string prefix = std::string(control) + ' ';
  for (auto it = handlers_.lower_bound(prefix); it != handlers_.end(); ++it) {
    if (!it->first.starts_with(prefix)) break;
    if (!events.empty()) events += ' ';
    events += it->first.substr(prefix.size());
  }
  return events;
}

std::vector<TControl*> TPage::Controls() const {
  std::vector<TControl*> all;
  all.reserve(controls_.size());
  for (const auto& c : controls_) all.push_back(c.get());
  return all;
}

json TPage::Snapshot() const {
  json snapshot = json::object();
  for (const auto& c : controls_) snapshot[c->Name()] = c->State();
  return snapshot;
}

void TPage::RememberBrowserState() {
  remembered_.resize(controls_.size());
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    fingerprint_.clear();
    controls_[i]->AppendFingerprint(fingerprint_);
    RememberedState& r = remembered_[i];
    if (r.Valid && r.Fingerprint == fingerprint_) continue;
    r.Fingerprint = fingerprint_;
    r.State = controls_[i]->State();
    r.Valid = true;
  }
}

json TPage::ChangesSinceRemembered() {
  remembered_.resize(controls_.size());
  json changes = json::array();
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    fingerprint_.clear();
    controls_[i]->AppendFingerprint(fingerprint_);
    RememberedState& r = remembered_[i];
    if (r.Valid && r.Fingerprint == fingerprint_) continue;
    json state = controls_[i]->State();
    for (const auto& [property, value] : state.items()) {
      if (r.Valid) {
        const auto old = r.State.find(property);
        if (old != r.State.end() && *old == value) continue;
      }
      changes.push_back(json{{"id", controls_[i]->Name()}, {"p", property}, {"v", value}});
    }
    r.Fingerprint = fingerprint_;
    r.State = std::move(state);
    r.Valid = true;
  }
  return changes;
}

}  // namespace kesu::ui
