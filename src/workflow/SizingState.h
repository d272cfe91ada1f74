#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "calc/CalcSessionContext.h"
#include "calc/CvCalc.h"
#include "refdata/ReferenceTables.h"
#include "workflow/MaterialLists.h"
#include "workflow/SessionRecords.h"
#include "workflow/SizingRun.h"
#include "workflow/StringList.h"

namespace kesu {

// The sizing workflow's part of a session: the session's copy of the
// reference tables, its fluid lists, calculator, unit lists and the values
// the last sizing run computed. Nothing here is shared with another session.
struct TSizingState {
  TSizingState();
  TSizingState(const TSizingState&) = delete;
  TSizingState& operator=(const TSizingState&) = delete;

  // The session's own read-only copy of the reference tables.
  ReferenceTables Tables;

  TMatData LiqMatData;
  TMatData GasMatData;
  TMatData SteamMatData;
  TMatData MKMatData;  // "Natural Gas" and "Nitrogen"
  FluidLists AllFluidLists() { return {LiqMatData, GasMatData, SteamMatData, MKMatData}; }

  std::string amessage;
  bool SchedUnavailable = false;
  // The last sizing's normal flow by the IEC 60534-2-1 equations.
  TSecondOpinion SecondOpinion;
  // The last sizing's noise at maximum, minimum and normal flow.
  std::array<TNoiseEstimate, 3> Noise{};
  Tprintvar Printvar;
  std::string TravelNormal;
  std::string TravelMinimum;
  std::string TravelMaximum;
  TMaterial NonAmbientData;
  TActiveMCsetup ActiveMCsetup;
  int MCcaseNo = 0;
  // Pressures are entered as gage; set by every sizing run from the radios.
  bool GageP = false;
  bool EnhancedMNM = false;
  bool MetricPressure = false;
  Tcontroldata Controldata;
  Tcontroldata Chartdata;
  int Charttype = 0;
  bool UserMaterialLoaded = false;
  // Specified-flow search: target flow, outlet-pressure bracket, passes made.
  double TargetFlow = 0;
  double TargetMinP2 = 0;
  double TargetMaxP2 = 0;
  int TargetITcount = 0;

  // Page working values.
  std::unique_ptr<TCvCalc> CvCalc;
  int MatIndex = 0;
  int PressUnitRec = 1;
  int FlowUnitRec = 1;
  float SelectedSize = 0;
  double FlowNorm = 0;
  double FlowMin = 0;
  double FlowMax = 0;
  std::string FlowNormText, FlowMinText, FlowMaxText;
  std::string FlowShortLabel;
  std::array<Trampresults, 3> RampResults{};  // maximum, minimum, normal
  double V1Norm = 0, V1Min = 0, V1Max = 0, V1NormM = 0, V1MinM = 0, V1MaxM = 0;
  double V2Norm = 0, V2Min = 0, V2Max = 0, V2NormM = 0, V2MinM = 0, V2MaxM = 0;
  const ReferenceTable* ValveTable = nullptr;
  StringList PressUnitLabels, LiqFlowUnitLabels, GasFlowUnitLabels, SteamFlowUnitLabels;
  std::vector<TMCResult> MCResults;
  // The data sheet entries typed this session, in the order of
  // kDatasheetFields (empty until the data sheet is first left).
  std::vector<std::string> DatasheetList;
  TWaterPropTable WaterPropTable{};
  TAirPropTable AirPropTable{};

  // Creates a new calculator (replacing any previous one) whose session
  // values are this session's GageP, NonAmbientData.Superheatfactor and
  // Controldata.FL.
  TCvCalc& NewCalculator();
  TCvCalc& Calc() { return *CvCalc; }

 private:
  // Reads the three session values for the calculator at each call.
  class CalcContext final : public CalcSessionContext {
   public:
    explicit CalcContext(const TSizingState& state) : state_(state) {}
    bool GageP() const override { return state_.GageP; }
    double Superheatfactor() const override { return state_.NonAmbientData.Superheatfactor; }
    double ControlFL() const override { return state_.Controldata.FL; }

   private:
    const TSizingState& state_;
  };
  CalcContext calcContext_{*this};
};

}  // namespace kesu
