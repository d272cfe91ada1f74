// The details of the results: the factors behind the last sizing's answer,
// in a region the user opens and closes.
#include <string>
#include <vector>

#include "workflow/CalderTexts.h"
#include "workflow/SizingDetails.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

namespace text = calder_text;

namespace {

constexpr std::size_t kDetailsColumns = 2;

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
  const std::vector<TDetailRow> rows = SizingDetailRows(
      session_.Calc().Factors(), session_.Noise[kNormalFlowResult], session_.SecondOpinion);
  DetailsGrid.SetSize(rows.size(), kDetailsColumns);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    DetailsGrid.Cell(r, 0).Text = std::string(rows[r].label);
    DetailsGrid.Cell(r, 1).Text = rows[r].value;
    DetailsGrid.SetRowVisible(r, !rows[r].value.empty());
  }
}

}  // namespace kesu
