// The page's side of the multi-case and Enhanced NMM sequences: starting
// and leaving one. Recording the conditions and the reports belong to the
// reports layer.
#include <algorithm>
#include <string>

#include "workflow/CalderTexts.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

namespace text = calder_text;

void Tcalderform::StartMultiCase() {
  TIWUserSession& s = session_;
  s.MCcaseNo = 0;
  MCbuttonAccept.Caption = s.EnhancedMNM ? std::string(text::kMinimumConditionsPrompt)
                                         : std::string(text::kCasePromptPrefix) + "1" +
                                               std::string(text::kCasePromptSuffix);
  MCbuttonAccept.Visible = true;
  MCbuttonCancel.Visible = true;
  // Every record starts empty, so a report can only ever print conditions
  // accepted in this sequence.
  s.MCResults.assign(static_cast<std::size_t>(std::max(s.ActiveMCsetup.Cases, 0)), TMCResult{});
}

void Tcalderform::CancelSequence() {
  TIWUserSession& s = session_;
  MCbuttonAccept.Visible = false;
  MCbuttonCancel.Visible = false;
  s.MCcaseNo = 0;
  s.MCResults.clear();
}

bool Tcalderform::AdvancedToolsEnabled() const {
  // Nothing records the administrator's login but the menus it showed.
  return MultiCase1.Visible;
}

}  // namespace kesu
