// Valve size and listed Cv: the size and Cv lists, the valve-selection step
// of every sizing run and the handlers of the valve controls.
#include <string>

#include "calc/NumberFormat.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/CalderTexts.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"
#include "workflow/ValveCatalogue.h"

namespace kesu {

using calder::NumberOf;
using namespace ui;

namespace {

// FL and xT with which an on/off ball valve is sized, and the FL entry's text.
constexpr double kOnOffFL = 0.5;
constexpr double kOnOffXt = 0.15;
constexpr const char* kOnOffFLText = "0.5";

// The two smallest control sizes (.38 and .25) and their on/off positions.
constexpr int kControlPosition38 = 11;
constexpr int kControlPosition25 = 12;
constexpr int kOnOffPosition38 = 22;
constexpr int kOnOffPosition25 = 23;

}  // namespace

Tcalderform::TSizeList& Tcalderform::SizeListOf(const ReferenceTable& table, bool onOff) {
  TSizeList& list = sizeLists_[onOff ? 1 : 0];
  if (!list.Table.SameRows(table)) {
    list.Entries = SizeEntries(table, onOff);
    list.Candidates.reset();
    list.Table = table;
  }
  return list;
}

const std::vector<ProposedValve>& Tcalderform::ProposalCandidatesOf(const ReferenceTable& table,
                                                                    bool onOff) {
  constexpr double kOnOffTravel = 100;
  TSizeList& list = SizeListOf(table, onOff);
  if (!list.Candidates)
    list.Candidates =
        ProposalCandidates(table, onOff, onOff ? kOnOffTravel : kMaxProposalTravelPercent);
  return *list.Candidates;
}

void Tcalderform::populateSize() {
  TIWUserSession& s = session_;
  const bool onOff = OnOffRb.Checked;
  s.ValveTable = onOff ? &s.Tables.OnOffDataSet : &s.Tables.CharseatsDataSet;
  calder::SetItems(SizeCombo, SizeListOf(*s.ValveTable, onOff).Entries);
}

std::vector<std::string> Tcalderform::ValidCvlist(std::string_view sizeEntry,
                                                  const ReferenceTable& table) {
  if (!OnOffRb.Checked) return {};
  ListedCvs listed = ValidCvs(sizeEntry, table);
  session_.Controldata.Trim = listed.trim;
  return std::move(listed.cvs);
}

void Tcalderform::SelectValve(TCvCalc& calc) {
  TIWUserSession& s = session_;
  auto& sizes = SizeCombo;
  auto& cvs = CvCombo;
  auto& flowEdit = Flowedit;
  auto& flEdit = FLedit;
  const bool onOff = OnOffRb.Checked;

  populateSize();
  if (onOff) {
    calder::SetItems(cvs, ValidCvlist(sizes.Text(), s.Tables.OnOffDataSet));
    if (!cvs.Items.empty()) calc.SetTabularCv(NumberOf(cvs.Items.front()));
    Charseatregion.Visible = false;
    // The specified-flow search belongs to on/off sizing and the advanced
    // tools: it shows again when an administrator comes back from control
    // sizing.
    SpecflowRB.Visible = Advancedtools1.Visible;
  } else {
    auto& specflow = SpecflowRB;
    if (specflow.Checked) FlowRB.Check();
    specflow.Visible = false;
    calder::ReplaceItemsKeepSelection(
        FullportListbox, GetControlDescrlists(sizes.Text(), s.Tables.CharseatsDataSet).Strings());
    auto& reduced = StdportListbox;
    const std::string smaller = calder::NextSmallerSize(sizes);
    const bool hasSmaller = !smaller.empty();
    if (hasSmaller) {
      // A reduced-port valve of a size takes the trims of the next smaller size.
      calder::ReplaceItemsKeepSelection(
          reduced, GetControlDescrlists(smaller, s.Tables.CharseatsDataSet).Strings());
    }
    reduced.Visible = hasSmaller;
    Redportlabel.Visible = hasSmaller;
  }
  calder::SelectFirstIfNone(cvs);

  const bool trimChosen = FullportListbox.ItemIndex >= 0 || StdportListbox.ItemIndex >= 0;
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

  if (CvRB.Checked) {
    if (onOff) {
      if (!cvs.Items.empty()) setListCv(NumberOf(cvs.Text()));
      useOnOffFactors();
    } else if (trimChosen) {
      useTrim();
    }
    s.FlowNormText = flowEdit.Text;
  } else if (FlowRB.Checked) {
    if (onOff) {
      setListCv(NumberOf(flowEdit));
      useOnOffFactors();
    } else if (trimChosen) {
      calc.SetTabularCv(NumberOf(flowEdit));
      useTrim();
    }
    NormRB.Check();
    MMNRB.Checked = false;
    EnhMNM.Checked = false;
    MinFlowEdit.Visible = MaxFlowedit.Visible = false;
    MinFlowLabel.Visible = MaxFlowLabel.Visible = false;
  } else if (SpecflowRB.Checked) {
    if (onOff) {
      if (!cvs.Items.empty()) setListCv(NumberOf(cvs.Text()));
      flowEdit.Text = cvs.Text();
      useOnOffFactors();
    }
    MaxFlowedit.Visible = false;
    MaxFlowLabel.Visible = false;
    MinFlowEdit.Visible = true;
    auto& minLabel = MinFlowLabel;
    minLabel.Visible = true;
    minLabel.Caption = std::string(calder_text::kTargetFlow);
  }
}

void Tcalderform::SizeComboChange(const TEventParams&) {
  TIWUserSession& s = session_;
  s.TargetITcount = 0;
  auto& cvs = CvCombo;
  cvs.ItemIndex = cvs.Items.empty() ? -1 : 0;
  FullportListbox.ItemIndex = -1;
  StdportListbox.ItemIndex = -1;
  ClearTrimValues();
  updatedisplay();
  if (!s.Calc().CalcforCv()) {
    Flowedit.Text = cvs.Text();
    updatedisplay();
  }
  if (ControlRB.Checked) Charlistinitialize(TrimSender::SizeList);
}

void Tcalderform::CvComboChange(const TEventParams&) {
  if (!CvRB.Checked) Flowedit.Text = CvCombo.Text();
  updatedisplay();
}

void Tcalderform::ModelTabsAsyncChange(const TEventParams&) {
  TIWUserSession& s = session_;
  s.Calc().SetValveID(calder::kBallValveId);
  s.Printvar.Valvename = std::string(calder_text::kBallValveName);
  s.Calc().SetStyle("");
  SizeCombo.ItemIndex = 0;
  updatedisplay();
}

void Tcalderform::OnOffRbClick(const TEventParams&) {
  TIWUserSession& s = session_;
  // A click on the radio that is already checked changes nothing: the size
  // list still holds the on/off sizes.
  if (s.ValveTable == &s.Tables.OnOffDataSet) return;
  s.Calc().SetlinTaper(true);
  CharseateditBtn.Visible = false;
  auto& sizes = SizeCombo;
  const int position = sizes.ItemIndex;
  updatedisplay();
  // The two smallest sizes have a full port only and sit at the end of the
  // on/off list: they keep their size.
  if (position == kControlPosition38) sizes.ItemIndex = kOnOffPosition38;
  if (position == kControlPosition25) sizes.ItemIndex = kOnOffPosition25;
  auto& cvs = CvCombo;
  cvs.ItemIndex = cvs.Items.empty() ? -1 : 0;
  updatedisplay();
}

void Tcalderform::ControlRBClick(const TEventParams&) {
  session_.Calc().SetlinTaper(false);
  auto& cvs = CvCombo;
  cvs.ItemIndex = cvs.Items.empty() ? -1 : 0;
  auto& trimButton = CharseateditBtn;
  if (trimButton.Visible) return;
  Charlistinitialize(TrimSender::ControlRadio);
  trimButton.Visible = true;
}

}  // namespace kesu
