#pragma once

#include <memory>

#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"

namespace kesu::web {

// The one place where the sizing page meets the layers above it: builds the
// page (which binds its own sizing handlers) and connects the menu entries,
// buttons and render hooks whose handlers live in src/persist and
// src/reports. A lower layer never includes a higher one; this file may
// include them all.
std::unique_ptr<Tcalderform> CreateSizingPage(ui::TWebApplication& app);

}  // namespace kesu::web
