// Ball valve trims and travel: the trim configuration region, the trim values
// at a percentage of travel, and their handlers.
#include <cmath>
#include <string>

#include "calc/NumberFormat.h"
#include "ui/WebApplication.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"
#include "workflow/ValveCatalogue.h"

namespace kesu {

using calder::NumberOf;
using namespace ui;

namespace {

constexpr const char* kFullPortPrefix = "Full Port ";
constexpr const char* kReducedPortPrefix = "Red. Port ";
// Percentage limits: the trim lists and step buttons keep 10 to 100; a
// typed percentage may go down to 0.
constexpr double kMinStepPercent = 10;
constexpr double kMinTypedPercent = 0;
constexpr double kMaxPercent = 100;
// The percentage used when the step buttons find no number in the entry.
constexpr double kDefaultPercent = 100;

// The on/off size position that maps to the smallest control size.
constexpr int kOnOffLastPosition = 23;
constexpr int kControlLastPosition = 12;

std::string Fixed2(double v) {
  return FormatFixed(v, 2);
}

}  // namespace

Tcontroldata Tcalderform::GetCharseatParams(std::string_view Trimoption, std::string_view selsize,
                                            double Capacity) {
  TIWUserSession& s = session_;
  const auto values = TrimValuesAt(s.Tables.CharseatsDataSet, Trimoption, selsize, Capacity);
  // A trim the size does not have: the lookup finds no value to convert.
  if (!values) throw ui::TUserError(NotAFloatMessage(""));
  if (const auto maxCv = RoundPortMaxCv(s.Tables.CharseatsDataSet, selsize))
    s.Calc().SetTabularCv(*maxCv);
  return Tcontroldata{values->Cv, values->FL, values->Xt, ""};
}

void Tcalderform::ShowTrimValues() {
  const Tcontroldata& c = session_.Controldata;
  ControlFPCv.Caption = Fixed2(c.Cv);
  ControlFPPRF.Caption = Fixed2(c.FL);
  ControlFPXt.Caption = Fixed2(c.Xt);
}

void Tcalderform::ClearTrimValues() {
  ControlFPCv.Caption.clear();
  ControlFPPRF.Caption.clear();
  ControlFPXt.Caption.clear();
}

void Tcalderform::Charlistinitialize(TrimSender sender) {
  TIWUserSession& s = session_;
  auto& sizes = SizeCombo;
  const std::string oldEntry = sizes.Text();
  const int a = sizes.ItemIndex;
  s.ValveTable = &s.Tables.CharseatsDataSet;
  // From on/off sizing the list still holds the on/off entries: two ports per
  // size, and only a full port for the two smallest sizes.
  if (sender == TrimSender::ControlRadio)
    sizes.ItemIndex = a == kOnOffLastPosition ? kControlLastPosition : a / 2;

  auto& fullPort = FullportListbox;
  fullPort.Items = GetControlDescrlists(oldEntry, s.Tables.CharseatsDataSet).Strings();
  fullPort.ItemIndex = static_cast<int>(fullPort.Items.size()) - 1;  // "RND PORT"
  StdportListbox.ItemIndex = -1;
  // The round port fully open.
  const std::string sizeKey(UpToFirstBlank(oldEntry));
  const auto roundPort = TrimFullyOpen(s.Tables.CharseatsDataSet, kRoundPortTrim, sizeKey);
  if (roundPort)
    s.Controldata = {roundPort->Cv, roundPort->FL, roundPort->Xt,
                     std::string(kFullPortPrefix) + "RND PORT"};
  ShowTrimValues();
  CvPercedit.Text = "100";
  CvProgressbar.Position = 100;
  updatedisplay();
  Charseatregion.Visible = false;
}

void Tcalderform::TidyPercentage() {
  auto& percent = CvPercedit;
  const double value = NumberOf(percent);
  if (value > kMaxPercent) percent.Text = "100";
  if (value < kMinStepPercent) percent.Text = "10";
  CvProgressbar.Position = static_cast<int>(std::trunc(NumberOf(percent)));
}

// A chosen trim is computed at the percentage the entry then shows (the lists
// keep 10 to 100 %), so the results' "@ n%" is the travel of the values.
void Tcalderform::FullportListboxClick(const TEventParams&) {
  TIWUserSession& s = session_;
  TidyPercentage();
  StdportListbox.ItemIndex = -1;
  auto& fullPort = FullportListbox;
  if (fullPort.ItemIndex >= 0) {
    const std::string trim = fullPort.Text();
    const Tcontroldata values = GetCharseatParams(trim, SizeCombo.Text(), NumberOf(CvPercedit));
    s.Controldata = {values.Cv, values.FL, values.Xt, kFullPortPrefix + trim};
    ShowTrimValues();
  }
}

void Tcalderform::StdportListboxClick(const TEventParams&) {
  TIWUserSession& s = session_;
  TidyPercentage();
  FullportListbox.ItemIndex = -1;
  auto& reduced = StdportListbox;
  if (reduced.ItemIndex >= 0) {
    const std::string trim = reduced.Text();
    const Tcontroldata values =
        GetCharseatParams(trim, calder::NextSmallerSize(SizeCombo), NumberOf(CvPercedit));
    s.Controldata = {values.Cv, values.FL, values.Xt, kReducedPortPrefix + trim};
    ShowTrimValues();
  }
}

std::optional<Tcalderform::TChosenTrim> Tcalderform::ChosenTrim() const {
  // A full-port trim is of the size itself; a reduced-port one of the next
  // smaller size's trims.
  if (FullportListbox.ItemIndex >= 0) return TChosenTrim{FullportListbox.Text(), SizeCombo.Text()};
  if (StdportListbox.ItemIndex >= 0)
    return TChosenTrim{StdportListbox.Text(), calder::NextSmallerSize(SizeCombo)};
  return std::nullopt;
}

void Tcalderform::RecomputeChosenTrim() {
  TIWUserSession& s = session_;
  const auto chosen = ChosenTrim();
  if (!chosen) return;
  const Tcontroldata values =
      GetCharseatParams(chosen->trim, chosen->sizeEntry, NumberOf(CvPercedit));
  s.Controldata.Cv = values.Cv;
  s.Controldata.FL = values.FL;
  s.Controldata.Xt = values.Xt;
  ShowTrimValues();
}

void Tcalderform::CvPerceditAsyncChange(const TEventParams&) {
  // A text that is not a number stops here with the conversion message; the
  // trim keeps its values (rather than silently becoming 100 %).
  auto& percent = CvPercedit;
  const double value = NumberOf(percent);
  if (value > kMaxPercent) percent.Text = "100";
  if (value < kMinTypedPercent) percent.Text = "0";
  CvProgressbar.Position = static_cast<int>(std::trunc(NumberOf(percent)));
  RecomputeChosenTrim();
}

void Tcalderform::StepPercentage(double step) {
  auto& percent = CvPercedit;
  const auto current = ParseNumber(percent.Text);
  double value = current ? *current + step : kDefaultPercent;
  if (step < 0 && value < kMinStepPercent) value = kMinStepPercent;
  if (step > 0 && value > kMaxPercent) value = kMaxPercent;
  percent.Text = FormatGeneral(value);
  CvPerceditAsyncChange({});
  updatedisplay();
}

void Tcalderform::Left10Click(const TEventParams&) {
  StepPercentage(-10);
}
void Tcalderform::Left1Click(const TEventParams&) {
  StepPercentage(-1);
}
void Tcalderform::Right1Click(const TEventParams&) {
  StepPercentage(1);
}
void Tcalderform::Right10Click(const TEventParams&) {
  StepPercentage(10);
}

void Tcalderform::CharseateditBtnClick(const TEventParams&) {
  Charseatregion.Visible = true;
}

void Tcalderform::CharseatOKClick(const TEventParams&) {
  updatedisplay();
  Charseatregion.Visible = false;
}

}  // namespace kesu
