#pragma once

#include "ui/Page.h"

namespace kesu {

// Adds the navigation bar both pages share (text links to the brand sites,
// the home and support pictures) inside `parent` and binds its links.
// Returns the bar so a page can add its own controls to it.
ui::TRegion& AddNavigationBar(ui::TPage& page, ui::TControl* parent = nullptr);

}  // namespace kesu
