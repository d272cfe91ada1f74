// The page's part of the sizing run: the entries become the inputs of one
// sizing (converted to the calculator's units, with the page's corrections
// and visibility rules), RunSizing computes it, and the outcome is kept in
// the session and shown.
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
#include "workflow/SizingPage.h"
#include "workflow/SizingRun.h"
#include "workflow/UserSessionUnit.h"
#include "workflow/ValveCatalogue.h"

namespace kesu {

using calder::FixedThatHolds;
using calder::NumberOf;
using namespace ui;
namespace text = calder_text;

namespace {

// The listed FL before the first run (overwritten by the valve selection).
constexpr double kInitialPrf = 0.5;

// Specified-flow search: passes while the count is at most this, bisection
// steps while it is below it.
constexpr int kSearchPasses = 100;
// Decimals of the outlet entry written by the search.
constexpr int kSearchEntryDecimals = 2;
// A search that ends further than this fraction from the target did not reach
// it (the entry's two decimals limit how close it can come).
constexpr double kSearchTolerance = 0.005;

// Steam sizing limits shown and applied by the pressure checks, psi.
constexpr double kSteamEntryReplacement = 3193.0;
// A liquid inlet below the vapour pressure (gage entry) becomes Pv - 14 psi.
constexpr double kGageVapourMargin = 14.0;
// The inlet pressure put in place of a negative entry, psi.
constexpr double kNegativeInletEntryPsi = 100.0;

}  // namespace

void Tcalderform::updatedisplay() {
  ui::TActivity& activity = WebApplication().Activity();
  try {
    SizeAndShow();
    ResultsStaleLabel.Visible = false;
    ++(session_.Calc().FlowWarning().empty() ? activity.Sized : activity.SizedWithWarning);
  } catch (...) {
    // The results still show the last complete sizing: say so, visibly and
    // to screen readers (the results region announces changes).
    ResultsStaleLabel.Visible = true;
    ++activity.SizingsStopped;
    throw;
  }
}

void Tcalderform::CheckEntries() {
  TIWUserSession& s = session_;
  if (CvRB.Checked || FlowRB.Checked) calder::PositiveNumberOf(Flowedit);  // flow, or Cv
  if (CvRB.Checked && MMNRB.Checked) {
    calder::NonNegativeNumberOf(MinFlowEdit);
    calder::PositiveNumberOf(MaxFlowedit);
  }
  if (SpecflowRB.Checked) calder::PositiveNumberOf(MinFlowEdit);  // the target flow
  if (!LinkDiamsCheck.Checked) {
    calder::PipeSizeOf(UpDiamEdit);
    calder::PipeSizeOf(DownDiamEdit);
  }
  if (ControlRB.Checked) calder::NumberOf(CvPercedit);

  // The outlet cannot lie below vacuum, nor the drop exceed the absolute
  // inlet pressure. (A negative inlet entry is corrected by the pressure
  // checks of the run.)
  const int unitRow = std::max(PressUnitCombo.ItemIndex, 0) + 1;
  const double pmf = s.Tables.PressureDataSet.Number(unitRow, "PMF");
  const bool gage = GageP.Checked;
  const double atmosphere = gage ? kAtmospherePsi : 0;
  const double inlet = PressureToPsi(calder::NumberOf(InletPressEdit), pmf);
  const double outlet = PressureToPsi(calder::NumberOf(OutletPressEdit), pmf);
  const std::string unit = PressureLabel(s.Tables.PressureDataSet.Text(unitRow, "UNITS"), gage);
  const auto refuse = [&](std::string_view rule, double limitPsi) {
    throw ui::TUserError(ui::EntryName(OutletPressEdit) + std::string(rule) +
                         FormatGeneral8(PsiToPressureUnit(limitPsi, pmf)) + " " + unit + ")");
  };
  if (DeltaPRB.Checked) {
    if (inlet >= 0 && outlet > inlet + atmosphere) refuse(text::kAboveInlet, inlet + atmosphere);
  } else if (outlet + atmosphere < 0) {
    refuse(text::kBelowVacuum, -atmosphere);
  }
}

void Tcalderform::SizeAndShow() {
  TIWUserSession& s = session_;
  CheckEntries();
  AbsolutePressureEntry1.Visible = true;
  s.Version = kVersion;
  VersionLabel.Caption = std::string(text::kVersionPrefix) + s.Version;

  // A new target flow starts a new search, however the entry was changed.
  if (SpecflowRB.Checked && s.TargetITcount > kSearchPasses &&
      ParseNumber(MinFlowEdit.Text) != s.TargetFlow)
    s.TargetITcount = 0;

  SizingInputs inputs = ReadSizingInputs();
  SizingOutcome outcome = RunSizing(inputs);

  // Specified-flow search: bisection of the outlet pressure until the flow
  // matches the target. Each pass sizes at the outlet pressure that the entry
  // will show (two decimals in its own unit and terms), so the final entry is
  // exactly what the last pass computed with.
  std::string searchedOutlet;
  TOutletBracket bracket{s.TargetMinP2, s.TargetMaxP2};
  const bool searching = SpecflowRB.Checked && s.TargetITcount <= kSearchPasses;
  if (searching) s.TargetFlow = calder::NumberOf(MinFlowEdit);
  // The entries are read again once, as the first pass's checks corrected
  // them; after that only the outlet pressure changes from pass to pass.
  bool entriesReadAgain = false;
  while (SpecflowRB.Checked && s.TargetITcount <= kSearchPasses) {
    const TCvCalc& pass = outcome.Calc;
    if (s.TargetITcount == 0) {
      // The bracket runs from the outlet pressure of the largest flow (the
      // choked drop, whatever outlet pressure was typed) to just below P1.
      SizingInputs lowest = inputs;
      lowest.Calc.SetP2(s.GageP ? -kAtmospherePsi : 0);
      // Only its maximum sizing drop is read: nothing beside the results.
      lowest.WithSecondOpinion = false;
      lowest.WithNoise = false;
      bracket = InitialOutletBracket(RunSizing(lowest).Calc);
    }
    double nextP2 = pass.P2();
    if (s.TargetITcount > 0 && s.TargetITcount < kSearchPasses) {
      const double p2 = BisectOutletPressure(bracket, s.TargetFlow, pass.Flow(), pass.P2());
      const double pmf = pass.PMF();
      const double entry = PsiToPressureUnit(DeltaPRB.Checked ? pass.P1() - p2 : p2, pmf);
      searchedOutlet = FormatFixed(entry, kSearchEntryDecimals);
      const double shown = PressureToPsi(calder::NumberOf(searchedOutlet), pmf);
      nextP2 = DeltaPRB.Checked ? pass.P1() - shown : shown;
    }
    s.TargetMinP2 = bracket.MinP2;
    s.TargetMaxP2 = bracket.MaxP2;
    if (++s.TargetITcount > kSearchPasses) break;
    if (!entriesReadAgain) {
      inputs = ReadSizingInputs();
      entriesReadAgain = true;
    }
    if (!searchedOutlet.empty()) inputs.Calc.SetP2(nextP2);
    outcome = RunSizing(inputs);
  }
  if (!searchedOutlet.empty()) OutletPressEdit.Text = searchedOutlet;
  if (!outcome.Finite) throw ui::TUserError(std::string(text::kNoFiniteResult));
  if (searching && SpecflowRB.Checked &&
      std::abs(outcome.Calc.Flow() - s.TargetFlow) > kSearchTolerance * s.TargetFlow) {
    const double flow = outcome.Calc.Flow();
    WebApplication().ShowMessage(
        std::string(text::kTargetUnreachable) + FormatFixed(flow, DisplayDecimals(flow)) + " " +
        s.FlowShortLabel + " with " + ui::EntryName(OutletPressEdit) + " " + OutletPressEdit.Text +
        " " + PressureLabel(s.Tables.PressureDataSet.Text(s.PressUnitRec, "UNITS"), s.GageP));
  }

  ShowOutcome(outcome);
}

const TMatData& Tcalderform::ActiveFluidList() const {
  TIWUserSession& s = session_;
  if (LiquidRB.Checked) return s.LiqMatData;
  if (GasRB.Checked) return s.GasMatData;
  return s.SteamMatData;
}

SizingInputs Tcalderform::ReadSizingInputs() {
  TIWUserSession& s = session_;
  SizingInputs in;
  TCvCalc& calc = in.Calc;
  // Inputs that no step below sets (valve identity, trim Cv, port style) are
  // those the session's calculator holds from the handlers and earlier runs.
  calc.AssignProperties(s.Calc());
  calc.SetPrf(kInitialPrf);
  const bool liquid = LiquidRB.Checked;
  const bool gas = !liquid && GasRB.Checked;

  // 1. The data sheet is offered with the advanced tools.
  Datasheetmenuitem1.Visible = AdvancedToolsEnabled();

  // 2. Fluid index in the active list.
  const TMatData& fluids = ActiveFluidList();
  s.MatIndex = std::max(fluids.Name.IndexOf(MaterialCombo.Text()), 0);

  // 3. Units.
  s.PressUnitRec = std::max(PressUnitCombo.ItemIndex, 0) + 1;
  s.FlowUnitRec = std::max(FlowUnitCombo.ItemIndex, 0) + 1;
  const double pmf = s.Tables.PressureDataSet.Number(s.PressUnitRec, "PMF");
  calc.SetPMF(pmf);

  // 4. Pressures, on the basis in which they were entered.
  calc.SetP1(PressureToPsi(NumberOf(InletPressEdit), pmf));
  calc.SetP2(PressureToPsi(NumberOf(OutletPressEdit), pmf));
  s.GageP = GageP.Checked;
  AbsolutePressureEntry1.Caption = std::string(s.GageP ? text::kSwitchToAbs : text::kSwitchToGage);
  if (DeltaPRB.Checked) calc.SetP2(calc.P1() - calc.P2());

  // 5. Calculation mode.
  if (CvRB.Checked) {
    MMNRB.Visible = true;
    EnhMNM.Visible = AdvancedToolsEnabled();
    Flowlabel.Caption = std::string(text::kFlowRate);
    calc.SetCalcforCv(true);
    s.FlowNorm = NumberOf(Flowedit);
    ChartButton.Visible = false;
  } else {
    MMNRB.Visible = false;
    EnhMNM.Visible = false;
    NormRB.Check();
    Flowlabel.Caption = std::string(text::kFlowCoefficient);
    calc.SetCalcforCv(false);
    ChartButton.Visible = true;
  }
  // Leaving the Enhanced NMM results (another results mode, flow mode) ends
  // its sequence: its conditions were accepted for that view alone.
  if (s.EnhancedMNM && SequenceCollecting() && !EnhMNM.Checked) CancelSequence();

  // 6. Fluid properties from the active list.
  LoadFluidProperties(calc, liquid, gas);

  // 7. Flow unit rules: normal gas units size at normal temperature; steam
  // units.
  ApplyFlowUnit(calc, liquid, gas);

  // 8. Valve selection.
  SelectValve(calc);

  // 9. Minimum and maximum flow.
  ReadMinMaxFlows();

  // 10. Valve size of the selected size entry.
  s.SelectedSize = ReadSizeEntry(SizeCombo.Text()).size;
  calc.SetValveSize(s.SelectedSize);

  // 11. Pipe sizes and schedules.
  ReadPipes(calc);

  // 12. Pressure checks on the entries' texts; corrections are used by the
  // next run, this one goes on with the values read in step 4.
  CheckPressures(calc, liquid);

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

  // 14. The flow unit factor, with the specific gravity, inlet pressure and
  // temperature the calculation uses (mass units divide by SG; actual gas
  // volumes are at the inlet's pressure and temperature).
  if (liquid) {
    calc.SetFMF(LiquidFlowFactor(FlowUnitAt(s.Tables.LiqFlowDataSet, s.FlowUnitRec), calc.SG()));
  } else if (gas) {
    calc.SetFMF(GasFlowFactor(FlowUnitAt(s.Tables.GasFlowDataSet, s.FlowUnitRec), calc.SG(),
                              calder::InletPsig(calc, s.GageP), calc.InTemp()));
  }

  in.GageP = s.GageP;
  in.Superheatfactor = s.NonAmbientData.Superheatfactor;
  in.ControlFL = s.Controldata.FL;
  in.FlowNorm = s.FlowNorm;
  in.FlowMin = s.FlowMin;
  in.FlowMax = s.FlowMax;
  in.Schedule = PipeSchedCombo.Text();
  in.MinMaxVelocities = !(NormRB.Checked || EnhMNM.Checked);
  in.WithSecondOpinion = true;
  in.WithNoise = true;
  return in;
}

void Tcalderform::LoadFluidProperties(TCvCalc& calc, bool liquid, bool gas) {
  TIWUserSession& s = session_;
  const TMatData& m = ActiveFluidList();
  const int i = s.MatIndex;
  calder::SetItems(FlowUnitCombo, (liquid ? s.LiqFlowUnitLabels
                                   : gas  ? s.GasFlowUnitLabels
                                          : s.SteamFlowUnitLabels)
                                      .Strings());

  calc.SetFluid(liquid ? kLiquid : gas ? kGas : kSteam);
  calc.SetSG(NumberOf(m.SG.Get(i)));
  AmbSpecGravEdit.Text = m.SG.Get(i);
  if (liquid) {
    calc.SetVP(NumberOf(m.VapPress.Get(i)));
    AmbSpecHeatEdit.Text = m.VapPress.Get(i);
    calc.SetCP(NumberOf(m.CritPress.Get(i)));
    AmbCompressEdit.Text = m.CritPress.Get(i);
  } else {
    calc.SetSpecHeat(NumberOf(m.SpecHeat.Get(i)));
    AmbSpecHeatEdit.Text = m.SpecHeat.Get(i);
    calc.SetCompress(NumberOf(m.Compress.Get(i)));
    AmbCompressEdit.Text = m.Compress.Get(i);
  }
  calc.SetVisc(NumberOf(m.Visc.Get(i)));
  AmbViscEdit.Text = m.Visc.Get(i);
  if (!liquid && !gas) {
    s.NonAmbientData.Superheatfactor = NumberOf(m.Superheatfactor.Get(i));
    s.NonAmbientData.NonAmbient = ParseBool(m.NonAmbient.Get(i)).value_or(false);
  }

  const double temperature = NumberOf(m.Temperature.Get(i));
  if (ParseBool(m.Scale.Get(i)).value_or(true)) {
    calc.SetInTemp(static_cast<float>(temperature));
    AmbTempF.Check();
  } else {
    calc.SetInTemp(static_cast<float>(FahrenheitFromCelsius(temperature)));
    AmbTempC.Check();
  }
  AmbTempEdit.Text = m.Temperature.Get(i);
  if (!liquid && !gas) s.NonAmbientData.Temperature = calc.InTemp();
  if (ParseBool(m.NonAmbient.Get(i)).value_or(false)) {
    NonAmbientRadio.Check();
  } else {
    AmbientRadio.Check();
  }
  if (liquid || gas) {
    const ReferenceTable& units = liquid ? s.Tables.LiqFlowDataSet : s.Tables.GasFlowDataSet;
    s.FlowShortLabel = units.Text(s.FlowUnitRec, "SHLABEL");
  }
}

void Tcalderform::ApplyFlowUnit(TCvCalc& calc, bool liquid, bool gas) {
  TIWUserSession& s = session_;
  if (gas) {
    if (IsNormalGasUnit(s.Tables.GasFlowDataSet.Text(s.FlowUnitRec, "LABEL"))) {
      calc.SetInTemp(static_cast<float>(kNormalUnitFlowingTempF));
      // Air at ambient temperature becomes air at normal temperature; an
      // applied or user gas standing first in the list stays selected.
      const ReferenceTable& gases = s.Tables.GasDataSet;
      const bool builtInAirFirst = MaterialCombo.Items.size() > 1 &&
                                   MaterialCombo.Items[0] == gases.Text(1, "DISPLAY_NA") &&
                                   MaterialCombo.Items[1] == gases.Text(2, "DISPLAY_NA");
      if (MaterialCombo.ItemIndex == 0 && builtInAirFirst) MaterialCombo.ItemIndex = 1;
    }
  } else if (liquid) {
    // "Unlisted Fluid" is taken at 0 °F: the rule follows the fluid, not its
    // list position, which applied and user fluids above it move.
    if (MaterialCombo.Text() == s.Tables.LiqDataSet.Text(2, "DISPLAY_NA")) calc.SetInTemp(0);
  } else {
    const Tflowunit& unit = SteamFlowUnitByLabel(FlowUnitCombo.Text());
    calc.SetFMF(unit.FMF);
    s.FlowShortLabel = unit.Shlabel;
  }
}

void Tcalderform::ReadMinMaxFlows() {
  TIWUserSession& s = session_;
  const auto showMinMax = [&](bool visible) {
    MinFlowLabel.Visible = MinFlowEdit.Visible = MaxFlowLabel.Visible = MaxFlowedit.Visible =
        visible;
  };
  if (MMNRB.Checked) {
    s.Printvar.NormFlowOnly = false;
    showMinMax(true);
    MinFlowLabel.Caption = std::string(text::kMinFlowRate);
    s.FlowMin = NumberOf(MinFlowEdit);
    s.FlowMax = NumberOf(MaxFlowedit);
    if (s.FlowMin >= s.FlowNorm) {
      s.FlowMin = s.FlowNorm;
      MinFlowEdit.Text = FormatFixed(s.FlowMin, 2);
    }
    if (!(s.FlowMax > s.FlowNorm)) {
      s.FlowMax = s.FlowNorm;
      MaxFlowedit.Text = FormatFixed(s.FlowMax, 2);
    }
    s.FlowMinText = MinFlowEdit.Text;
    s.FlowMaxText = MaxFlowedit.Text;
  } else {
    s.Printvar.NormFlowOnly = true;
    showMinMax(false);
  }
  if (FlowRB.Checked) {
    s.Printvar.NormFlowOnly = true;
    showMinMax(false);
  } else if (SpecflowRB.Checked) {
    s.Printvar.NormFlowOnly = true;
    MaxFlowLabel.Visible = MaxFlowedit.Visible = false;
    MinFlowLabel.Visible = MinFlowEdit.Visible = true;
    MinFlowLabel.Caption = std::string(text::kTargetFlow);
  }
}

void Tcalderform::ReadPipes(TCvCalc& calc) {
  if (LinkDiamsCheck.Checked) {
    // "8.00 in  Full Port" gives "8.00 in"; a control entry "8.00" stays.
    const std::string size = SizeCombo.Text();
    const auto blank = size.find(' ');
    const std::string linked = blank == std::string::npos ? size : size.substr(0, blank + 1) + "in";
    UpDiamEdit.Text = linked;
    DownDiamEdit.Text = linked;
  }
  calc.SetUpDiam(calder::PipeSizeOf(UpDiamEdit));
  calc.SetDownDiam(calder::PipeSizeOf(DownDiamEdit));
  const ScheduleList schedules = AvailableSchedules(calc.UpDiam(), calc.DownDiam());
  calc.SetSchedindex(schedules.upstreamIndex);
  calc.SetSchedindexdown(schedules.downstreamIndex);
  calder::SetItems(PipeSchedCombo, schedules.names);
}

void Tcalderform::CheckPressures(const TCvCalc& calc, bool liquid) {
  TIWUserSession& s = session_;
  auto& inlet = InletPressEdit;
  auto& outlet = OutletPressEdit;
  const double pmf = calc.PMF();
  const double atmosphere = s.GageP ? kAtmospherePsi : 0;
  const std::string br(text::kLineBreak);
  const auto message = [this](std::string m) { WebApplication().ShowMessage(std::move(m)); };
  // Each corrected entry is written with the decimals it needs to pass its
  // check when read back, whatever the unit.
  const auto inletPsia = [&](double entry) { return PressureToPsi(entry, pmf) + atmosphere; };

  if (NumberOf(inlet) < 0) {
    inlet.Text = FormatGeneral(kNegativeInletEntryPsi / pmf);
    message(std::string(text::kInvalidInlet));
  }
  // The steam correlations end at an absolute inlet pressure; the limit is
  // shown on the basis and in the unit of the entry.
  if (calc.Fluid() == kSteam && inletPsia(NumberOf(inlet)) > kSteamPressureLimitPsia) {
    inlet.Text = FixedThatHolds(PsiToPressureUnit(kSteamEntryReplacement, pmf),
                                [&](double v) { return inletPsia(v) <= kSteamPressureLimitPsia; });
    const std::string units =
        PressureLabel(s.Tables.PressureDataSet.Text(s.PressUnitRec, "UNITS"), s.GageP);
    message(std::string(text::kSteamLimitStart) +
            FormatFixed(PsiToPressureUnit(kSteamPressureLimitPsia - atmosphere, pmf), 1) + " " +
            units + std::string(text::kSteamLimitEnd) + br + std::string(text::kPleaseReenter));
  }
  const std::string belowVapour = std::string(text::kInletBelowVapour) + br +
                                  std::string(text::kInletAdjusted) + br +
                                  std::string(text::kPleaseReenter);
  const auto aboveVapour = [&](double v) { return inletPsia(v) >= calc.VP(); };
  if (liquid && s.GageP && !aboveVapour(NumberOf(inlet))) {
    message(belowVapour);
    inlet.Text = FixedThatHolds(calc.VP() / pmf - kGageVapourMargin / pmf, aboveVapour);
  }
  if (liquid && !s.GageP && !aboveVapour(NumberOf(inlet))) {
    message(belowVapour);
    inlet.Text = FixedThatHolds(calc.VP() / pmf + 1, aboveVapour);
  }
  if (!(NumberOf(outlet) < NumberOf(inlet))) {
    const double p1 = NumberOf(inlet);
    outlet.Text = FixedThatHolds(p1 - 1 / pmf, [p1](double v) { return v < p1; });
    message(std::string(text::kOutletNotBelowInlet) + br + std::string(text::kOutletAdjusted) + br +
            std::string(text::kPleaseReenter));
  }
}

void Tcalderform::ShowOutcome(const SizingOutcome& outcome) {
  TIWUserSession& s = session_;
  s.Calc().AssignProperties(outcome.Calc);
  s.RampResults = outcome.RampResults;
  s.SchedUnavailable = outcome.SchedUnavailable;
  s.SecondOpinion = outcome.SecondOpinion;
  s.Noise = outcome.Noise;
  if (!outcome.SchedUnavailable) {
    const TPipeVelocities& v = outcome.Velocities;
    s.V1Norm = v.V1Norm;
    s.V2Norm = v.V2Norm;
    s.V1NormM = v.V1NormM;
    s.V2NormM = v.V2NormM;
    if (!(NormRB.Checked || EnhMNM.Checked)) {
      s.V1Min = v.V1Min;
      s.V1Max = v.V1Max;
      s.V2Min = v.V2Min;
      s.V2Max = v.V2Max;
      s.V1MinM = v.V1MinM;
      s.V1MaxM = v.V1MaxM;
      s.V2MinM = v.V2MinM;
      s.V2MaxM = v.V2MaxM;
    }
  }
  ComposeResults(outcome);
  ShowFactors();
}

}  // namespace kesu
