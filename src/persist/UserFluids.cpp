// User fluids: saving the fluid panel's fluid into a cookie, loading the
// saved fluids into the session's fluid lists, deleting one.
#include "persist/UserFluids.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/Constants.h"
#include "calc/CvCalc.h"
#include "calc/FluidType.h"
#include "calc/NumberFormat.h"
#include "calc/TextLists.h"
#include "refdata/Units.h"
#include "ui/Encoding.h"
#include "ui/UserError.h"
#include "ui/WebApplication.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/MaterialLists.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::persist {

namespace {

// Cookies "UserMaterial1", "UserMaterial2", … and their lifetime, days.
constexpr std::string_view kCookiePrefix = "UserMaterial";
constexpr double kUserFluidDays = 1825;
// Deleting sets the cookie with an expiry this far in the past.
constexpr double kExpiredDays = -1;

// A cookie value is nine fields joined by ","; inside the name a blank is
// written as one marker and a "," as another.
constexpr std::size_t kFieldCount = 9;
constexpr std::string_view kBlankMarker = "qqa";
constexpr std::string_view kCommaMarker = "qqb";
constexpr std::string_view kUserPrefix = "(USR) ";

// User gases of this valve family go into the session's fourth list set,
// which no fluid list of the page shows.
constexpr int kHiddenListFamily = 4;

// Temperature bands (inclusive) inside which a user fluid keeps its saved
// name; outside them the name says the temperature.
struct Band {
  double lowF, highF, lowC, highC;
};
constexpr Band kLiquidBand{60, 85, 15.5, 29.4};
constexpr Band kGasBand{40, 100, 4.4, 37.75};

// The properties a cookie does not carry. Every column of a list gets an
// entry for a user fluid, so the thirteen columns stay aligned by position:
// - critical temperature: no sizing reads it; "0" says it is not known;
// - a liquid's ratio of specific heats and a gas's vapour pressure: the
//   liquid and gas sizing never read them; "0" as the water and air rows;
// - a liquid's compressibility: "1", an ideal fluid, as the steam row;
// - a gas's critical pressure: only the liquid sizing reads it; "0";
// - superheat factor: "1", as every row that is not superheated steam.
constexpr const char* kUnknownCritTemp = "0";
constexpr const char* kLiquidSpecHeat = "0";
constexpr const char* kLiquidCompress = "1";
constexpr const char* kGasVapPress = "0";
constexpr const char* kGasCritPress = "0";
constexpr const char* kNoSuperheat = "1";

constexpr std::string_view kNoSavedFluids =
    "You have no saved fluids or cookies are not enabled or working on this computer.";

std::string NotLoadedMessage(std::size_t count) {
  return std::to_string(count) +
         " more saved fluids have not been loaded: the page loads the first " +
         std::to_string(kMaxUserFluids) + ".";
}

std::string TooManySavedMessage() {
  return "You have saved " + std::to_string(kMaxUserFluids) +
         " fluids, as many as this page keeps: click \"Load User Data\", choose a fluid "
         "under \"Saved Fluids:\" and delete it before saving another.";
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// The cookie name of a "name=value" line of the session's cookie list.
std::string_view CookieName(std::string_view line) {
  return line.substr(0, line.find('='));
}

// One saved user fluid as its cookie holds it, checked.
struct UserFluid {
  std::string cookie;  // cookie name
  std::string value;   // cookie value, decoded
  std::vector<std::string> fields;
  std::string name;  // "(USR) " and the saved name
  int state = 0;     // 1 liquid, 2 gas, 3 steam
  double temperature = 0;
  bool fahrenheit = true;
  double vpOrSpecHeat = 0, cpOrCompress = 0, visc = 0, sg = 0;
  int family = 0;
};

// Reads a cookie's value (as the browser sends it, still encoded). Nothing
// for a value that does not decode, has another number of fields, or holds
// a field that is not a number or not a Boolean where one is needed, or
// properties no fluid has.
std::optional<UserFluid> ReadUserFluid(std::string_view cookie, std::string_view encoded) {
  UserFluid f;
  f.cookie = std::string(cookie);
  const auto value = ui::UrlFormDecode(encoded);
  if (!value) return std::nullopt;
  f.value = *value;
  SplitString(f.fields, f.value, ",");
  if (f.fields.size() != kFieldCount) return std::nullopt;
  const auto& v = f.fields;

  f.name = v[0];
  ReplaceAll(f.name, kBlankMarker, " ");
  ReplaceAll(f.name, kCommaMarker, ",");
  if (!f.name.starts_with(kUserPrefix)) f.name.insert(0, kUserPrefix);
  // No longer than the fluid panel saves: the lists keep the name and the
  // panel's entry shows it with its temperature, whose text is a number's.
  if (ui::CharacterCount(f.name) > kUserPrefix.size() + kMaxFluidNameChars) return std::nullopt;
  for (std::size_t i = 1; i < kFieldCount; ++i) {
    if (v[i].size() > ui::limits::kMaxNumberChars) return std::nullopt;
  }

  const auto state = WholeNumber(v[1]);
  const auto temperature = ParseNumber(v[2]);
  const auto fahrenheit = ParseBool(v[3]);
  const auto second = ParseNumber(v[4]);
  const auto third = ParseNumber(v[5]);
  const auto visc = ParseNumber(v[6]);
  const auto sg = ParseNumber(v[7]);
  const auto family = WholeNumber(v[8]);
  if (!state || !temperature || !fahrenheit || !second || !third || !visc || !sg || !family) {
    return std::nullopt;
  }
  f.state = *state;
  f.temperature = *temperature;
  f.fahrenheit = *fahrenheit;
  f.vpOrSpecHeat = *second;
  f.cpOrCompress = *third;
  f.visc = *visc;
  f.sg = *sg;
  f.family = *family;

  // The same limits as the fluid panel's "Apply": a fluid the sizing could
  // not size with is refused here rather than at every sizing.
  const double degreesF = f.fahrenheit ? f.temperature : FahrenheitFromCelsius(f.temperature);
  if (f.state == kLiquid || f.state == kGas) {
    const bool possible = degreesF > -kRankineOffset && f.sg > 0 && f.visc >= 0 &&
                          (f.state == kLiquid ? f.vpOrSpecHeat >= 0 : f.vpOrSpecHeat > 0) &&
                          f.cpOrCompress > 0;
    if (!possible) return std::nullopt;
  }
  return f;
}

std::string UnreadableMessage(std::string_view cookie) {
  return "The saved fluid " + std::string(cookie) +
         " cannot be read and has been left out of the fluid lists.";
}

// The name a user fluid is listed under: outside its state's band the saved
// name followed by " @ ", the temperature as saved and its scale.
std::string ListedName(const UserFluid& f) {
  const Band& band = f.state == kLiquid ? kLiquidBand : kGasBand;
  const double low = f.fahrenheit ? band.lowF : band.lowC;
  const double high = f.fahrenheit ? band.highF : band.highC;
  if (f.temperature >= low && f.temperature <= high) return f.name;
  return f.name + " @ " + f.fields[2] + (f.fahrenheit ? "°F" : "°C");
}

// Inserts a user fluid as row `at` of every column of `list`.
void InsertUserFluid(TMatData& list, int at, const UserFluid& f, const std::string& name) {
  const auto g = [](double value) { return FormatGeneral(value); };
  const bool liquid = f.state == kLiquid;
  list.Name.Insert(at, name);
  list.SG.Insert(at, g(f.sg));
  list.CritPress.Insert(at, liquid ? g(f.cpOrCompress) : kGasCritPress);
  list.CritTemp.Insert(at, kUnknownCritTemp);
  list.Visc.Insert(at, g(f.visc));
  list.SpecHeat.Insert(at, liquid ? kLiquidSpecHeat : g(f.vpOrSpecHeat));
  list.VapPress.Insert(at, liquid ? g(f.vpOrSpecHeat) : kGasVapPress);
  // As saved, with the scale it was saved in; the sizing converts °C.
  list.Temperature.Insert(at, g(f.temperature));
  list.Compress.Insert(at, liquid ? kLiquidCompress : g(f.cpOrCompress));
  list.NonAmbient.Insert(at, kTrueText);
  list.Superheatfactor.Insert(at, kNoSuperheat);
  list.Fluid.Insert(at, std::to_string(f.state));
  list.Scale.Insert(at, std::string(BoolText(f.fahrenheit)));
}

// The per-fluid lists of the session, cleared.
void ClearPerFluidLists(TIWUserSession& s) {
  for (StringList* list : {&s.UserMaterialList, &s.CustomIndex, &s.CustomMaterial, &s.CustomFluid,
                           &s.CustomTemp, &s.CustomScale, &s.CustomVPorSH, &s.CustomCPorComp,
                           &s.CustomVisc, &s.CustomSG, &s.CustomValveID}) {
    list->Clear();
  }
}

void AddToPerFluidLists(TIWUserSession& s, const UserFluid& f, const std::string& listedName) {
  s.CustomIndex.Add(f.cookie);
  s.UserMaterialList.Add(f.value);
  s.CustomMaterial.Add(listedName);
  StringList* columns[] = {&s.CustomFluid,    &s.CustomTemp, &s.CustomScale, &s.CustomVPorSH,
                           &s.CustomCPorComp, &s.CustomVisc, &s.CustomSG,    &s.CustomValveID};
  for (std::size_t i = 0; i < std::size(columns); ++i) columns[i]->Add(f.fields[i + 1]);
}

}  // namespace

void LoadUserFluids(Tcalderform& page) {
  TIWUserSession& s = page.Session();
  ui::TWebApplication& app = page.WebApplication();
  page.GetCookies();
  ClearPerFluidLists(s);

  std::vector<UserFluid> fluids;
  std::size_t saved = 0;
  for (const std::string& line : s.AllcookiesList) {
    const std::string_view name = CookieName(line);
    if (!name.starts_with(kCookiePrefix)) continue;
    // Cookies past the cap (set by hand, or by another program) are counted,
    // not read: the lists and the messages stay bounded.
    if (++saved > static_cast<std::size_t>(kMaxUserFluids)) continue;
    const std::string_view encoded =
        name.size() < line.size() ? std::string_view(line).substr(name.size() + 1) : "";
    if (auto fluid = ReadUserFluid(name, encoded)) {
      fluids.push_back(std::move(*fluid));
    } else {
      app.ShowMessage(UnreadableMessage(name));
    }
  }
  if (saved == 0) app.ShowMessage(std::string(kNoSavedFluids));
  if (saved > static_cast<std::size_t>(kMaxUserFluids)) {
    app.ShowMessage(NotLoadedMessage(saved - static_cast<std::size_t>(kMaxUserFluids)));
  }

  // The lists start again from the tables; the Fluid column, which only user
  // rows fill, starts empty with them so that it stays aligned.
  PopulateMaterialDataStringlists(s.Tables, s.AllFluidLists());
  for (TMatData* list : {&s.LiqMatData, &s.GasMatData, &s.SteamMatData, &s.MKMatData}) {
    list->Fluid.Clear();
  }
  const std::string shown = page.MaterialCombo.Text();
  page.MaterialCombo.Items.clear();
  page.MaterialCombo.ItemIndex = -1;

  int liquids = 0, gases = 0, hidden = 0;
  for (const UserFluid& f : fluids) {
    std::string listed = f.name;
    if (f.state == kLiquid) {
      listed = ListedName(f);
      InsertUserFluid(s.LiqMatData, liquids++, f, listed);
    } else if (f.state == kGas) {
      listed = ListedName(f);
      if (f.family == kHiddenListFamily) {
        InsertUserFluid(s.MKMatData, hidden++, f, listed);
      } else {
        InsertUserFluid(s.GasMatData, gases++, f, listed);
      }
    }
    AddToPerFluidLists(s, f, listed);
  }

  const bool any = !fluids.empty();
  page.UserMaterialLabel.Visible = page.UserCombo.Visible = page.DeleteFluidButton.Visible = any;
  page.UserCombo.Items = s.CustomMaterial.Strings();
  page.UserCombo.ItemIndex = any ? 0 : -1;
  s.UserMaterialLoaded = any;

  // The fluid list of the current state again, on the fluid it showed when
  // that is still listed. A fluid applied from the panel is no longer listed,
  // so its properties no longer replace the list's.
  page.AmbientRegion.Visible = false;
  const int state = s.Calc().Fluid();
  const TMatData& list = state == kLiquid ? s.LiqMatData
                         : state == kGas  ? s.GasMatData
                                          : s.SteamMatData;
  page.MaterialCombo.Items = list.Name.Strings();
  const int at = list.Name.IndexOf(shown);
  page.MaterialCombo.ItemIndex = page.MaterialCombo.Items.empty() ? -1 : std::max(at, 0);
  s.NonAmbientData.NonAmbient = false;
  page.updatedisplay();
}

void LoadUserButtonClick(Tcalderform& page, const ui::TEventParams&) {
  LoadUserFluids(page);
}

void SaveUserButtonClick(Tcalderform& page, const ui::TEventParams&) {
  TIWUserSession& s = page.Session();
  const TCvCalc& calc = s.Calc();
  const bool liquid = calc.Fluid() == kLiquid;

  // The name up to the blank before its "@" ("Glycol mix @ 150°F" is saved as
  // "Glycol mix"): the loader adds the temperature where it belongs.
  CheckFluidName(page.AmbMaterialEdit.Text);
  std::string name = page.AmbMaterialEdit.Text;
  if (const std::size_t at = name.find('@'); at != std::string::npos) {
    name.resize(at >= 1 ? at - 1 : 0);
  }
  ReplaceAll(name, " ", kBlankMarker);
  ReplaceAll(name, ",", kCommaMarker);

  // Every number is checked before anything is written, so a saved fluid can
  // always be read back. The temperature keeps the text typed, which the
  // listed name repeats; a liquid's pressures are typed in the page's unit
  // and kept in psia, the unit of the fluid lists.
  const auto typed = [](const ui::TEdit& edit) {
    calder::NumberOf(edit);
    return Trimmed(edit.Text);
  };
  const auto pressure = [&](const ui::TEdit& edit) {
    return FormatGeneral(calder::NumberOf(edit) * calc.PMF());
  };
  std::vector<std::string> fields = {
      name,
      std::to_string(calc.Fluid()),
      typed(page.AmbTempEdit),
      std::string(BoolText(page.AmbTempF.Checked)),
      liquid ? pressure(page.AmbSpecHeatEdit) : typed(page.AmbSpecHeatEdit),
      liquid ? pressure(page.AmbCompressEdit) : typed(page.AmbCompressEdit),
      typed(page.AmbViscEdit),
      typed(page.AmbSpecGravEdit),
      std::to_string(calc.ValveID()),
  };
  std::string value;
  for (const std::string& field : fields) {
    if (!value.empty()) value += ',';
    value += field;
  }

  // The next number after the highest one the browser holds, read from this
  // request's cookies: a fluid saved before, in this session or another, is
  // never replaced, whether or not the fluids were loaded.
  page.GetCookies();
  int highest = 0;
  int count = 0;
  for (const std::string& line : s.AllcookiesList) {
    const std::string_view cookie = CookieName(line);
    if (!cookie.starts_with(kCookiePrefix)) continue;
    if (++count >= kMaxUserFluids) throw ui::TUserError(TooManySavedMessage());
    if (const auto n = WholeNumber(cookie.substr(kCookiePrefix.size())); n && *n > highest) {
      highest = *n;
    }
  }
  page.WebApplication().SetCookie(
      ui::TCookie{std::string(kCookiePrefix) + std::to_string(highest + 1), value, kUserFluidDays});
}

void DeleteFluidButtonClick(Tcalderform& page, const ui::TEventParams&) {
  TIWUserSession& s = page.Session();
  const std::string& name = page.AmbMaterialEdit.Text;
  const int p = s.CustomMaterial.IndexOf(name);
  if (p < 0 || p >= s.CustomIndex.Count() || p >= s.UserMaterialList.Count()) {
    throw ui::TUserError("\"" + name +
                         "\" is not a saved fluid loaded on this page: click \"Load User Data\", "
                         "choose the fluid under \"Saved Fluids:\" and delete it then.");
  }
  page.WebApplication().SetCookie(
      ui::TCookie{s.CustomIndex.Get(p), s.UserMaterialList.Get(p), kExpiredDays});
}

void BindUserFluidHandlers(Tcalderform& page) {
  page.Bind(page.LoadUserButton, "click",
            [&page](const ui::TEventParams& p) { LoadUserButtonClick(page, p); });
  page.Bind(page.SaveUserButton, "click",
            [&page](const ui::TEventParams& p) { SaveUserButtonClick(page, p); });
  page.Bind(page.DeleteFluidButton, "click",
            [&page](const ui::TEventParams& p) { DeleteFluidButtonClick(page, p); });
  // Choosing a saved fluid names it in the panel, ready to be deleted.
  page.Bind(page.UserCombo, "change", [&page](const ui::TEventParams&) {
    page.AmbMaterialEdit.Text = page.UserCombo.Text();
  });
  // The saved fluids are listed once they have been loaded.
  page.UserMaterialLabel.Visible = page.UserCombo.Visible = page.DeleteFluidButton.Visible = false;
}

}  // namespace kesu::persist
