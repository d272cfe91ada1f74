#pragma once

#include "ui/Page.h"
#include "workflow/SizingPage.h"

// Report, Datasheet: the customer data sheet page over the sizing page, and
// its Report picture producing the "Datasheet" report.
namespace kesu::reports {

// Takes the process texts from the last sizing run, then shows a data sheet
// page holding the entries typed earlier in the session; its Report picture
// keeps the entries and produces the report.
void Datasheetmenuitem1Click(Tcalderform& page, const ui::TEventParams& params);

// Connects Report, Datasheet to its handler (called by the wiring point in
// src/web).
void BindDatasheetHandlers(Tcalderform& page);

}  // namespace kesu::reports
