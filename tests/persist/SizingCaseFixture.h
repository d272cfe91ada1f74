#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/CvCalc.h"
#include "persist/SizingFiles.h"
#include "ui/Protocol.h"
#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::test {

// One browser session on the sizing page, with the handlers of sizing files
// bound as the wiring point binds them. Handlers are called directly, or
// through the page layer as a browser event (Event), which applies the
// browser's values, ignores hidden controls and shows user errors.
class SizingSession {
 public:
  // `cookies`: what the browser sends with its requests (names and values
  // URL-form-encoded, as on the wire).
  explicit SizingSession(std::vector<std::pair<std::string, std::string>> cookies = {}) {
    const TCurrentSessionScope scope(session_);
    app_.SetRequestCookies(std::move(cookies));
    auto page = std::make_unique<Tcalderform>(app_);
    page_ = page.get();
    persist::BindSizingFileHandlers(*page_);
    app_.ShowPage(std::move(page));
    app_.TakeActions();
  }

  Tcalderform& Page() { return *page_; }
  TIWUserSession& Session() { return session_; }
  ui::TWebApplication& App() { return app_; }
  TCvCalc& Calc() { return session_.Calc(); }

  // Selects the entry with that text; fails the test when there is none.
  void Choose(ui::TItemsControl& list, const std::string& text) {
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
      if (list.Items[i] == text) {
        list.ItemIndex = static_cast<int>(i);
        return;
      }
    }
    ADD_FAILURE() << list.Name() << " has no entry " << text;
  }

  // A browser event of the page, as the web layer passes it on.
  ui::TEventReply Event(const std::string& control, const std::string& event,
                        nlohmann::json values = nlohmann::json::object(),
                        nlohmann::json params = nlohmann::json::object()) {
    const nlohmann::json request = {
        {"control", control}, {"event", event}, {"params", params}, {"values", values}};
    return ui::ProcessEvent(app_, request.dump());
  }

  std::vector<std::string> Messages() { return app_.TakeActions().Messages; }

  // What the results show: every cell's text and every row's visibility, and
  // the sonic notification.
  std::vector<std::string> Results() {
    const ui::TGrid& grid = page_->ResultGrid;
    std::vector<std::string> out;
    for (std::size_t r = 0; r < grid.RowCount(); ++r) {
      std::string row = grid.RowVisible(r) ? "" : "(hidden) ";
      for (std::size_t c = 0; c < grid.ColCount(); ++c) row += grid.Cell(r, c).Text + " | ";
      out.push_back(row);
    }
    out.push_back(page_->NotificationRegion.Visible ? page_->SonicMessage.Caption : "");
    out.push_back(page_->ResultsStaleLabel.Visible ? "stale" : "");
    return out;
  }

  // Every property of the session's calculator, as exact texts.
  std::vector<std::string> CalculatorState() {
    const TCvCalc& calc = Calc();
    std::vector<std::string> out;
    const auto text = [](const auto& v) {
      using V = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<V, std::string>) {
        return v;
      } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
        return std::string(buf);
      }
    };
#define KESU_TEST_PROPERTY(Type, Property, Field) \
  out.push_back(#Property "=" + text(calc.Property()));
    KESU_TCVCALC_PROPERTIES(KESU_TEST_PROPERTY)
#undef KESU_TEST_PROPERTY
    return out;
  }

  // The page and session as far as a refused restore must leave them: every
  // control's state, the calculator (the same object, with the same values)
  // and the fluid lists' lengths.
  nlohmann::json State() {
    nlohmann::json state = page_->Snapshot();
    state["(calculator)"] = CalculatorState();
    state["(calculator object)"] = reinterpret_cast<std::uintptr_t>(session_.CvCalc.get());
    state["(fluid rows)"] = {session_.LiqMatData.Name.Count(), session_.GasMatData.Name.Count(),
                             session_.SteamMatData.Name.Count()};
    return state;
  }

 private:
  TIWUserSession session_;
  ui::TWebApplication app_{"persist-test", "/nonexistent"};
  Tcalderform* page_ = nullptr;
};

}  // namespace kesu::test
