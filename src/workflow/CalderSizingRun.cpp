// The sizing run: the page's inputs become a sizing. Reads every input,
// converts to the calculator's units, checks the pressures, loads the fluid,
// selects valve and trim, runs the calculator for the maximum, minimum and
// normal flow and finally composes the results.
#include <string>

#include "calc/Constants.h"
#include "calc/FluidCorrelations.h"
#include "calc/FluidType.h"
#include "calc/NumberFormat.h"
#include "calc/PipingGeometry.h"
#include "refdata/Units.h"
#include "ui/WebApplication.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/CalderTexts.h"
#include "workflow/UserSessionUnit.h"
#include "workflow/ValveCatalogue.h"
#include "workflow/calder.h"

namespace kesu {

using calder::NumberOf;
using namespace ui;
namespace text = calder_text;

namespace {

// The listed FL before the first run (overwritten by the valve selection).
constexpr double kInitialPrf = 0.5;

// Specified-flow search: passes while the count is at most this, bisection
// steps while it is below it.
constexpr int kSearchPasses = 100;
// Upper end of the outlet bracket, as a fraction of the inlet pressure.
constexpr double kSearchMaxP2Fraction = 0.9999;

// Steam sizing limits shown and applied by the pressure checks, psi.
constexpr double kSteamEntryLimit = 3208.0;
constexpr double kSteamEntryReplacement = 3193.0;
// A liquid inlet below the vapour pressure (gage entry) becomes Pv - 14 psi.
constexpr double kGageVapourMargin = 14.0;
// The inlet pressure put in place of a negative entry, psi.
constexpr double kNegativeInletEntryPsi = 100.0;

}  // namespace

void Tcalderform::updatedisplay() {
  TIWUserSession& s = CurrentSession();
  s.Calc().SetPrf(kInitialPrf);
  Get<TMenuItem>("AbsolutePressureEntry1").Visible = true;
  s.Version = kVersion;
  Get<TLabel>("VersionLabel").Caption = std::string(text::kVersionPrefix) + s.Version;

  for (;;) {
    SizingPass();
    if (!Get<TRadioButton>("SpecflowRB").Checked || s.TargetITcount > kSearchPasses) break;
  }
  ComposeResults();
}

const TMatData& Tcalderform::ActiveFluidList() const {
  TIWUserSession& s = CurrentSession();
  if (Get<TRadioButton>("LiquidRB").Checked) return s.LiqMatData;
  if (Get<TRadioButton>("GasRB").Checked) return s.GasMatData;
  return s.SteamMatData;
}

void Tcalderform::SizingPass() {
  TIWUserSession& s = CurrentSession();
  TCvCalc& calc = s.Calc();
  auto& inlet = Get<TEdit>("InletPressEdit");
  auto& outlet = Get<TEdit>("OutletPressEdit");
  const bool liquid = Get<TRadioButton>("LiquidRB").Checked;
  const bool gas = !liquid && Get<TRadioButton>("GasRB").Checked;

  // 1. The data sheet is never offered.
  Get<TMenuItem>("Datasheetmenuitem1").Visible = false;

  // 2. Fluid index in the active list.
  const TMatData& fluids = ActiveFluidList();
  s.MatIndex = std::max(fluids.Name.IndexOf(Get<TComboBox>("MaterialCombo").Text()), 0);

  // 3. Units.
  s.PressUnitRec = std::max(Get<TComboBox>("PressUnitCombo").ItemIndex, 0) + 1;
  s.FlowUnitRec = std::max(Get<TComboBox>("FlowUnitCombo").ItemIndex, 0) + 1;
  const double pmf = s.Tables.PressureDataSet.Number(s.PressUnitRec, "PMF");
  calc.SetPMF(pmf);

  // 4. Pressures, on the basis in which they were entered.
  calc.SetP1(PressureToPsi(NumberOf(inlet), pmf));
  calc.SetP2(PressureToPsi(NumberOf(outlet), pmf));
  s.GageP = Get<TRadioButton>("GageP").Checked;
  Get<TMenuItem>("AbsolutePressureEntry1").Caption =
      std::string(s.GageP ? text::kSwitchToAbs : text::kSwitchToGage);
  if (Get<TRadioButton>("DeltaPRB").Checked) calc.SetP2(calc.P1() - calc.P2());

  // 5. Calculation mode.
  if (Get<TRadioButton>("CvRB").Checked) {
    Get<TRadioButton>("MMNRB").Visible = true;
    Get<TRadioButton>("EnhMNM").Visible = false;
    Get<TLabel>("Flowlabel").Caption = std::string(text::kFlowRate);
    calc.SetCalcforCv(true);
    s.FlowNorm = NumberOf(Get<TEdit>("Flowedit"));
    Get<TButton>("ChartButton").Visible = false;
  } else {
    Get<TRadioButton>("MMNRB").Visible = false;
    Get<TRadioButton>("EnhMNM").Visible = false;
    Get<TRadioButton>("NormRB").Check();
    Get<TLabel>("Flowlabel").Caption = std::string(text::kFlowCoefficient);
    calc.SetCalcforCv(false);
    Get<TButton>("ChartButton").Visible = true;
  }

  // 6. Fluid properties from the active list.
  LoadFluidProperties(liquid, gas);

  // 7. Flow unit corrections.
  ApplyFlowUnit(liquid, gas);

  // 8. Valve selection.
  SelectValve();

  // 9. Minimum and maximum flow.
  ReadMinMaxFlows();

  // 10. Valve size of the selected size entry.
  s.SelectedSize = ReadSizeEntry(Get<TComboBox>("SizeCombo").Text()).size;
  calc.SetValveSize(s.SelectedSize);

  // 11. Pipe sizes and schedules.
  ReadPipes();

  // 12. Pressure checks on the entries' texts; corrections are used by the
  // next run, this pass goes on with the values read in step 4.
  CheckPressures(liquid);

  // 13. A non-ambient fluid replaces the list values.
  if (s.NonAmbientData.NonAmbient) {
    const TMaterial& m = s.NonAmbientData;
    calc.SetInTemp(static_cast<float>(m.Temperature));
    calc.SetSG(m.SG);
    calc.SetVisc(m.Visc);
    calc.SetSpecHeat(m.SpecHeat);
    calc.SetCompress(m.Compress);
    calc.SetVP(m.VapPress);
    calc.SetCP(m.CritPress);
  }

  // 14. Maximum, minimum and normal flow; the calculator is left in the state
  // of the normal flow.
  const std::pair<std::size_t, double> flows[] = {
      {kMaxFlowResult, s.FlowMax}, {kMinFlowResult, s.FlowMin}, {kNormalFlowResult, s.FlowNorm}};
  for (const auto& [k, flow] : flows) {
    calc.SetFlow(flow);
    calc.CalculateCv();
    s.RampResults[k] = {calc.Prf(),          calc.Dpm(),  calc.Xt(),
                        calc.CalculatedCv(), calc.Flow(), calc.FlowWarning()};
  }

  // 15. Specified-flow search for the outlet pressure that passes the target.
  if (Get<TRadioButton>("SpecflowRB").Checked && s.TargetITcount <= kSearchPasses)
    SearchSpecifiedFlow();
}

void Tcalderform::LoadFluidProperties(bool liquid, bool gas) {
  TIWUserSession& s = CurrentSession();
  TCvCalc& calc = s.Calc();
  const TMatData& m = ActiveFluidList();
  const int i = s.MatIndex;
  auto& flowUnits = Get<TComboBox>("FlowUnitCombo");
  calder::SetItems(flowUnits, (liquid ? s.LiqFlowUnitLabels
                               : gas  ? s.GasFlowUnitLabels
                                      : s.SteamFlowUnitLabels)
                                  .Strings());

  calc.SetFluid(liquid ? kLiquid : gas ? kGas : kSteam);
  if (!liquid && !gas) calc.SetSG(1);
  calc.SetSG(NumberOf(m.SG.Get(i)));
  Get<TEdit>("AmbSpecGravEdit").Text = m.SG.Get(i);
  if (liquid) {
    calc.SetVP(NumberOf(m.VapPress.Get(i)));
    Get<TEdit>("AmbSpecHeatEdit").Text = m.VapPress.Get(i);
    calc.SetCP(NumberOf(m.CritPress.Get(i)));
    Get<TEdit>("AmbCompressEdit").Text = m.CritPress.Get(i);
  } else {
    calc.SetSpecHeat(NumberOf(m.SpecHeat.Get(i)));
    Get<TEdit>("AmbSpecHeatEdit").Text = m.SpecHeat.Get(i);
    calc.SetCompress(NumberOf(m.Compress.Get(i)));
    Get<TEdit>("AmbCompressEdit").Text = m.Compress.Get(i);
  }
  calc.SetVisc(NumberOf(m.Visc.Get(i)));
  Get<TEdit>("AmbViscEdit").Text = m.Visc.Get(i);
  if (!liquid && !gas) {
    s.NonAmbientData.Superheatfactor = NumberOf(m.Superheatfactor.Get(i));
    s.NonAmbientData.NonAmbient = ParseBool(m.NonAmbient.Get(i)).value_or(false);
  }

  const double temperature = NumberOf(m.Temperature.Get(i));
  if (ParseBool(m.Scale.Get(i)).value_or(true)) {
    calc.SetInTemp(static_cast<float>(temperature));
    Get<TRadioButton>("AmbTempF").Check();
  } else {
    calc.SetInTemp(static_cast<float>(FahrenheitFromCelsius(temperature)));
    Get<TRadioButton>("AmbTempC").Check();
  }
  Get<TEdit>("AmbTempEdit").Text = m.Temperature.Get(i);
  if (!liquid && !gas) s.NonAmbientData.Temperature = calc.InTemp();
  if (ParseBool(m.NonAmbient.Get(i)).value_or(false)) {
    Get<TRadioButton>("NonAmbientRadio").Check();
  } else {
    Get<TRadioButton>("AmbientRadio").Check();
  }
  if (liquid || gas) {
    const ReferenceTable& units = liquid ? s.Tables.LiqFlowDataSet : s.Tables.GasFlowDataSet;
    calc.SetFMF(units.Number(s.FlowUnitRec, "FMF"));
    s.FlowShortLabel = units.Text(s.FlowUnitRec, "SHLABEL");
  }
}

void Tcalderform::ApplyFlowUnit(bool liquid, bool gas) {
  TIWUserSession& s = CurrentSession();
  TCvCalc& calc = s.Calc();
  if (gas) {
    const std::string& label = s.Tables.GasFlowDataSet.Text(s.FlowUnitRec, "LABEL");
    if (IsActualGasUnit(label)) {
      const double inletPsig = s.GageP ? calc.P1() : calc.P1() - kAtmospherePsi;
      calc.SetFMF(StdFlowFactor(calc.FMF(), inletPsig, 60.0));
    }
    if (IsNormalGasUnit(label)) {
      calc.SetInTemp(0);
      auto& material = Get<TComboBox>("MaterialCombo");
      if (material.ItemIndex == 0) material.ItemIndex = 1;
    }
  }
  if (liquid && Get<TComboBox>("MaterialCombo").ItemIndex == 1) calc.SetInTemp(0);
  if ((liquid || gas) && IsMassFlowUnit(s.FlowShortLabel)) calc.SetFMF(calc.FMF() / calc.SG());
  if (!liquid && !gas) {
    const Tflowunit& unit = SteamFlowUnitByLabel(Get<TComboBox>("FlowUnitCombo").Text());
    calc.SetFMF(unit.FMF);
    s.FlowShortLabel = unit.Shlabel;
  }
}

void Tcalderform::ReadMinMaxFlows() {
  TIWUserSession& s = CurrentSession();
  auto& minLabel = Get<TLabel>("MinFlowLabel");
  auto& minEdit = Get<TEdit>("MinFlowEdit");
  auto& maxLabel = Get<TLabel>("MaxFlowLabel");
  auto& maxEdit = Get<TEdit>("MaxFlowedit");
  const auto showMinMax = [&](bool visible) {
    minLabel.Visible = minEdit.Visible = maxLabel.Visible = maxEdit.Visible = visible;
  };
  if (Get<TRadioButton>("MMNRB").Checked) {
    s.Printvar.NormFlowOnly = false;
    showMinMax(true);
    minLabel.Caption = std::string(text::kMinFlowRate);
    s.FlowMin = NumberOf(minEdit);
    s.FlowMax = NumberOf(maxEdit);
    if (s.FlowMin >= s.FlowNorm) {
      s.FlowMin = s.FlowNorm;
      minEdit.Text = FormatFixed(s.FlowMin, 2);
    }
    if (!(s.FlowMax > s.FlowNorm)) {
      s.FlowMax = s.FlowNorm;
      maxEdit.Text = FormatFixed(s.FlowMax, 2);
    }
    s.FlowMinText = minEdit.Text;
    s.FlowMaxText = maxEdit.Text;
  } else {
    s.Printvar.NormFlowOnly = true;
    showMinMax(false);
  }
  if (Get<TRadioButton>("FlowRB").Checked) {
    s.Printvar.NormFlowOnly = true;
    showMinMax(false);
  } else if (Get<TRadioButton>("SpecflowRB").Checked) {
    s.Printvar.NormFlowOnly = true;
    maxLabel.Visible = maxEdit.Visible = false;
    minLabel.Visible = minEdit.Visible = true;
    minLabel.Caption = std::string(text::kTargetFlow);
  }
}

void Tcalderform::ReadPipes() {
  TIWUserSession& s = CurrentSession();
  TCvCalc& calc = s.Calc();
  auto& up = Get<TEdit>("UpDiamEdit");
  auto& down = Get<TEdit>("DownDiamEdit");
  if (Get<TCheckBox>("LinkDiamsCheck").Checked) {
    // "8.00 in  Full Port" gives "8.00 in"; a control entry "8.00" stays.
    const std::string size = Get<TComboBox>("SizeCombo").Text();
    const auto blank = size.find(' ');
    const std::string linked = blank == std::string::npos ? size : size.substr(0, blank + 1) + "in";
    up.Text = linked;
    down.Text = linked;
  }
  calc.SetUpDiam(NumberOf(UpToFirstBlank(up.Text)));
  calc.SetDownDiam(NumberOf(UpToFirstBlank(down.Text)));
  const ScheduleList schedules = AvailableSchedules(calc.UpDiam(), calc.DownDiam());
  calc.SetSchedindex(schedules.upstreamIndex);
  calc.SetSchedindexdown(schedules.downstreamIndex);
  calder::SetItems(Get<TComboBox>("PipeSchedCombo"), schedules.names);
}

void Tcalderform::CheckPressures(bool liquid) {
  TIWUserSession& s = CurrentSession();
  TCvCalc& calc = s.Calc();
  auto& inlet = Get<TEdit>("InletPressEdit");
  auto& outlet = Get<TEdit>("OutletPressEdit");
  const double pmf = calc.PMF();
  const std::string br(text::kLineBreak);
  const auto message = [this](std::string m) { WebApplication().ShowMessage(std::move(m)); };

  if (NumberOf(inlet) < 0) {
    inlet.Text = FormatGeneral(kNegativeInletEntryPsi / pmf);
    message(std::string(text::kInvalidInlet));
  }
  if (calc.Fluid() == kSteam && NumberOf(inlet) * pmf > kSteamEntryLimit) {
    inlet.Text = FormatFixed(kSteamEntryReplacement / pmf, 2);
    message(std::string(text::kSteamLimitStart) + FormatFixed(kSteamEntryLimit / pmf, 0) + " " +
            s.Tables.PressureDataSet.Text(s.PressUnitRec, "UNITS") +
            std::string(text::kSteamLimitEnd) + br + std::string(text::kPleaseReenter));
  }
  const std::string belowVapour = std::string(text::kInletBelowVapour) + br +
                                  std::string(text::kInletAdjusted) + br +
                                  std::string(text::kPleaseReenter);
  if (liquid && s.GageP && NumberOf(inlet) * pmf + kAtmospherePsi < calc.VP()) {
    message(belowVapour);
    inlet.Text = FormatFixed(calc.VP() / pmf - kGageVapourMargin / pmf, 0);
  }
  if (liquid && !s.GageP && NumberOf(inlet) * pmf < calc.VP()) {
    message(belowVapour);
    inlet.Text = FormatFixed(calc.VP() / pmf + 1, 0);
  }
  if (!(NumberOf(outlet) < NumberOf(inlet))) {
    outlet.Text = FormatFixed(NumberOf(inlet) - 1 / pmf, 0);
    message(std::string(text::kOutletNotBelowInlet) + br + std::string(text::kOutletAdjusted) + br +
            std::string(text::kPleaseReenter));
  }
}

void Tcalderform::SearchSpecifiedFlow() {
  TIWUserSession& s = CurrentSession();
  TCvCalc& calc = s.Calc();
  s.TargetFlow = NumberOf(Get<TEdit>("MinFlowEdit"));
  if (s.TargetITcount == 0) {
    s.TargetMinP2 = calc.P1() - calc.Dpm();
    s.TargetMaxP2 = kSearchMaxP2Fraction * calc.P1();
  }
  if (s.TargetITcount > 0 && s.TargetITcount < kSearchPasses) {
    // Too little flow at this outlet pressure: the answer lies lower.
    if (s.TargetFlow > calc.Flow()) {
      s.TargetMaxP2 = calc.P2();
    } else {
      s.TargetMinP2 = calc.P2();
    }
    const double p2 = (s.TargetMinP2 + s.TargetMaxP2) / 2;
    const double entry =
        Get<TRadioButton>("DeltaPRB").Checked ? (calc.P1() - p2) / calc.PMF() : p2 / calc.PMF();
    Get<TEdit>("OutletPressEdit").Text = FormatFixed(entry, 2);
  }
  ++s.TargetITcount;
}

}  // namespace kesu
