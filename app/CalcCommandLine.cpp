#include "CalcCommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "calc/CalcSessionContext.h"
#include "calc/CvCalc.h"
#include "calc/NumberFormat.h"

namespace kesu {
namespace {

// Exit status for arguments the command cannot use.
constexpr int kUsageError = 2;

constexpr std::string_view kUsage =
    R"(Usage: kesu-calc Name=value ...
       kesu-calc --batch FILE [--threads N]

--batch sizes every case of FILE (- for standard input) as the sizing page
does, and as POST /api/v1/size takes them: CSV with a header row naming the
interface's fields, or JSON lines (one case object per line). It writes one
JSON line per case, {"line": N, "result": ...} or {"line": N, "problem": ...},
and exits with 1 when any case failed. --threads: the threads that size
(default: one per core). The fields are described in the server's
/api/v1/openapi.json.

Runs the control valve sizing calculator once and prints its results as one
JSON object with the keys CalculatedCv, Flow, Prf, Xt, Dpm, FlowWarning, GVF,
GVFp1, SpecHeat, VP and CP.

Calculator inputs (unset inputs are 0, false or empty, as in a new calculator):
  P1, P2        inlet and outlet pressure, psi (gage when GageP is true)
  Flow          flow in the user's unit (Cv mode); FMF converts it to gpm,
                scfh or lb/h
  FMF           internal flow unit per user unit
  Fluid         1 liquid, 2 gas, 3 steam
  CalcforCv     true: compute the required Cv; false: the flow ListCv passes
  ListCv        Cv of the selected valve (capacity limit in Cv mode)
  SG            specific gravity (liquid to water, gas to air)
  TabFe         FL of the valve or trim (liquid)
  VP, CP        vapour and critical pressure, psia (liquid)
  Visc          viscosity, cP (liquid)
  SpecHeat      ratio of specific heats k (gas)
  Compress      compressibility factor Z (gas)
  ValveSize     valve nominal size, in
  UpDiam        upstream pipe nominal size, in
  DownDiam      downstream pipe nominal size, in
  InTemp        inlet temperature, °F (gas)
  linTaper      true for an on/off port, false for a characterized trim
Every other number, whole number or Boolean property of the calculator
(PMF, TabularCv, ValveID, Schedindex, ...) is set the same way.
Session values:
  GageP            pressures are gage (default false)
  Superheatfactor  superheated steam factor (default 1)
  ControlFL        FL of the characterized trim at its travel (default 0)

Booleans accept -1, 0, 1, true and false.

Example (water, 100 gpm, 100 psig to 50 psig, 2 in. valve):
  kesu-calc Fluid=1 CalcforCv=true GageP=true P1=100 P2=50 Flow=100 FMF=1 \
    SG=1 VP=0.26 CP=3206 TabFe=0.9 linTaper=true ListCv=20 Visc=1.1 \
    ValveSize=2 UpDiam=2 DownDiam=2
)";

// Appends the parts to one text (GCC 12 warns falsely on chains of operator+
// at -O3, so texts here are built by appending).
template <class... Parts>
std::string Concat(const Parts&... parts) {
  std::string out;
  (out.append(parts), ...);
  return out;
}

struct Inputs {
  TCvCalc& calc;
  FixedCalcContext& context;
};

enum class Kind { Number, Integer, Boolean };

struct Setter {
  std::string_view name;
  Kind kind;
  void (*apply)(Inputs&, double);  // Booleans arrive as 0 or 1
};

// How an argument reads for a calculator property of type T; texts and the
// valve style are not set from the command line.
template <class T>
constexpr std::optional<Kind> KindOf() {
  if constexpr (std::is_same_v<T, bool>) {
    return Kind::Boolean;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return Kind::Integer;
  } else if constexpr (std::is_floating_point_v<T>) {
    return Kind::Number;
  } else {
    return std::nullopt;
  }
}

// The value was read for the property's kind, so the conversion is exact
// (whole numbers are checked, Booleans are 0 or 1; a float keeps the
// precision the calculator holds).
template <class T, void (TCvCalc::*Set)(T)>
void SetProperty(Inputs& in, double value) {
  (in.calc.*Set)(static_cast<T>(value));
}

template <class T, void (TCvCalc::*Set)(T)>
void AddPropertySetter(std::vector<Setter>& setters, std::string_view name) {
  if constexpr (constexpr auto kind = KindOf<T>()) {
    setters.push_back({name, *kind, &SetProperty<T, Set>});
  }
}

// One setter per calculator property, from the property list, and the three
// session values CalculateCv reads through its context.
std::vector<Setter> MakeSetters() {
  std::vector<Setter> setters;
// The macro arguments are a type and names, which cannot be parenthesized.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KESU_CALC_PROPERTY_SETTER(Type, Property, Field) \
  AddPropertySetter<Type, &TCvCalc::Set##Property>(setters, #Property);
  KESU_TCVCALC_PROPERTIES(KESU_CALC_PROPERTY_SETTER)
#undef KESU_CALC_PROPERTY_SETTER
  // NOLINTEND(bugprone-macro-parentheses)
  setters.push_back(
      {"GageP", Kind::Boolean, [](Inputs& in, double v) { in.context.gageP = v != 0; }});
  setters.push_back({"Superheatfactor", Kind::Number,
                     [](Inputs& in, double v) { in.context.superheatfactor = v; }});
  setters.push_back(
      {"ControlFL", Kind::Number, [](Inputs& in, double v) { in.context.controlFL = v; }});
  return setters;
}

const std::vector<Setter>& Setters() {
  static const std::vector<Setter> setters = MakeSetters();
  return setters;
}

// The value of an argument as the setter wants it, or an error text.
std::optional<double> ReadValue(Kind kind, std::string_view text, std::string& error) {
  if (kind == Kind::Boolean) {
    const auto b = ParseBool(text);
    if (!b)
      error = Concat(std::string_view("'"), text,
                     std::string_view("' is not a Boolean (use -1, 0, 1, true or false)"));
    return b ? std::optional<double>(*b ? 1.0 : 0.0) : std::nullopt;
  }
  const auto number = ParseNumber(text);
  if (!number) {
    error = NotAFloatMessage(text);
    return std::nullopt;
  }
  if (kind == Kind::Integer &&
      (*number != std::trunc(*number) || std::fabs(*number) > 2147483647.0)) {
    error = Concat(std::string_view("'"), text, std::string_view("' is not a whole number"));
    return std::nullopt;
  }
  return number;
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";  // JSON has no infinities or NaN
  std::array<char, 32> buf{};
  const auto res =
      std::to_chars(buf.data(), buf.data() + buf.size(), value);  // shortest round trip
  return std::string(buf.data(), res.ptr);
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (u < 0x20) {
      static constexpr std::string_view kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

std::string ResultsJson(const TCvCalc& calc) {
  std::string json = "{";
  const auto add = [&json](std::string_view key, const std::string& value) {
    if (json.size() > 1) json += ", ";
    json += JsonString(key);
    json += ": ";
    json += value;
  };
  add("CalculatedCv", JsonNumber(calc.CalculatedCv()));
  add("Flow", JsonNumber(calc.Flow()));
  add("Prf", JsonNumber(calc.Prf()));
  add("Xt", JsonNumber(calc.Xt()));
  add("Dpm", JsonNumber(calc.Dpm()));
  add("FlowWarning", JsonString(calc.FlowWarning()));
  add("GVF", JsonNumber(calc.GVF()));
  add("GVFp1", JsonNumber(calc.GVFp1()));
  add("SpecHeat", JsonNumber(calc.SpecHeat()));
  add("VP", JsonNumber(calc.VP()));
  add("CP", JsonNumber(calc.CP()));
  json += "}\n";
  return json;
}

CalcCommandResult UsageError(std::string_view argument, std::string_view problem) {
  return {kUsageError, "",
          Concat(std::string_view("kesu-calc: argument '"), argument, std::string_view("': "),
                 problem, std::string_view("\n"))};
}

}  // namespace

CalcCommandResult RunCalcCommand(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") return {0, std::string(kUsage), ""};
  }
  FixedCalcContext context;
  TCvCalc calc(&context);
  Inputs inputs{calc, context};
  for (const auto& arg : args) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos) return UsageError(arg, "expected Name=value");
    const std::string_view name = std::string_view(arg).substr(0, eq);
    const std::string_view text = std::string_view(arg).substr(eq + 1);
    const auto& setters = Setters();
    const auto setter = std::ranges::find(setters, name, &Setter::name);
    if (setter == setters.end())
      return UsageError(arg,
                        Concat(std::string_view("unknown name '"), name, std::string_view("'")));
    std::string error;
    const auto value = ReadValue(setter->kind, text, error);
    if (!value) return UsageError(arg, error);
    setter->apply(inputs, *value);
  }
  calc.CalculateCv();
  return {0, ResultsJson(calc), ""};
}

}  // namespace kesu
