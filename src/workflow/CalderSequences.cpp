// Multi-case and Enhanced NMM sequences.
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

using ui::TEventParams;

void Tcalderform::Case2menuClick(const TEventParams&) {}
void Tcalderform::Case3menuClick(const TEventParams&) {}
void Tcalderform::Case4menuClick(const TEventParams&) {}
void Tcalderform::Case5menuClick(const TEventParams&) {}
void Tcalderform::Case6menuClick(const TEventParams&) {}
void Tcalderform::MCbuttonAcceptClick(const TEventParams&) {}
void Tcalderform::MCbuttonCancelClick(const TEventParams&) {}
void Tcalderform::StartMultiCase() {}
void Tcalderform::CancelSequence() {}
bool Tcalderform::SequenceCollecting() const { return false; }
bool Tcalderform::AdvancedToolsEnabled() const { return MultiCase1.Visible; }
TMCResult Tcalderform::RecordOfLastRun(bool) const { return {}; }

}  // namespace kesu
