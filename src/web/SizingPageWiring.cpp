#include "web/SizingPageWiring.h"

namespace kesu::web {

std::unique_ptr<Tcalderform> CreateSizingPage(ui::TWebApplication& app) {
  auto page = std::make_unique<Tcalderform>(app);
  // Saving and loading cases, preferences and user fluids (src/persist), the
  // reports and the chart (src/reports) bind here, each as
  //   page->Bind(page->SaveMenu, "click", [&page = *page](auto& p) { ... });
  // and the first-render loading of preferences as page->AddRenderHook(...).
  return page;
}

}  // namespace kesu::web
