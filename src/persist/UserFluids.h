#pragma once

#include "ui/Page.h"
#include "workflow/SizingPage.h"

// User fluids: fluids saved from the fluid panel into "UserMaterialN" cookies
// that last five years, and loaded back into the session's fluid lists. Every
// function works on the page's own session.
namespace kesu::persist {

// Reads the "UserMaterial…" cookies of the request, rebuilds the fluid lists
// from the tables and inserts the readable user fluids at their tops (user
// liquids and gases first, in cookie order), then sizes. A cookie that cannot
// be read (a name past kMaxFluidNameChars among the reasons) is left out with
// a message; the others load. Cookies past the first kMaxUserFluids are left
// out with one message that counts them.
void LoadUserFluids(Tcalderform& page);

// "Load User Data".
void LoadUserButtonClick(Tcalderform& page, const ui::TEventParams& params);
// "Save as User Data": writes the fluid of the panel into a new cookie whose
// number no cookie of the request holds, so no saved fluid is ever replaced.
// A name past kMaxFluidNameChars, or a browser already holding
// kMaxUserFluids saved fluids, is refused with a message.
void SaveUserButtonClick(Tcalderform& page, const ui::TEventParams& params);
// "Delete Saved Fluid": expires the cookie of the loaded user fluid named in
// the panel; a name that is no loaded user fluid is refused with a message.
void DeleteFluidButtonClick(Tcalderform& page, const ui::TEventParams& params);

// Connects the handlers of user fluids saved, loaded and deleted from the fluid panel to the page's
// controls (called by the wiring point in src/web).
void BindUserFluidHandlers(Tcalderform& page);

}  // namespace kesu::persist
