#pragma once

#include <string>

#include "workflow/StringList.h"

// The record types of a session: fluid lists, one fluid's properties, the
// selected trim, per-flow and multi-case results and the report texts.
namespace kesu {

// One fluid list: parallel columns, entry i of every column describes fluid
// i. Numbers are texts in general format ("0.6", "212"), Booleans "-1"/"0".
// Fluid is filled only for inserted or saved user fluids; Compress is not
// filled for liquids.
struct TMatData {
  StringList Name;
  StringList SG;
  StringList CritPress;
  StringList CritTemp;
  StringList Visc;
  StringList SpecHeat;
  StringList VapPress;
  StringList Temperature;
  StringList Compress;
  StringList NonAmbient;       // "-1": a non-ambient or user-defined fluid
  StringList Superheatfactor;  // "1" unless superheated steam
  StringList Fluid;            // "1" liquid, "2" gas, "3" steam (user fluids)
  StringList Scale;            // "-1": Temperature in °F, "0": in °C
  // How many rows at the top are fluids applied in this session (from the
  // fluid panel or with a saved case), newest first; see CountInsertedFluid.
  int InsertedFluids = 0;
};

// One fluid's properties; pressures psi, temperature °F.
struct TMaterial {
  std::string Name;
  double SG = 0;
  double CritPress = 0;
  double CritTemp = 0;
  double Visc = 0;
  double SpecHeat = 0;
  double VapPress = 0;
  double Temperature = 0;
  double Compress = 0;
  bool NonAmbient = false;
  double Superheatfactor = 0;
};

// The characterized trim chosen for control sizing, at the chosen travel.
struct Tcontroldata {
  double Cv = 0;
  double FL = 0;
  double Xt = 0;
  std::string Trim;
};

struct TActiveMCsetup {
  int Cases = 0;  // 2 to 6
};

// The result of one flow condition of a sizing run.
struct Trampresults {
  double Prf = 0;  // FL used
  double Dpm = 0;  // maximum allowable pressure drop, psi
  double Xt = 0;
  double Cv = 0;
  double Flow = 0;
  std::string Warning;
};

// One multi-case result.
struct TMCResult {
  std::string Material, P1, P2;
  double DeltaP = 0, Flow = 0, Cv = 0;
  std::string Velocity, Warnings;
  double Size = 0, updiam = 0, downdiam = 0;
  int Fluidtype = 0;
  std::string Applicationtype;
  double Intemp = 0;
  std::string Travel, Noise;
  double Xt = 0, Prf = 0, Cp = 0, CritTemp = 0, Visc = 0, SG = 0, SpecHeat = 0, Compress = 0;
  std::string sched;
  double vin = 0, vout = 0, DPM = 0, DPoverP1 = 0;
};

// Texts for the reports.
struct Tprintvar {
  std::string Valvename, Material, NormFlow, MinFlow, MaxFlow, NoiseNorm, NoiseMin, NoiseMax;
  bool NormFlowOnly = false;
  std::string CritpressStr, Flowunits, Pressunits, ViscUnits, Visc, P1max, P1norm, P1min, P2max,
      P2norm, P2min, Intemp, Specgrav, VapPress, Cvmin, Cvnorm, Cvmax;
};

}  // namespace kesu
