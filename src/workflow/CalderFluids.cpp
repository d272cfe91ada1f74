// Fluid selection and properties: the state radios, the fluid list, and the
// fluid panel for non-ambient, user-defined and superheated fluids.
#include <cmath>
#include <optional>
#include <string>

#include "calc/Constants.h"
#include "calc/FluidCorrelations.h"
#include "calc/FluidType.h"
#include "calc/Interpolate.h"
#include "calc/NumberFormat.h"
#include "refdata/Units.h"
#include "ui/WebApplication.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/CalderTexts.h"
#include "workflow/MaterialLists.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

using calder::NumberOf;
using namespace ui;
namespace text = calder_text;

namespace {

// Temperature bands (°F, inclusive) inside which a fluid keeps its listed name.
constexpr double kLiquidBandLow = 60, kLiquidBandHigh = 85;
constexpr double kGasBandLow = 40, kGasBandHigh = 100;
constexpr std::string_view kUserPrefix = "(USR) ";
// Superheated steam: factor = (T - Tsat) x 0.00065 + 1; a temperature this
// close below saturation still counts as at saturation.
constexpr double kSuperheatPerDegree = 0.00065;
constexpr double kSaturationTolerance = 0.001;
// The water and air property tables span these temperatures, °F.
constexpr double kPropertyTableLowF = 32;
constexpr double kPropertyTableHighF = 700;

std::string WithUserPrefix(const std::string& name) {
  return name.starts_with(kUserPrefix) ? name : std::string(kUserPrefix) + name;
}

// The name of a fluid applied at a temperature: inside the band the typed
// name; outside it the name before " @" (or the whole name) with the new
// temperature suffix.
std::string NameAtTemperature(const std::string& typed, const std::string& suffix,
                              bool insideBand) {
  if (insideBand) return typed;
  const auto at = typed.find('@');
  if (at == std::string::npos) return typed + suffix;
  return typed.substr(0, at >= 1 ? at - 1 : 0) + suffix;
}

}  // namespace

// --- Fluid state and fluid list -------------------------------------------------

void Tcalderform::LiquidRBClick(const TEventParams& p) {
  SelectFluidState(session_.LiqMatData, p);
}
void Tcalderform::GasRBClick(const TEventParams& p) {
  SelectFluidState(session_.GasMatData, p);
}

void Tcalderform::SelectFluidState(const TMatData& list, const TEventParams& p) {
  auto& material = MaterialCombo;
  material.Items = list.Name.Strings();
  material.ItemIndex = material.Items.empty() ? -1 : 0;
  ToggleSteamProperties(false);
  AmbientcloseClick(p);
  updatedisplay();
}

void Tcalderform::SteamRBClick(const TEventParams& p) {
  TIWUserSession& s = session_;
  auto& material = MaterialCombo;
  material.Items = {"Steam"};
  material.ItemIndex = 0;
  auto& flowUnits = FlowUnitCombo;
  flowUnits.Items = s.SteamFlowUnitLabels.Strings();
  flowUnits.ItemIndex = 0;
  ToggleSteamProperties(true);
  AmbientcloseClick(p);
  updatedisplay();
}

void Tcalderform::ToggleSteamProperties(bool on) {
  AmbientRadio.Caption = std::string(on ? text::kSaturatedSteam : text::kAmbientListed);
  NonAmbientRadio.Caption = std::string(on ? text::kSuperheatedSteam : text::kNonAmbient);
  for (TControl* property : std::initializer_list<TControl*>{
           &AmbSpecHeatLabel, &AmbCompressLabel, &AmbSpecGravLabel, &AmbViscLabel, &AmbSpecHeatEdit,
           &AmbCompressEdit, &AmbSpecGravEdit, &AmbViscEdit})
    property->Visible = !on;
  AmbientRegionLabel.Caption = std::string(on ? text::kSuperheatedTitle : text::kNonAmbientTitle);
}

void Tcalderform::MaterialComboChange(const TEventParams& p) {
  TIWUserSession& s = session_;
  const std::string name = MaterialCombo.Text();
  if ((name == "Unlisted Fluid" || name == "Unlisted Gas") && !AmbientRegion.Visible) {
    NonAmbientRadio.Check();
    NonAmbientRadioClick(p);
    AmbMaterialEdit.Text = name;
  } else {
    AmbMaterialEdit.Text = name;
    s.NonAmbientData.NonAmbient = false;
    NonAmbientRadio.Checked = false;
  }
  updatedisplay();
}

void Tcalderform::ResetToListedValues() {
  TIWUserSession& s = session_;
  TCvCalc& calc = s.Calc();
  calc.SetInTemp(60);
  s.NonAmbientData.Temperature = 60;
  s.NonAmbientData.Superheatfactor = 1;
  s.NonAmbientData.NonAmbient = false;
  if (calc.Fluid() == kLiquid) {
    s.NonAmbientData.CritPress = calc.CP() / calc.PMF();
    s.NonAmbientData.VapPress = calc.VP() / calc.PMF();
  } else if (calc.Fluid() == kGas) {
    s.NonAmbientData.SpecHeat = calc.SpecHeat();
    s.NonAmbientData.Compress = calc.Compress();
  }
  s.NonAmbientData.SG = calc.SG();
  s.NonAmbientData.Visc = calc.Visc();
  AmbientRegion.Visible = false;
}

void Tcalderform::AmbientRadioClick(const TEventParams&) {
  ResetToListedValues();
  updatedisplay();
}

void Tcalderform::AmbientcloseClick(const TEventParams&) {
  ResetToListedValues();
  AmbientRadio.Check();
  updatedisplay();
}

double Tcalderform::InletPsig() const {
  return calder::InletPsig(session_.Calc(), session_.GageP);
}

void Tcalderform::NonAmbientRadioClick(const TEventParams&) {
  TIWUserSession& s = session_;
  TCvCalc& calc = s.Calc();
  auto& autocalc = AutocalcCheckbox;
  autocalc.Checked = false;
  auto& load = LoadUserButton;
  auto& save = SaveUserButton;
  const bool fahrenheit = AmbTempF.Checked;
  const double pmf = calc.PMF();
  if (calc.Fluid() == kLiquid || calc.Fluid() == kGas) {
    load.Visible = save.Visible = true;
    if (calc.Fluid() == kLiquid) {
      AmbSpecHeatLabel.Caption = std::string(text::kPanelVapourPressure);
      AmbSpecHeatEdit.Text = FormatFixed(calc.VP() / pmf, 2);
      AmbCompressLabel.Caption = std::string(text::kPanelCriticalPressure);
      AmbCompressEdit.Text = FormatFixed(calc.CP() / pmf, 2);
      autocalc.Caption = std::string(text::kAutocalcWater);
      autocalc.Visible = s.Printvar.Material.find(text::kWater) != std::string::npos;
    } else {
      AmbSpecHeatLabel.Caption = std::string(text::kPanelSpecHeat);
      AmbSpecHeatEdit.Text = FormatGeneral(calc.SpecHeat());
      AmbCompressLabel.Caption = std::string(text::kPanelCompressibility);
      AmbCompressEdit.Text = FormatGeneral(calc.Compress());
      autocalc.Caption = std::string(text::kAutocalcAir);
      autocalc.Visible = s.Printvar.Material.find(text::kAir) != std::string::npos;
    }
    const double t = calc.InTemp();
    AmbTempEdit.Text = fahrenheit ? FormatGeneral(t) : FormatFixed(CelsiusFromFahrenheit(t), 2);
    // Saved user fluids are offered for loading until they have been loaded.
    if (!s.UserMaterialLoaded) load.Visible = true;
  } else {
    const double tsat = SteamSatTemp(InletPsig());
    if (tsat > calc.InTemp()) calc.SetInTemp(static_cast<float>(tsat));
    const double t = calc.InTemp();
    AmbTempEdit.Text = FormatFixed(fahrenheit ? t : CelsiusFromFahrenheit(t), 1);
    load.Visible = save.Visible = autocalc.Visible = false;
  }
  AmbMaterialEdit.Text = s.Printvar.Material;
  AmbViscEdit.Text = FormatGeneral(calc.Visc());
  AmbSpecGravEdit.Text = FormatGeneral(calc.SG());
  AmbientRegion.Visible = true;
}

void Tcalderform::InsertAppliedFluid(TMatData& list, const char* fluidCode) {
  const TMaterial& m = session_.NonAmbientData;
  const auto g = [](double v) { return FormatGeneral(v); };
  list.Name.Insert(0, m.Name);
  list.SG.Insert(0, g(m.SG));
  list.CritPress.Insert(0, g(m.CritPress));
  list.CritTemp.Insert(0, g(m.CritTemp));
  list.Visc.Insert(0, g(m.Visc));
  list.SpecHeat.Insert(0, g(m.SpecHeat));
  list.VapPress.Insert(0, g(m.VapPress));
  list.Temperature.Insert(0, g(m.Temperature));
  list.Compress.Insert(0, g(m.Compress));
  list.Superheatfactor.Insert(0, g(m.Superheatfactor));
  list.NonAmbient.Insert(0, std::string(BoolText(true)));
  list.Fluid.Insert(0, fluidCode);
  // Temperature is stored in °F, so the row says so whatever scale was typed.
  list.Scale.Insert(0, std::string(BoolText(true)));
  CountInsertedFluid(list);
  auto& material = MaterialCombo;
  material.Items = list.Name.Strings();
  material.ItemIndex = 0;
}

void Tcalderform::AmbientapplyClick(const TEventParams&) {
  TIWUserSession& s = session_;
  TCvCalc& calc = s.Calc();
  TMaterial& m = s.NonAmbientData;
  const bool fahrenheit = AmbTempF.Checked;
  const std::string& tempText = AmbTempEdit.Text;
  const bool liquid = calc.Fluid() == kLiquid;
  const bool gas = calc.Fluid() == kGas;

  // Every number is read and checked before anything is assigned: a bad or
  // impossible entry stops here with a message naming it and leaves the
  // fluid as it was.
  const double typedTemp = NumberOf(AmbTempEdit);
  const double temperature = fahrenheit ? typedTemp : FahrenheitFromCelsius(typedTemp);
  if (!(temperature > -kRankineOffset)) {
    throw ui::TUserError(ui::EntryName(AmbTempEdit) + std::string(text::kAboveAbsoluteZero));
  }
  const std::string suffix = " @ " + tempText + (fahrenheit ? "°F" : "°C");
  std::optional<double> second, third, sg, visc;
  if (liquid) {
    second = calder::NonNegativeNumberOf(AmbSpecHeatEdit);  // vapour pressure
    third = calder::PositiveNumberOf(AmbCompressEdit);      // critical pressure
  } else if (gas) {
    second = calder::PositiveNumberOf(AmbSpecHeatEdit);  // ratio of specific heats
    third = calder::PositiveNumberOf(AmbCompressEdit);   // compressibility
  }
  std::string name;
  if (liquid || gas) {
    sg = calder::PositiveNumberOf(AmbSpecGravEdit);
    visc = calder::NonNegativeNumberOf(AmbViscEdit);
    // The name too: the fluid lists keep it and send it with every change.
    CheckFluidName(AmbMaterialEdit.Text);
    const bool inside = liquid ? temperature >= kLiquidBandLow && temperature <= kLiquidBandHigh
                               : temperature >= kGasBandLow && temperature <= kGasBandHigh;
    name = WithUserPrefix(NameAtTemperature(AmbMaterialEdit.Text, suffix, inside));
    // Inside the band the typed text is kept whole, " @ …" and all: the
    // listed name must still fit the entry that shows it again.
    if (ui::CharacterCount(name) > kMaxFluidEntryChars) {
      throw ui::TUserError(ui::EntryName(AmbMaterialEdit) + " with its \"" +
                           std::string(kUserPrefix) + "\" prefix" + std::string(text::kTooLarge) +
                           std::to_string(kMaxFluidEntryChars) + " characters long");
    }
  }

  m.Superheatfactor = 1;
  m.Temperature = temperature;
  if (liquid) {
    m.CritPress = *third * calc.PMF();
    m.VapPress = *second * calc.PMF();
  } else if (gas) {
    m.SpecHeat = *second;
    m.Compress = *third;
  }

  if (liquid || gas) {
    m.Name = std::move(name);
    m.SG = *sg;
    m.Visc = *visc;
    m.NonAmbient = true;
    AmbientRegion.Visible = false;
    InsertAppliedFluid(liquid ? s.LiqMatData : s.GasMatData, liquid ? "1" : "2");
    updatedisplay();
    return;
  }

  // Superheated steam: only a temperature at or above saturation.
  const double tsat = SteamSatTemp(InletPsig());
  if (temperature + kSaturationTolerance >= tsat) {
    // One name for the applied steam, in the list and in the results alike.
    m.Name = WithUserPrefix(std::string(text::kSuperheatedSteam) + " " + suffix);
    m.NonAmbient = true;
    AmbientRegion.Visible = false;
    m.Superheatfactor = (temperature - tsat) * kSuperheatPerDegree + 1;
    InsertAppliedFluid(s.SteamMatData, "3");
    updatedisplay();
  } else {
    const std::string threshold = fahrenheit ? FormatFixed(tsat, 1) + "° F"
                                             : FormatFixed(CelsiusFromFahrenheit(tsat), 1) + "° C";
    WebApplication().ShowMessage(std::string(text::kBelowSuperheatThreshold) + threshold +
                                 std::string(text::kLineBreak) + std::string(text::kPleaseReenter));
    m.Temperature = tsat;
    m.Name = WithUserPrefix(m.Name);
  }
}

void Tcalderform::AutocalcCheckboxClick(const TEventParams&) {
  const double typed = NumberOf(AmbTempEdit);
  Autocalc(AmbTempC.Checked ? FahrenheitFromCelsius(typed) : typed);
}

void Tcalderform::Autocalc(double temperatureF) {
  if (!AutocalcCheckbox.Checked) return;
  TIWUserSession& s = session_;
  const bool water = s.Calc().Fluid() == kLiquid;
  // Outside the tables a value would be an extrapolation nobody measured:
  // say so instead of filling in a number.
  if (!(temperatureF >= kPropertyTableLowF && temperatureF <= kPropertyTableHighF)) {
    WebApplication().ShowMessage(std::string(water ? text::kWater : text::kAir) +
                                 std::string(text::kPropertiesRange));
    return;
  }
  // The first row at or above T and the row before it (the first row itself
  // at 32 °F).
  const auto bracket = [temperatureF](const auto& table) {
    std::size_t upper = 0;
    while (upper + 1 < table.size() && table[upper].DegreesF < temperatureF) ++upper;
    return std::pair{upper == 0 ? 0 : upper - 1, upper};
  };
  if (water) {
    const auto [lo, hi] = bracket(s.WaterPropTable);
    const auto& a = s.WaterPropTable[lo];
    const auto& b = s.WaterPropTable[hi];
    const auto at = [&](double ya, double yb) {
      return Interpolate(a.DegreesF, b.DegreesF, ya, yb, temperatureF);
    };
    AmbSpecHeatEdit.Text = FormatFixed(at(a.VP, b.VP) / s.Calc().PMF(), 2);
    AmbViscEdit.Text = FormatFixed(at(a.Visc, b.Visc), 3);
    AmbSpecGravEdit.Text = FormatFixed(at(a.SG, b.SG), 2);
  } else {
    const auto [lo, hi] = bracket(s.AirPropTable);
    const auto& a = s.AirPropTable[lo];
    const auto& b = s.AirPropTable[hi];
    AmbViscEdit.Text =
        FormatFixed(Interpolate(a.DegreesF, b.DegreesF, a.Visc, b.Visc, temperatureF), 3);
  }
}

}  // namespace kesu
