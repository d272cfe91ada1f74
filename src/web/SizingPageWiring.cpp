#include "web/SizingPageWiring.h"

#include "persist/Preferences.h"
#include "persist/SizingFiles.h"
#include "persist/UserFluids.h"
#include "reports/FlowChart.h"
#include "reports/SingleCaseReport.h"

namespace kesu::web {

std::unique_ptr<Tcalderform> CreateSizingPage(ui::TWebApplication& app) {
  auto page = std::make_unique<Tcalderform>(app);
  // Saving and loading cases, preferences and user fluids (src/persist); the
  // reports and the chart (src/reports) join here.
  persist::BindSizingFileHandlers(*page);
  persist::BindPreferenceHandlers(*page);
  persist::BindUserFluidHandlers(*page);
  reports::BindReportHandlers(*page);
  reports::BindChartHandlers(*page);
  return page;
}

}  // namespace kesu::web
