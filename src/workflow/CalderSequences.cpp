// The page's side of the multi-case and Enhanced NMM sequences: starting
// and leaving one. Recording the conditions and the reports belong to the
// reports layer.
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

void Tcalderform::StartMultiCase() {}
void Tcalderform::CancelSequence() {}
bool Tcalderform::AdvancedToolsEnabled() const { return MultiCase1.Visible; }

}  // namespace kesu
