// The case save string: one line of text that holds what a user entered on
// the sizing page, the content of sizing files and of the preset in the
// preference cookie.
#include "persist/CaseSaveString.h"

#include <algorithm>
#include <array>

#include "calc/FluidType.h"
#include "calc/NumberFormat.h"
#include "calc/TextLists.h"
#include "persist/SavedCase.h"
#include "ui/Controls.h"
#include "ui/UserError.h"
#include "workflow/MaterialLists.h"
#include "workflow/UserSessionUnit.h"
#include "workflow/ValveCatalogue.h"

namespace kesu::persist {

namespace {

constexpr std::size_t kFieldCount = std::size(kSaveStringFields);
constexpr std::string_view kNotASizingFile = "This is not a sizing file: ";
// Field 13 of an on/off case: no trim.
constexpr std::string_view kNoTrim = "nul";
// Field 28 holds this many characters of the chosen trim ("Full Port ..." or
// "Red. Port ...").
constexpr std::size_t kPortChars = 9;

// Fields by number, as the table of the save string gives them.
enum Field : int {
  kIdentity = 1,
  kModelTab,
  kCalcMode,
  kNormal,
  kFluidState,
  kOnOff,
  kUnused,
  kFluid,
  kSize,
  kListedCv,
  kFlow,
  kMinFlow,
  kTrim,
  kGage,
  kLinkDiams,
  kUpDiam,
  kDownDiam,
  kInlet,
  kOutlet,
  kP2Entry,
  kFlowUnit,
  kSchedule,
  kPressUnit,
  kAmbient,
  kValveFamily,
  kUserName,
  kTag,
  kTrimPort,
  kPercent
};
static_assert(kPressUnit - kGage + 1 == kPressurePipeUnitFields,
              "pressures, pipes and units stand together");

// Parts of a fluid row that the sizing run reads as numbers for a state.
enum RowPart : std::size_t {
  kRowSG = 1,
  kRowCritPress = 2,
  kRowVisc = 4,
  kRowSpecHeat = 5,
  kRowVapPress = 6,
  kRowTemperature = 7,
  kRowCompress = 8,
  kRowNonAmbient = 9,
  kRowSuperheat = 10,
  kRowScale = 12
};

const TMatData& ListOfState(const TIWUserSession& s, int state) {
  return state == kLiquid ? s.LiqMatData : state == kGas ? s.GasMatData : s.SteamMatData;
}

std::string JoinRow(const TFluidRow& row) {
  std::string out;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out += '~';
    out += row[i];
  }
  return out;
}

// Field 8 split into its 13 parts, each that the sizing run of the state
// reads checked.
TFluidRow ReadFluidRow(const TCaseFields& fields, int state) {
  std::vector<std::string> parts;
  SplitString(parts, fields.Text(kFluid), "~");
  if (parts.size() != kFluidRowTexts) {
    throw ui::TUserError(fields.FieldRefusal(kFluid) + " has " + std::to_string(parts.size()) +
                         " parts instead of " + std::to_string(kFluidRowTexts));
  }
  const auto refusePart = [&](std::size_t part) {
    throw ui::TUserError(fields.FieldRefusal(kFluid) + ", part " + std::to_string(part + 1) + " (" +
                         std::string(kFluidRowParts[part]) + ") is " +
                         QuotedForMessage(parts[part]));
  };
  // The row joins the session's fluid list, which sends every name with each
  // change: no longer than the fluid panel would list it.
  for (std::size_t part = 0; part < parts.size(); ++part) {
    const std::size_t most = part == 0 ? kMaxFluidEntryChars : ui::limits::kMaxNumberChars;
    if (ui::CharacterCount(parts[part]) > most) {
      throw ui::TUserError(fields.FieldRefusal(kFluid) + ", part " + std::to_string(part + 1) +
                           " (" + std::string(kFluidRowParts[part]) + ") is longer than " +
                           std::to_string(most) + " characters");
    }
  }
  std::vector<std::size_t> numbers = {kRowSG, kRowVisc, kRowTemperature};
  if (state == kLiquid) {
    numbers.insert(numbers.end(), {kRowCritPress, kRowVapPress});
  } else {
    numbers.insert(numbers.end(), {kRowSpecHeat, kRowCompress});
  }
  if (state == kSteam) numbers.push_back(kRowSuperheat);
  std::sort(numbers.begin(), numbers.end());
  for (const std::size_t part : numbers) {
    if (!ParseNumber(parts[part])) refusePart(part);
  }
  for (const std::size_t part : {kRowNonAmbient, kRowScale}) {
    if (!ParseBool(parts[part])) refusePart(part);
  }
  TFluidRow row;
  std::move(parts.begin(), parts.end(), row.begin());
  return row;
}

// Reads and checks the whole string against the lists the page will offer;
// nothing changes here.
TSavedCase ReadCaseSaveString(const Tcalderform& page, std::string_view text) {
  const TCaseFields f(text, ';', kSaveStringFields, std::string(kNotASizingFile));
  TSavedCase c;
  // Fields 1 and 7 are written for other copies of the program and never read.
  c.TabIndex = f.Integer(kModelTab);
  if (c.TabIndex < 0 || static_cast<std::size_t>(c.TabIndex) >= TabCount(page)) f.Refuse(kModelTab);
  c.CalcMode = f.Code(kCalcMode, 3);
  c.Normal = f.Boolean(kNormal);
  c.FluidState = f.Code(kFluidState, kSteam);
  c.OnOff = f.Boolean(kOnOff);
  const bool ambient = f.Boolean(kAmbient);
  c.AmbientListed = ambient;
  if (ambient) {
    c.FluidBy = TSavedCase::TFluidBy::Name;
    c.FluidName = f.Text(kFluid);
  } else {
    c.FluidBy = TSavedCase::TFluidBy::Row;
    c.FluidRow = ReadFluidRow(f, c.FluidState);
  }

  const std::vector<std::string> sizes = SizeList(page, c.OnOff);
  c.SizeEntry = f.Text(kSize);
  const std::string sized = SizeEntrySized(sizes, c.SizeEntry);
  c.CvText = f.Text(kListedCv);
  c.Flow = f.Text(kFlow);
  c.MinFlow = f.Text(kMinFlow);

  // A control case sizes at the percentage, so it must be a number even
  // when no trim is named yet (a trim chosen later is computed at it, and the
  // case saved then must load again). A trim is chosen for a control case
  // whose port is known and whose trim is not "nul". An on/off case never
  // chooses one.
  const std::string& port = f.Text(kTrimPort);
  const std::string& trim = f.Text(kTrim);
  c.Percent = f.Text(kPercent);
  if (!c.OnOff && !ParseNumber(*c.Percent)) f.Refuse(kPercent);
  if (!c.OnOff && (port == kFullPort || port == kReducedPort) && !EqualsIgnoreCase(trim, kNoTrim)) {
    if (port == kReducedPort) {
      // A reduced-port valve takes the trims of the next smaller size.
      const auto at = std::find(sizes.begin(), sizes.end(), sized);
      if (at == sizes.end() || at + 1 == sizes.end()) {
        f.Refuse(kTrimPort, ", but size " + QuotedForMessage(sized) + " has no reduced port");
      }
    }
    c.TrimPort = port;
    c.Trim = trim;
  }

  ReadPressuresPipesAndUnits(f, kGage, page, sized, c);
  c.ValveFamily = f.Integer(kValveFamily);
  c.UserName = f.Text(kUserName);
  c.Tag = f.Text(kTag);
  return c;
}

std::string FieldWhat(int field) {
  return std::string(kSaveStringFields[static_cast<std::size_t>(field - 1)]);
}

}  // namespace

std::string Createsavestring(const Tcalderform& page) {
  TIWUserSession& s = page.Session();
  const TCvCalc& calc = s.Calc();
  const int state = calc.Fluid();
  const bool onOff = page.OnOffRb.Checked;
  const bool ambient = page.AmbientRadio.Checked;
  const std::string port = s.Controldata.Trim.substr(0, kPortChars);

  std::array<std::string, kFieldCount> f;
  const auto set = [&f](int field, std::string text) {
    f[static_cast<std::size_t>(field - 1)] = std::move(text);
  };
  set(kIdentity, std::to_string(s.Identity));
  set(kModelTab, std::to_string(page.ModelTabs.TabIndex));
  set(kCalcMode, page.CvRB.Checked ? "1" : page.FlowRB.Checked ? "2" : "3");
  set(kNormal, std::string(BoolText(page.NormRB.Checked)));
  set(kFluidState, std::to_string(state));
  set(kOnOff, std::string(BoolText(onOff)));
  set(kUnused, "0");
  const std::string shownFluid = page.MaterialCombo.Text();
  if (ambient) {
    CheckSavableText(shownFluid, FieldWhat(kFluid), ";");
    set(kFluid, shownFluid);
  } else {
    // The row the sizing run reads: at the shown name's position, the first
    // row when the name is not in the list.
    const TMatData& list = ListOfState(s, state);
    const int position = std::max(list.Name.IndexOf(shownFluid), 0);
    TFluidRow row = FluidRowAt(list, position, std::to_string(state));
    if (!shownFluid.empty()) row[0] = shownFluid;
    for (std::size_t part = 0; part < row.size(); ++part) {
      CheckSavableText(row[part], "fluid's " + std::string(kFluidRowParts[part]), ";~");
    }
    set(kFluid, JoinRow(row));
  }
  set(kSize, page.SizeCombo.Text());
  set(kListedCv, page.CvCombo.Text());
  set(kFlow, page.Flowedit.Text);
  set(kMinFlow, page.MinFlowEdit.Text);
  set(kTrim, onOff               ? std::string(kNoTrim)
             : port == kFullPort ? page.FullportListbox.Text()
                                 : page.StdportListbox.Text());
  const auto pressuresPipesUnits = PressurePipeUnitTexts(page);
  for (std::size_t i = 0; i < kPressurePipeUnitFields; ++i)
    set(kGage + static_cast<int>(i), pressuresPipesUnits[i]);
  set(kAmbient, std::string(BoolText(ambient)));
  set(kValveFamily, std::to_string(calc.ValveID()));
  set(kUserName, page.NameEditbox.Text);
  set(kTag, page.TagEditBox.Text);
  set(kTrimPort, port);
  set(kPercent, page.CvPercedit.Text);

  std::string out;
  for (int field = 1; field <= static_cast<int>(kFieldCount); ++field) {
    const std::string& text = f[static_cast<std::size_t>(field - 1)];
    if (field != kFluid) CheckSavableText(text, FieldWhat(field), ";");
    if (field > 1) out += ';';
    out += text;
  }
  return out;
}

void Loadrestore(Tcalderform& page, std::string_view CSVstring) {
  RestoreCase(page, ReadCaseSaveString(page, CSVstring));
}

}  // namespace kesu::persist
