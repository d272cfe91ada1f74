#pragma once

#include <string>
#include <string_view>

#include "workflow/SizingPage.h"

namespace kesu::persist {

// The case save string of the page and its session: 29 fields joined by ";".
// Changes nothing. A text the string could not give back (one holding ";",
// a "~" in a fluid's name, or a control character) is refused with a
// ui::TUserError naming it.
std::string Createsavestring(const Tcalderform& page);

// Restores the page from a case save string through the page's own controls
// and handlers, so the case sizes as if typed. The whole string is checked
// first: a bad one throws ui::TUserError naming the field, and the page and
// session stay as they were. The entries are texts, restored as the user
// typed them: one that is not a number is refused by the final sizing run,
// naming the entry, as it would be when typed.
void Loadrestore(Tcalderform& page, std::string_view CSVstring);

}  // namespace kesu::persist
