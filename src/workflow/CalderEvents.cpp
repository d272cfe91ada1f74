// The sizing page's input events: entry keys, radios, lists, the gage and
// absolute switch, the fluid state radios and fluid list.
#include <string>

#include "calc/FluidType.h"
#include "calc/NumberFormat.h"
#include "calc/PipingGeometry.h"
#include "refdata/Units.h"
#include "ui/WebApplication.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/CalderTexts.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

using namespace ui;
namespace text = calder_text;

// Only Enter does something here. Keys never change an entry's text on the
// server: the page script refuses a character that is not part of a number
// where it is typed, and a text that is still not a number (pasted, say) is
// refused by the sizing run with the field named. Removing "the last
// character" for a key, as a key code alone would allow, deletes digits the
// user meant (Backspace, arrows, paste) or changes a number's magnitude.
void Tcalderform::EntryKey(const TEventParams& params, bool alwaysSizeOnEnter) {
  if (calder::KeyCode(params) != calder::kEnterKey) return;
  if (!alwaysSizeOnEnter && CharseateditBtn.Visible) {
    WebApplication().ShowMessage(std::string(text::kClickRefresh));
  } else {
    updatedisplay();
  }
}

void Tcalderform::FloweditAsyncKeyDown(const TEventParams& p) {
  EntryKey(p, false);
}
void Tcalderform::FLeditAsyncKeyDown(const TEventParams& p) {
  EntryKey(p, true);
}
void Tcalderform::MinFlowEditAsyncKeyDown(const TEventParams& p) {
  EntryKey(p, false);
}
void Tcalderform::MaxFloweditAsyncKeyDown(const TEventParams& p) {
  EntryKey(p, false);
}
void Tcalderform::UpDiamEditAsyncKeyDown(const TEventParams& p) {
  EntryKey(p, false);
}
void Tcalderform::DownDiamEditAsyncKeyDown(const TEventParams& p) {
  EntryKey(p, false);
}
void Tcalderform::InletPressEditAsyncKeyDown(const TEventParams& p) {
  EntryKey(p, false);
}
void Tcalderform::OutletPressEditAsyncKeyDown(const TEventParams& p) {
  EntryKey(p, false);
}

void Tcalderform::MinFlowEditAsyncChange(const TEventParams&) {
  session_.TargetITcount = 0;
}

void Tcalderform::RefreshButtonClick(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::CvRBClick(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::NormRBClick(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::MMNRBClick(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::GagePClick(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::AbsPClick(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::P2RBClick(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::DeltaPRBClick(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::PressUnitComboChange(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::FlowUnitComboChange(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::PipeSchedComboChange(const TEventParams&) {
  updatedisplay();
}
void Tcalderform::LinkDiamsCheckClick(const TEventParams&) {
  updatedisplay();
}

void Tcalderform::FlowRBClick(const TEventParams&) {
  Flowedit.Text = CvCombo.Text();
  updatedisplay();
}

void Tcalderform::SpecflowRBClick(const TEventParams&) {
  updatedisplay();
  session_.TargetITcount = 0;
}

void Tcalderform::AbsolutePressureEntry1Click(const TEventParams&) {
  auto& entry = AbsolutePressureEntry1;
  const bool toGage = entry.Caption == text::kSwitchToGage;
  entry.Caption = std::string(toGage ? text::kSwitchToAbs : text::kSwitchToGage);
  (toGage ? GageP : AbsP).Check();
  updatedisplay();
}

// --- Page creation and defaults ---------------------------------------------------

void Tcalderform::Initializeinputs() {
  TIWUserSession& s = session_;
  TCvCalc& calc = s.NewCalculator();
  ModelTabs.TabIndex = 0;
  SGpage.Visible = true;
  calc.SetValveID(calder::kBallValveId);
  s.Printvar.Valvename = std::string(text::kBallValveName);
  calc.SetlinTaper(true);

  const auto fillLabels = [](StringList& labels, const ReferenceTable& table) {
    labels.Clear();
    for (int row = 1; row <= table.RowCount(); ++row) labels.Add(table.Text(row, "LABEL"));
  };
  fillLabels(s.PressUnitLabels, s.Tables.PressureDataSet);
  fillLabels(s.LiqFlowUnitLabels, s.Tables.LiqFlowDataSet);
  fillLabels(s.GasFlowUnitLabels, s.Tables.GasFlowDataSet);
  s.SteamFlowUnitLabels.Clear();
  for (const Tflowunit& unit : SteamFlowUnits()) s.SteamFlowUnitLabels.Add(unit.Flabel);

  populateSize();
  auto& material = MaterialCombo;
  material.Items = s.LiqMatData.Name.Strings();
  material.ItemIndex = material.Items.empty() ? -1 : 0;
  LiquidRB.Check();
  ToggleSteamProperties(false);

  calder::SetItems(CvCombo, ValidCvlist(SizeCombo.Text(), *s.ValveTable));
  auto& pressUnits = PressUnitCombo;
  pressUnits.Items = s.PressUnitLabels.Strings();
  calder::SelectFirstIfNone(pressUnits);
  auto& flowUnits = FlowUnitCombo;
  flowUnits.Items = s.LiqFlowUnitLabels.Strings();
  calder::SelectFirstIfNone(flowUnits);
  auto& schedules = PipeSchedCombo;
  schedules.Items.push_back(std::string(kScheduleNames[0]));
  schedules.ItemIndex = 0;

  s.FlowMin = 5;
  s.FlowMax = 15;
  calc.SetStyle("Globe");
  calc.SetCalcforCv(true);
  calc.SetInTemp(60);
  calc.SetFMF(1);
  calc.SetPMF(1);
  calc.SetSGstyle(TValvestyle::PRV);
  s.NonAmbientData.NonAmbient = false;
  s.NonAmbientData.Superheatfactor = 1;
  s.UserMaterialLoaded = false;
  // A restored or new page starts with no sequence: nothing a sequence left
  // half way can reach a later report.
  CancelSequence();
  s.EnhancedMNM = false;
  ClearTrimValues();
  s.Charttype = 0;
  s.TargetITcount = 0;
}

}  // namespace kesu
