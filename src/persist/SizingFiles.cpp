// File, Save and Load: sizing files downloaded and uploaded, and cases kept
// in saved-case cookies.
#include "persist/SizingFiles.h"

#include <algorithm>
#include <cstdio>

#include "calc/TextLists.h"
#include "persist/CaseSaveString.h"
#include "persist/SavedCase.h"
#include "persist/SavedCaseCookie.h"
#include "persist/Windows1252.h"
#include "ui/Encoding.h"
#include "ui/UserError.h"
#include "ui/WebApplication.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::persist {

namespace {

constexpr std::string_view kSaveAsCaption = "Save As:";
constexpr std::string_view kLoadCaption = "Load:";
constexpr std::string_view kEnterFileName = "Please enter a filename to save as.";
constexpr std::string_view kSelectFile = "Please select a file to load.";
constexpr std::string_view kSuccessfullySaved = " Successfully saved";
constexpr std::string_view kSizingFileExtension = ".ksf";
constexpr std::string_view kSizingFileType = "application/ksf";
constexpr std::string_view kNotASizingFile = "This is not a sizing file: ";

// Browsers keep a cookie of at most 4096 bytes of name and value (RFC 6265,
// section 6.1); a longer one would be dropped without a word.
constexpr std::size_t kMaxCookieBytes = 4096;

// Bytes that Windows-1252 leaves undefined: no text holds them.
constexpr std::string_view kUndefinedBytes = "\x81\x8D\x8F\x90\x9D";

// The name a saved-case cookie line ("Kesusave<name>=<value>", as the browser
// sent it) is offered under: its name decoded, without the prefix.
std::string SavedCaseName(std::string_view line) {
  const std::string_view encoded = line.substr(0, line.find('='));
  std::string name = ui::UrlFormDecode(encoded).value_or(std::string(encoded));
  const std::size_t prefix = kSavedCaseCookiePrefix.size();
  if (name.size() >= prefix &&
      EqualsIgnoreCase(std::string_view(name).substr(0, prefix), kSavedCaseCookiePrefix)) {
    name.erase(0, prefix);
  }
  return name;
}

}  // namespace

std::string SizingFileBytes(std::string_view caseSaveString) {
  TWindows1252Bytes encoded = EncodeWindows1252(caseSaveString);
  if (!encoded.Unencodable) return std::move(encoded.Bytes);
  // Texts of the string hold no ";", so the separators before the character
  // count the fields before the one that holds it.
  const auto field = static_cast<std::size_t>(
      std::count(caseSaveString.begin(),
                 caseSaveString.begin() + static_cast<std::ptrdiff_t>(encoded.UnencodableAt), ';'));
  const std::string what = field < std::size(kSaveStringFields)
                               ? std::string(kSaveStringFields[field])
                               : std::string("case");
  throw ui::TUserError("This case cannot be saved as a sizing file: the " + what + " contains " +
                       DescribeCharacter(*encoded.Unencodable) +
                       ", which a sizing file (Windows-1252 text) cannot hold");
}

std::string SizingFileText(std::string_view bytes) {
  if (bytes.size() > kMaxSizingFileBytes) {
    throw ui::TUserError(std::string(kNotASizingFile) + "it is larger than " +
                         std::to_string(kMaxSizingFileBytes / 1024) + " KiB");
  }
  // Files are written without a line end; one added by an editor is harmless.
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.remove_suffix(1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x20 || b == 0x7F || kUndefinedBytes.find(bytes[i]) != std::string_view::npos) {
      char detail[64];
      std::snprintf(detail, sizeof detail, "it is not text (byte 0x%02X at position %zu)",
                    static_cast<unsigned>(b), i + 1);
      throw ui::TUserError(std::string(kNotASizingFile) + detail);
    }
  }
  return DecodeWindows1252(bytes);
}

void SaveMenuClick(Tcalderform& page, const ui::TEventParams&) {
  page.SaveAsEdit.Visible = true;
  page.savebutton.Visible = true;
  page.SaveLoadlabel.Visible = true;
  page.SaveLoadlabel.Caption = std::string(kSaveAsCaption);
  page.IWFile1.Visible = false;
  page.Loadbutton.Visible = false;
  page.LoadCombo.Visible = false;
}

void savebuttonClick(Tcalderform& page, const ui::TEventParams&) {
  ui::TWebApplication& app = page.WebApplication();
  const std::string name = page.SaveAsEdit.Text;
  if (name.empty()) {
    app.ShowMessage(std::string(kEnterFileName));
    return;
  }
  // Built and encoded before anything changes: a case that cannot be written
  // leaves the save controls shown.
  std::string bytes = SizingFileBytes(Createsavestring(page));
  page.savebutton.Visible = false;
  page.SaveAsEdit.Visible = false;
  page.SaveLoadlabel.Visible = false;
  app.SendFile(ui::TDownload{name + std::string(kSizingFileExtension), std::string(kSizingFileType),
                             std::move(bytes)});
  page.updatedisplay();
}

void SaveAsEditAsyncKeyDown(Tcalderform& page, const ui::TEventParams& params) {
  if (calder::KeyCode(params) != calder::kEnterKey) return;
  ui::TWebApplication& app = page.WebApplication();
  page.SaveAsEdit.Visible = true;
  const std::string name = page.SaveAsEdit.Text;
  ui::TCookie cookie{std::string(kSavedCaseCookiePrefix) + name, SavedCaseCookieValue(page),
                     kSavedCaseCookieDays};
  if (ui::UrlFormEncode(cookie.Name).size() + 1 + ui::UrlFormEncode(cookie.Value).size() >
      kMaxCookieBytes) {
    throw ui::TUserError(
        "This case cannot be kept in the browser under so long a name: "
        "please choose a shorter one");
  }
  app.SetCookie(std::move(cookie));
  page.SaveAsEdit.Visible = false;
  page.SaveLoadlabel.Visible = false;
  app.ShowMessage(name + std::string(kSuccessfullySaved));
}

void LoadMenuClick(Tcalderform& page, const ui::TEventParams&) {
  page.IWFile1.Visible = true;
  page.Loadbutton.Visible = true;
  page.SaveLoadlabel.Visible = true;
  page.SaveLoadlabel.Caption = std::string(kLoadCaption);
  page.SaveAsEdit.Visible = false;
  page.savebutton.Visible = false;

  // The saved cases are the saved-case cookies of this request; the list
  // offers them beside the file chooser when there are any.
  TIWUserSession& s = page.Session();
  page.GetCookies();
  s.Savedfilelist.Clear();
  std::vector<std::string> names{std::string(kNoSavedCaseChosen)};
  for (const std::string& line : s.AllcookiesList) {
    if (!line.starts_with(kSavedCaseCookiePrefix)) continue;
    s.Savedfilelist.Add(line);
    names.push_back(SavedCaseName(line));
  }
  auto& list = page.LoadCombo;
  list.Items = std::move(names);
  list.ItemIndex = 0;
  list.Visible = s.Savedfilelist.Count() > 0;
}

void LoadbuttonClick(Tcalderform& page, const ui::TEventParams&) {
  auto& chooser = page.IWFile1;
  if (!chooser.HasFile()) {
    page.WebApplication().ShowMessage(std::string(kSelectFile));
    return;
  }
  std::string text;
  try {
    text = SizingFileText(chooser.Content);
  } catch (const ui::TUserError&) {
    // The session does not keep what is not a sizing file.
    chooser.FileName.clear();
    chooser.Content.clear();
    throw;
  }
  Loadrestore(page, text);
}

void LoadComboChange(Tcalderform& page, const ui::TEventParams&) {
  const int chosen = page.LoadCombo.ItemIndex;  // entry 0 is "no case"
  const TIWUserSession& s = page.Session();
  if (chosen <= 0 || chosen > s.Savedfilelist.Count()) return;
  const std::string& line = s.Savedfilelist.Get(chosen - 1);
  const std::size_t equals = line.find('=');
  const std::string_view sent =
      equals == std::string::npos ? std::string_view() : std::string_view(line).substr(equals + 1);
  const auto value = ui::UrlFormDecode(sent);
  if (!value) {
    throw ui::TUserError("This saved case cannot be read: its cookie holds a broken escape");
  }
  // The restore hides the list and the rest of the load controls.
  RestoreSavedCaseCookie(page, *value);
}

void BindSizingFileHandlers(Tcalderform& page) {
  ui::BindPageHandler(page, page.SaveMenu, "click", SaveMenuClick);
  ui::BindPageHandler(page, page.savebutton, "click", savebuttonClick);
  ui::BindPageHandler(page, page.SaveAsEdit, "keydown", SaveAsEditAsyncKeyDown);
  ui::BindPageHandler(page, page.LoadMenu, "click", LoadMenuClick);
  ui::BindPageHandler(page, page.Loadbutton, "click", LoadbuttonClick);
  ui::BindPageHandler(page, page.LoadCombo, "change", LoadComboChange);
  // The chosen file reaches the server with this event (the page script
  // reads a file when it is chosen); "Load" then restores it.
  page.Bind(page.IWFile1, "change", [](const ui::TEventParams&) {});
  // The name box holds any text; only Enter is sent from it.
  page.SaveAsEdit.CssClass = "text-entry";
}

}  // namespace kesu::persist
