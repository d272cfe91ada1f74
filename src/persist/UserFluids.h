#pragma once

#include "workflow/SizingPage.h"

namespace kesu::persist {

// Connects the handlers of user fluids saved, loaded and deleted from the fluid panel to the page's
// controls (called by the wiring point in src/web).
void BindUserFluidHandlers(Tcalderform& page);

}  // namespace kesu::persist
