#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/Page.h"
#include "workflow/SizingPage.h"

// Saving and loading cases: File, Save downloads a sizing file (".ksf", one
// case save string as Windows-1252 text) or, with Enter in the name box,
// keeps the case in a saved-case cookie; File, Load restores an uploaded
// sizing file or a saved-case cookie chosen from a list.
namespace kesu::persist {

// An upload larger than this is no sizing file: a case save string is a few
// hundred bytes, and the bound keeps what one session holds small.
inline constexpr std::size_t kMaxSizingFileBytes = std::size_t{64} * 1024;

// The first entry of the saved-case list, chosen when nothing is.
inline constexpr std::string_view kNoSavedCaseChosen = "--Select a file --";

// Handlers of the sizing page's save and load controls (session: page.Session()).
void SaveMenuClick(Tcalderform& page, const ui::TEventParams& params);
void savebuttonClick(Tcalderform& page, const ui::TEventParams& params);
void SaveAsEditAsyncKeyDown(Tcalderform& page, const ui::TEventParams& params);
void LoadMenuClick(Tcalderform& page, const ui::TEventParams& params);
void LoadbuttonClick(Tcalderform& page, const ui::TEventParams& params);
void LoadComboChange(Tcalderform& page, const ui::TEventParams& params);

// The bytes of a sizing file holding `caseSaveString`. A character that
// Windows-1252 has no byte for is refused with a ui::TUserError naming it and
// the field that holds it.
std::string SizingFileBytes(std::string_view caseSaveString);

// The case save string of an uploaded sizing file: at most
// kMaxSizingFileBytes of Windows-1252 text, a line end at its end allowed.
// Anything else (a NUL byte or another control character) is refused with a
// ui::TUserError.
std::string SizingFileText(std::string_view bytes);

// Connects the handlers of sizing files and saved-case cookies (File, Save and Load) to the page's
// controls (called by the wiring point in src/web).
void BindSizingFileHandlers(Tcalderform& page);

}  // namespace kesu::persist
