#include "workflow/SizingDetails.h"

#include <cmath>

#include "calc/NumberFormat.h"
#include "workflow/CalderTexts.h"

namespace kesu {

namespace text = calder_text;

namespace {

// Significant digits of a factor: enough to check a hand calculation.
constexpr int kFactorDigits = 4;

// A factor's value, or nothing where it does not apply (NaN).
std::string Number(double value, std::string_view unit = {}) {
  return std::isnan(value) ? std::string()
                           : FormatGeneral(value, kFactorDigits) + std::string(unit);
}

}  // namespace

std::string SecondOpinionText(const TSecondOpinion& o) {
  if (!o.valid) return std::string(text::kSecondOpinionNoAnswer) + o.problem + ")";
  std::string t = o.flowMode ? std::string(text::kSecondOpinionFlow) +
                                   FormatFixed(o.value, DisplayDecimals(o.value))
                             : std::string(text::kSecondOpinionCv) + FormatFixed(o.value, 2);
  // Shown to 0.01 %; a difference that rounds to nothing has no sign.
  constexpr double kShownResolution = 0.005;
  const double differs =
      std::abs(o.differencePercent) < kShownResolution ? 0.0 : o.differencePercent;
  return t + std::string(text::kSecondOpinionDiffers) + FormatFixed(differs, 2) +
         std::string(text::kSecondOpinionPercent);
}

std::vector<TDetailRow> SizingDetailRows(const TSizingFactors& f, const TNoiseEstimate& noise,
                                         const TSecondOpinion& opinion) {
  std::string fr = Number(f.FR);
  if (!fr.empty() && !f.Regime.empty()) fr += " (" + f.Regime + ")";
  return {
      {text::kDetailsP1, Number(f.P1, text::kPsia)},
      {text::kDetailsP2, Number(f.P2, text::kPsia)},
      {text::kDetailsDeltaP, Number(f.DeltaP, text::kPsi)},
      {text::kDetailsX, Number(f.X)},
      // Fp applies to every sizing; where it has no value, say so.
      {text::kDetailsFp, std::isnan(f.Fp) ? std::string(text::kDetailsNoFp) : Number(f.Fp)},
      {text::kDetailsFL, Number(f.FL)},
      {text::kDetailsFF, Number(f.FF)},
      {text::kDetailsDeltaPMax, Number(f.DeltaPMax, text::kPsi)},
      {text::kDetailsSigma, Number(f.Sigma)},
      {text::kDetailsFR, fr},
      {text::kDetailsRev, Number(f.Rev)},
      {text::kDetailsFk, Number(f.Fk)},
      {text::kDetailsXT, Number(f.XT)},
      {text::kDetailsXChoked, Number(f.XChoked)},
      {text::kDetailsY, Number(f.Y)},
      {text::kDetailsChoked, f.Why},
      {text::kDetailsNoise, noise.valid
                                ? FormatFixed(noise.level, 1) +
                                      std::string(text::kDetailsNoiseUnit) + ", " + noise.condition
                                : noise.problem},
      {text::kDetailsSecondOpinion, SecondOpinionText(opinion)},
  };
}

}  // namespace kesu
