// Beside the results: advice (velocities above the usual limits, the
// proposed valve, the travel of the normal Cv), the answer of the standard's
// equations and the predicted noise. None changes a result or a warning;
// each is said in a place of its own.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/FluidType.h"
#include "calc/NumberFormat.h"
#include "calc/VelocityLimits.h"
#include "workflow/CalderTexts.h"
#include "workflow/SizingDetails.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"
#include "workflow/ValveCatalogue.h"

namespace kesu {

namespace text = calder_text;

void Tcalderform::ComposeAdvice(const SizingOutcome& outcome) {
  const TCvCalc& calc = outcome.Calc;
  const TPipeVelocities& v = outcome.Velocities;
  const bool minMax = MMNRB.Checked;
  const bool liquid = calc.Fluid() == kLiquid;
  // The speed of sound where each pipe's velocity is taken: an ideal gas
  // keeps its temperature through the valve; steam by its state at P1 and P2.
  const TSizingFactors& f = calc.Factors();
  double c1 = NAN;
  double c2 = NAN;
  if (calc.Fluid() == kGas) {
    c1 = c2 = GasSpeedOfSound(calc.SpecHeat(), calc.InTemp(), calc.SG());
  } else if (!liquid) {
    c1 = SteamSpeedOfSound(calc.SpecHeat(), f.P1, calc.GVFp1());
    c2 = SteamSpeedOfSound(calc.SpecHeat(), f.P2, calc.GVF());
  }

  std::vector<std::string> lines;
  const auto check = [&](std::string_view pipe, double velocity, double speedOfSound, bool atMax) {
    if (!std::isfinite(velocity)) return;
    std::string line(pipe);
    if (liquid) {
      if (velocity <= kLiquidVelocityLimitFtPerS) return;
      line += FormatFixed(velocity, 1) + std::string(text::kAdviceFtPerS);
      if (atMax) line += text::kAdviceAtMaxFlow;
      line += std::string(text::kAdviceAbove) + FormatGeneral(kLiquidVelocityLimitFtPerS) +
              std::string(text::kAdviceLiquidLimit);
    } else {
      const double mach = velocity / speedOfSound;
      if (!(mach > kGasMachLimit)) return;
      line += std::string(text::kAdviceMach) + FormatFixed(mach, 2) + " (" +
              FormatFixed(velocity, 1) + std::string(text::kAdviceFtPerS) + ")";
      if (atMax) line += text::kAdviceAtMaxFlow;
      line += std::string(text::kAdviceAbove) + std::string(text::kAdviceMach) +
              FormatGeneral(kGasMachLimit) + std::string(text::kAdviceGasLimit);
    }
    lines.push_back(std::move(line));
  };
  if (!outcome.SchedUnavailable) {
    // The highest velocity of each pipe: at maximum flow when there is one.
    check(text::kAdviceP1Pipe, minMax ? v.V1Max : v.V1Norm, c1, minMax);
    check(text::kAdviceP2Pipe, minMax ? v.V2Max : v.V2Norm, c2, minMax);
  }
  check(text::kAdviceValveOutlet, minMax ? v.VValveMax : v.VValveNorm, c2, minMax);
  if (calc.CalcforCv()) ProposeValve(outcome, lines);
  std::string caption;
  for (const auto& line : lines) {
    if (!caption.empty()) caption += text::kLineBreak;
    caption += line;
  }
  AdviceMessage.Caption = caption;
  AdviceRegion.Visible = !lines.empty();
}

// In Cv sizing: the smallest listed valve that covers the largest required
// Cv (control valves at no more than 90 % travel), judged on the Cv this
// sizing requires; and in control sizing the travel at which the selected
// trim passes the normal Cv.
void Tcalderform::ProposeValve(const SizingOutcome& outcome, std::vector<std::string>& lines) {
  const TIWUserSession& s = session_;
  const bool onOff = OnOffRb.Checked;
  const double normal = outcome.RampResults[kNormalFlowResult].Cv;
  const double required =
      MMNRB.Checked ? std::max(normal, outcome.RampResults[kMaxFlowResult].Cv) : normal;
  if (!std::isfinite(required)) return;
  const std::string requiredText = FormatFixed(required, 2);
  const auto& table = onOff ? s.Tables.OnOffDataSet : s.Tables.CharseatsDataSet;
  const auto proposal = SmallestCoveringValve(ProposalCandidatesOf(table, onOff), required);
  if (!proposal) {
    lines.push_back(std::string(text::kAdviceNoneCovers) + requiredText);
  } else if (onOff) {
    lines.push_back(std::string(text::kAdviceProposed) + proposal->entry +
                    std::string(text::kAdviceListedCv) + FormatGeneral(proposal->cv) +
                    std::string(text::kAdviceCovers) + requiredText);
  } else {
    lines.push_back(std::string(text::kAdviceProposed) + proposal->entry +
                    std::string(text::kAdviceRoundPortCv) + FormatFixed(proposal->cv, 2) +
                    std::string(text::kAdviceAtTravel) + FormatGeneral(kMaxProposalTravelPercent) +
                    std::string(text::kAdviceTravelPercent) + std::string(text::kAdviceCovers) +
                    requiredText);
  }
  const auto chosen = ChosenTrim();
  if (onOff || !chosen || !std::isfinite(normal)) return;
  const auto travel =
      TravelForCv(s.Tables.CharseatsDataSet, chosen->trim, chosen->sizeEntry, normal);
  lines.push_back(travel ? std::string(text::kAdviceTrimPasses) + FormatFixed(normal, 2) +
                               std::string(text::kAdviceAtTravel) + FormatFixed(*travel, 1) +
                               std::string(text::kAdviceTravelPercent)
                         : std::string(text::kAdviceTrimShort) + FormatFixed(normal, 2));
}

void Tcalderform::ComposeSecondOpinion(const TSecondOpinion& o) {
  SecondOpinionLabel.Caption = std::string(text::kSecondOpinionPrefix) + SecondOpinionText(o);
  SecondOpinionLabel.Visible = true;
}

void Tcalderform::ComposeNoise(const std::array<TNoiseEstimate, 3>& noise) {
  TIWUserSession& s = session_;
  const bool minMax = MMNRB.Checked;
  const TNoiseEstimate& normal = noise[kNormalFlowResult];
  const auto level = [](const TNoiseEstimate& e) {
    return e.valid ? FormatFixed(e.level, 1) : std::string(text::kNoiseNone);
  };
  // The reports' noise texts: the level of each flow the sizing has.
  const auto print = [&](const TNoiseEstimate& e, bool shown) {
    return shown && e.valid ? std::string(text::kPrintNoisePrefix) + FormatFixed(e.level, 1) +
                                  std::string(text::kPrintNoiseUnit)
                            : std::string();
  };
  s.Printvar.NoiseNorm = print(normal, true);
  s.Printvar.NoiseMin = print(noise[kMinFlowResult], minMax);
  s.Printvar.NoiseMax = print(noise[kMaxFlowResult], minMax);

  std::string caption(LiquidRB.Checked ? text::kNoiseLiquid : text::kNoiseGas);
  if (!normal.valid) {
    caption += std::string(text::kNoiseNoEstimate) + normal.problem + ")";
  } else if (minMax) {
    caption += std::string(text::kNoiseNorm) + level(normal) + std::string(text::kNoiseMin) +
               level(noise[kMinFlowResult]) + std::string(text::kNoiseMax) +
               level(noise[kMaxFlowResult]) + std::string(text::kNoiseUnit);
  } else {
    caption += level(normal) + std::string(text::kNoiseUnit) + ", " + normal.condition;
  }
  NoiseLabel.Caption = caption;
  NoiseLabel.Visible = true;
}

}  // namespace kesu
