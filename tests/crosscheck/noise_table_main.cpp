// Reads valve noise cases as JSON lines on standard input, in SI units with
// the field names of the cross-check script, and writes this project's
// IEC 60534-8-3 / 8-4 answers as JSON lines.
//   gas:    {"kind":"gas","m","P1","P2","T1","gamma","MW","Z","Cv","FL","Fd","d",
//            "Di","t_pipe"} and optionally "rho" (ρ1), "rho_pipe", "c_pipe", "An"
//   liquid: {"kind":"liquid","m" or "Q","P1","P2","Psat","rho","Cv","FL","Fd","d",
//            "Di","t_pipe"} and optionally "c", "rho_pipe", "c_pipe", "xFz", "An"
// Mass flow kg/s, volume flow m³/s, pressures Pa absolute, temperatures K,
// lengths m, densities kg/m³, speeds of sound m/s, M kg/kmol.
#include <nlohmann/json.hpp>

#include "JsonLines.h"
#include "calc/ValveNoise.h"

namespace {

using nlohmann::json;

kesu::TNoisePipe PipeOf(const json& c) {
  kesu::TNoisePipe p;
  p.insideDiameter = c.at("Di").get<double>();
  p.wallThickness = c.at("t_pipe").get<double>();
  p.wallDensity = c.value("rho_pipe", p.wallDensity);
  p.wallSoundSpeed = c.value("c_pipe", p.wallSoundSpeed);
  return p;
}

json Gas(const json& c) {
  kesu::TGasNoiseInput in;
  in.massFlow = c.at("m").get<double>();
  in.p1 = c.at("P1").get<double>();
  in.p2 = c.at("P2").get<double>();
  in.t1 = c.at("T1").get<double>();
  in.gamma = c.at("gamma").get<double>();
  in.molarMass = c.at("MW").get<double>();
  in.z = c.value("Z", in.z);
  in.inletDensity = c.value("rho", 0.0);
  in.cv = c.at("Cv").get<double>();
  in.fl = c.at("FL").get<double>();
  in.fd = c.at("Fd").get<double>();
  in.valveDiameter = c.at("d").get<double>();
  in.pipe = PipeOf(c);
  in.an = c.value("An", in.an);
  const kesu::TGasNoiseResult r = kesu::GasValveNoise(in);
  if (!r.valid) return {{"problem", r.problem}};
  return {{"LpAe1m", r.lpAe1m},    {"regime", static_cast<int>(r.regime)},
          {"fp", r.peakFrequency}, {"Lpi", r.internalLevel},
          {"M2", r.pipeMach},      {"outletNoise", r.outletNoise}};
}

json Liquid(const json& c) {
  kesu::TLiquidNoiseInput in;
  in.massFlow = c.value("m", 0.0);
  in.volumeFlow = c.value("Q", 0.0);
  in.p1 = c.at("P1").get<double>();
  in.p2 = c.at("P2").get<double>();
  in.pv = c.at("Psat").get<double>();
  in.density = c.at("rho").get<double>();
  in.soundSpeed = c.value("c", in.soundSpeed);
  in.cv = c.at("Cv").get<double>();
  in.fl = c.at("FL").get<double>();
  in.fd = c.at("Fd").get<double>();
  in.valveDiameter = c.at("d").get<double>();
  in.pipe = PipeOf(c);
  in.xFz = c.value("xFz", 0.0);
  in.an = c.value("An", in.an);
  const kesu::TLiquidNoiseResult r = kesu::LiquidValveNoise(in);
  if (!r.valid) return {{"problem", r.problem}};
  return {{"LpAe1m", r.lpAe1m},
          {"xF", r.xF},
          {"xFz", r.xFz},
          {"xFzp1", r.xFzp1},
          {"cavitating", r.cavitating},
          {"Lpi", r.internalLevel},
          {"fpTurb", r.turbulentPeakFrequency},
          {"fpCav", r.cavitationPeakFrequency}};
}

}  // namespace

int main() {
  return kesu::test::AnswerJsonLines(
      [](const json& c) { return c.at("kind") == "gas" ? Gas(c) : Liquid(c); });
}
