// The results grid, the travel text and the notifications, composed from the
// calculator's state after the normal-flow calculation.
#include <cmath>
#include <string>

#include "calc/Constants.h"
#include "calc/FluidType.h"
#include "calc/NumberFormat.h"
#include "calc/PipingGeometry.h"
#include "refdata/Units.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/CalderTexts.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

using namespace ui;
namespace text = calder_text;

namespace {

// Rows of the results grid.
enum ResultRow : std::size_t {
  kResultsHeader = 0,
  kCvRow = 1,
  kSelectedRow = 2,
  kUsingRow = 3,
  kFluidHeader = 7,
  kFluidRow = 8,
  kProperty1Row = 9,
  kProperty4Row = 12,
  kAdditionalHeader = 13,
  kFactorRow = 14,
  kDeltaPMaxRow = 15,
  kP1VelocityRow = 16,
  kP2VelocityRow = 17,
  kNotificationsHeader = 18,
  kWarningRow = 19,
};

constexpr const char* kHeaderBackground = "#00008B";  // dark blue
constexpr const char* kHeaderText = "#FFFFFF";
// Travel outside 20 % to 85 % is outside the effective control range.
constexpr double kMinControlTravel = 20;
constexpr double kMaxControlTravel = 85;

// auto(x, y): x with the decimals that DisplayDecimals gives for y (for x's
// own when y has no value); a value that has none says so in words.
std::string Auto(double x, double y) {
  if (!std::isfinite(x)) return std::string(text::kNoValue);
  return FormatFixed(x, DisplayDecimals(std::isfinite(y) ? y : x));
}

void SetRow(TGrid& grid, std::size_t row, std::string_view label, std::string value) {
  grid.Cell(row, 0).Text = std::string(label);
  grid.Cell(row, 1).Text = std::move(value);
}

}  // namespace

void Tcalderform::FormatResultGrid() {
  auto& grid = ResultGrid;
  const std::pair<std::size_t, std::string_view> headers[] = {
      {kResultsHeader, text::kHeaderResults},
      {kFluidHeader, text::kHeaderDesignFluid},
      {kAdditionalHeader, text::kHeaderAdditional},
      {kNotificationsHeader, text::kHeaderNotifications}};
  for (std::size_t row = 0; row < grid.RowCount(); ++row) grid.Cell(row, 0).Align = TAlign::Right;
  for (const auto& [row, caption] : headers) {
    for (std::size_t col = 0; col < 2; ++col) {
      TGridCell& cell = grid.Cell(row, col);
      cell.Color = kHeaderBackground;
      cell.FontColor = kHeaderText;
      cell.Align = TAlign::Left;
    }
    grid.Cell(row, 1).Text = std::string(caption);
  }
}

void Tcalderform::ComposeResults(const SizingOutcome& outcome) {
  TIWUserSession& s = session_;
  const TCvCalc& calc = outcome.Calc;
  auto& grid = ResultGrid;
  const bool normalView = NormRB.Checked || EnhMNM.Checked;
  const bool onOff = OnOffRb.Checked;
  const std::string size = SizeCombo.Text();
  const std::string percent = CvPercedit.Text;
  const double cv = calc.CalculatedCv();

  // Results.
  const std::string atPercent = " @ " + percent + "%";
  const auto controlRows = [&] {
    SetRow(grid, kSelectedRow, text::kSelectedCv, Auto(calc.ListCv(), cv) + atPercent);
    SetRow(grid, kUsingRow, text::kUsing, size + " in " + s.Controldata.Trim);
  };
  const auto onOffRows = [&] {
    SetRow(grid, kSelectedRow, text::kSelectedCv, Auto(calc.ListCv(), cv) + " @ 100%");
    SetRow(grid, kUsingRow, text::kUsing, size);
  };
  // The valve's rows and travel: an on/off valve has no travel to show, in
  // every view.
  const auto valveRows = [&] {
    if (onOff) {
      onOffRows();
      s.TravelNormal = "100";
    } else {
      controlRows();
      s.TravelNormal = percent;
    }
  };
  if (calc.CalcforCv()) {
    if (normalView) {
      SetRow(grid, kCvRow, text::kCalculatedCv, Auto(cv, cv));
      valveRows();
    } else {
      const auto& ramp = outcome.RampResults;
      const double norm = ramp[kNormalFlowResult].Cv, min = ramp[kMinFlowResult].Cv,
                   max = ramp[kMaxFlowResult].Cv;
      SetRow(grid, kCvRow, text::kCalculatedCv,
             "Norm: " + Auto(norm, norm) + "     (" + "Min: " + Auto(min, min) + ")     (" +
                 "Max: " + Auto(max, max) + ")");
      valveRows();
    }
  } else {
    SetRow(grid, kCvRow, text::kCalculatedFlow,
           Auto(calc.Flow(), calc.Flow()) + " " + s.FlowShortLabel);
    if (onOff) {
      onOffRows();
    } else {
      controlRows();
      s.TravelNormal = percent;
    }
  }

  // Design fluid.
  const bool nonAmbient = s.NonAmbientData.NonAmbient;
  const std::string fluidName = nonAmbient ? s.NonAmbientData.Name : MaterialCombo.Text();
  SetRow(grid, kFluidRow, text::kFluid, fluidName);
  s.Printvar.Material = fluidName;
  const double pmf = calc.PMF();
  const std::string pUnit = pmf == 1.0
                                ? std::string(kFluidPressureLabel)
                                : " " + s.Tables.PressureDataSet.Text(s.PressUnitRec, "UNITS");
  const TMaterial& m = s.NonAmbientData;
  const double visc = nonAmbient ? m.Visc : calc.Visc();
  const double sg = nonAmbient ? m.SG : calc.SG();
  for (std::size_t row = kProperty1Row; row <= kProperty4Row; ++row)
    grid.SetRowVisible(row, calc.Fluid() != kSteam);
  if (calc.Fluid() == kLiquid) {
    SetRow(grid, kProperty1Row, text::kVapourPressure,
           FormatFixed((nonAmbient ? m.VapPress : calc.VP()) / pmf, 2) + pUnit);
    SetRow(grid, kProperty1Row + 1, text::kCriticalPressure,
           FormatFixed((nonAmbient ? m.CritPress : calc.CP()) / pmf, 2) + pUnit);
  } else if (calc.Fluid() == kGas) {
    SetRow(grid, kProperty1Row, text::kSpecHeatRatio,
           FormatGeneral(nonAmbient ? m.SpecHeat : calc.SpecHeat()));
    SetRow(grid, kProperty1Row + 1, text::kCompressibility,
           FormatGeneral(nonAmbient ? m.Compress : calc.Compress()));
  }
  if (calc.Fluid() != kSteam) {
    SetRow(grid, kProperty1Row + 2, text::kViscosity,
           FormatGeneral8(visc) + std::string(kViscosityLabel));
    SetRow(grid, kProperty4Row, text::kSpecificGravity, FormatGeneral8(sg));
  }

  // Additional flow information.
  const std::string deltaPMax = FormatFixed(calc.Dpm() / pmf, 1);
  if (LiquidRB.Checked) {
    grid.SetRowVisible(kDeltaPMaxRow, true);
    SetRow(grid, kFactorRow, text::kFL, FormatFixed(calc.Prf(), 2));
    SetRow(grid, kDeltaPMaxRow, text::kDeltaPMax, deltaPMax);
  } else {
    SetRow(grid, kFactorRow, text::kCalculatedXt,
           FormatFixed(onOff ? calc.Xt() : s.Controldata.Xt, 2));
    const bool warned = !calc.FlowWarning().empty();
    grid.SetRowVisible(kDeltaPMaxRow, warned);
    if (warned) SetRow(grid, kDeltaPMaxRow, text::kDeltaPMax, deltaPMax);
  }

  ComposeVelocities(outcome, normalView);
  ComposeNotifications();
  ComposeAdvice(outcome);
  ComposeSecondOpinion(outcome.SecondOpinion);
  ComposeNoise(outcome.Noise);
  if (outcome.FpUndefined) {
    // Said beside whatever the flow warning is (the capacity is still checked).
    const std::string fp = std::string(text::kFpUndefinedStart) + FormatFixed(calc.ValveSize(), 2) +
                           std::string(text::kFpUndefinedValve) + FormatGeneral(calc.UpDiam()) +
                           std::string(text::kFpUndefinedInlet) + FormatGeneral(calc.DownDiam()) +
                           std::string(text::kFpUndefinedEnd);
    SonicMessage.Caption =
        NotificationRegion.Visible ? SonicMessage.Caption + std::string(text::kLineBreak) + fp : fp;
    NotificationRegion.Visible = true;
  }
}

void Tcalderform::ComposeVelocities(const SizingOutcome& outcome, bool normalView) {
  auto& grid = ResultGrid;
  if (outcome.SchedUnavailable) {
    SetRow(grid, kP1VelocityRow, text::kP1Velocity, std::string(text::kUnavailable));
    SetRow(grid, kP2VelocityRow, text::kP2Velocity, std::string(text::kUnavailable));
    return;
  }
  const TPipeVelocities& v = outcome.Velocities;
  if (!std::isfinite(v.V1Norm) || !std::isfinite(v.V2Norm)) {
    SetRow(grid, kP1VelocityRow, text::kP1Velocity, std::string(text::kUnavailable));
    SetRow(grid, kP2VelocityRow, text::kP2Velocity, std::string(text::kUnavailable));
    return;
  }
  std::string row16 = VelocityText(v.V1Norm, v.V1NormM);
  std::string row17 = VelocityText(v.V2Norm, v.V2NormM);
  if (!normalView) {
    const auto minMax = [](double min, double minM, double max, double maxM) {
      return " Min: " + FormatFixed(min, 1) + " (" + FormatFixed(minM, 1) + ") " +
             " Max: " + FormatFixed(max, 1) + " (" + FormatFixed(maxM, 1) + ") ";
    };
    row16 += minMax(v.V1Min, v.V1MinM, v.V1Max, v.V1MaxM);
    row17 += minMax(v.V2Min, v.V2MinM, v.V2Max, v.V2MaxM);
  }
  SetRow(grid, kP1VelocityRow, text::kP1Velocity, row16);
  SetRow(grid, kP2VelocityRow, text::kP2Velocity, row17);
}

void Tcalderform::ComposeNotifications() {
  TIWUserSession& s = session_;
  TCvCalc& calc = s.Calc();
  auto& grid = ResultGrid;
  auto& panel = NotificationRegion;
  const bool controlCvMode = calc.CalcforCv() && !calc.linTaper();
  const auto travelWarning = [&](std::string_view warning) {
    SetRow(grid, kWarningRow, text::kTravelWarningLabel, std::string(warning));
    panel.Visible = false;
    calc.SetFlowWarning(std::string(warning));
  };
  if (!calc.FlowWarning().empty()) {
    if (calc.FlowWarning() == kWarningSonic && calc.Fluid() == kGas) {
      panel.Visible = true;
      SonicMessage.Caption = std::string(text::kSonicMessage);
      calc.SetFlowWarning(std::string(text::kSonicMessage));
      SetRow(grid, kWarningRow, "", "");
    } else {
      panel.Visible = false;
      SetRow(grid, kWarningRow, text::kFlowWarningLabel, calc.FlowWarning());
    }
  } else if (controlCvMode && calder::NumberOf(s.TravelNormal) < kMinControlTravel) {
    travelWarning(text::kBelowControlRange);
  } else if (controlCvMode && calder::NumberOf(s.TravelNormal) > kMaxControlTravel) {
    travelWarning(text::kAboveControlRange);
  } else {
    SetRow(grid, kWarningRow, "", "");
    panel.Visible = false;
  }
}

}  // namespace kesu
