#include "persist/Preferences.h"

namespace kesu::persist {

void BindPreferenceHandlers(Tcalderform&) {}

}  // namespace kesu::persist
