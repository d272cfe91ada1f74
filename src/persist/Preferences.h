#pragma once

#include "ui/Page.h"
#include "workflow/SizingPage.h"

// The user preference: a preset case and four switches, kept for a day in the
// browser's "KesuUserPreference" cookie, applied once per session when the
// sizing page is first shown, and changed through the Preferences and
// Advanced tools menus. Every function works on the page's own session.
namespace kesu::persist {

// Writes the preference cookie from the session's switches; the preset is
// the current case while "Set Current Sizing as Preset" is on, otherwise the
// fixed default text. Keeps the line in the session's PreferenceList.
void SavePreferences(Tcalderform& page);

// Applies every preference cookie of the request in four steps (autoload the
// user fluids, the preset case, the advanced tools with recursive Fʟ,
// suppressed warnings). Each step reads and checks its fields before it
// changes anything; a step that fails shows its own message and the next
// step still runs.
void LoadPreferences(Tcalderform& page);

// Render hook of the sizing page: applies the preference at the first render
// of the session's sizing page only.
void IWAppFormRender(Tcalderform& page);

// Menu commands; each one saves the preference.
void Current1Click(Tcalderform& page, const ui::TEventParams& params);
void ReverttoDefault1Click(Tcalderform& page, const ui::TEventParams& params);
void AutoloadUserFluids1Click(Tcalderform& page, const ui::TEventParams& params);
void AutoloadAdvancedtools1Click(Tcalderform& page, const ui::TEventParams& params);
void SuppresWarnings1Click(Tcalderform& page, const ui::TEventParams& params);

// Connects the handlers of the preference cookie, its menu commands and its loading at the first
// render to the page's controls (called by the wiring point in src/web).
void BindPreferenceHandlers(Tcalderform& page);

}  // namespace kesu::persist
