#pragma once

#include "calc/CalcSessionContext.h"
#include "calc/CvCalc.h"

namespace kesu::test {

// The inputs of one sizing, with the session values, set on a calculator in
// one go. Defaults are the water service of the worked examples: Gf 1,
// Pv 0.26 psia, Pc 3206 psia, FL 0.9, on/off port, list Cv 20, 100 psig to
// 50 psig, 100 gpm, 1.1 cP, 2 in. valve in 2 in. pipe.
struct Sizing {
  int fluid = 1;
  bool cvMode = true;
  bool gage = true;
  double p1 = 100, p2 = 50, flow = 100, fmf = 1;
  double sg = 1, vp = 0.26, cp = 3206, tabFe = 0.9, visc = 1.1;
  double k = 1.4, z = 1;
  float inTemp = 60;
  double listCv = 20;
  float valveSize = 2;
  double upDiam = 2, downDiam = 2;
  bool linTaper = true;
  double superheat = 1.0, controlFL = 0.0;
};

// A calculator with its own context, filled from a Sizing.
struct SizedCalc {
  FixedCalcContext context;
  TCvCalc calc{&context};

  explicit SizedCalc(const Sizing& s) : context(s.gage, s.superheat, s.controlFL) {
    calc.SetFluid(s.fluid);
    calc.SetCalcforCv(s.cvMode);
    calc.SetP1(s.p1);
    calc.SetP2(s.p2);
    calc.SetFlow(s.flow);
    calc.SetFMF(s.fmf);
    calc.SetSG(s.sg);
    calc.SetVP(s.vp);
    calc.SetCP(s.cp);
    calc.SetTabFe(s.tabFe);
    calc.SetVisc(s.visc);
    calc.SetSpecHeat(s.k);
    calc.SetCompress(s.z);
    calc.SetInTemp(s.inTemp);
    calc.SetListCv(s.listCv);
    calc.SetValveSize(s.valveSize);
    calc.SetUpDiam(s.upDiam);
    calc.SetDownDiam(s.downDiam);
    calc.SetlinTaper(s.linTaper);
  }

  TCvCalc& Run() {
    calc.CalculateCv();
    return calc;
  }
};

}  // namespace kesu::test
