#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "refdata/ReferenceTable.h"
#include "ui/Page.h"
#include "workflow/SessionRecords.h"

namespace kesu {

// The administrator password, compared exactly (letter case counts).
inline constexpr const char* kAdminPassword = "Redozuz7";

// The sizing page: the navigation bar, the menu bar, the administrator login
// and the sizing controls with their handlers. Handlers run on the session's
// request and reach the session through CurrentSession().
class Tcalderform : public ui::TPage {
 public:
  // Runs the page's creation sequence (IWAppFormCreate).
  explicit Tcalderform(ui::TWebApplication& app);

  // Page creation: reads the cookies and makes the first sizing run.
  void IWAppFormCreate();
  // Replaces the session's AllcookiesList by the request's cookies.
  void GetCookies();
  // The sizing run: reads every input, checks the pressures, selects the
  // valve, sizes the maximum, minimum and normal flow and shows the results.
  void updatedisplay();

  // Menu actions.
  void Main1Click(const ui::TEventParams& params);
  void VovizoredizHomePage1Click(const ui::TEventParams& params);
  void Version1Click(const ui::TEventParams& params);
  void Adminlogin1Click(const ui::TEventParams& params);

  // Administrator login.
  void PasswordEditAsyncKeyDown(const ui::TEventParams& params);
  void EnableAdvancedButtonClick(const ui::TEventParams& params);

  // --- The sizing page ---------------------------------------------------------

  // Defaults: a new calculator, the unit lists, the size, fluid and unit
  // lists with their first entries, the default calculator settings.
  void Initializeinputs();

  // Valve size and listed Cv.
  void populateSize();
  std::vector<std::string> ValidCvlist(std::string_view sizeEntry, const ReferenceTable& table);
  void SizeComboChange(const ui::TEventParams& params);
  void CvComboChange(const ui::TEventParams& params);
  void ModelTabsAsyncChange(const ui::TEventParams& params);
  void OnOffRbClick(const ui::TEventParams& params);
  void ControlRBClick(const ui::TEventParams& params);

  // Trims and travel. Who asks the trim lists to be initialised: the size
  // list (already holding control sizes) or the radio that switches from
  // on/off sizing (still holding on/off sizes).
  enum class TrimSender { SizeList, ControlRadio };
  void Charlistinitialize(TrimSender sender);
  // Cv, FL and Xt of a trim of a control size entry at `Capacity` percent;
  // sets the calculator's TabularCv to the size's round-port Cv. Throws the
  // conversion error when the size has no such trim.
  Tcontroldata GetCharseatParams(std::string_view Trimoption, std::string_view selsize,
                                 double Capacity);
  void FullportListboxClick(const ui::TEventParams& params);
  void StdportListboxClick(const ui::TEventParams& params);
  void CvPerceditAsyncChange(const ui::TEventParams& params);
  void Left10Click(const ui::TEventParams& params);
  void Left1Click(const ui::TEventParams& params);
  void Right1Click(const ui::TEventParams& params);
  void Right10Click(const ui::TEventParams& params);
  void CharseateditBtnClick(const ui::TEventParams& params);
  void CharseatOKClick(const ui::TEventParams& params);

  // Entry keys: Enter sizes, keys that are not part of a number are removed.
  void FloweditAsyncKeyDown(const ui::TEventParams& params);
  void FLeditAsyncKeyDown(const ui::TEventParams& params);
  void MinFlowEditAsyncKeyDown(const ui::TEventParams& params);
  void MaxFloweditAsyncKeyDown(const ui::TEventParams& params);
  void UpDiamEditAsyncKeyDown(const ui::TEventParams& params);
  void DownDiamEditAsyncKeyDown(const ui::TEventParams& params);
  void InletPressEditAsyncKeyDown(const ui::TEventParams& params);
  void OutletPressEditAsyncKeyDown(const ui::TEventParams& params);
  void MinFlowEditAsyncChange(const ui::TEventParams& params);

  // Controls whose only reaction is to size.
  void RefreshButtonClick(const ui::TEventParams& params);
  void CvRBClick(const ui::TEventParams& params);
  void NormRBClick(const ui::TEventParams& params);
  void MMNRBClick(const ui::TEventParams& params);
  void GagePClick(const ui::TEventParams& params);
  void AbsPClick(const ui::TEventParams& params);
  void P2RBClick(const ui::TEventParams& params);
  void DeltaPRBClick(const ui::TEventParams& params);
  void PressUnitComboChange(const ui::TEventParams& params);
  void FlowUnitComboChange(const ui::TEventParams& params);
  void PipeSchedComboChange(const ui::TEventParams& params);
  void LinkDiamsCheckClick(const ui::TEventParams& params);
  void FlowRBClick(const ui::TEventParams& params);
  void SpecflowRBClick(const ui::TEventParams& params);
  void EnhMNMClick(const ui::TEventParams& params);
  void AbsolutePressureEntry1Click(const ui::TEventParams& params);

  // Fluid state and fluid list.
  void LiquidRBClick(const ui::TEventParams& params);
  void GasRBClick(const ui::TEventParams& params);
  void SteamRBClick(const ui::TEventParams& params);
  void MaterialComboChange(const ui::TEventParams& params);
  void AmbientRadioClick(const ui::TEventParams& params);
  void AmbientcloseClick(const ui::TEventParams& params);
  void NonAmbientRadioClick(const ui::TEventParams& params);
  void AmbientapplyClick(const ui::TEventParams& params);
  void AutocalcCheckboxClick(const ui::TEventParams& params);
  void ToggleSteamProperties(bool on);
  // Fills the panel's properties from the water or air table at T (°F) when
  // the auto-calculate box is checked.
  void Autocalc(double temperatureF);

 private:
  // Controls and their bindings.
  void CreateSizingControls(ui::TControl& area);
  void CreateFluidPanel(ui::TControl& parent);
  void CreateTrimRegion(ui::TControl& parent);
  void BindSizingHandlers();

  // One pass of the sizing run and its steps.
  void SizingPass();
  const TMatData& ActiveFluidList() const;
  void LoadFluidProperties(bool liquid, bool gas);
  void ApplyFlowUnit(bool liquid, bool gas);
  void SelectValve();
  void ReadMinMaxFlows();
  void ReadPipes();
  void CheckPressures(bool liquid);
  void SearchSpecifiedFlow();

  // Results.
  void FormatResultGrid();
  void ComposeResults();
  void ComposeVelocities(bool normalView);
  void ComposeNotifications();

  // Event helpers.
  void EntryKey(std::string_view entry, const ui::TEventParams& params, bool alwaysSizeOnEnter);
  void SelectFluidState(const TMatData& list, const ui::TEventParams& params);
  // Trim helpers.
  void ShowTrimValues();
  void TidyPercentage();
  void RecomputeChosenTrim();
  void StepPercentage(double step);
  void ResetToListedValues();
  // The inlet pressure as gage psi, whatever the entry basis.
  double InletPsig() const;
  // Inserts the applied fluid as the first row of `list` and selects it.
  void InsertAppliedFluid(TMatData& list, const char* fluidCode);

  void BuildMenu();
  void BindHandlers();
};

}  // namespace kesu
