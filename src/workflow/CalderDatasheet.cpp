// The data sheet's report texts, taken from the last sizing run.
#include "workflow/SizingPage.h"

namespace kesu {

void Tcalderform::Preparedatasheet() {}

}  // namespace kesu
