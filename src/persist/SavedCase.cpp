#include "persist/SavedCase.h"

#include <algorithm>
#include <charconv>

#include "calc/FluidType.h"
#include "calc/NumberFormat.h"
#include "calc/PipingGeometry.h"
#include "calc/TextLists.h"
#include "persist/Windows1252.h"
#include "ui/UserError.h"
#include "ui/WebApplication.h"
#include "workflow/MaterialLists.h"
#include "workflow/UserSessionUnit.h"
#include "workflow/ValveCatalogue.h"

namespace kesu::persist {

namespace {

const ui::TEventParams kNoParams;

// The value an inserted row holds in the Compress column where a built-in
// liquid has none: an ideal gas's compressibility, as the steam and gas rows
// hold it, and never read for a liquid.
constexpr const char* kMissingCompress = "1";

// The page's initial entries and choices (those it is created with).
constexpr const char* kInitialFlow = "10";
constexpr const char* kInitialMinFlow = "5";
constexpr const char* kInitialMaxFlow = "15";
constexpr const char* kInitialInlet = "100";
constexpr const char* kInitialOutlet = "80";
constexpr const char* kInitialPipe = "1";
constexpr const char* kInitialPercent = "85";
constexpr int kInitialProgress = 85;

// A message shows at most this many characters of a field's text.
constexpr std::size_t kQuotedChars = 40;

// The 13 columns of a fluid list in the order of a fluid row.
template <class MatData>
auto Columns(MatData& m) {
  return std::array{&m.Name,     &m.SG,         &m.CritPress,       &m.CritTemp,
                    &m.Visc,     &m.SpecHeat,   &m.VapPress,        &m.Temperature,
                    &m.Compress, &m.NonAmbient, &m.Superheatfactor, &m.Fluid,
                    &m.Scale};
}

constexpr std::size_t kCompressColumn = 8;
constexpr std::size_t kFluidColumn = 11;

int IndexOfText(const std::vector<std::string>& items, std::string_view text) {
  const auto it = std::find(items.begin(), items.end(), text);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

const TMatData& FluidList(const TIWUserSession& s, int state) {
  return state == kLiquid ? s.LiqMatData : state == kGas ? s.GasMatData : s.SteamMatData;
}

// A restore starts from the page's initial inputs, so that a case comes back
// the same whatever the page showed before, and so that the sizing runs of
// the steps before the entries are restored never stop on an entry the user
// left half-typed.
void ResetToInitialInputs(Tcalderform& page) {
  page.Flowedit.Text = kInitialFlow;
  page.MinFlowEdit.Text = kInitialMinFlow;
  page.MaxFlowedit.Text = kInitialMaxFlow;
  page.InletPressEdit.Text = kInitialInlet;
  page.OutletPressEdit.Text = kInitialOutlet;
  page.UpDiamEdit.Text = kInitialPipe;
  page.DownDiamEdit.Text = kInitialPipe;
  page.LinkDiamsCheck.Checked = true;
  page.CvPercedit.Text = kInitialPercent;
  page.CvProgressbar.Position = kInitialProgress;
  for (ui::TRadioButton* radio :
       {&page.CvRB, &page.NormRB, &page.GageP, &page.P2RB, &page.AmbientRadio})
    radio->Check();
  page.PressUnitCombo.ItemIndex = 0;
  page.FlowUnitCombo.ItemIndex = 0;
  page.PipeSchedCombo.ItemIndex = 0;
  page.FullportListbox.ItemIndex = -1;
  page.StdportListbox.ItemIndex = -1;
  page.Charseatregion.Visible = false;
  page.AmbientRegion.Visible = false;
  if (page.ControlRB.Checked) {
    page.OnOffRb.Check();
    page.OnOffRbClick(kNoParams);
  }
}

}  // namespace

// --- Fluid rows --------------------------------------------------------------------

TFluidRow FluidRowAt(const TMatData& list, int position, std::string_view fluidCode) {
  TFluidRow row;
  const auto columns = Columns(list);
  for (std::size_t c = 0; c < kFluidRowTexts; ++c) {
    const StringList& column = *columns[c];
    if (position >= 0 && position < column.Count()) {
      row[c] = column.Get(position);
    } else if (c == kFluidColumn) {
      row[c] = std::string(fluidCode);
    } else if (c == kCompressColumn) {
      row[c] = kMissingCompress;
    }
  }
  return row;
}

void InsertFluidRow(TMatData& list, const TFluidRow& row) {
  const auto columns = Columns(list);
  for (std::size_t c = 0; c < kFluidRowTexts; ++c) columns[c]->Insert(0, row[c]);
  CountInsertedFluid(list);
}

// --- Fields --------------------------------------------------------------------------

void CheckSavableText(std::string_view text, std::string_view what, std::string_view separators) {
  const std::string start = "This case cannot be saved: the " + std::string(what) + " contains ";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = Utf8CharAt(text, i);
    const char32_t cp = c ? c->CodePoint : 0xFFFD;
    if (cp < 0x80 && separators.find(static_cast<char>(cp)) != std::string_view::npos) {
      throw ui::TUserError(start + "'" + static_cast<char>(cp) +
                           "', which a saved case uses to separate its fields");
    }
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
      throw ui::TUserError(start + "the control character " + DescribeCharacter(cp));
    }
    i += c ? c->Length : 1;
  }
}

std::string QuotedForMessage(std::string_view text) {
  std::string out = "'";
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (chars == kQuotedChars) {
      out += "…";
      break;
    }
    const auto c = Utf8CharAt(text, i);
    const std::size_t length = c ? c->Length : 1;
    out.append(text.substr(i, length));
    i += length;
    ++chars;
  }
  out += '\'';
  return out;
}

TCaseFields::TCaseFields(std::string_view text, char separator,
                         std::span<const std::string_view> names, std::string refusal)
    : names_(names), refusal_(std::move(refusal)) {
  SplitString(fields_, text, std::string_view(&separator, 1));
  if (fields_.size() != names_.size()) {
    throw ui::TUserError(refusal_ + "it has " + std::to_string(fields_.size()) +
                         (fields_.size() == 1 ? " field" : " fields") + " instead of " +
                         std::to_string(names_.size()));
  }
}

const std::string& TCaseFields::Text(int field) const {
  return fields_.at(static_cast<std::size_t>(field - 1));
}

std::string TCaseFields::FieldRefusal(int field) const {
  return refusal_ + "field " + std::to_string(field) + " (" +
         std::string(names_[static_cast<std::size_t>(field - 1)]) + ")";
}

void TCaseFields::Refuse(int field, std::string_view why) const {
  throw ui::TUserError(FieldRefusal(field) + " is " + QuotedForMessage(Text(field)) +
                       std::string(why));
}

int TCaseFields::Integer(int field) const {
  const std::string_view text = TrimBlanks(Text(field));
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) Refuse(field);
  return value;
}

bool TCaseFields::Boolean(int field) const {
  const auto value = ParseBool(TrimBlanks(Text(field)));
  if (!value) Refuse(field);
  return *value;
}

int TCaseFields::Position(int field, std::size_t count) const {
  const int value = Integer(field);
  if (value < -1 || (value >= 0 && static_cast<std::size_t>(value) >= count)) {
    Refuse(field,
           ", but the list has " + std::to_string(count) + (count == 1 ? " entry" : " entries"));
  }
  return value;
}

int TCaseFields::Code(int field, int last) const {
  const int value = Integer(field);
  if (value < 1 || value > last) Refuse(field);
  return value;
}

// --- What the page will offer --------------------------------------------------------

std::size_t TabCount(const Tcalderform& page) {
  return page.ModelTabs.Children().size();
}

std::size_t FluidListLength(const Tcalderform& page, int state) {
  // The steam radio offers saturated steam alone; a superheated row joins
  // the list only when it is applied or restored.
  if (state == kSteam) return 1;
  return static_cast<std::size_t>(FluidList(page.Session(), state).Name.Count());
}

std::vector<std::string> SizeList(const Tcalderform& page, bool onOff) {
  const ReferenceTables& tables = page.Session().Tables;
  return SizeEntries(onOff ? tables.OnOffDataSet : tables.CharseatsDataSet, onOff);
}

std::string SizeEntrySized(const std::vector<std::string>& sizes, const std::string& text) {
  if (IndexOfText(sizes, text) >= 0 || sizes.empty()) return text;
  return sizes.front();
}

std::size_t FlowUnitListLength(const Tcalderform& page, int state) {
  const TIWUserSession& s = page.Session();
  const StringList& labels = state == kLiquid ? s.LiqFlowUnitLabels
                             : state == kGas  ? s.GasFlowUnitLabels
                                              : s.SteamFlowUnitLabels;
  return static_cast<std::size_t>(labels.Count());
}

std::size_t PressureUnitListLength(const Tcalderform& page) {
  return static_cast<std::size_t>(page.Session().PressUnitLabels.Count());
}

std::size_t ScheduleListLength(std::string_view sizeEntry, bool linkDiams, std::string_view up,
                               std::string_view down) {
  // Linked diameters take the number of the size entry, as the sizing run
  // writes it into both pipe entries.
  const auto upSize = ParseNumber(UpToFirstBlank(linkDiams ? sizeEntry : up));
  const auto downSize = ParseNumber(UpToFirstBlank(linkDiams ? sizeEntry : down));
  // A pipe entry that is not a number stops the sizing run before the list is
  // made: any position the longest list has is then acceptable.
  if (!upSize || !downSize) return kScheduleCount;
  return AvailableSchedules(*upSize, *downSize).names.size();
}

// --- The restore -------------------------------------------------------------------

std::array<std::string, kPressurePipeUnitFields> PressurePipeUnitTexts(const Tcalderform& page) {
  const auto flag = [](bool value) { return std::string(BoolText(value)); };
  return {flag(page.GageP.Checked),
          flag(page.LinkDiamsCheck.Checked),
          page.UpDiamEdit.Text,
          page.DownDiamEdit.Text,
          page.InletPressEdit.Text,
          page.OutletPressEdit.Text,
          flag(page.P2RB.Checked),
          std::to_string(page.FlowUnitCombo.ItemIndex),
          std::to_string(page.PipeSchedCombo.ItemIndex),
          std::to_string(page.PressUnitCombo.ItemIndex)};
}

void ReadPressuresPipesAndUnits(const TCaseFields& f, int first, const Tcalderform& page,
                                std::string_view sized, TSavedCase& c) {
  c.Gage = f.Boolean(first);
  c.LinkDiams = f.Boolean(first + 1);
  c.UpDiam = f.Text(first + 2);
  c.DownDiam = f.Text(first + 3);
  c.InletPressure = f.Text(first + 4);
  c.OutletPressure = f.Text(first + 5);
  c.P2Entry = f.Boolean(first + 6);
  c.FlowUnit = f.Position(first + 7, FlowUnitListLength(page, c.FluidState));
  c.Schedule = f.Position(first + 8, ScheduleListLength(sized, c.LinkDiams, c.UpDiam, c.DownDiam));
  c.PressUnit = f.Position(first + 9, PressureUnitListLength(page));
}

void RestoreCase(Tcalderform& page, const TSavedCase& c) {
  TIWUserSession& s = page.Session();
  ui::TWebApplication& app = page.WebApplication();
  const std::size_t messagesBefore = app.PendingActions().Messages.size();

  ResetToInitialInputs(page);
  page.Initializeinputs();
  page.updatedisplay();

  // The valve family, then the model tab, whose change makes it the ball
  // valve again (the only family of this page, so the fluid and valve steps
  // below always apply).
  s.Calc().SetValveID(c.ValveFamily);
  page.ModelTabs.TabIndex = c.TabIndex;
  page.ModelTabsAsyncChange(kNoParams);

  // The specified-flow search belongs to the advanced tools: without them its
  // radio is hidden, and the case is restored in flow mode, which sizes the
  // same listed Cv at the outlet pressure the search had found.
  const bool specifiedFlow = c.CalcMode == 3 && page.Advancedtools1.Visible;
  if (c.CalcMode == 1) {
    page.CvRB.Check();
    page.CvRBClick(kNoParams);
  } else if (!specifiedFlow) {
    page.FlowRB.Check();
    page.FlowRBClick(kNoParams);
  } else {
    page.SpecflowRB.Check();
    page.SpecflowRBClick(kNoParams);
  }
  (c.Normal ? page.NormRB : page.MMNRB).Check();
  if (c.UserName) page.NameEditbox.Text = *c.UserName;
  if (c.Tag) page.TagEditBox.Text = *c.Tag;

  // The fluid state before the fluid.
  if (c.FluidState == kGas) {
    page.GasRB.Check();
    page.GasRBClick(kNoParams);
  } else if (c.FluidState == kSteam) {
    page.SteamRB.Check();
    page.SteamRBClick(kNoParams);
  } else {
    page.LiquidRB.Check();
    page.LiquidRBClick(kNoParams);
  }
  auto& fluids = page.MaterialCombo;
  switch (c.FluidBy) {
    case TSavedCase::TFluidBy::Name:
      fluids.ItemIndex = IndexOfText(fluids.Items, c.FluidName);
      break;
    case TSavedCase::TFluidBy::Row: {
      TMatData& list = c.FluidState == kLiquid ? s.LiqMatData
                       : c.FluidState == kGas  ? s.GasMatData
                                               : s.SteamMatData;
      InsertFluidRow(list, c.FluidRow);
      fluids.Items = list.Name.Strings();
      fluids.ItemIndex = 0;
      // The sizing run takes a superheated steam's properties from its row but
      // shows the name of the steam applied in the fluid panel, which this
      // row stands for.
      if (c.FluidState == kSteam) s.NonAmbientData.Name = c.FluidRow[0];
      break;
    }
    case TSavedCase::TFluidBy::Position:
      fluids.ItemIndex =
          static_cast<std::size_t>(c.FluidPosition) < fluids.Items.size() ? c.FluidPosition : -1;
      break;
  }
  s.UserMaterialLoaded = false;
  page.AmbientRegion.Visible = false;
  page.updatedisplay();

  // The application type before the size, the size before the trim.
  if (c.OnOff) {
    page.OnOffRb.Check();
    page.OnOffRbClick(kNoParams);
  } else {
    page.ControlRB.Check();
    page.ControlRBClick(kNoParams);
  }
  page.updatedisplay();
  page.SizeCombo.ItemIndex = IndexOfText(page.SizeCombo.Items, c.SizeEntry);
  if (c.ChooseSizeAsUser) {
    page.SizeComboChange(kNoParams);
  } else {
    page.updatedisplay();
  }

  // From here on the entries are the case's own: what the runs above said
  // was about the initial entries.
  app.DiscardMessagesFrom(messagesBefore);

  page.CvCombo.ItemIndex = IndexOfText(page.CvCombo.Items, c.CvText);
  page.Flowedit.Text = c.Flow;
  page.MinFlowEdit.Text = c.MinFlow;
  if (c.MaxFlow) page.MaxFlowedit.Text = *c.MaxFlow;
  if (c.Percent) page.CvPercedit.Text = *c.Percent;
  // The percentage before the trim, so that the trim is computed at it.
  if (c.TrimPort == kFullPort) {
    page.FullportListbox.ItemIndex = IndexOfText(page.FullportListbox.Items, c.Trim);
    page.FullportListboxClick(kNoParams);
  } else if (c.TrimPort == kReducedPort) {
    page.StdportListbox.ItemIndex = IndexOfText(page.StdportListbox.Items, c.Trim);
    page.StdportListboxClick(kNoParams);
  }
  (c.Gage ? page.GageP : page.AbsP).Check();
  page.LinkDiamsCheck.Checked = c.LinkDiams;
  page.UpDiamEdit.Text = c.UpDiam;
  page.DownDiamEdit.Text = c.DownDiam;
  page.InletPressEdit.Text = c.InletPressure;
  page.OutletPressEdit.Text = c.OutletPressure;
  (c.P2Entry ? page.P2RB : page.DeltaPRB).Check();
  page.FlowUnitCombo.ItemIndex = c.FlowUnit;
  page.PipeSchedCombo.ItemIndex = c.Schedule;
  page.PressUnitCombo.ItemIndex = c.PressUnit;
  if (c.AmbientListed) (*c.AmbientListed ? page.AmbientRadio : page.NonAmbientRadio).Check();

  // The load is over.
  page.IWFile1.Visible = false;
  page.Loadbutton.Visible = false;
  page.LoadCombo.Visible = false;
  page.SaveLoadlabel.Visible = false;
  page.updatedisplay();
}

}  // namespace kesu::persist
