// The details of the results: the factors behind the last sizing's answer,
// in a region the user opens and closes.
#include <cmath>
#include <string>
#include <vector>

#include "calc/NumberFormat.h"
#include "workflow/CalderTexts.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

namespace text = calder_text;

namespace {

// Significant digits of a factor: enough to check a hand calculation.
constexpr int kFactorDigits = 4;
constexpr std::size_t kDetailsColumns = 2;

std::string Number(double value, std::string_view unit = {}) {
  return FormatGeneral(value, kFactorDigits) + std::string(unit);
}

}  // namespace

void Tcalderform::DetailsButtonClick(const ui::TEventParams&) {
  DetailsRegion.Visible = !DetailsRegion.Visible;
  DetailsButton.Caption =
      std::string(DetailsRegion.Visible ? text::kHideDetails : text::kShowDetails);
  if (DetailsRegion.Visible) ShowFactors();
}

void Tcalderform::ShowFactors() {
  // Filled while open only: closed, the details cost a sizing nothing and
  // add nothing to its answer; opening them fills them.
  if (!DetailsRegion.Visible) return;
  const TSizingFactors& f = session_.Calc().Factors();
  const TNoiseEstimate& noise = session_.Noise[kNormalFlowResult];
  struct Row {
    std::string_view label;
    std::string value;  // empty: the factor does not apply; the row is hidden
  };
  const auto number = [](double value, std::string_view unit = {}) {
    return std::isnan(value) ? std::string() : Number(value, unit);
  };
  std::string fr = number(f.FR);
  if (!fr.empty() && !f.Regime.empty()) fr += " (" + f.Regime + ")";
  const std::vector<Row> rows = {
      {text::kDetailsP1, number(f.P1, text::kPsia)},
      {text::kDetailsP2, number(f.P2, text::kPsia)},
      {text::kDetailsDeltaP, number(f.DeltaP, text::kPsi)},
      {text::kDetailsX, number(f.X)},
      // Fp applies to every sizing; where it has no value, say so.
      {text::kDetailsFp, std::isnan(f.Fp) ? std::string(text::kDetailsNoFp) : Number(f.Fp)},
      {text::kDetailsFL, number(f.FL)},
      {text::kDetailsFF, number(f.FF)},
      {text::kDetailsDeltaPMax, number(f.DeltaPMax, text::kPsi)},
      {text::kDetailsSigma, number(f.Sigma)},
      {text::kDetailsFR, fr},
      {text::kDetailsRev, number(f.Rev)},
      {text::kDetailsFk, number(f.Fk)},
      {text::kDetailsXT, number(f.XT)},
      {text::kDetailsXChoked, number(f.XChoked)},
      {text::kDetailsY, number(f.Y)},
      {text::kDetailsChoked, f.Why},
      {text::kDetailsNoise, noise.valid
                                ? FormatFixed(noise.level, 1) +
                                      std::string(text::kDetailsNoiseUnit) + ", " + noise.condition
                                : noise.problem},
  };
  DetailsGrid.SetSize(rows.size(), kDetailsColumns);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    DetailsGrid.Cell(r, 0).Text = std::string(rows[r].label);
    DetailsGrid.Cell(r, 1).Text = rows[r].value;
    DetailsGrid.SetRowVisible(r, !rows[r].value.empty());
  }
}

}  // namespace kesu
