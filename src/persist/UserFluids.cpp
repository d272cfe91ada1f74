#include "persist/UserFluids.h"

namespace kesu::persist {

void BindUserFluidHandlers(Tcalderform&) {}

}  // namespace kesu::persist
