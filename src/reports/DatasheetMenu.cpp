/*
 * Handles the data sheet menu click: the sizing page runs Preparedatasheet, then a new data sheet
 * page is shown whose Report control stores the entries and renders the report.
 */
#include "reports/DatasheetMenu.h"

#include <memory>
#include <utility>

#include "reports/DatasheetReport.h"
#include "ui/WebApplication.h"
#include "workflow/DatasheetPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {

void Datasheetmenuitem1Click(Tcalderform& page, const ui::TEventParams& /*params*/) {
  page.Preparedatasheet();
  ui::TWebApplication& app = page.WebApplication();
  TIWUserSession& session = page.Session();
  auto sheet = std::make_unique<TDatasheet>(app, session);
  TDatasheet& datasheet = *sheet;
  // The handler holds references. Moving the unique_ptr does not move the page object, but app and
  // session must outlive the page.
  datasheet.Bind(datasheet.Reportbutton, "click",
                 [&datasheet, &app, &session](const ui::TEventParams& /*params*/) {
                   datasheet.StoreEntries();
                   GenerateDSreport(app, session);
                 });
  app.ShowPage(std::move(sheet));
}

void BindDatasheetHandlers(Tcalderform& page) {
  ui::BindPageHandler(page, page.Datasheetmenuitem1, "click", Datasheetmenuitem1Click);
}

}  // namespace kesu::reports
