// Which handler answers which event of the sizing page's controls: the one
// place where the page's own handlers are connected. Handlers that live in
// upper layers are connected by the wiring point in src/web.
#include "workflow/SizingPage.h"

namespace kesu {

using ui::TEventParams;

namespace {

struct Binding {
  ui::TControl& (*control)(Tcalderform&);
  const char* event;
  void (Tcalderform::*handler)(const TEventParams&);
};

// A row of the table: the control member, the event and the handler, all
// checked by the compiler.
#define KESU_ON(Control, Event, Handler)                                                          \
  Binding {                                                                                       \
    [](Tcalderform& page) -> ui::TControl& { return page.Control; }, Event, &Tcalderform::Handler \
  }

constexpr Binding kBindings[] = {
    // Menus and the administrator login.
    KESU_ON(Main1, "click", Main1Click),
    KESU_ON(VovizoredizHomePage1, "click", VovizoredizHomePage1Click),
    KESU_ON(Version1, "click", Version1Click),
    KESU_ON(Adminlogin1, "click", Adminlogin1Click),
    KESU_ON(AbsolutePressureEntry1, "click", AbsolutePressureEntry1Click),
    KESU_ON(PasswordEdit, "keydown", PasswordEditAsyncKeyDown),
    KESU_ON(EnableAdvancedButton, "click", EnableAdvancedButtonClick),
    // Entries.
    KESU_ON(Flowedit, "keydown", FloweditAsyncKeyDown),
    KESU_ON(FLedit, "keydown", FLeditAsyncKeyDown),
    KESU_ON(MinFlowEdit, "keydown", MinFlowEditAsyncKeyDown),
    KESU_ON(MinFlowEdit, "change", MinFlowEditAsyncChange),
    KESU_ON(MaxFlowedit, "keydown", MaxFloweditAsyncKeyDown),
    KESU_ON(UpDiamEdit, "keydown", UpDiamEditAsyncKeyDown),
    KESU_ON(DownDiamEdit, "keydown", DownDiamEditAsyncKeyDown),
    KESU_ON(InletPressEdit, "keydown", InletPressEditAsyncKeyDown),
    KESU_ON(OutletPressEdit, "keydown", OutletPressEditAsyncKeyDown),
    // Modes, units, pipes.
    KESU_ON(RefreshButton, "click", RefreshButtonClick),
    KESU_ON(CvRB, "click", CvRBClick),
    KESU_ON(NormRB, "click", NormRBClick),
    KESU_ON(MMNRB, "click", MMNRBClick),
    KESU_ON(GageP, "click", GagePClick),
    KESU_ON(AbsP, "click", AbsPClick),
    KESU_ON(P2RB, "click", P2RBClick),
    KESU_ON(DeltaPRB, "click", DeltaPRBClick),
    KESU_ON(LinkDiamsCheck, "click", LinkDiamsCheckClick),
    KESU_ON(PressUnitCombo, "change", PressUnitComboChange),
    KESU_ON(FlowUnitCombo, "change", FlowUnitComboChange),
    KESU_ON(PipeSchedCombo, "change", PipeSchedComboChange),
    KESU_ON(FlowRB, "click", FlowRBClick),
    KESU_ON(SpecflowRB, "click", SpecflowRBClick),
    // Fluid.
    KESU_ON(LiquidRB, "click", LiquidRBClick),
    KESU_ON(GasRB, "click", GasRBClick),
    KESU_ON(SteamRB, "click", SteamRBClick),
    KESU_ON(MaterialCombo, "change", MaterialComboChange),
    KESU_ON(AmbientRadio, "click", AmbientRadioClick),
    KESU_ON(NonAmbientRadio, "click", NonAmbientRadioClick),
    KESU_ON(Ambientclose, "click", AmbientcloseClick),
    KESU_ON(Ambientapply, "click", AmbientapplyClick),
    KESU_ON(AutocalcCheckbox, "click", AutocalcCheckboxClick),
    // Valve, trims and travel.
    KESU_ON(SizeCombo, "change", SizeComboChange),
    KESU_ON(CvCombo, "change", CvComboChange),
    KESU_ON(ModelTabs, "change", ModelTabsAsyncChange),
    KESU_ON(OnOffRb, "click", OnOffRbClick),
    KESU_ON(ControlRB, "click", ControlRBClick),
    KESU_ON(FullportListbox, "change", FullportListboxClick),
    KESU_ON(StdportListbox, "change", StdportListboxClick),
    KESU_ON(CvPercedit, "change", CvPerceditAsyncChange),
    KESU_ON(Left10, "click", Left10Click),
    KESU_ON(Left1, "click", Left1Click),
    KESU_ON(Right1, "click", Right1Click),
    KESU_ON(Right10, "click", Right10Click),
    KESU_ON(CharseateditBtn, "click", CharseateditBtnClick),
    KESU_ON(CharseatOK, "click", CharseatOKClick),
    KESU_ON(DetailsButton, "click", DetailsButtonClick),
};

#undef KESU_ON

}  // namespace

void Tcalderform::BindHandlers() {
  // Each handler captures the page and its table row only: small enough for
  // std::function to hold without an allocation of its own, which every
  // session would otherwise pay for each binding.
  for (const Binding& b : kBindings) {
    Bind(b.control(*this), b.event, [this, &b](const TEventParams& p) { (this->*b.handler)(p); });
  }
}

}  // namespace kesu
