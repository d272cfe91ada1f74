#pragma once

#include <charconv>
#include <cmath>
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
#include "workflow/CalderTexts.h"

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

// The largest magnitude an entry may hold: far beyond any service, small
// enough that the sizing equations stay finite.
inline constexpr double kMostEntryMagnitude = 1e9;

// Stops the handler: `text` of the entry is not a number (the conversion
// message followed by the entry's name).
[[noreturn]] inline void RefuseNotANumber(const ui::TEdit& edit, std::string_view text) {
  throw ui::TUserError(NotAFloatMessage(text) + std::string(calder_text::kLineBreak) +
                       std::string(calder_text::kFieldPrefix) + ui::EntryName(edit));
}

// The number in an entry; text that is not a number stops the handler with
// the conversion message followed by the entry's name, and so does a number
// past kMostEntryMagnitude.
inline double NumberOf(const ui::TEdit& edit) {
  const auto value = ParseNumber(edit.Text);
  if (!value) RefuseNotANumber(edit, edit.Text);
  if (!(std::fabs(*value) <= kMostEntryMagnitude)) {
    throw ui::TUserError(ui::EntryName(edit) + std::string(calder_text::kTooLarge) +
                         FormatGeneral(kMostEntryMagnitude));
  }
  return *value;
}

// The number in an entry that only makes sense above zero (a flow, a pipe
// size, a specific gravity); anything else stops the handler with a message
// naming the entry.
inline double PositiveNumberOf(const ui::TEdit& edit) {
  const double value = NumberOf(edit);
  if (!(value > 0))
    throw ui::TUserError(ui::EntryName(edit) + std::string(calder_text::kMustBePositive));
  return value;
}

// A nominal pipe size entry: the number before the first blank ("8.00 in"
// gives 8), greater than zero.
inline double PipeSizeOf(const ui::TEdit& edit) {
  const std::string_view size = UpToFirstBlank(edit.Text);
  const auto value = ParseNumber(size);
  if (!value) RefuseNotANumber(edit, size);
  if (!(*value > 0))
    throw ui::TUserError(ui::EntryName(edit) + std::string(calder_text::kMustBePositive));
  return *value;
}

// The number in an entry that may be zero but not negative.
inline double NonNegativeNumberOf(const ui::TEdit& edit) {
  const double value = NumberOf(edit);
  if (!(value >= 0))
    throw ui::TUserError(ui::EntryName(edit) + std::string(calder_text::kMustNotBeNegative));
  return value;
}

// `value` in fixed notation with the fewest decimals (up to 6) for which the
// written value still passes `holds`: a corrected entry must be as corrected
// when it is read back, in coarse units too (bar 7 less 1 psi is 6.9, not 7).
template <class Predicate>
std::string FixedThatHolds(double value, Predicate holds) {
  constexpr int kMostDecimals = 6;
  for (int decimals = 0; decimals < kMostDecimals; ++decimals) {
    std::string text = FormatFixed(value, decimals);
    if (const auto written = ParseNumber(text); written && holds(*written)) return text;
  }
  return FormatFixed(value, kMostDecimals);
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
