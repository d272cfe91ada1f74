/*
 * Writes the page's case as a cookie value of comma-joined fields and reads such a value back.
 * SavedCaseCookieValue takes each field from the session's calculation and the page's controls,
 * refuses any text the layout cannot give back, and joins the fields in Field order.
 * RestoreSavedCaseCookie splits a value into TCaseFields and checks every field into a TSavedCase
 * against the lists the page will offer. Only after all of that does it call RestoreCase, so a
 * refused field leaves the page as it was.
 */
#include "persist/SavedCaseCookie.h"

#include <algorithm>
#include <array>

#include "calc/FluidType.h"
#include "calc/NumberFormat.h"
#include "persist/SavedCase.h"
#include "workflow/UserSessionUnit.h"
#include "workflow/ValveCatalogue.h"

namespace kesu::persist {

namespace {

constexpr std::size_t kFieldCount = std::size(kCookieFields);
constexpr std::string_view kNotASavedCase = "This saved case cannot be read: ";

// Numbers match kCookieFields from 1, and the value's field order follows them; kGage through
// kPressUnit must stay contiguous for the shared pressure, pipe and unit helpers.
enum Field : int {
  kIdentity = 1,
  kModelTab,
  kCalcforCv,
  kNormal,
  kFluidState,
  kOnOff,
  kUnused,
  kFluidPosition,
  kSizePosition,
  kCvPosition,
  kSize,
  kListedCv,
  kFlow,
  kMinFlow,
  kMaxFlow,
  kGage,
  kLinkDiams,
  kUpDiam,
  kDownDiam,
  kInlet,
  kOutlet,
  kP2Entry,
  kFlowUnit,
  kSchedule,
  kPressUnit
};
static_assert(kPressUnit - kGage + 1 == kPressurePipeUnitFields,
              "pressures, pipes and units stand together");

// The entry of `list` with `text`, else the one at `position` (none for -1).
std::string TextOrPosition(const std::vector<std::string>& list, const std::string& text,
                           int position) {
  // The text wins while the list still holds it. Example: list {"1","2"}, text "3", position 1
  // gives "2"; position -1 keeps "3".
  if (std::find(list.begin(), list.end(), text) != list.end()) return text;
  return position >= 0 ? list[static_cast<std::size_t>(position)] : text;
}

}  // namespace

std::string SavedCaseCookieValue(const Tcalderform& page) {
  TIWUserSession& s = page.Session();
  const TCvCalc& calc = s.Calc();
  std::array<std::string, kFieldCount> f;
  // Field n goes to index n-1, checked first, so one bad text throws before any value is built.
  const auto set = [&f](int field, std::string text) {
    CheckSavableText(text, kCookieFields[static_cast<std::size_t>(field - 1)], ",");
    f[static_cast<std::size_t>(field - 1)] = std::move(text);
  };
  const auto flag = [](bool value) { return std::string(BoolText(value)); };
  set(kIdentity, std::to_string(s.Identity));
  set(kModelTab, std::to_string(page.ModelTabs.TabIndex));
  set(kCalcforCv, flag(calc.CalcforCv()));
  set(kNormal, flag(page.NormRB.Checked));
  set(kFluidState, std::to_string(calc.Fluid()));
  set(kOnOff, flag(page.OnOffRb.Checked));
  set(kUnused, "0");
  set(kFluidPosition, std::to_string(page.MaterialCombo.ItemIndex));
  set(kSizePosition, std::to_string(page.SizeCombo.ItemIndex));
  set(kCvPosition, std::to_string(page.CvCombo.ItemIndex));
  set(kSize, page.SizeCombo.Text());
  set(kListedCv, page.CvCombo.Text());
  set(kFlow, page.Flowedit.Text);
  set(kMinFlow, page.MinFlowEdit.Text);
  set(kMaxFlow, page.MaxFlowedit.Text);
  const auto pressuresPipesUnits = PressurePipeUnitTexts(page);
  for (std::size_t i = 0; i < kPressurePipeUnitFields; ++i)
    set(kGage + static_cast<int>(i), pressuresPipesUnits[i]);
  // Joined without a trailing separator: 25 fields give 24 commas.
  std::string out;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (i > 0) out += ',';
    out += f[i];
  }
  return out;
}

void RestoreSavedCaseCookie(Tcalderform& page, std::string_view value) {
  const TCaseFields f(value, ',', kCookieFields, std::string(kNotASavedCase));
  TSavedCase c;
  c.TabIndex = f.Integer(kModelTab);
  // With three tabs offered, only 0 to 2 pass.
  if (c.TabIndex < 0 || static_cast<std::size_t>(c.TabIndex) >= TabCount(page)) f.Refuse(kModelTab);
  // The layout says only whether the case calculates Cv; a flow case is
  // restored in flow mode (the specified-flow search keeps the listed Cv in
  // the flow entry as well).
  c.CalcMode = f.Boolean(kCalcforCv) ? 1 : 2;
  c.Normal = f.Boolean(kNormal);
  c.FluidState = f.Code(kFluidState, kSteam);
  c.OnOff = f.Boolean(kOnOff);
  c.FluidBy = TSavedCase::TFluidBy::Position;
  // Checked against the fluid list of the saved state, which may differ from the state shown now.
  c.FluidPosition = f.Position(kFluidPosition, FluidListLength(page, c.FluidState));

  const std::vector<std::string> sizes = SizeList(page, c.OnOff);
  const int sizePosition = f.Position(kSizePosition, sizes.size());
  c.SizeEntry = TextOrPosition(sizes, f.Text(kSize), sizePosition);
  // The Cv list and the schedule check follow this entry, which is the list's first when the saved
  // entry is gone.
  const std::string sized = SizeEntrySized(sizes, c.SizeEntry);
  if (c.OnOff) {
    const std::vector<std::string> cvs = ValidCvs(sized, page.Session().Tables.OnOffDataSet).cvs;
    c.CvText = TextOrPosition(cvs, f.Text(kListedCv), f.Position(kCvPosition, cvs.size()));
  } else {
    // A control valve lists the one Cv of its trim.
    f.Position(kCvPosition, 1);
    c.CvText = f.Text(kListedCv);
    c.ChooseSizeAsUser = true;
  }
  c.Flow = f.Text(kFlow);
  c.MinFlow = f.Text(kMinFlow);
  c.MaxFlow = f.Text(kMaxFlow);
  ReadPressuresPipesAndUnits(f, kGage, page, sized, c);
  RestoreCase(page, c);
}

}  // namespace kesu::persist
