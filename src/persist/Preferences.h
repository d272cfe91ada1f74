#pragma once

#include "workflow/SizingPage.h"

namespace kesu::persist {

// Connects the handlers of the preference cookie, its menu commands and its loading at the first
// render to the page's controls (called by the wiring point in src/web).
void BindPreferenceHandlers(Tcalderform& page);

}  // namespace kesu::persist
