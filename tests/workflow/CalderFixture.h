#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::test {

// A session with its sizing page, driven by calling handlers directly.
class CalderFixture : public ::testing::Test {
 protected:
  CalderFixture() {
    auto page = std::make_unique<Tcalderform>(app_);
    page_ = page.get();
    app_.ShowPage(std::move(page));
    app_.TakeActions();
  }

  Tcalderform& Page() { return *page_; }
  TIWUserSession& Session() { return session_; }
  TCvCalc& Calc() { return session_.Calc(); }

  template <class T>
  T& C(const std::string& name) {
    return page_->Get<T>(name);
  }
  ui::TEdit& Edit(const std::string& name) { return C<ui::TEdit>(name); }
  ui::TComboBox& Combo(const std::string& name) { return C<ui::TComboBox>(name); }
  ui::TRadioButton& Radio(const std::string& name) { return C<ui::TRadioButton>(name); }

  // Selects the entry with that text; fails the test when there is none.
  void Choose(const std::string& combo, const std::string& text) {
    auto& list = Combo(combo);
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
      if (list.Items[i] == text) {
        list.ItemIndex = static_cast<int>(i);
        return;
      }
    }
    ADD_FAILURE() << combo << " has no entry " << text;
  }

  static ui::TEventParams Key(int which) { return {{"Which", std::to_string(which)}}; }
  static ui::TEventParams None() { return {}; }
  void Enter() { page_->InletPressEditAsyncKeyDown(Key(13)); }

  std::string Cell(std::size_t row, std::size_t col = 1) {
    return C<ui::TGrid>("ResultGrid").Cell(row, col).Text;
  }
  bool RowShown(std::size_t row) { return C<ui::TGrid>("ResultGrid").RowVisible(row); }
  std::vector<std::string> Messages() { return app_.TakeActions().Messages; }

 private:
  TIWUserSession session_;
  ui::TWebApplication app_{"fixture", "/nonexistent"};
  TCurrentSessionScope scope_{session_};
  Tcalderform* page_ = nullptr;
};

}  // namespace kesu::test
