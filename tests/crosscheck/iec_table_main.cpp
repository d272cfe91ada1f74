// Reads sizing cases as JSON lines on standard input, in SI units with the
// field names of the cross-check script, and writes the Kv and factors of
// this project's IEC 60534-2-1 equations as JSON lines.
//   liquid: {"kind":"liquid","rho","Psat","Pc","mu","P1","P2","Q","D1","D2","d","FL","Fd"}
//   gas:    {"kind":"gas","T","MW","mu","gamma","Z","P1","P2","Q","D1","D2","d","FL","Fd","xT"}
// and optionally "reducedTrim": true.
// Pressures Pa, flows m³/s (gas: at 0 °C and 101.325 kPa), lengths m,
// viscosity Pa s.
#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "calc/Iec60534.h"
#include "calc/SiUnits.h"

namespace {

constexpr double kPaPerKPa = 1000.0;
constexpr double kMmPerM = 1000.0;
constexpr double kSecondsPerHour = 3600.0;

nlohmann::json Answer(const kesu::TIecResult& r) {
  if (!r.valid) return {{"problem", r.problem}};
  return {{"Kv", r.Kv},   {"Fp", r.Fp},         {"FR", r.FR},
          {"Rev", r.Rev}, {"Y", r.Y},           {"xTP", r.xTP},
          {"FLP", r.FLP}, {"choked", r.choked}, {"turbulent", r.turbulent}};
}

nlohmann::json Size(const nlohmann::json& c) {
  kesu::TIecValve v;
  v.d = c.at("d").get<double>() * kMmPerM;
  v.D1 = c.at("D1").get<double>() * kMmPerM;
  v.D2 = c.at("D2").get<double>() * kMmPerM;
  v.FL = c.at("FL").get<double>();
  v.Fd = c.at("Fd").get<double>();
  v.reducedTrim = c.value("reducedTrim", false);
  if (c.at("kind") == "liquid") {
    kesu::TIecLiquid s;
    s.Q = c.at("Q").get<double>() * kSecondsPerHour;
    s.p1 = c.at("P1").get<double>() / kPaPerKPa;
    s.p2 = c.at("P2").get<double>() / kPaPerKPa;
    s.pv = c.at("Psat").get<double>() / kPaPerKPa;
    s.pc = c.at("Pc").get<double>() / kPaPerKPa;
    s.density = c.at("rho").get<double>();
    s.nu = c.at("mu").get<double>() / s.density;
    return Answer(kesu::IecLiquidKv(s, v));
  }
  v.xT = c.at("xT").get<double>();
  kesu::TIecGas s;
  const double M = c.at("MW").get<double>();
  const double T = c.at("T").get<double>();
  const double P1 = c.at("P1").get<double>();
  const double Z = c.at("Z").get<double>();
  s.M = M;
  s.T1 = T;
  s.Z = Z;
  s.p1 = P1 / kPaPerKPa;
  s.p2 = c.at("P2").get<double>() / kPaPerKPa;
  s.gamma = c.at("gamma").get<double>();
  s.Q = c.at("Q").get<double>() * kSecondsPerHour;
  s.nu = c.at("mu").get<double>() / (P1 * M / (Z * kesu::kGasConstantSI * T));  // ν = μ / ρ1
  return Answer(kesu::IecGasKv(s, v));
}

}  // namespace

int main() {
  return kesu::test::AnswerJsonLines(Size);
}
