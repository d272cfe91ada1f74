#pragma once

#include <string>
#include <string_view>

#include "workflow/SizingPage.h"

// The saved-case cookie: a case kept in the browser under "Kesusave" and a
// name, in a layout of its own (25 fields joined by ","), which holds list
// positions and the entries but neither the trim nor the fluid's properties.
namespace kesu::persist {

inline constexpr std::string_view kSavedCaseCookiePrefix = "Kesusave";
// Saved cases are kept for five years.
inline constexpr double kSavedCaseCookieDays = 1825;

// The cookie value of the page's case. Changes nothing; a text holding ","
// (which the layout cannot give back) is refused with a ui::TUserError.
std::string SavedCaseCookieValue(const Tcalderform& page);

// Restores the case of a cookie value (already decoded), checked whole
// first like the case save string: the fluid, size and listed Cv by their
// positions (the size and Cv by their texts when the lists still hold
// them), a control case with its size's trims started afresh, the name and
// tag left as they are. A bad value throws ui::TUserError naming the field
// and changes nothing.
void RestoreSavedCaseCookie(Tcalderform& page, std::string_view value);

}  // namespace kesu::persist
