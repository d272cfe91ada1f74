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
#include "workflow/UserSessionUnit.h"
#include "workflow/calder.h"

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
  SelectFluidState(CurrentSession().LiqMatData, p);
}
void Tcalderform::GasRBClick(const TEventParams& p) {
  SelectFluidState(CurrentSession().GasMatData, p);
}

void Tcalderform::SelectFluidState(const TMatData& list, const TEventParams& p) {
  auto& material = Get<TComboBox>("MaterialCombo");
  material.Items = list.Name.Strings();
  material.ItemIndex = material.Items.empty() ? -1 : 0;
  ToggleSteamProperties(false);
  AmbientcloseClick(p);
  updatedisplay();
}

void Tcalderform::SteamRBClick(const TEventParams& p) {
  TIWUserSession& s = CurrentSession();
  auto& material = Get<TComboBox>("MaterialCombo");
  material.Items = {"Steam"};
  material.ItemIndex = 0;
  auto& flowUnits = Get<TComboBox>("FlowUnitCombo");
  flowUnits.Items = s.SteamFlowUnitLabels.Strings();
  flowUnits.ItemIndex = 0;
  ToggleSteamProperties(true);
  AmbientcloseClick(p);
  updatedisplay();
}

void Tcalderform::ToggleSteamProperties(bool on) {
  Get<TRadioButton>("AmbientRadio").Caption =
      std::string(on ? text::kSaturatedSteam : text::kAmbientListed);
  Get<TRadioButton>("NonAmbientRadio").Caption =
      std::string(on ? text::kSuperheatedSteam : text::kNonAmbient);
  for (const char* name :
       {"AmbSpecHeatLabel", "AmbCompressLabel", "AmbSpecGravLabel", "AmbViscLabel"}) {
    Get<TLabel>(name).Visible = !on;
  }
  for (const char* name :
       {"AmbSpecHeatEdit", "AmbCompressEdit", "AmbSpecGravEdit", "AmbViscEdit"}) {
    Get<TEdit>(name).Visible = !on;
  }
  Get<TLabel>("AmbientRegionLabel").Caption =
      std::string(on ? text::kSuperheatedTitle : text::kNonAmbientTitle);
}

void Tcalderform::MaterialComboChange(const TEventParams& p) {
  TIWUserSession& s = CurrentSession();
  const std::string name = Get<TComboBox>("MaterialCombo").Text();
  if ((name == "Unlisted Fluid" || name == "Unlisted Gas") &&
      !Get<TRegion>("AmbientRegion").Visible) {
    Get<TRadioButton>("NonAmbientRadio").Check();
    NonAmbientRadioClick(p);
    Get<TEdit>("AmbMaterialEdit").Text = name;
  } else {
    Get<TEdit>("AmbMaterialEdit").Text = name;
    s.NonAmbientData.NonAmbient = false;
    Get<TRadioButton>("NonAmbientRadio").Checked = false;
  }
  updatedisplay();
}

void Tcalderform::ResetToListedValues() {
  TIWUserSession& s = CurrentSession();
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
  Get<TRegion>("AmbientRegion").Visible = false;
}

void Tcalderform::AmbientRadioClick(const TEventParams&) {
  ResetToListedValues();
  updatedisplay();
}

void Tcalderform::AmbientcloseClick(const TEventParams&) {
  ResetToListedValues();
  Get<TRadioButton>("AmbientRadio").Check();
  updatedisplay();
}

double Tcalderform::InletPsig() const {
  const TCvCalc& calc = CurrentSession().Calc();
  return CurrentSession().GageP ? calc.P1() : calc.P1() - kAtmospherePsi;
}

void Tcalderform::NonAmbientRadioClick(const TEventParams&) {
  TIWUserSession& s = CurrentSession();
  TCvCalc& calc = s.Calc();
  auto& autocalc = Get<TCheckBox>("AutocalcCheckbox");
  autocalc.Checked = false;
  auto& load = Get<TButton>("LoadUserButton");
  auto& save = Get<TButton>("SaveUserButton");
  const bool fahrenheit = Get<TRadioButton>("AmbTempF").Checked;
  const double pmf = calc.PMF();
  if (calc.Fluid() == kLiquid || calc.Fluid() == kGas) {
    load.Visible = save.Visible = true;
    if (calc.Fluid() == kLiquid) {
      Get<TLabel>("AmbSpecHeatLabel").Caption = "Vapor Pressure: ";
      Get<TEdit>("AmbSpecHeatEdit").Text = FormatFixed(calc.VP() / pmf, 2);
      Get<TLabel>("AmbCompressLabel").Caption = "Critical Pressure: ";
      Get<TEdit>("AmbCompressEdit").Text = FormatFixed(calc.CP() / pmf, 2);
      autocalc.Caption = "auto calculate water properties";
      autocalc.Visible = s.Printvar.Material.find("Water") != std::string::npos;
    } else {
      Get<TLabel>("AmbSpecHeatLabel").Caption = "Spec Heat: ";
      Get<TEdit>("AmbSpecHeatEdit").Text = FormatGeneral(calc.SpecHeat());
      Get<TLabel>("AmbCompressLabel").Caption = "Compressibility: ";
      Get<TEdit>("AmbCompressEdit").Text = FormatGeneral(calc.Compress());
      autocalc.Caption = "auto calculate air properties";
      autocalc.Visible = s.Printvar.Material.find("Air") != std::string::npos;
    }
    const double t = calc.InTemp();
    Get<TEdit>("AmbTempEdit").Text =
        fahrenheit ? FormatGeneral(t) : FormatFixed(CelsiusFromFahrenheit(t), 2);
    // Saved user fluids are offered for loading until they have been loaded.
    if (!s.UserMaterialLoaded) load.Visible = true;
  } else {
    const double tsat = SteamSatTemp(InletPsig());
    if (tsat > calc.InTemp()) calc.SetInTemp(static_cast<float>(tsat));
    const double t = calc.InTemp();
    Get<TEdit>("AmbTempEdit").Text = FormatFixed(fahrenheit ? t : CelsiusFromFahrenheit(t), 1);
    load.Visible = save.Visible = autocalc.Visible = false;
  }
  Get<TEdit>("AmbMaterialEdit").Text = s.Printvar.Material;
  Get<TEdit>("AmbViscEdit").Text = FormatGeneral(calc.Visc());
  Get<TEdit>("AmbSpecGravEdit").Text = FormatGeneral(calc.SG());
  Get<TRegion>("AmbientRegion").Visible = true;
}

void Tcalderform::InsertAppliedFluid(TMatData& list, const char* fluidCode) {
  const TMaterial& m = CurrentSession().NonAmbientData;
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
  auto& material = Get<TComboBox>("MaterialCombo");
  material.Items = list.Name.Strings();
  material.ItemIndex = 0;
}

void Tcalderform::AmbientapplyClick(const TEventParams&) {
  TIWUserSession& s = CurrentSession();
  TCvCalc& calc = s.Calc();
  TMaterial& m = s.NonAmbientData;
  const bool fahrenheit = Get<TRadioButton>("AmbTempF").Checked;
  const std::string& tempText = Get<TEdit>("AmbTempEdit").Text;
  const bool liquid = calc.Fluid() == kLiquid;
  const bool gas = calc.Fluid() == kGas;

  // Every number is read before anything is assigned: a bad entry stops here
  // with the conversion message and leaves the fluid as it was.
  const double typedTemp = NumberOf(tempText);
  const double temperature = fahrenheit ? typedTemp : typedTemp * 9 / 5 + 32;
  const std::string suffix = " @ " + tempText + (fahrenheit ? "°F" : "°C");
  std::optional<double> second, third, sg, visc;
  if (liquid || gas) {
    second = NumberOf(Get<TEdit>("AmbSpecHeatEdit"));
    third = NumberOf(Get<TEdit>("AmbCompressEdit"));
    sg = NumberOf(Get<TEdit>("AmbSpecGravEdit"));
    visc = NumberOf(Get<TEdit>("AmbViscEdit"));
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
    const bool inside = liquid ? temperature >= kLiquidBandLow && temperature <= kLiquidBandHigh
                               : temperature >= kGasBandLow && temperature <= kGasBandHigh;
    m.Name = WithUserPrefix(NameAtTemperature(Get<TEdit>("AmbMaterialEdit").Text, suffix, inside));
    m.SG = *sg;
    m.Visc = *visc;
    m.NonAmbient = true;
    Get<TRegion>("AmbientRegion").Visible = false;
    InsertAppliedFluid(liquid ? s.LiqMatData : s.GasMatData, liquid ? "1" : "2");
    updatedisplay();
    return;
  }

  // Superheated steam: only a temperature at or above saturation.
  const double tsat = SteamSatTemp(InletPsig());
  if (temperature + kSaturationTolerance >= tsat) {
    m.Name = "Superheated Steam " + suffix;
    m.NonAmbient = true;
    Get<TRegion>("AmbientRegion").Visible = false;
    m.Superheatfactor = (temperature - tsat) * kSuperheatPerDegree + 1;
    InsertAppliedFluid(s.SteamMatData, "3");
    updatedisplay();
    m.Name = WithUserPrefix(m.Name);  // the inserted row keeps the plain name
  } else {
    const std::string threshold = fahrenheit ? FormatFixed(tsat, 1) + "° F"
                                             : FormatFixed(CelsiusFromFahrenheit(tsat), 1) + "° C";
    WebApplication().ShowMessage(
        "Entered temperature is less than the superheated steam threshold of " + threshold +
        std::string(text::kLineBreak) + std::string(text::kPleaseReenter));
    m.Temperature = tsat;
    m.Name = WithUserPrefix(m.Name);
  }
}

void Tcalderform::AutocalcCheckboxClick(const TEventParams&) {
  const double typed = NumberOf(Get<TEdit>("AmbTempEdit"));
  Autocalc(Get<TRadioButton>("AmbTempC").Checked ? typed * 9 / 5 + 32 : typed);
}

void Tcalderform::Autocalc(double temperatureF) {
  if (!Get<TCheckBox>("AutocalcCheckbox").Checked) return;
  TIWUserSession& s = CurrentSession();
  const bool water = s.Calc().Fluid() == kLiquid;
  // Outside the tables a value would be an extrapolation nobody measured:
  // say so instead of filling in a number.
  if (!(temperatureF >= kPropertyTableLowF && temperatureF <= kPropertyTableHighF)) {
    WebApplication().ShowMessage(std::string(water ? "Water" : "Air") +
                                 " properties can be calculated from 32 to 700° F only");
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
    Get<TEdit>("AmbSpecHeatEdit").Text = FormatFixed(at(a.VP, b.VP) / s.Calc().PMF(), 2);
    Get<TEdit>("AmbViscEdit").Text = FormatFixed(at(a.Visc, b.Visc), 3);
    Get<TEdit>("AmbSpecGravEdit").Text = FormatFixed(at(a.SG, b.SG), 2);
  } else {
    const auto [lo, hi] = bracket(s.AirPropTable);
    const auto& a = s.AirPropTable[lo];
    const auto& b = s.AirPropTable[hi];
    Get<TEdit>("AmbViscEdit").Text =
        FormatFixed(Interpolate(a.DegreesF, b.DegreesF, a.Visc, b.Visc, temperatureF), 3);
  }
}

}  // namespace kesu
