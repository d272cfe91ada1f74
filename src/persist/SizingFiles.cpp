#include "persist/SizingFiles.h"

namespace kesu::persist {

void BindSizingFileHandlers(Tcalderform&) {}

}  // namespace kesu::persist
