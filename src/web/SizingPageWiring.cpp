#include "web/SizingPageWiring.h"

#include "persist/Preferences.h"
#include "persist/SizingFiles.h"
#include "persist/UserFluids.h"
#include "reports/DatasheetMenu.h"
#include "reports/FlowChart.h"
#include "reports/Sequences.h"
#include "reports/SingleCaseReport.h"

namespace kesu::web {

std::unique_ptr<Tcalderform> CreateSizingPage(ui::TWebApplication& app) {
  auto page = std::make_unique<Tcalderform>(app);
  // Saving and loading cases, preferences and user fluids (src/persist); the
  // reports, the chart, the sequences and the data sheet (src/reports) join
  // here.
  persist::BindSizingFileHandlers(*page);
  persist::BindPreferenceHandlers(*page);
  persist::BindUserFluidHandlers(*page);
  reports::BindReportHandlers(*page);
  reports::BindChartHandlers(*page);
  reports::BindSequenceHandlers(*page);
  reports::BindDatasheetHandlers(*page);
  return page;
}

}  // namespace kesu::web
