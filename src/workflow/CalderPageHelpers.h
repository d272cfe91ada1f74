#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "calc/Constants.h"
#include "calc/CvCalc.h"
#include "calc/NumberFormat.h"
#include "calc/TextLists.h"
#include "ui/Controls.h"
#include "ui/Page.h"
#include "ui/UserError.h"

// Small helpers the sizing page's handlers share.
namespace kesu::calder {

// The key code of Enter in key events.
inline constexpr int kEnterKey = 13;

// The valve family of this page: the ball valve.
inline constexpr int kBallValveId = 1;

// A number typed by the user or kept as text in a list. Text that is not a
// number stops the handler with the conversion message, which the page shows.
inline double NumberOf(std::string_view text) {
  if (const auto value = ParseNumber(text)) return *value;
  throw ui::TUserError(NotAFloatMessage(text));
}

inline double NumberOf(const ui::TEdit& edit) {
  return NumberOf(edit.Text);
}

// The key code of a key event ("Which"); a code that is not a whole number
// stops the handler with the conversion message.
inline int KeyCode(const ui::TEventParams& params) {
  const auto it = params.find("Which");
  const std::string text = it == params.end() ? std::string() : it->second;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    throw ui::TUserError("'" + text + "' is not a valid integer value");
  }
  return value;
}

// The inlet pressure of a calculator's inputs as gage psi, whatever the
// entry basis.
inline double InletPsig(const TCvCalc& calc, bool gageP) {
  return gageP ? calc.P1() : calc.P1() - kAtmospherePsi;
}

// The size entry after the selected one (the next smaller size), empty when
// the selected entry is the last: a reduced-port valve of a size has the
// trims of the next smaller size.
inline std::string NextSmallerSize(const ui::TItemsControl& sizes) {
  if (sizes.ItemIndex < 0) return {};
  const std::size_t next = static_cast<std::size_t>(sizes.ItemIndex) + 1;
  return next < sizes.Items.size() ? sizes.Items[next] : std::string();
}

// Replaces a list's items; the selected position is kept while it is inside
// the new list, otherwise the first entry (or none, for an empty list) is
// selected.
inline void SetItems(ui::TItemsControl& list, std::vector<std::string> items) {
  list.Items = std::move(items);
  const int count = static_cast<int>(list.Items.size());
  if (list.ItemIndex >= count || list.ItemIndex < 0) list.ItemIndex = count > 0 ? 0 : -1;
}

// Replaces a list's items keeping the selected position while it is inside
// the new list; otherwise nothing is selected.
inline void ReplaceItemsKeepSelection(ui::TItemsControl& list, std::vector<std::string> items) {
  list.Items = std::move(items);
  if (list.ItemIndex >= static_cast<int>(list.Items.size())) list.ItemIndex = -1;
}

// Selects the first entry when none is selected.
inline void SelectFirstIfNone(ui::TItemsControl& list) {
  if (list.ItemIndex < 0 && !list.Items.empty()) list.ItemIndex = 0;
}

}  // namespace kesu::calder
