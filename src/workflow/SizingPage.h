#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refdata/ReferenceTable.h"
#include "ui/Page.h"
#include "workflow/SessionRecords.h"
#include "workflow/SizingRun.h"
#include "workflow/ValveCatalogue.h"

namespace kesu {

class TIWUserSession;
class TCvCalc;

// The sizing page: the navigation bar, the menu bar, the administrator login
// and the sizing controls with their handlers. The page belongs to the
// session that was being served when it was created and works on it alone.
//
// The controls are typed members named like the controls (the name is also
// the element's id in the browser), so a misspelt control is a compile error.
// They are declared in the order they are created, which is the order of the
// page's elements; CalderControls.cpp creates them and sets their initial
// state. Upper layers (saving and loading, reports, preferences) bind their
// handlers to these members through the wiring point in src/web.
class Tcalderform : public ui::TPage {
 public:
  // Creates the controls and runs the page's creation sequence.
  explicit Tcalderform(ui::TWebApplication& app);

  // The session this page works for.
  TIWUserSession& Session() const { return session_; }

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
  // Opens or closes the factors behind the results.
  void DetailsButtonClick(const ui::TEventParams& params);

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
  void AbsolutePressureEntry1Click(const ui::TEventParams& params);

  // Multi-case and Enhanced NMM sequences (their handlers, which record the
  // conditions and produce the reports, belong to the reports layer).
  // Starts a sequence of the session's ActiveMCsetup.Cases conditions with
  // no record yet: the accept button shows the first prompt.
  void StartMultiCase();
  // Ends any sequence: hides its buttons and drops its records.
  void CancelSequence();
  bool SequenceCollecting() const { return MCbuttonAccept.Visible; }

  // The advanced tools (multi-case, Enhanced NMM, the data sheet) are on
  // once the administrator has enabled them for this page.
  bool AdvancedToolsEnabled() const;

  // The data sheet: fills the session's report texts (Printvar) of the data
  // sheet from the last sizing run. The wiring point opens the data sheet
  // page after it.
  void Preparedatasheet();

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
  // Declared first: the controls' creation reads nothing from it, but the
  // creation sequence that follows does.
  TIWUserSession& session_;

 public:
  // --- Controls, in the order of the page's elements ---------------------------

  // Menu bar.
  ui::TMenuBar& MainMenu;
  ui::TMenuItem& File1;
  ui::TMenuItem& Main1;
  ui::TMenuItem& SaveMenu;
  ui::TMenuItem& LoadMenu;
  ui::TMenuItem& VovizoredizHomePage1;
  ui::TMenuItem& Report1Menu;
  ui::TMenuItem& PDF1;
  ui::TMenuItem& HTML1;
  ui::TMenuItem& Datasheetmenuitem1;
  ui::TMenuItem& Tools1;
  ui::TMenuItem& Advancedtools1;
  ui::TMenuItem& SuppresWarnings1;
  ui::TMenuItem& Options1;
  ui::TMenuItem& AbsolutePressureEntry1;
  ui::TMenuItem& Adminlogin1;
  ui::TMenuItem& Preferences1;
  ui::TMenuItem& Current1;
  ui::TMenuItem& ReverttoDefault1;
  ui::TMenuItem& AutoloadUserFluids1;
  ui::TMenuItem& AutoloadAdvancedtools1;
  ui::TMenuItem& MultiCase1;
  ui::TMenuItem& Case2menu;
  ui::TMenuItem& Case3menu;
  ui::TMenuItem& Case4menu;
  ui::TMenuItem& Case5menu;
  ui::TMenuItem& Case6menu;
  ui::TMenuItem& About1;
  ui::TMenuItem& Version1;

  // Navigation bar (its links bind themselves) with the save and load
  // controls, shown only while a save or load is in progress; administrator
  // login.
  ui::TRegion& NavigationBar;
  ui::TLabel& SaveLoadlabel;
  ui::TEdit& SaveAsEdit;
  ui::TButton& savebutton;
  ui::TFileChooser& IWFile1;
  ui::TButton& Loadbutton;
  ui::TComboBox& LoadCombo;
  ui::TRegion& AdminRegion;
  ui::TLabel& PasswordLabel;
  ui::TEdit& PasswordEdit;
  ui::TButton& EnableAdvancedButton;

  // The sizing area: the inputs in groups, the results beside them.
  ui::TRegion& SizingArea;
  ui::TRegion& InputsRegion;

  // Calculation mode.
  ui::TRegion& ModeGroup;
  ui::TLabel& CalcForLabel;
  ui::TRadioButton& CvRB;
  ui::TRadioButton& FlowRB;
  ui::TRadioButton& SpecflowRB;
  ui::TLabel& ResultsModeLabel;
  ui::TRadioButton& NormRB;
  ui::TRadioButton& MMNRB;
  ui::TRadioButton& EnhMNM;

  // Fluid.
  ui::TRegion& FluidGroup;
  ui::TLabel& FluidStateLabel;
  ui::TRadioButton& LiquidRB;
  ui::TRadioButton& GasRB;
  ui::TRadioButton& SteamRB;
  ui::TLabel& MaterialLabel;
  ui::TComboBox& MaterialCombo;
  ui::TRadioButton& AmbientRadio;
  ui::TRadioButton& NonAmbientRadio;

  // The fluid panel for non-ambient, user-defined and superheated fluids.
  ui::TRegion& AmbientRegion;
  ui::TLabel& AmbientRegionLabel;
  ui::TLabel& AmbMaterialLabel;
  ui::TEdit& AmbMaterialEdit;
  ui::TLabel& Ambtemplabel;
  ui::TEdit& AmbTempEdit;
  ui::TRadioButton& AmbTempF;
  ui::TRadioButton& AmbTempC;
  ui::TLabel& AmbSpecHeatLabel;
  ui::TEdit& AmbSpecHeatEdit;
  ui::TLabel& AmbCompressLabel;
  ui::TEdit& AmbCompressEdit;
  ui::TLabel& AmbViscLabel;
  ui::TEdit& AmbViscEdit;
  ui::TLabel& AmbSpecGravLabel;
  ui::TEdit& AmbSpecGravEdit;
  ui::TCheckBox& AutocalcCheckbox;
  ui::TButton& Ambientapply;
  ui::TButton& Ambientclose;
  ui::TButton& LoadUserButton;
  ui::TButton& SaveUserButton;
  ui::TLabel& UserMaterialLabel;
  ui::TComboBox& UserCombo;
  ui::TButton& DeleteFluidButton;

  // Valve.
  ui::TRegion& ValveGroup;
  ui::TTabControl& ModelTabs;
  ui::TRegion& SGpage;
  ui::TLabel& ApplicationTypeLabel;
  ui::TRadioButton& OnOffRb;
  ui::TRadioButton& ControlRB;
  ui::TButton& CharseateditBtn;
  ui::TLabel& SizeLabel;
  ui::TComboBox& SizeCombo;
  ui::TLabel& CvLabel;
  ui::TComboBox& CvCombo;
  ui::TLabel& FLLabel;
  ui::TEdit& FLedit;

  // The control trim configuration.
  ui::TRegion& Charseatregion;
  ui::TLabel& Fullportlabel;
  ui::TListBox& FullportListbox;
  ui::TLabel& Redportlabel;
  ui::TListBox& StdportListbox;
  ui::TLabel& CvPercLabel;
  ui::TEdit& CvPercedit;
  ui::TProgressBar& CvProgressbar;
  ui::TPicture& Left10;
  ui::TPicture& Left1;
  ui::TPicture& Right1;
  ui::TPicture& Right10;
  ui::TLabel& ControlFPCvLabel;
  ui::TLabel& ControlFPCv;
  ui::TLabel& ControlFPPRFLabel;
  ui::TLabel& ControlFPPRF;
  ui::TLabel& ControlFPXtLabel;
  ui::TLabel& ControlFPXt;
  ui::TButton& CharseatOK;

  // Flow.
  ui::TRegion& FlowGroup;
  ui::TLabel& Flowlabel;
  ui::TEdit& Flowedit;
  ui::TLabel& MinFlowLabel;
  ui::TEdit& MinFlowEdit;
  ui::TLabel& MaxFlowLabel;
  ui::TEdit& MaxFlowedit;

  // Pressures.
  ui::TRegion& PressureGroup;
  ui::TLabel& InletPressLabel;
  ui::TEdit& InletPressEdit;
  ui::TLabel& OutletPressLabel;
  ui::TEdit& OutletPressEdit;
  ui::TRadioButton& P2RB;
  ui::TRadioButton& DeltaPRB;
  ui::TRadioButton& GageP;
  ui::TRadioButton& AbsP;

  // Pipes.
  ui::TRegion& PipeGroup;
  ui::TLabel& UpDiamLabel;
  ui::TEdit& UpDiamEdit;
  ui::TLabel& DownDiamLabel;
  ui::TEdit& DownDiamEdit;
  ui::TCheckBox& LinkDiamsCheck;
  ui::TLabel& PipeSchedLabel;
  ui::TComboBox& PipeSchedCombo;

  // Units.
  ui::TRegion& UnitsGroup;
  ui::TLabel& FlowUnitLabel;
  ui::TComboBox& FlowUnitCombo;
  ui::TLabel& PressUnitLabel;
  ui::TComboBox& PressUnitCombo;

  // Who prepared the sizing and for which tag, for the reports and files.
  ui::TRegion& Nametagregion;
  ui::TLabel& NameLabel;
  ui::TEdit& NameEditbox;
  ui::TLabel& TagLabel;
  ui::TEdit& TagEditBox;

  // Actions.
  ui::TRegion& ActionsRegion;
  ui::TButton& RefreshButton;
  ui::TButton& ChartButton;
  ui::TLabel& VersionLabel;
  // The sequences' accept button (its caption is the prompt) and the button
  // that leaves a sequence, shown while one is collecting.
  ui::TButton& MCbuttonAccept;
  ui::TButton& MCbuttonCancel;

  // Results.
  ui::TRegion& ResultsRegion;
  ui::TLabel& ResultsStaleLabel;
  ui::TGrid& ResultGrid;
  ui::TRegion& NotificationRegion;
  ui::TLabel& SonicMessage;
  // The answer of the IEC 60534-2-1 equations for the same service, and the
  // noise it will make.
  ui::TLabel& SecondOpinionLabel;
  ui::TLabel& NoiseLabel;
  // Advice beside the results (pipe velocities), never in place of a warning.
  ui::TRegion& AdviceRegion;
  ui::TLabel& AdviceMessage;
  // The factors behind the results, closed until asked for.
  ui::TButton& DetailsButton;
  ui::TRegion& DetailsRegion;
  ui::TGrid& DetailsGrid;

  // The flow chart, shown in place of the trim configuration.
  ui::TRegion& Chartregion;
  ui::TPicture& IWChart1;
  ui::TCheckBox& areachart;
  ui::TButton& PrintPDF;
  ui::TButton& Chartclose;

 private:
  // Initial state of the controls that differs from their kind's defaults.
  void SetInitialControlState();
  // Connects each control event to its handler.
  void BindHandlers();

  // The page's part of a sizing run: reads the entries into the inputs of
  // one sizing, applying the page's corrections and visibility rules.
  SizingInputs ReadSizingInputs();
  // Refuses, before anything changes, entries the run would read that are
  // not numbers or make no physical sense.
  void CheckEntries();
  // The sizing run proper; updatedisplay marks the results out of date when
  // it stops early.
  void SizeAndShow();
  const TMatData& ActiveFluidList() const;
  void LoadFluidProperties(TCvCalc& calc, bool liquid, bool gas);
  void ApplyFlowUnit(TCvCalc& calc, bool liquid, bool gas);
  void SelectValve(TCvCalc& calc);
  void ReadMinMaxFlows();
  void ReadPipes(TCvCalc& calc);
  void CheckPressures(const TCvCalc& calc, bool liquid);
  // Keeps a run's outcome in the session and shows it.
  void ShowOutcome(const SizingOutcome& outcome);

  // Results.
  void FormatResultGrid();
  void ComposeResults(const SizingOutcome& outcome);
  void ComposeVelocities(const SizingOutcome& outcome, bool normalView);
  void ComposeNotifications();
  void ComposeAdvice(const SizingOutcome& outcome);
  void ProposeValve(const SizingOutcome& outcome, std::vector<std::string>& lines);
  void ComposeSecondOpinion(const TSecondOpinion& opinion);
  void ComposeNoise(const std::array<TNoiseEstimate, 3>& noise);

  // Event helpers.
  void EntryKey(const ui::TEventParams& params, bool alwaysSizeOnEnter);
  void SelectFluidState(const TMatData& list, const ui::TEventParams& params);
  // Trim helpers.
  void ShowTrimValues();
  void ClearTrimValues();
  void TidyPercentage();
  void RecomputeChosenTrim();
  // The trim chosen in the port lists and the size entry whose trims it is.
  struct TChosenTrim {
    std::string trim;
    std::string sizeEntry;
  };
  std::optional<TChosenTrim> ChosenTrim() const;
  void StepPercentage(double step);
  void ResetToListedValues();
  // The inlet pressure of the last run as gage psi, whatever the entry basis.
  double InletPsig() const;
  // Fills the details, while they are open, with the factors and the noise
  // of the last sizing.
  void ShowFactors();
  // Inserts the applied fluid as the first row of `list` and selects it.
  void InsertAppliedFluid(TMatData& list, const char* fluidCode);

  // The size entries of a valve table, which every sizing run shows again:
  // made once per table and valve kind (control, on/off), since the table's
  // rows never change (a table replaced has other rows and makes it anew).
  // With them, once asked for, the valves a proposal chooses from.
  struct TSizeList {
    ReferenceTable Table;
    std::vector<std::string> Entries;
    std::optional<std::vector<ProposedValve>> Candidates;
  };
  TSizeList sizeLists_[2];
  // The size list of `table` for on/off or control sizing, made anew only
  // when the table's rows changed.
  TSizeList& SizeListOf(const ReferenceTable& table, bool onOff);
  const std::vector<ProposedValve>& ProposalCandidatesOf(const ReferenceTable& table, bool onOff);
};

}  // namespace kesu
