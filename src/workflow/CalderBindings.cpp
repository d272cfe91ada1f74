// Which handler answers which event of the sizing controls.
#include "workflow/calder.h"

namespace kesu {

using ui::TEventParams;

namespace {

struct Binding {
  const char* control;
  const char* event;
  void (Tcalderform::*handler)(const TEventParams&);
};

constexpr Binding kSizingBindings[] = {
    {"Flowedit", "keydown", &Tcalderform::FloweditAsyncKeyDown},
    {"FLedit", "keydown", &Tcalderform::FLeditAsyncKeyDown},
    {"MinFlowEdit", "keydown", &Tcalderform::MinFlowEditAsyncKeyDown},
    {"MinFlowEdit", "change", &Tcalderform::MinFlowEditAsyncChange},
    {"MaxFlowedit", "keydown", &Tcalderform::MaxFloweditAsyncKeyDown},
    {"UpDiamEdit", "keydown", &Tcalderform::UpDiamEditAsyncKeyDown},
    {"DownDiamEdit", "keydown", &Tcalderform::DownDiamEditAsyncKeyDown},
    {"InletPressEdit", "keydown", &Tcalderform::InletPressEditAsyncKeyDown},
    {"OutletPressEdit", "keydown", &Tcalderform::OutletPressEditAsyncKeyDown},
    {"RefreshButton", "click", &Tcalderform::RefreshButtonClick},
    {"CvRB", "click", &Tcalderform::CvRBClick},
    {"NormRB", "click", &Tcalderform::NormRBClick},
    {"MMNRB", "click", &Tcalderform::MMNRBClick},
    {"GageP", "click", &Tcalderform::GagePClick},
    {"AbsP", "click", &Tcalderform::AbsPClick},
    {"P2RB", "click", &Tcalderform::P2RBClick},
    {"DeltaPRB", "click", &Tcalderform::DeltaPRBClick},
    {"LinkDiamsCheck", "click", &Tcalderform::LinkDiamsCheckClick},
    {"PressUnitCombo", "change", &Tcalderform::PressUnitComboChange},
    {"FlowUnitCombo", "change", &Tcalderform::FlowUnitComboChange},
    {"PipeSchedCombo", "change", &Tcalderform::PipeSchedComboChange},
    {"FlowRB", "click", &Tcalderform::FlowRBClick},
    {"SpecflowRB", "click", &Tcalderform::SpecflowRBClick},
    {"EnhMNM", "click", &Tcalderform::EnhMNMClick},
    {"AbsolutePressureEntry1", "click", &Tcalderform::AbsolutePressureEntry1Click},
    {"LiquidRB", "click", &Tcalderform::LiquidRBClick},
    {"GasRB", "click", &Tcalderform::GasRBClick},
    {"SteamRB", "click", &Tcalderform::SteamRBClick},
    {"MaterialCombo", "change", &Tcalderform::MaterialComboChange},
    {"AmbientRadio", "click", &Tcalderform::AmbientRadioClick},
    {"NonAmbientRadio", "click", &Tcalderform::NonAmbientRadioClick},
    {"Ambientclose", "click", &Tcalderform::AmbientcloseClick},
    {"Ambientapply", "click", &Tcalderform::AmbientapplyClick},
    {"AutocalcCheckbox", "click", &Tcalderform::AutocalcCheckboxClick},
    {"SizeCombo", "change", &Tcalderform::SizeComboChange},
    {"CvCombo", "change", &Tcalderform::CvComboChange},
    {"ModelTabs", "change", &Tcalderform::ModelTabsAsyncChange},
    {"OnOffRb", "click", &Tcalderform::OnOffRbClick},
    {"ControlRB", "click", &Tcalderform::ControlRBClick},
    {"FullportListbox", "change", &Tcalderform::FullportListboxClick},
    {"StdportListbox", "change", &Tcalderform::StdportListboxClick},
    {"CvPercedit", "change", &Tcalderform::CvPerceditAsyncChange},
    {"Left10", "click", &Tcalderform::Left10Click},
    {"Left1", "click", &Tcalderform::Left1Click},
    {"Right1", "click", &Tcalderform::Right1Click},
    {"Right10", "click", &Tcalderform::Right10Click},
    {"CharseateditBtn", "click", &Tcalderform::CharseateditBtnClick},
    {"CharseatOK", "click", &Tcalderform::CharseatOKClick},
};

}  // namespace

void Tcalderform::BindSizingHandlers() {
  // Each handler captures the page and its table entry only: small enough for
  // std::function to hold without an allocation of its own, which every
  // session would otherwise pay for each binding.
  for (const Binding& b : kSizingBindings) {
    Bind(b.control, b.event, [this, &b](const TEventParams& p) { (this->*b.handler)(p); });
  }
}

}  // namespace kesu
