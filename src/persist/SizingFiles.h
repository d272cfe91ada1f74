#pragma once

#include "workflow/SizingPage.h"

namespace kesu::persist {

// Connects the handlers of sizing files and saved-case cookies (File, Save and Load) to the page's
// controls (called by the wiring point in src/web).
void BindSizingFileHandlers(Tcalderform& page);

}  // namespace kesu::persist
