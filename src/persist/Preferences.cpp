// The user preference cookie: its writer, its reader at the first render of
// the sizing page, and the menu commands that change it.
#include "persist/Preferences.h"

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/CvCalc.h"
#include "calc/NumberFormat.h"
#include "calc/TextLists.h"
#include "persist/CaseSaveString.h"
#include "persist/UserFluids.h"
#include "ui/Encoding.h"
#include "ui/UserError.h"
#include "ui/WebApplication.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::persist {

namespace {

// The cookie and its lifetime, days.
constexpr std::string_view kPreferenceCookie = "KesuUserPreference";
constexpr double kPreferenceDays = 1;

// The preset case travels inside a ";"-separated value: its own ";" are
// written as this marker.
constexpr std::string_view kSemicolonMarker = "qqd";
constexpr std::string_view kSeventhField = "Pref 7";
// Written as the preset while the default sizing is chosen; never restored.
constexpr std::string_view kDefaultPreset =
    "3;0;-1;-1;1;-1;0;Water @ Ambient Temp (60-85 Deg. F);0;0;10;5;15;-1;-1;8.00 in;8.00 in;100;80;"
    "-1;0;0;0;-1;1;;";

// Menu captions; a switched-on preference carries the check mark.
constexpr std::string_view kCheckMark = "\u221A ";
constexpr std::string_view kCurrentAsPreset = "Set Current Sizing as Preset";
constexpr std::string_view kRevertToDefault = "Revert to Default Sizing";
constexpr std::string_view kAutoloadUserFluids = "Autoload User Fluids";
// The menu command writes the switched-off state with two leading blanks.
constexpr std::string_view kAutoloadUserFluidsOff = "  Autoload User Fluids";
constexpr std::string_view kAutoloadAdvancedTools = "Autoload Advanced tools";
constexpr std::string_view kSuppressWarnings = "Suppress Warnings";

// Messages of the four steps of applying the preference.
constexpr std::string_view kUserFluidsFailed = "An error has occurred Autoloading your User Fluids";
constexpr std::string_view kPresetFailed = "An error has occurred loading your default sizing";
constexpr std::string_view kAdvancedToolsFailed =
    "An error has occurred autoloading your advanced tools";
constexpr std::string_view kSuppressFailed =
    "An error has occurred autoloading your suppressed warning preference";
constexpr std::string_view kRecursiveFlNote = "*Note*  Recursive F\u029F is enabled";

// Fields of the value after its leading ";": 1 autoload user fluids,
// 2 preset on, 3 preset case, 4 autoload advanced tools, 5 suppress warnings,
// 6 recursive Fʟ, 7 "Pref 7".
enum Field : std::size_t {
  kAutoloadFluidsField = 1,
  kLoadpresetField,
  kPresetField,
  kAdvToolsField,
  kSuppressField,
  kRecursiveField,
};

std::string Caption(std::string_view text, bool on) {
  return on ? std::string(kCheckMark) + std::string(text) : std::string(text);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void ShowPresetCaptions(Tcalderform& page, bool preset) {
  page.Current1.Caption = Caption(kCurrentAsPreset, preset);
  page.ReverttoDefault1.Caption = Caption(kRevertToDefault, !preset);
}

// The fields of one preference cookie line ("KesuUserPreference=;…"): the
// value decoded as the browser sent it and split at ";", so that field 0 is
// the empty text before the leading separator. A value that does not decode
// or lacks the leading separator has no fields.
std::vector<std::string> PreferenceFields(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  const auto value = ui::UrlFormDecode(line.substr(eq + 1));
  if (!value || !value->starts_with(';')) return {};
  std::vector<std::string> fields;
  SplitString(fields, *value, ";");
  return fields;
}

const std::string& FieldOf(const std::vector<std::string>& fields, std::size_t index) {
  if (index >= fields.size()) throw ui::TUserError("The preference has too few fields");
  return fields[index];
}

bool BoolField(const std::vector<std::string>& fields, std::size_t index) {
  const std::string& text = FieldOf(fields, index);
  if (const auto value = ParseBool(text)) return *value;
  throw ui::TUserError("'" + text + "' is not a valid Boolean value");
}

// Runs one step of applying the preference; any failure shows the step's
// message and the next step runs. A failure that is no user error is a fault
// of the program and goes to standard error as well.
template <class Step>
void Guarded(Tcalderform& page, std::string_view failureMessage, Step step) {
  try {
    step();
  } catch (const ui::TUserError&) {
    page.WebApplication().ShowMessage(std::string(failureMessage));
  } catch (const std::exception& e) {
    std::cerr << std::string("kesu-server: applying the preference: ") + e.what() + '\n';
    page.WebApplication().ShowMessage(std::string(failureMessage));
  }
}

// Applies one preference cookie line. Returns whether the advanced tools were
// switched on, after which the preference is written again.
bool ApplyPreference(Tcalderform& page, std::string_view line) {
  TIWUserSession& s = page.Session();
  const std::vector<std::string> fields = PreferenceFields(line);

  Guarded(page, kUserFluidsFailed, [&] {
    const bool autoload = BoolField(fields, kAutoloadFluidsField);
    if (autoload) LoadUserFluids(page);
    s.AutoloadFluids = autoload;
    page.AutoloadUserFluids1.Caption = Caption(kAutoloadUserFluids, autoload);
  });

  Guarded(page, kPresetFailed, [&] {
    const bool preset = BoolField(fields, kLoadpresetField);
    if (preset) {
      std::string csv = FieldOf(fields, kPresetField);
      ReplaceAll(csv, kSemicolonMarker, ";");
      // Refuses a bad case before it changes anything; the switch follows
      // only a case that was restored.
      Loadrestore(page, csv);
    }
    s.Loadpreset = preset;
    ShowPresetCaptions(page, preset);
  });

  bool advancedTools = false;
  Guarded(page, kAdvancedToolsFailed, [&] {
    const bool autoload = BoolField(fields, kAdvToolsField);
    if (!autoload) {
      s.AutoloadAdvTools = false;
      page.AutoloadAdvancedtools1.Caption = std::string(kAutoloadAdvancedTools);
      return;
    }
    const bool recursive = BoolField(fields, kRecursiveField);
    s.AutoloadAdvTools = true;
    page.EnableAdvancedButtonClick({});
    page.AutoloadAdvancedtools1.Caption = Caption(kAutoloadAdvancedTools, true);
    s.RecursiveFL = recursive;
    s.Calc().SetSGstyle(recursive ? TValvestyle::DCV : TValvestyle::PRV);
    if (recursive) page.WebApplication().ShowMessage(std::string(kRecursiveFlNote));
    advancedTools = true;
  });

  Guarded(page, kSuppressFailed, [&] {
    const bool suppress = BoolField(fields, kSuppressField);
    s.SuppressWarnings = suppress;
    page.SuppresWarnings1.Caption = Caption(kSuppressWarnings, suppress);
  });
  return advancedTools;
}

// Sets one switch and writes the preference. When the current case cannot be
// the preset (the case save string refuses a text of it), the switch stays as
// it was, so the menu and the cookie keep agreeing.
void SetAndSave(Tcalderform& page, bool& flag, bool value) {
  const bool previous = flag;
  flag = value;
  try {
    SavePreferences(page);
  } catch (...) {
    flag = previous;
    throw;
  }
}

}  // namespace

void SavePreferences(Tcalderform& page) {
  TIWUserSession& s = page.Session();
  std::string preset = s.Loadpreset ? Createsavestring(page) : std::string(kDefaultPreset);
  ReplaceAll(preset, ";", kSemicolonMarker);

  std::string line;
  for (std::string_view field :
       {BoolText(s.AutoloadFluids), BoolText(s.Loadpreset), std::string_view(preset),
        BoolText(s.AutoloadAdvTools), BoolText(s.SuppressWarnings), BoolText(s.RecursiveFL),
        kSeventhField}) {
    if (!line.empty()) line += ';';
    line += field;
  }
  s.PreferenceList.SetDelimiter(';');
  s.PreferenceList.Clear();
  s.PreferenceList.Add(line);
  page.WebApplication().SetCookie(
      ui::TCookie{std::string(kPreferenceCookie), ";" + line, kPreferenceDays});
}

void LoadPreferences(Tcalderform& page) {
  TIWUserSession& s = page.Session();
  page.GetCookies();
  // A copy: loading the user fluids reads the request's cookies again.
  const std::vector<std::string> cookies = s.AllcookiesList;
  bool rewrite = false;
  for (const std::string& line : cookies) {
    if (line.starts_with(kPreferenceCookie)) rewrite = ApplyPreference(page, line) || rewrite;
  }
  // Autoloaded advanced tools renew the preference's lifetime. It is written
  // after every step has run, so that it carries the switches just read.
  if (rewrite) Guarded(page, kAdvancedToolsFailed, [&] { SavePreferences(page); });
}

void IWAppFormRender(Tcalderform& page) {
  TIWUserSession& s = page.Session();
  if (!s.AutoloadFluidflag) return;
  // Cleared first: a later render never applies the preference again, even
  // after a fault while applying it.
  s.AutoloadFluidflag = false;
  LoadPreferences(page);
}

void Current1Click(Tcalderform& page, const ui::TEventParams&) {
  SetAndSave(page, page.Session().Loadpreset, true);
  ShowPresetCaptions(page, true);
}

void ReverttoDefault1Click(Tcalderform& page, const ui::TEventParams&) {
  SetAndSave(page, page.Session().Loadpreset, false);
  ShowPresetCaptions(page, false);
}

void AutoloadUserFluids1Click(Tcalderform& page, const ui::TEventParams&) {
  bool& autoload = page.Session().AutoloadFluids;
  SetAndSave(page, autoload, !autoload);
  page.AutoloadUserFluids1.Caption =
      autoload ? Caption(kAutoloadUserFluids, true) : std::string(kAutoloadUserFluidsOff);
}

void AutoloadAdvancedtools1Click(Tcalderform& page, const ui::TEventParams&) {
  bool& autoload = page.Session().AutoloadAdvTools;
  SetAndSave(page, autoload, !autoload);
  page.AutoloadAdvancedtools1.Caption = Caption(kAutoloadAdvancedTools, autoload);
}

void SuppresWarnings1Click(Tcalderform& page, const ui::TEventParams&) {
  bool& suppress = page.Session().SuppressWarnings;
  SetAndSave(page, suppress, !suppress);
  page.SuppresWarnings1.Caption = Caption(kSuppressWarnings, suppress);
}

void BindPreferenceHandlers(Tcalderform& page) {
  using Handler = void (*)(Tcalderform&, const ui::TEventParams&);
  const std::pair<const ui::TMenuItem&, Handler> commands[] = {
      {page.Current1, Current1Click},
      {page.ReverttoDefault1, ReverttoDefault1Click},
      {page.AutoloadUserFluids1, AutoloadUserFluids1Click},
      {page.AutoloadAdvancedtools1, AutoloadAdvancedtools1Click},
      {page.SuppresWarnings1, SuppresWarnings1Click},
  };
  for (const auto& [item, handler] : commands) {
    page.Bind(item, "click", [&page, run = handler](const ui::TEventParams& p) { run(page, p); });
  }
  page.AddRenderHook([&page] { IWAppFormRender(page); });
}

}  // namespace kesu::persist
