// Valve size and listed Cv: the size and Cv lists, the valve-selection step
// of every sizing run and the handlers of the valve controls.
#include <string>

#include "calc/NumberFormat.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/UserSessionUnit.h"
#include "workflow/ValveCatalogue.h"
#include "workflow/calder.h"

namespace kesu {

using calder::NumberOf;
using namespace ui;

namespace {

// FL and xT with which an on/off ball valve is sized, and the FL entry's text.
constexpr double kOnOffFL = 0.5;
constexpr double kOnOffXt = 0.15;
constexpr const char* kOnOffFLText = "0.5";

// The valve family of this page: the ball valve.
constexpr int kBallValveId = 1;
constexpr const char* kBallValveName = "Ball";

// The two smallest control sizes (.38 and .25) and their on/off positions.
constexpr int kControlPosition38 = 11;
constexpr int kControlPosition25 = 12;
constexpr int kOnOffPosition38 = 22;
constexpr int kOnOffPosition25 = 23;

}  // namespace

void Tcalderform::populateSize() {
  TIWUserSession& s = CurrentSession();
  const bool onOff = Get<TRadioButton>("OnOffRb").Checked;
  s.ValveTable = onOff ? &s.Tables.OnOffDataSet : &s.Tables.CharseatsDataSet;
  calder::SetItems(Get<TComboBox>("SizeCombo"), SizeEntries(*s.ValveTable, onOff));
}

std::vector<std::string> Tcalderform::ValidCvlist(std::string_view sizeEntry,
                                                  const ReferenceTable& table) {
  if (!Get<TRadioButton>("OnOffRb").Checked) return {};
  ListedCvs listed = ValidCvs(sizeEntry, table);
  CurrentSession().Controldata.Trim = listed.trim;
  return std::move(listed.cvs);
}

void Tcalderform::SelectValve() {
  TIWUserSession& s = CurrentSession();
  TCvCalc& calc = s.Calc();
  auto& sizes = Get<TComboBox>("SizeCombo");
  auto& cvs = Get<TComboBox>("CvCombo");
  auto& flowEdit = Get<TEdit>("Flowedit");
  auto& flEdit = Get<TEdit>("FLedit");
  const bool onOff = Get<TRadioButton>("OnOffRb").Checked;

  populateSize();
  if (onOff) {
    calder::SetItems(cvs, ValidCvlist(sizes.Text(), s.Tables.OnOffDataSet));
    if (!cvs.Items.empty()) calc.SetTabularCv(NumberOf(cvs.Items.front()));
    Get<TRegion>("Charseatregion").Visible = false;
  } else {
    auto& specflow = Get<TRadioButton>("SpecflowRB");
    if (specflow.Checked) Get<TRadioButton>("FlowRB").Check();
    specflow.Visible = false;
    calder::ReplaceItemsKeepSelection(
        Get<TListBox>("FullportListbox"),
        GetControlDescrlists(sizes.Text(), s.Tables.CharseatsDataSet).Strings());
    auto& reduced = Get<TListBox>("StdportListbox");
    const std::string smaller = calder::NextSmallerSize(sizes);
    const bool hasSmaller = !smaller.empty();
    if (hasSmaller) {
      // A reduced-port valve of a size takes the trims of the next smaller size.
      calder::ReplaceItemsKeepSelection(
          reduced, GetControlDescrlists(smaller, s.Tables.CharseatsDataSet).Strings());
    }
    reduced.Visible = hasSmaller;
    Get<TLabel>("Redportlabel").Visible = hasSmaller;
  }
  calder::SelectFirstIfNone(cvs);

  const bool trimChosen = Get<TListBox>("FullportListbox").ItemIndex >= 0 ||
                          Get<TListBox>("StdportListbox").ItemIndex >= 0;
  const auto useOnOffFactors = [&] {
    calc.SetTabFe(kOnOffFL);
    calc.SetXt(kOnOffXt);
    flEdit.Text = kOnOffFLText;
  };
  const auto useTrim = [&] {
    calc.SetCalculatedCv(s.Controldata.Cv);
    calc.SetListCv(s.Controldata.Cv);
    cvs.Items = {FormatFixed(s.Controldata.Cv, 1)};
    cvs.ItemIndex = 0;
    calc.SetTabFe(s.Controldata.FL);
    calc.SetXt(s.Controldata.Xt);
    flEdit.Text = FormatFixed(s.Controldata.FL, 2);
  };
  const auto setListCv = [&](double cv) {
    calc.SetCalculatedCv(cv);
    calc.SetListCv(cv);
  };

  if (Get<TRadioButton>("CvRB").Checked) {
    if (onOff) {
      if (!cvs.Items.empty()) setListCv(NumberOf(cvs.Text()));
      useOnOffFactors();
    } else if (trimChosen) {
      useTrim();
    }
    s.FlowNormText = flowEdit.Text;
  } else if (Get<TRadioButton>("FlowRB").Checked) {
    if (onOff) {
      setListCv(NumberOf(flowEdit));
      useOnOffFactors();
    } else if (trimChosen) {
      calc.SetTabularCv(NumberOf(flowEdit));
      useTrim();
    }
    Get<TRadioButton>("NormRB").Check();
    Get<TRadioButton>("MMNRB").Checked = false;
    Get<TRadioButton>("EnhMNM").Checked = false;
    for (const char* name : {"MinFlowEdit", "MaxFlowedit"}) Get<TEdit>(name).Visible = false;
    for (const char* name : {"MinFlowLabel", "MaxFlowLabel"}) Get<TLabel>(name).Visible = false;
  } else if (Get<TRadioButton>("SpecflowRB").Checked) {
    if (onOff) {
      if (!cvs.Items.empty()) setListCv(NumberOf(cvs.Text()));
      flowEdit.Text = cvs.Text();
      useOnOffFactors();
    }
    Get<TEdit>("MaxFlowedit").Visible = false;
    Get<TLabel>("MaxFlowLabel").Visible = false;
    Get<TEdit>("MinFlowEdit").Visible = true;
    auto& minLabel = Get<TLabel>("MinFlowLabel");
    minLabel.Visible = true;
    minLabel.Caption = "Target Flow";
  }
}

void Tcalderform::SizeComboChange(const TEventParams&) {
  TIWUserSession& s = CurrentSession();
  s.TargetITcount = 0;
  auto& cvs = Get<TComboBox>("CvCombo");
  cvs.ItemIndex = cvs.Items.empty() ? -1 : 0;
  Get<TListBox>("FullportListbox").ItemIndex = -1;
  Get<TListBox>("StdportListbox").ItemIndex = -1;
  for (const char* name : {"ControlFPCv", "ControlFPPRF", "ControlFPXt"})
    Get<TLabel>(name).Caption.clear();
  updatedisplay();
  if (!s.Calc().CalcforCv()) {
    Get<TEdit>("Flowedit").Text = cvs.Text();
    updatedisplay();
  }
  if (Get<TRadioButton>("ControlRB").Checked) Charlistinitialize(TrimSender::SizeList);
}

void Tcalderform::CvComboChange(const TEventParams&) {
  if (!Get<TRadioButton>("CvRB").Checked)
    Get<TEdit>("Flowedit").Text = Get<TComboBox>("CvCombo").Text();
  updatedisplay();
}

void Tcalderform::ModelTabsAsyncChange(const TEventParams&) {
  TIWUserSession& s = CurrentSession();
  s.Calc().SetValveID(kBallValveId);
  s.Printvar.Valvename = kBallValveName;
  s.Calc().SetStyle("");
  Get<TComboBox>("SizeCombo").ItemIndex = 0;
  updatedisplay();
}

void Tcalderform::OnOffRbClick(const TEventParams&) {
  TIWUserSession& s = CurrentSession();
  s.Calc().SetlinTaper(true);
  Get<TButton>("CharseateditBtn").Visible = false;
  auto& sizes = Get<TComboBox>("SizeCombo");
  const int position = sizes.ItemIndex;
  updatedisplay();
  // The two smallest sizes have a full port only and sit at the end of the
  // on/off list: they keep their size.
  if (position == kControlPosition38) sizes.ItemIndex = kOnOffPosition38;
  if (position == kControlPosition25) sizes.ItemIndex = kOnOffPosition25;
  auto& cvs = Get<TComboBox>("CvCombo");
  cvs.ItemIndex = cvs.Items.empty() ? -1 : 0;
  updatedisplay();
}

void Tcalderform::ControlRBClick(const TEventParams&) {
  CurrentSession().Calc().SetlinTaper(false);
  auto& cvs = Get<TComboBox>("CvCombo");
  cvs.ItemIndex = cvs.Items.empty() ? -1 : 0;
  auto& trimButton = Get<TButton>("CharseateditBtn");
  if (trimButton.Visible) return;
  Charlistinitialize(TrimSender::ControlRadio);
  trimButton.Visible = true;
}

}  // namespace kesu
