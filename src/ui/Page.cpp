/*
 * A page owns its controls and records what the browser shows as compact hashes. Register files
 * each control under its name in a sorted vector and in the parent tree, and Bind keys handlers by
 * control name and event. The Remember functions store, per control, a fingerprint hash and one
 * hash per property. ChangesSinceRemembered compares current hashes against these, emits only the
 * differing properties, then records the current ones. FingerprintHash fills the scratch
 * fingerprint_ that PropertyHashes then reads, so for a given control the two run in that order.
 */
#include "ui/Page.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "ui/WebApplication.h"

namespace kesu::ui {

using nlohmann::json;

TPage::TPage(TWebApplication& app, std::string name)
    : app_(&app), name_(std::move(name)), serial_(app.NextPageSerial()) {}

TPage::~TPage() = default;

// Each call takes a fresh serial from the application, so an event carrying an earlier rendering's
// serial no longer matches.
void TPage::NewRendering() {
  serial_ = app_->NextPageSerial();
}

namespace {

// Binary search on the name views. byName_ stays sorted because Register inserts at this same
// position.
template <class Entries>
auto NameLowerBound(Entries& entries, std::string_view name) {
  return std::ranges::lower_bound(entries, name, std::less<>(),
                                  [](const auto& e) { return e.first; });
}

}  // namespace

void TPage::Register(std::unique_ptr<TControl> control) {
  const std::string& name = control->Name();
  const auto at = NameLowerBound(byName_, name);
  // An empty or already used name throws before anything is stored, so the page is unchanged and
  // the control is destroyed with its unique_ptr.
  if (name.empty() || (at != byName_.end() && at->first == name)) {
    throw std::logic_error("control name empty or used twice: " + name);
  }
  TControl* raw = control.get();
  // The index is the control's position in controls_, which is also its position in remembered_.
  raw->index_ = controls_.size();
  // The view points into the control's own name, which lives as long as controls_ holds the
  // control.
  byName_.emplace(at, std::string_view(raw->Name()), raw);
  if (auto* radio = dynamic_cast<TRadioButton*>(raw)) radios_.push_back(radio);
  if (raw->parent_ != nullptr) {
    raw->parent_->children_.push_back(raw);
  } else {
    roots_.push_back(raw);
  }
  controls_.push_back(std::move(control));
}

TControl* TPage::Find(std::string_view name) const {
  const auto it = NameLowerBound(byName_, name);
  return it == byName_.end() || it->first != name ? nullptr : it->second;
}

void TPage::Bind(std::string_view control, std::string_view event, TEventHandler handler) {
  const TControl* target = Find(control);
  if (target == nullptr) throw std::logic_error("bind to unknown control " + std::string(control));
  // The key views the control's own name, which lives as long as the page.
  handlers_[{std::string_view(target->Name()), std::string(event)}] = std::move(handler);
}

// The comparator is transparent, so the lookup uses views without building a string key.
const TEventHandler* TPage::Handler(std::string_view control, std::string_view event) const {
  const auto it = handlers_.find(std::pair{control, event});
  return it == handlers_.end() ? nullptr : &it->second;
}

std::string TPage::EventsOf(std::string_view control) const {
  std::string events;
  // An empty event name sorts before any other, so this lands on the control's first handler. The
  // loop stops at the next control, giving the events in name order.
  for (auto it = handlers_.lower_bound(std::pair{control, std::string_view()});
       it != handlers_.end(); ++it) {
    if (it->first.first != control) break;
    if (!events.empty()) events += ' ';
    events += it->first.second;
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

// Rebuilds the scratch fingerprint_ for control i and hashes that text.
std::uint64_t TPage::FingerprintHash(std::size_t i) {
  fingerprint_.clear();
  controls_[i]->AppendFingerprint(fingerprint_);
  return std::hash<std::string_view>{}(fingerprint_);
}

// Reads the fingerprint_ that FingerprintHash has just built for the same control.
void TPage::Remember(std::size_t i, std::uint64_t fingerprint) {
  controls_[i]->PropertyHashes(fingerprint_, propertyHashes_);
  RememberHashes(i, fingerprint);
}

void TPage::RememberHashes(std::size_t i, std::uint64_t fingerprint) {
  RememberedState& r = remembered_[i];
  // A control keeps its properties, so its value hashes are rewritten in
  // place; only a control seen for the first time appends its own.
  if (!r.Valid() || r.ValueCount != propertyHashes_.size()) {
    // A new slot is appended. When a control's property count changes, its old slot stays in
    // valueHashes_ unused.
    r.FirstValue = static_cast<std::uint32_t>(valueHashes_.size());
    r.ValueCount = static_cast<std::uint32_t>(propertyHashes_.size());
    valueHashes_.resize(valueHashes_.size() + propertyHashes_.size());
  }
  std::size_t k = r.FirstValue;
  for (const TPropertyHash& p : propertyHashes_) valueHashes_[k++] = p.Hash;
  r.Fingerprint = fingerprint;
}

// Runs once, after the page's first recording.
void TPage::Compact() {
  compacted_ = true;
  controls_.shrink_to_fit();
  roots_.shrink_to_fit();
  byName_.shrink_to_fit();
  for (auto& control : controls_) control->children_.shrink_to_fit();
  remembered_.shrink_to_fit();
  valueHashes_.shrink_to_fit();
}

// An unchanged fingerprint means no property hash needs computing.
void TPage::RememberControl(std::size_t i) {
  const std::uint64_t fingerprint = FingerprintHash(i);
  if (remembered_[i].Valid() && remembered_[i].Fingerprint == fingerprint) return;
  Remember(i, fingerprint);
}

void TPage::RememberBrowserState(const std::vector<TControl*>& changedInBrowser) {
  // Controls added since the last recording get invalid entries here and are recorded by the loop.
  remembered_.resize(controls_.size());
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (!remembered_[i].Valid()) RememberControl(i);
  }
  for (const TControl* control : changedInBrowser) {
    if (control->page_ == this) RememberControl(control->index_);
  }
  if (!compacted_) Compact();
}

void TPage::RememberBrowserState() {
  remembered_.resize(controls_.size());
  for (std::size_t i = 0; i < controls_.size(); ++i) RememberControl(i);
  if (!compacted_) Compact();
}

// A control whose fingerprint differs but whose property hashes all match sends nothing, yet its
// new fingerprint is still recorded.
json TPage::ChangesSinceRemembered() {
  remembered_.resize(controls_.size());
  json changes = json::array();
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const std::uint64_t fingerprint = FingerprintHash(i);
    const RememberedState& r = remembered_[i];
    if (r.Valid() && r.Fingerprint == fingerprint) continue;
    // Which properties changed, by their hashes; the state itself is built
    // only for a control that has one to send.
    controls_[i]->PropertyHashes(fingerprint_, propertyHashes_);
    // Without a comparable slot (first sight, or a different property count), every property
    // counts as changed and all are sent.
    const bool comparable = r.Valid() && r.ValueCount == propertyHashes_.size();
    const auto changed = [&](std::size_t k) {
      return !comparable || valueHashes_[r.FirstValue + k] != propertyHashes_[k].Hash;
    };
    bool anyChanged = false;
    for (std::size_t k = 0; k < propertyHashes_.size() && !anyChanged; ++k) anyChanged = changed(k);
    if (anyChanged) {
      const json state = controls_[i]->State();
      // State property k is matched to hash k by position, so both lists must have the same
      // length.
      if (state.size() != propertyHashes_.size())
        throw std::logic_error("state and property hashes differ for " + controls_[i]->Name());
      std::size_t k = 0;
      bool itemsSent = false;
      bool indexSent = false;
      for (const auto& [property, value] : state.items()) {
        if (!changed(k++)) continue;
        itemsSent = itemsSent || property == "items";
        indexSent = indexSent || property == "itemIndex";
        changes.push_back(json{{"id", controls_[i]->Name()}, {"p", property}, {"v", value}});
      }
      // A list whose entries are replaced loses its selection in the
      // browser, so the selected position always travels with the entries,
      // changed or not: otherwise the browser shows the first entry while
      // the server holds another, and the next event sends the wrong one
      // back.
      if (itemsSent && !indexSent) {
        changes.push_back(
            json{{"id", controls_[i]->Name()}, {"p", "itemIndex"}, {"v", state["itemIndex"]}});
      }
    }
    // Recorded even when nothing was sent, so the next call compares against this state.
    RememberHashes(i, fingerprint);
  }
  return changes;
}

}  // namespace kesu::ui
