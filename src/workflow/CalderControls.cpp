// The sizing controls of the page and their initial state, grouped as an
// engineer reads a sizing: calculation mode, fluid, valve, flow, pressures,
// pipes and units, with the results beside them.
#include <string>
#include <string_view>

#include "ui/Controls.h"
#include "ui/WebApplication.h"
#include "workflow/CalderTexts.h"
#include "workflow/calder.h"

namespace kesu {

using namespace ui;

namespace {

// Number of rows and columns of the results grid.
constexpr std::size_t kResultRows = 26;
constexpr std::size_t kResultColumns = 2;

}  // namespace

void Tcalderform::CreateSizingControls(TControl& area) {
  const auto group = [this](const char* name, TControl& parent,
                            std::string_view caption) -> TRegion& {
    auto& r = Add<TRegion>(name, &parent);
    r.Caption = std::string(caption);
    return r;
  };
  const auto label = [this](const char* name, TControl& parent, std::string_view caption,
                            const char* forControl = "") -> TLabel& {
    auto& l = Add<TLabel>(name, &parent);
    l.Caption = std::string(caption);
    l.For = forControl;
    return l;
  };
  const auto radio = [this](const char* name, TControl& parent, std::string_view caption,
                            const char* groupName, bool checked = false) -> TRadioButton& {
    auto& r = Add<TRadioButton>(name, &parent);
    r.Caption = std::string(caption);
    r.Group = groupName;
    r.Checked = checked;
    return r;
  };
  const auto edit = [this](const char* name, TControl& parent, const char* text) -> TEdit& {
    auto& e = Add<TEdit>(name, &parent);
    e.Text = text;
    return e;
  };

  auto& inputs = Add<TRegion>("InputsRegion", &area);
  inputs.CssClass = "inputs";

  // Calculation mode.
  auto& mode = group("ModeGroup", inputs, "Calculation mode");
  label("CalcForLabel", mode, "Calculate for:");
  radio("CvRB", mode, "CV", "CvFlow", true);
  radio("FlowRB", mode, "Flow", "CvFlow");
  radio("SpecflowRB", mode, "Spec. Flow", "CvFlow").Visible = false;
  label("ResultsModeLabel", mode, "Results:");
  radio("NormRB", mode, "Normal", "MMN", true);
  radio("MMNRB", mode, "Norm+Min+Max", "MMN").Visible = false;
  radio("EnhMNM", mode, "Enhanced NMM", "MMN").Visible = false;

  // Fluid.
  auto& fluid = group("FluidGroup", inputs, "Fluid");
  label("FluidStateLabel", fluid, "Fluid:");
  radio("LiquidRB", fluid, "Liquid", "Mat", true);
  radio("GasRB", fluid, "Gas", "Mat");
  radio("SteamRB", fluid, "Steam", "Mat");
  label("MaterialLabel", fluid, "Fluid", "MaterialCombo");
  Add<TComboBox>("MaterialCombo", &fluid);
  radio("AmbientRadio", fluid, calder_text::kAmbientListed, "Ambgroup", true);
  radio("NonAmbientRadio", fluid, calder_text::kNonAmbient, "Ambgroup");
  CreateFluidPanel(fluid);

  // Valve.
  auto& valve = group("ValveGroup", inputs, "Valve");
  auto& tabs = Add<TTabControl>("ModelTabs", &valve);
  auto& ball = group("SGpage", tabs, "Ball Valve");
  label("ApplicationTypeLabel", ball, "Application Type:");
  radio("OnOffRb", ball, "On/Off Sizing", "Vtype", true);
  radio("ControlRB", ball, "Control Sizing", "Vtype");
  auto& trimButton = Add<TButton>("CharseateditBtn", &ball);
  trimButton.Caption = "Control Trim Configuration";
  trimButton.Visible = false;
  label("SizeLabel", ball, "Selected Valve Size", "SizeCombo");
  Add<TComboBox>("SizeCombo", &ball);
  label("CvLabel", ball, "Listed Cv", "CvCombo");
  Add<TComboBox>("CvCombo", &ball);
  label("FLLabel", ball, "Listed F\u029F", "FLedit").Visible = false;
  edit("FLedit", ball, "0.09").Visible = false;
  CreateTrimRegion(ball);

  // Flow.
  auto& flow = group("FlowGroup", inputs, "Flow");
  label("Flowlabel", flow, calder_text::kFlowRate, "Flowedit");
  edit("Flowedit", flow, "10");
  label("MinFlowLabel", flow, calder_text::kMinFlowRate, "MinFlowEdit").Visible = false;
  edit("MinFlowEdit", flow, "5").Visible = false;
  label("MaxFlowLabel", flow, calder_text::kMaxFlowRate, "MaxFlowedit").Visible = false;
  edit("MaxFlowedit", flow, "15").Visible = false;

  // Pressures.
  auto& pressures = group("PressureGroup", inputs, "Pressures");
  label("InletPressLabel", pressures, "P1 Inlet pres.", "InletPressEdit");
  edit("InletPressEdit", pressures, "100");
  label("OutletPressLabel", pressures, "P2 Outlet pres.", "OutletPressEdit");
  edit("OutletPressEdit", pressures, "80");
  radio("P2RB", pressures, "P2", "P2DeltaP", true);
  radio("DeltaPRB", pressures, "DeltaP", "P2DeltaP");
  radio("GageP", pressures, "Gage", "GageAbs", true).Hint = "Gage pressur";
  radio("AbsP", pressures, "Abs", "GageAbs");

  // Pipes.
  auto& pipes = group("PipeGroup", inputs, "Pipes");
  label("UpDiamLabel", pipes, "Upstream NPS", "UpDiamEdit");
  edit("UpDiamEdit", pipes, "1").Hint = "*Nominal Pipe Size";
  label("DownDiamLabel", pipes, "Downstream NPS", "DownDiamEdit");
  edit("DownDiamEdit", pipes, "1").Hint = "*Nominal Pipe Size";
  auto& link = Add<TCheckBox>("LinkDiamsCheck", &pipes);
  link.Caption = " Link Diams";
  link.Checked = true;
  label("PipeSchedLabel", pipes, "Pipe Schedules", "PipeSchedCombo");
  Add<TComboBox>("PipeSchedCombo", &pipes);

  // Units.
  auto& units = group("UnitsGroup", inputs, "Units");
  label("FlowUnitLabel", units, "Flow units", "FlowUnitCombo");
  Add<TComboBox>("FlowUnitCombo", &units);
  label("PressUnitLabel", units, "Pressure units", "PressUnitCombo");
  Add<TComboBox>("PressUnitCombo", &units);

  auto& actions = Add<TRegion>("ActionsRegion", &inputs);
  Add<TButton>("RefreshButton", &actions).Caption = "Refresh";
  auto& chart = Add<TButton>("ChartButton", &actions);
  chart.Caption = "Chart";
  chart.Visible = false;
  Add<TLabel>("VersionLabel", &actions).Caption = "Version 6.000";

  // Results beside the inputs.
  auto& results = Add<TRegion>("ResultsRegion", &area);
  results.CssClass = "results";
  auto& grid = Add<TGrid>("ResultGrid", &results);
  grid.SetSize(kResultRows, kResultColumns);
  auto& notification = Add<TRegion>("NotificationRegion", &results);
  notification.Visible = false;
  Add<TLabel>("SonicMessage", &notification);
}

void Tcalderform::CreateFluidPanel(TControl& parent) {
  auto& panel = Add<TRegion>("AmbientRegion", &parent);
  panel.Visible = false;
  Add<TLabel>("AmbientRegionLabel", &panel).Caption = "Non Ambient / Custom Fluid Parameters";
  const auto field = [&](const char* labelName, const char* caption, const char* editName,
                         const char* text) {
    auto& l = Add<TLabel>(labelName, &panel);
    l.Caption = caption;
    l.For = editName;
    Add<TEdit>(editName, &panel).Text = text;
  };
  field("AmbMaterialLabel", "Fluid:", "AmbMaterialEdit", "");
  field("Ambtemplabel", "Inlet temp:", "AmbTempEdit", "60");
  auto& fahrenheit = Add<TRadioButton>("AmbTempF", &panel);
  fahrenheit.Caption = "F";
  fahrenheit.Group = "Ambienttemp";
  fahrenheit.Checked = true;
  auto& celsius = Add<TRadioButton>("AmbTempC", &panel);
  celsius.Caption = "C";
  celsius.Group = "Ambienttemp";
  field("AmbSpecHeatLabel", "Spec Heat Ratio:", "AmbSpecHeatEdit", "");
  field("AmbCompressLabel", "Compressibility:", "AmbCompressEdit", "");
  field("AmbViscLabel", "Visc (Centipoise):", "AmbViscEdit", "");
  field("AmbSpecGravLabel", "Specific Gravity:", "AmbSpecGravEdit", "");
  Add<TCheckBox>("AutocalcCheckbox", &panel).Caption = "Auto calculate water properties";
  auto& apply = Add<TButton>("Ambientapply", &panel);
  apply.Caption = "Apply";
  apply.Hint = "Temporarily applies your changes - Changes will be lost on exit";
  Add<TButton>("Ambientclose", &panel).Caption = "Cancel";
  Add<TButton>("LoadUserButton", &panel).Caption = "Load User Data";
  Add<TButton>("SaveUserButton", &panel).Caption = "Save as User Data";
  auto& userLabel = Add<TLabel>("UserMaterialLabel", &panel);
  userLabel.Caption = "Saved Fluids:";
  userLabel.For = "UserCombo";
  Add<TComboBox>("UserCombo", &panel);
  Add<TButton>("DeleteFluidButton", &panel).Caption = "Delete Saved Fluid";
}

void Tcalderform::CreateTrimRegion(TControl& parent) {
  auto& region = Add<TRegion>("Charseatregion", &parent);
  region.Visible = false;
  const auto label = [&](const char* name, const char* caption, const char* forControl) -> TLabel& {
    auto& l = Add<TLabel>(name, &region);
    l.Caption = caption;
    l.For = forControl;
    return l;
  };
  label("Fullportlabel", "Full Port", "FullportListbox");
  Add<TListBox>("FullportListbox", &region);
  label("Redportlabel", "Red. Port", "StdportListbox");
  Add<TListBox>("StdportListbox", &region);
  label("CvPercLabel", "Percent Capacity", "CvPercedit");
  Add<TEdit>("CvPercedit", &region).Text = "85";
  auto& progress = Add<TProgressBar>("CvProgressbar", &region);
  progress.Position = 85;
  // Step buttons: arrow pictures that move the percentage by -10, -1, +1, +10.
  const std::pair<const char*, const char*> steps[] = {{"Left10", "10 percent less"},
                                                       {"Left1", "1 percent less"},
                                                       {"Right1", "1 percent more"},
                                                       {"Right10", "10 percent more"}};
  for (const auto& [name, alt] : steps) {
    auto& arrow = Add<TPicture>(name, &region);
    arrow.Src = ui::TWebApplication::ApplicationFilesURL() + name + ".png";
    arrow.AltText = alt;
    arrow.Hint = alt;
  }
  label("ControlFPCvLabel", "Cv:", "");
  Add<TLabel>("ControlFPCv", &region);
  label("ControlFPPRFLabel", "PRF:", "");
  Add<TLabel>("ControlFPPRF", &region);
  label("ControlFPXtLabel", "Xt:", "");
  Add<TLabel>("ControlFPXt", &region);
  Add<TButton>("CharseatOK", &region).Caption = "Apply";
}

}  // namespace kesu
