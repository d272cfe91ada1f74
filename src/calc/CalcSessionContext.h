#pragma once

namespace kesu {

// The three session values the calculator reads at the moment of each call.
// The owner of a calculator hands one over when it creates it; the session
// implements it over its own fields. A calculator without one uses the values
// of a session that has nothing special set: absolute entry, no superheat,
// no characterized trim.
class CalcSessionContext {
 public:
  virtual ~CalcSessionContext() = default;
  // Pressures are entered as gage (14.696 psi is added for the calculation).
  virtual bool GageP() const = 0;
  // NonAmbientData.Superheatfactor: 1.0 unless superheated steam is active.
  virtual double Superheatfactor() const = 0;
  // Controldata.FL: FL of the characterized trim at the current travel.
  virtual double ControlFL() const = 0;
};

// A context of plain values, for callers that have no session: the command
// line calculator, tests and benchmarks.
struct FixedCalcContext final : CalcSessionContext {
  bool gageP = false;
  double superheatfactor = 1.0;
  double controlFL = 0.0;

  FixedCalcContext() = default;
  FixedCalcContext(bool gage, double superheat, double fl)
      : gageP(gage), superheatfactor(superheat), controlFL(fl) {}

  bool GageP() const override { return gageP; }
  double Superheatfactor() const override { return superheatfactor; }
  double ControlFL() const override { return controlFL; }
};

}  // namespace kesu
