// Which handler answers which event of the sizing controls.
#include "workflow/calder.h"

namespace kesu {

using ui::TEventParams;

void Tcalderform::BindSizingHandlers() {
  const auto bind = [this](const char* control, const char* event, void (Tcalderform::*handler)(const TEventParams&)) {
    Bind(control, event, [this, handler](const TEventParams& p) { (this->*handler)(p); });
  };
  bind("Flowedit", "keydown", &Tcalderform::FloweditAsyncKeyDown);
  bind("FLedit", "keydown", &Tcalderform::FLeditAsyncKeyDown);
  bind("MinFlowEdit", "keydown", &Tcalderform::MinFlowEditAsyncKeyDown);
  bind("MinFlowEdit", "change", &Tcalderform::MinFlowEditAsyncChange);
  bind("MaxFlowedit", "keydown", &Tcalderform::MaxFloweditAsyncKeyDown);
  bind("UpDiamEdit", "keydown", &Tcalderform::UpDiamEditAsyncKeyDown);
  bind("DownDiamEdit", "keydown", &Tcalderform::DownDiamEditAsyncKeyDown);
  bind("InletPressEdit", "keydown", &Tcalderform::InletPressEditAsyncKeyDown);
  bind("OutletPressEdit", "keydown", &Tcalderform::OutletPressEditAsyncKeyDown);

  bind("RefreshButton", "click", &Tcalderform::RefreshButtonClick);
  bind("CvRB", "click", &Tcalderform::CvRBClick);
  bind("NormRB", "click", &Tcalderform::NormRBClick);
  bind("MMNRB", "click", &Tcalderform::MMNRBClick);
  bind("GageP", "click", &Tcalderform::GagePClick);
  bind("AbsP", "click", &Tcalderform::AbsPClick);
  bind("P2RB", "click", &Tcalderform::P2RBClick);
  bind("DeltaPRB", "click", &Tcalderform::DeltaPRBClick);
  bind("LinkDiamsCheck", "click", &Tcalderform::LinkDiamsCheckClick);
  bind("PressUnitCombo", "change", &Tcalderform::PressUnitComboChange);
  bind("FlowUnitCombo", "change", &Tcalderform::FlowUnitComboChange);
  bind("PipeSchedCombo", "change", &Tcalderform::PipeSchedComboChange);
  bind("FlowRB", "click", &Tcalderform::FlowRBClick);
  bind("SpecflowRB", "click", &Tcalderform::SpecflowRBClick);
  bind("EnhMNM", "click", &Tcalderform::EnhMNMClick);
  bind("AbsolutePressureEntry1", "click", &Tcalderform::AbsolutePressureEntry1Click);

  bind("LiquidRB", "click", &Tcalderform::LiquidRBClick);
  bind("GasRB", "click", &Tcalderform::GasRBClick);
  bind("SteamRB", "click", &Tcalderform::SteamRBClick);
  bind("MaterialCombo", "change", &Tcalderform::MaterialComboChange);
  bind("AmbientRadio", "click", &Tcalderform::AmbientRadioClick);
  bind("NonAmbientRadio", "click", &Tcalderform::NonAmbientRadioClick);
  bind("Ambientclose", "click", &Tcalderform::AmbientcloseClick);

  bind("SizeCombo", "change", &Tcalderform::SizeComboChange);
  bind("CvCombo", "change", &Tcalderform::CvComboChange);
  bind("ModelTabs", "change", &Tcalderform::ModelTabsAsyncChange);
  bind("OnOffRb", "click", &Tcalderform::OnOffRbClick);
  bind("ControlRB", "click", &Tcalderform::ControlRBClick);
}

}  // namespace kesu
