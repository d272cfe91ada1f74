// The sizing page's controls and their initial state, grouped as an engineer
// reads a sizing: calculation mode, fluid, valve, flow, pressures, pipes and
// units, with the results beside them. The members are created in the order
// of their declaration, which is the order of the page's elements.
#include <string>
#include <string_view>

#include "ui/Controls.h"
#include "ui/WebApplication.h"
#include "workflow/CalderTexts.h"
#include "workflow/MaterialLists.h"
#include "workflow/Navigation.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

using namespace ui;
namespace text = calder_text;

namespace {

// Number of rows and columns of the results grid.
constexpr std::size_t kResultRows = 26;
constexpr std::size_t kResultColumns = 2;

// Empty menu items that space the menu bar's entries: ten before the
// multi-case menu, four after the last menu.
constexpr int kSpacersBeforeMultiCase = 10;
constexpr int kSpacersAfterAbout = 4;

TRegion& NewGroup(TPage& page, const char* name, TControl& parent, std::string_view caption) {
  auto& r = page.Add<TRegion>(name, &parent);
  r.Caption = std::string(caption);
  return r;
}

TRegion& NewRegion(TPage& page, const char* name, TControl* parent, const char* cssClass = "") {
  auto& r = page.Add<TRegion>(name, parent);
  r.CssClass = cssClass;
  return r;
}

TLabel& NewLabel(TPage& page, const char* name, TControl& parent, std::string_view caption,
                 const char* forControl = "") {
  auto& l = page.Add<TLabel>(name, &parent);
  l.Caption = std::string(caption);
  l.For = forControl;
  return l;
}

TRadioButton& NewRadio(TPage& page, const char* name, TControl& parent, std::string_view caption,
                       const char* group) {
  auto& r = page.Add<TRadioButton>(name, &parent);
  r.Caption = std::string(caption);
  r.Group = group;
  return r;
}

TCheckBox& NewCheck(TPage& page, const char* name, TControl& parent, std::string_view caption) {
  auto& c = page.Add<TCheckBox>(name, &parent);
  c.Caption = std::string(caption);
  return c;
}

TEdit& NewEdit(TPage& page, const char* name, TControl& parent, const char* text) {
  auto& e = page.Add<TEdit>(name, &parent);
  e.Text = text;
  return e;
}

TButton& NewButton(TPage& page, const char* name, TControl& parent, std::string_view caption) {
  auto& b = page.Add<TButton>(name, &parent);
  b.Caption = std::string(caption);
  return b;
}

TMenuItem& NewItem(TPage& page, const char* name, TControl& parent, std::string_view caption) {
  auto& m = page.Add<TMenuItem>(name, &parent);
  m.Caption = std::string(caption);
  return m;
}

// Adds spacers numbered first, first + 1, ... to the menu bar.
void AddSpacers(TPage& page, TMenuBar& bar, int first, int count) {
  for (int i = first; i < first + count; ++i)
    page.Add<TMenuItem>("Spacer" + std::to_string(i), &bar);
}

TMenuItem& NewItemAfterSpacers(TPage& page, TMenuBar& bar, int spacers, const char* name,
                               std::string_view caption) {
  AddSpacers(page, bar, 1, spacers);
  return NewItem(page, name, bar, caption);
}

// The menu bar ends with its trailing spacers; the navigation bar follows it.
TRegion& NavigationBarAfterMenu(TPage& page, TMenuBar& bar) {
  AddSpacers(page, bar, kSpacersBeforeMultiCase + 1, kSpacersAfterAbout);
  return AddNavigationBar(page);
}

TPicture& NewArrow(TPage& page, const char* name, TControl& parent, const char* what) {
  auto& arrow = page.Add<TPicture>(name, &parent);
  arrow.Src = TWebApplication::ApplicationFilesURL() + name + ".png";
  arrow.AltText = what;
  arrow.Hint = what;
  return arrow;
}

}  // namespace

Tcalderform::Tcalderform(TWebApplication& app)
    : TPage(app, "Tcalderform"),
      session_(CurrentSession()),
      // Menu bar.
      MainMenu(Add<TMenuBar>("MainMenu")),
      File1(NewItem(*this, "File1", MainMenu, "File")),
      Main1(NewItem(*this, "Main1", File1, "Main")),
      SaveMenu(NewItem(*this, "SaveMenu", File1, "Save")),
      LoadMenu(NewItem(*this, "LoadMenu", File1, "Load")),
      VovizoredizHomePage1(NewItem(*this, "VovizoredizHomePage1", File1, "Vovizorediz Home Page")),
      Report1Menu(NewItem(*this, "Report1Menu", MainMenu, "Report")),
      PDF1(NewItem(*this, "PDF1", Report1Menu, "PDF")),
      HTML1(NewItem(*this, "HTML1", Report1Menu, "HTML")),
      Datasheetmenuitem1(NewItem(*this, "Datasheetmenuitem1", Report1Menu, "Datasheet")),
      Tools1(NewItem(*this, "Tools1", MainMenu, "Tools")),
      Advancedtools1(NewItem(*this, "Advancedtools1", Tools1, "Advanced tools")),
      SuppresWarnings1(NewItem(*this, "SuppresWarnings1", Advancedtools1, "Suppress Warnings")),
      Options1(NewItem(*this, "Options1", MainMenu, "Options")),
      AbsolutePressureEntry1(
          NewItem(*this, "AbsolutePressureEntry1", Options1, text::kSwitchToGage)),
      Adminlogin1(NewItem(*this, "Adminlogin1", Options1, "Admin login")),
      Preferences1(NewItem(*this, "Preferences1", Options1, "Preferences")),
      Current1(NewItem(*this, "Current1", Preferences1, "Set Current Sizing as Preset")),
      ReverttoDefault1(
          NewItem(*this, "ReverttoDefault1", Preferences1, "\u221A Revert to Default Sizing")),
      AutoloadUserFluids1(
          NewItem(*this, "AutoloadUserFluids1", Preferences1, "\u221A Autoload User Fluids")),
      AutoloadAdvancedtools1(
          NewItem(*this, "AutoloadAdvancedtools1", Preferences1, "Autoload Advanced tools")),
      MultiCase1(NewItemAfterSpacers(*this, MainMenu, kSpacersBeforeMultiCase, "MultiCase1",
                                     "Multi-Case")),
      Case2menu(NewItem(*this, "Case2menu", MultiCase1, "2 Cases")),
      Case3menu(NewItem(*this, "Case3menu", MultiCase1, "3 Cases")),
      Case4menu(NewItem(*this, "Case4menu", MultiCase1, "4 Cases")),
      Case5menu(NewItem(*this, "Case5menu", MultiCase1, "5 Cases")),
      Case6menu(NewItem(*this, "Case6menu", MultiCase1, "6 Cases")),
      About1(NewItem(*this, "About1", MainMenu, "About")),
      Version1(NewItem(*this, "Version1", About1, "Version")),
      // Navigation bar and administrator login.
      NavigationBar(NavigationBarAfterMenu(*this, MainMenu)),
      SaveLoadlabel(NewLabel(*this, "SaveLoadlabel", NavigationBar, "", "SaveAsEdit")),
      SaveAsEdit(NewEdit(*this, "SaveAsEdit", NavigationBar, "Kesusizing1")),
      savebutton(NewButton(*this, "savebutton", NavigationBar, "Save")),
      IWFile1(Add<TFileChooser>("IWFile1", &NavigationBar)),
      Loadbutton(NewButton(*this, "Loadbutton", NavigationBar, "Load")),
      LoadCombo(Add<TComboBox>("LoadCombo", &NavigationBar)),
      AdminRegion(NewRegion(*this, "AdminRegion", nullptr, "admin")),
      PasswordLabel(
          NewLabel(*this, "PasswordLabel", AdminRegion, "Administrator password", "PasswordEdit")),
      PasswordEdit(NewEdit(*this, "PasswordEdit", AdminRegion, "Password")),
      EnableAdvancedButton(
          NewButton(*this, "EnableAdvancedButton", AdminRegion, "Enable advanced tool menu")),
      // The sizing area.
      SizingArea(NewRegion(*this, "SizingArea", nullptr, "sizing")),
      InputsRegion(NewRegion(*this, "InputsRegion", &SizingArea, "inputs")),
      // Calculation mode.
      ModeGroup(NewGroup(*this, "ModeGroup", InputsRegion, "Calculation mode")),
      CalcForLabel(NewLabel(*this, "CalcForLabel", ModeGroup, "Calculate for:")),
      CvRB(NewRadio(*this, "CvRB", ModeGroup, "CV", "CvFlow")),
      FlowRB(NewRadio(*this, "FlowRB", ModeGroup, "Flow", "CvFlow")),
      SpecflowRB(NewRadio(*this, "SpecflowRB", ModeGroup, "Spec. Flow", "CvFlow")),
      ResultsModeLabel(NewLabel(*this, "ResultsModeLabel", ModeGroup, "Results:")),
      NormRB(NewRadio(*this, "NormRB", ModeGroup, "Normal", "MMN")),
      MMNRB(NewRadio(*this, "MMNRB", ModeGroup, "Norm+Min+Max", "MMN")),
      EnhMNM(NewRadio(*this, "EnhMNM", ModeGroup, "Enhanced NMM", "MMN")),
      // Fluid.
      FluidGroup(NewGroup(*this, "FluidGroup", InputsRegion, "Fluid")),
      FluidStateLabel(NewLabel(*this, "FluidStateLabel", FluidGroup, "Fluid:")),
      LiquidRB(NewRadio(*this, "LiquidRB", FluidGroup, "Liquid", "Mat")),
      GasRB(NewRadio(*this, "GasRB", FluidGroup, "Gas", "Mat")),
      SteamRB(NewRadio(*this, "SteamRB", FluidGroup, "Steam", "Mat")),
      MaterialLabel(NewLabel(*this, "MaterialLabel", FluidGroup, "Fluid", "MaterialCombo")),
      MaterialCombo(Add<TComboBox>("MaterialCombo", &FluidGroup)),
      AmbientRadio(NewRadio(*this, "AmbientRadio", FluidGroup, text::kAmbientListed, "Ambgroup")),
      NonAmbientRadio(
          NewRadio(*this, "NonAmbientRadio", FluidGroup, text::kNonAmbient, "Ambgroup")),
      // The fluid panel.
      AmbientRegion(NewRegion(*this, "AmbientRegion", &FluidGroup)),
      AmbientRegionLabel(NewLabel(*this, "AmbientRegionLabel", AmbientRegion,
                                  "Non Ambient / Custom Fluid Parameters")),
      AmbMaterialLabel(
          NewLabel(*this, "AmbMaterialLabel", AmbientRegion, "Fluid:", "AmbMaterialEdit")),
      AmbMaterialEdit(NewEdit(*this, "AmbMaterialEdit", AmbientRegion, "")),
      Ambtemplabel(NewLabel(*this, "Ambtemplabel", AmbientRegion, "Inlet temp:", "AmbTempEdit")),
      AmbTempEdit(NewEdit(*this, "AmbTempEdit", AmbientRegion, "60")),
      AmbTempF(NewRadio(*this, "AmbTempF", AmbientRegion, "F", "Ambienttemp")),
      AmbTempC(NewRadio(*this, "AmbTempC", AmbientRegion, "C", "Ambienttemp")),
      AmbSpecHeatLabel(NewLabel(*this, "AmbSpecHeatLabel", AmbientRegion,
                                "Spec Heat Ratio:", "AmbSpecHeatEdit")),
      AmbSpecHeatEdit(NewEdit(*this, "AmbSpecHeatEdit", AmbientRegion, "")),
      AmbCompressLabel(NewLabel(*this, "AmbCompressLabel", AmbientRegion,
                                "Compressibility:", "AmbCompressEdit")),
      AmbCompressEdit(NewEdit(*this, "AmbCompressEdit", AmbientRegion, "")),
      AmbViscLabel(
          NewLabel(*this, "AmbViscLabel", AmbientRegion, "Visc (Centipoise):", "AmbViscEdit")),
      AmbViscEdit(NewEdit(*this, "AmbViscEdit", AmbientRegion, "")),
      AmbSpecGravLabel(NewLabel(*this, "AmbSpecGravLabel", AmbientRegion,
                                "Specific Gravity:", "AmbSpecGravEdit")),
      AmbSpecGravEdit(NewEdit(*this, "AmbSpecGravEdit", AmbientRegion, "")),
      AutocalcCheckbox(
          NewCheck(*this, "AutocalcCheckbox", AmbientRegion, "Auto calculate water properties")),
      Ambientapply(NewButton(*this, "Ambientapply", AmbientRegion, "Apply")),
      Ambientclose(NewButton(*this, "Ambientclose", AmbientRegion, "Cancel")),
      LoadUserButton(NewButton(*this, "LoadUserButton", AmbientRegion, "Load User Data")),
      SaveUserButton(NewButton(*this, "SaveUserButton", AmbientRegion, "Save as User Data")),
      UserMaterialLabel(
          NewLabel(*this, "UserMaterialLabel", AmbientRegion, "Saved Fluids:", "UserCombo")),
      UserCombo(Add<TComboBox>("UserCombo", &AmbientRegion)),
      DeleteFluidButton(NewButton(*this, "DeleteFluidButton", AmbientRegion, "Delete Saved Fluid")),
      // Valve.
      ValveGroup(NewGroup(*this, "ValveGroup", InputsRegion, "Valve")),
      ModelTabs(Add<TTabControl>("ModelTabs", &ValveGroup)),
      SGpage(NewGroup(*this, "SGpage", ModelTabs, "Ball Valve")),
      ApplicationTypeLabel(NewLabel(*this, "ApplicationTypeLabel", SGpage, "Application Type:")),
      OnOffRb(NewRadio(*this, "OnOffRb", SGpage, "On/Off Sizing", "Vtype")),
      ControlRB(NewRadio(*this, "ControlRB", SGpage, "Control Sizing", "Vtype")),
      CharseateditBtn(NewButton(*this, "CharseateditBtn", SGpage, "Control Trim Configuration")),
      SizeLabel(NewLabel(*this, "SizeLabel", SGpage, "Selected Valve Size", "SizeCombo")),
      SizeCombo(Add<TComboBox>("SizeCombo", &SGpage)),
      CvLabel(NewLabel(*this, "CvLabel", SGpage, "Listed Cv", "CvCombo")),
      CvCombo(Add<TComboBox>("CvCombo", &SGpage)),
      FLLabel(NewLabel(*this, "FLLabel", SGpage, "Listed F\u029F", "FLedit")),
      FLedit(NewEdit(*this, "FLedit", SGpage, "0.09")),
      // The control trim configuration.
      Charseatregion(NewRegion(*this, "Charseatregion", &SGpage)),
      Fullportlabel(
          NewLabel(*this, "Fullportlabel", Charseatregion, "Full Port", "FullportListbox")),
      FullportListbox(Add<TListBox>("FullportListbox", &Charseatregion)),
      Redportlabel(NewLabel(*this, "Redportlabel", Charseatregion, "Red. Port", "StdportListbox")),
      StdportListbox(Add<TListBox>("StdportListbox", &Charseatregion)),
      CvPercLabel(NewLabel(*this, "CvPercLabel", Charseatregion, "Percent Capacity", "CvPercedit")),
      CvPercedit(NewEdit(*this, "CvPercedit", Charseatregion, "85")),
      CvProgressbar(Add<TProgressBar>("CvProgressbar", &Charseatregion)),
      // Step buttons: arrow pictures that move the percentage by -10, -1, +1, +10.
      Left10(NewArrow(*this, "Left10", Charseatregion, "10 percent less")),
      Left1(NewArrow(*this, "Left1", Charseatregion, "1 percent less")),
      Right1(NewArrow(*this, "Right1", Charseatregion, "1 percent more")),
      Right10(NewArrow(*this, "Right10", Charseatregion, "10 percent more")),
      ControlFPCvLabel(NewLabel(*this, "ControlFPCvLabel", Charseatregion, "Cv:")),
      ControlFPCv(Add<TLabel>("ControlFPCv", &Charseatregion)),
      ControlFPPRFLabel(NewLabel(*this, "ControlFPPRFLabel", Charseatregion, "PRF:")),
      ControlFPPRF(Add<TLabel>("ControlFPPRF", &Charseatregion)),
      ControlFPXtLabel(NewLabel(*this, "ControlFPXtLabel", Charseatregion, "Xt:")),
      ControlFPXt(Add<TLabel>("ControlFPXt", &Charseatregion)),
      CharseatOK(NewButton(*this, "CharseatOK", Charseatregion, "Apply")),
      // Flow.
      FlowGroup(NewGroup(*this, "FlowGroup", InputsRegion, "Flow")),
      Flowlabel(NewLabel(*this, "Flowlabel", FlowGroup, text::kFlowRate, "Flowedit")),
      Flowedit(NewEdit(*this, "Flowedit", FlowGroup, "10")),
      MinFlowLabel(NewLabel(*this, "MinFlowLabel", FlowGroup, text::kMinFlowRate, "MinFlowEdit")),
      MinFlowEdit(NewEdit(*this, "MinFlowEdit", FlowGroup, "5")),
      MaxFlowLabel(NewLabel(*this, "MaxFlowLabel", FlowGroup, text::kMaxFlowRate, "MaxFlowedit")),
      MaxFlowedit(NewEdit(*this, "MaxFlowedit", FlowGroup, "15")),
      // Pressures.
      PressureGroup(NewGroup(*this, "PressureGroup", InputsRegion, "Pressures")),
      InletPressLabel(
          NewLabel(*this, "InletPressLabel", PressureGroup, "P1 Inlet pres.", "InletPressEdit")),
      InletPressEdit(NewEdit(*this, "InletPressEdit", PressureGroup, "100")),
      OutletPressLabel(
          NewLabel(*this, "OutletPressLabel", PressureGroup, "P2 Outlet pres.", "OutletPressEdit")),
      OutletPressEdit(NewEdit(*this, "OutletPressEdit", PressureGroup, "80")),
      P2RB(NewRadio(*this, "P2RB", PressureGroup, "P2", "P2DeltaP")),
      DeltaPRB(NewRadio(*this, "DeltaPRB", PressureGroup, "DeltaP", "P2DeltaP")),
      GageP(NewRadio(*this, "GageP", PressureGroup, "Gage", "GageAbs")),
      AbsP(NewRadio(*this, "AbsP", PressureGroup, "Abs", "GageAbs")),
      // Pipes.
      PipeGroup(NewGroup(*this, "PipeGroup", InputsRegion, "Pipes")),
      UpDiamLabel(NewLabel(*this, "UpDiamLabel", PipeGroup, "Upstream NPS", "UpDiamEdit")),
      UpDiamEdit(NewEdit(*this, "UpDiamEdit", PipeGroup, "1")),
      DownDiamLabel(NewLabel(*this, "DownDiamLabel", PipeGroup, "Downstream NPS", "DownDiamEdit")),
      DownDiamEdit(NewEdit(*this, "DownDiamEdit", PipeGroup, "1")),
      LinkDiamsCheck(NewCheck(*this, "LinkDiamsCheck", PipeGroup, " Link Diams")),
      PipeSchedLabel(
          NewLabel(*this, "PipeSchedLabel", PipeGroup, "Pipe Schedules", "PipeSchedCombo")),
      PipeSchedCombo(Add<TComboBox>("PipeSchedCombo", &PipeGroup)),
      // Units.
      UnitsGroup(NewGroup(*this, "UnitsGroup", InputsRegion, "Units")),
      FlowUnitLabel(NewLabel(*this, "FlowUnitLabel", UnitsGroup, "Flow units", "FlowUnitCombo")),
      FlowUnitCombo(Add<TComboBox>("FlowUnitCombo", &UnitsGroup)),
      PressUnitLabel(
          NewLabel(*this, "PressUnitLabel", UnitsGroup, "Pressure units", "PressUnitCombo")),
      PressUnitCombo(Add<TComboBox>("PressUnitCombo", &UnitsGroup)),
      // Prepared by and tag.
      Nametagregion(NewGroup(*this, "Nametagregion", InputsRegion, "Report")),
      NameLabel(NewLabel(*this, "NameLabel", Nametagregion, "Prepared by", "NameEditbox")),
      NameEditbox(NewEdit(*this, "NameEditbox", Nametagregion, "")),
      TagLabel(NewLabel(*this, "TagLabel", Nametagregion, "Tag No.", "TagEditBox")),
      TagEditBox(NewEdit(*this, "TagEditBox", Nametagregion, "")),
      // Actions.
      ActionsRegion(NewRegion(*this, "ActionsRegion", &InputsRegion)),
      RefreshButton(NewButton(*this, "RefreshButton", ActionsRegion, "Refresh")),
      ChartButton(NewButton(*this, "ChartButton", ActionsRegion, "Chart")),
      VersionLabel(NewLabel(*this, "VersionLabel", ActionsRegion, "Version 6.000")),
      MCbuttonAccept(NewButton(*this, "MCbuttonAccept", ActionsRegion, "")),
      MCbuttonCancel(
          NewButton(*this, "MCbuttonCancel", ActionsRegion, std::string(text::kCancelSequence))),
      // Results beside the inputs.
      ResultsRegion(NewRegion(*this, "ResultsRegion", &SizingArea, "results")),
      ResultsStaleLabel(
          NewLabel(*this, "ResultsStaleLabel", ResultsRegion, text::kResultsOutOfDate)),
      ResultGrid(Add<TGrid>("ResultGrid", &ResultsRegion)),
      NotificationRegion(NewRegion(*this, "NotificationRegion", &ResultsRegion)),
      SonicMessage(Add<TLabel>("SonicMessage", &NotificationRegion)),
      SecondOpinionLabel(NewLabel(*this, "SecondOpinionLabel", ResultsRegion, "")),
      NoiseLabel(NewLabel(*this, "NoiseLabel", ResultsRegion, "")),
      AdviceRegion(NewRegion(*this, "AdviceRegion", &ResultsRegion, "advice")),
      AdviceMessage(Add<TLabel>("AdviceMessage", &AdviceRegion)),
      DetailsButton(NewButton(*this, "DetailsButton", ResultsRegion, text::kShowDetails)),
      DetailsRegion(NewRegion(*this, "DetailsRegion", &ResultsRegion, "details")),
      DetailsGrid(Add<TGrid>("DetailsGrid", &DetailsRegion)),
      Chartregion(NewRegion(*this, "Chartregion", &SizingArea, "chart")),
      IWChart1(Add<TPicture>("IWChart1", &Chartregion)),
      areachart(NewCheck(*this, "areachart", Chartregion, "Area chart")),
      PrintPDF(NewButton(*this, "PrintPDF", Chartregion, "PDF")),
      Chartclose(NewButton(*this, "Chartclose", Chartregion, "Close")) {
  Title = "Kesu ball valve sizing";
  SetInitialControlState();
  FormatResultGrid();
  BindHandlers();
  IWAppFormCreate();
}

void Tcalderform::SetInitialControlState() {
  for (TRadioButton* checked :
       {&CvRB, &NormRB, &LiquidRB, &AmbientRadio, &AmbTempF, &OnOffRb, &P2RB, &GageP})
    checked->Checked = true;
  LinkDiamsCheck.Checked = true;

  for (TControl* hidden : std::initializer_list<TControl*>{&Datasheetmenuitem1,
                                                           &Advancedtools1,
                                                           &AutoloadAdvancedtools1,
                                                           &MultiCase1,
                                                           &PasswordLabel,
                                                           &PasswordEdit,
                                                           &EnableAdvancedButton,
                                                           &SpecflowRB,
                                                           &MMNRB,
                                                           &EnhMNM,
                                                           &AmbientRegion,
                                                           &CharseateditBtn,
                                                           &FLLabel,
                                                           &FLedit,
                                                           &Charseatregion,
                                                           &MinFlowLabel,
                                                           &MinFlowEdit,
                                                           &MaxFlowLabel,
                                                           &MaxFlowedit,
                                                           &ChartButton,
                                                           &NotificationRegion,
                                                           &SecondOpinionLabel,
                                                           &NoiseLabel,
                                                           &DetailsRegion,
                                                           &AdviceRegion,
                                                           &ResultsStaleLabel,
                                                           &SaveLoadlabel,
                                                           &SaveAsEdit,
                                                           &savebutton,
                                                           &IWFile1,
                                                           &Loadbutton,
                                                           &LoadCombo,
                                                           &Chartregion,
                                                           &MCbuttonAccept,
                                                           &MCbuttonCancel})
    hidden->Visible = false;

  MultiCase1.Hint =
      "Multi-case produces a printable tabular report based on 2 to 6 selected sizings";
  PasswordEdit.Password = true;
  // Entry lengths: numbers and names are short; the password keeps the
  // ordinary entry's length.
  for (TEdit* number :
       {&AmbTempEdit, &AmbSpecHeatEdit, &AmbCompressEdit, &AmbViscEdit, &AmbSpecGravEdit, &FLedit,
        &CvPercedit, &Flowedit, &MinFlowEdit, &MaxFlowedit, &InletPressEdit, &OutletPressEdit,
        &UpDiamEdit, &DownDiamEdit})
    number->MaxLength = ui::limits::kMaxNumberChars;
  for (TEdit* name : {&SaveAsEdit, &NameEditbox, &TagEditBox})
    name->MaxLength = ui::limits::kMaxNameChars;
  AmbMaterialEdit.MaxLength = kMaxFluidEntryChars;
  MCbuttonCancel.Hint = std::string(text::kCancelSequenceHint);
  GageP.Hint = "Gage pressur";
  UpDiamEdit.Hint = "*Nominal Pipe Size";
  DownDiamEdit.Hint = "*Nominal Pipe Size";
  Ambientapply.Hint = "Temporarily applies your changes - Changes will be lost on exit";
  CvProgressbar.Position = 85;
  ResultsStaleLabel.CssClass = "stale";
  ResultGrid.SetSize(kResultRows, kResultColumns);
}

}  // namespace kesu
