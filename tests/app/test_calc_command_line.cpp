/*
 * Checks the kesu-calc command line in two ways. RunBinary runs the installed executable through
 * the shell and captures its standard output and exit status. RunCalcCommand runs in process and
 * returns the exit code, output and error text separately. Results are read by plain text search
 * rather than a JSON parser, so the checks depend on the exact `"key": ` spacing of single-run
 * output. The tests cover the worked sizing examples, full-precision printing, argument rejection,
 * batch input and help.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "CalcCommandLine.h"

namespace kesu {
namespace {

struct BinaryRun {
  int status;
  std::string out;
};

// Runs the installed kesu-calc binary through the shell; standard error is
// discarded so that `out` is exactly standard output.
BinaryRun RunBinary(const std::string& args) {
  // The shell expands the arguments, so a test can pass redirections such as "< file" inside args.
  const std::string command = std::string(KESU_CALC_EXE) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  std::array<char, 512> buf{};
  while (const std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  const int status = pclose(pipe);
  // A run that ends by a signal reports -1, so ASSERT_EQ(status, 0) fails for a crash as well as
  // for a non-zero exit.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

double JsonNumberField(const std::string& json, const std::string& key) {
  // The offset key.size() + 4 skips the two quotes, the colon and the space. For `"Flow": 100,`
  // parsing starts at "100," and stod stops at the comma. The -999 returned when the key is absent
  // is far from every expected value.
  const auto at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -999;
  return std::stod(json.substr(at + key.size() + 4));
}

std::string JsonTextField(const std::string& json, const std::string& key) {
  const auto at = json.find("\"" + key + "\": \"");
  if (at == std::string::npos) return "<missing>";
  // The +5 also skips the opening quote, and the text ends at the next quote. A missing key gives
  // "<missing>", which equals no expected warning.
  const auto from = at + key.size() + 5;
  return json.substr(from, json.find('"', from) - from);
}

struct ExampleRun {
  const char* name;
  const char* args;
  double cv;
  double flow;
  const char* warning;
  // The tolerance is absolute and applies to both the Cv and the flow of the row.
  double tolerance;
};

// Leaves out P2, so each run supplies its own outlet pressure.
const char* const kWater =
    "Fluid=1 CalcforCv=true GageP=true P1=100 Flow=100 FMF=1 SG=1 VP=0.26 CP=3206 TabFe=0.9 "
    "linTaper=true ListCv=20 Visc=1.1 ValveSize=2 UpDiam=2 DownDiam=2";

TEST(KesuCalc, ReproducesTheWorkedExamplesFromTheCommandLine) {
  // The figures match the calculator's own example tests; water gives 100 / sqrt(50) ≈ 14.142.
  // CalcforCv and GageP are given as true, 1 and -1, and every row that expects a computed Cv runs
  // in Cv mode.
  const ExampleRun runs[] = {
      {"water", "P2=50", 14.142, 100, "", 1e-3},
      {"viscous",
       "Fluid=1 CalcforCv=-1 GageP=1 SG=0.91 Visc=180 TabFe=0.9 linTaper=1 P1=20 P2=10 Flow=10 "
       "FMF=1 ValveSize=1 UpDiam=1 DownDiam=1 ListCv=20",
       4.078, 10, "", 1e-3},
      {"viscous flow mode",
       "Fluid=1 CalcforCv=false GageP=1 SG=0.91 Visc=180 TabFe=0.9 linTaper=1 P1=20 "
       "P2=10 FMF=1 ValveSize=1 UpDiam=1 DownDiam=1 ListCv=5",
       5, 12.53, "", 5e-3},
      {"air",
       "Fluid=2 CalcforCv=true GageP=true SpecHeat=1.4 SG=1 Compress=1 InTemp=60 P1=100 P2=95 "
       "Flow=10000 FMF=1 ValveSize=2 UpDiam=2 DownDiam=2 ListCv=20",
       7.750, 10000, "", 1e-3},
      {"air sonic",
       "Fluid=2 CalcforCv=true GageP=true SpecHeat=1.4 SG=1 Compress=1 InTemp=60 P1=100 P2=80 "
       "Flow=10000 FMF=1 ValveSize=2 UpDiam=2 DownDiam=2 ListCv=20",
       5.657, 10000, "Sonic", 1e-3},
      {"steam",
       "Fluid=3 CalcforCv=true GageP=true P1=100 P2=90 Flow=1000 FMF=1 ValveSize=2 UpDiam=2 "
       "DownDiam=2 ListCv=20 Superheatfactor=1",
       12.44, 1000, "", 5e-3},
      {"steam sonic",
       "Fluid=3 CalcforCv=true GageP=true P1=100 P2=50 Flow=1000 FMF=1 ValveSize=2 UpDiam=2 "
       "DownDiam=2 ListCv=20",
       11.67, 1000, "Sonic", 5e-3},
  };
  for (const auto& r : runs) {
    const std::string args =
        std::string(r.name) == "water" ? std::string(kWater) + " " + r.args : r.args;
    const BinaryRun run = RunBinary(args);
    ASSERT_EQ(run.status, 0) << r.name;
    EXPECT_NEAR(JsonNumberField(run.out, "CalculatedCv"), r.cv, r.tolerance) << r.name << "\n"
                                                                             << run.out;
    EXPECT_NEAR(JsonNumberField(run.out, "Flow"), r.flow, r.tolerance) << r.name;
    EXPECT_EQ(JsonTextField(run.out, "FlowWarning"), r.warning) << r.name;
  }
}

TEST(KesuCalc, PrintsEveryResultKeyWithFullPrecision) {
  const BinaryRun run = RunBinary(std::string(kWater) + " P2=50");
  for (const char* key : {"CalculatedCv", "Flow", "Prf", "Xt", "Dpm", "FlowWarning", "GVF", "GVFp1",
                          "SpecHeat", "VP", "CP"}) {
    EXPECT_NE(run.out.find("\"" + std::string(key) + "\": "), std::string::npos) << key;
  }
  // Requires sixteen significant digits followed by a comma, so CalculatedCv must not be the last
  // key in the output.
  EXPECT_NE(run.out.find("\"CalculatedCv\": 14.14213562373095,"), std::string::npos) << run.out;
}

TEST(KesuCalc, RefusesBadArgumentsWithStatusTwoAndNoOutput) {
  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {{"P1=100", "Bogus=1"}, "Bogus=1"},
      {{"P1"}, "P1"},
      {{"P1=abc"}, "P1=abc"},
      {{"P1="}, "P1="},
      {{"CalcforCv=maybe"}, "CalcforCv=maybe"},
      {{"Fluid=1.5"}, "Fluid=1.5"},
      {{"Flow=1,5"}, "Flow=1,5"},
      // Names are matched exactly.
      {{"p1=100"}, "p1=100"},
      {{"P1 =100"}, "P1 =100"},
      // Texts and the valve style are no inputs of the command.
      {{"FlowWarning=Sonic"}, "FlowWarning=Sonic"},
      {{"SGstyle=1"}, "SGstyle=1"},
      // Every whole-number property reads as one.
      {{"ValveID=2.5"}, "ValveID=2.5"},
  };
  // Each rejected argument must exit with 2, print nothing on standard output, and name the
  // offending text on exactly one error line ending in a newline.
  for (const auto& [args, named] : bad) {
    const CalcCommandResult result = RunCalcCommand(args);
    EXPECT_EQ(result.exitCode, 2) << named;
    EXPECT_EQ(result.out, "") << named;
    EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
  }
  // Repeats one case through the real executable to check that the status of 2 reaches the shell.
  const BinaryRun run = RunBinary("P1=abc");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
}

TEST(KesuCalc, BatchSizesEveryLineAndFailsWhenOneDid) {
  // The bad line differs only in its negative flow.
  const std::string good =
      R"({"state":"liquid","fluid":"Acetone","flow":10,"inletPressure":50,"outletPressure":20})";
  const std::string bad = R"({"state":"liquid","fluid":"Acetone","flow":-10,"inletPressure":50,)"
                          R"("outletPressure":20})";
  const struct {
    std::string input;
    int status;
    std::size_t lines;
  } cases[] = {
      {good + "\n" + good + "\n", 0, 2},
      {good + "\n" + bad + "\n", 1, 2},
      {"state,fluid,flow,inletPressure,outletPressure\nliquid,Acetone,10,50,20\n", 0, 1},
  };
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kesu-batch-" + std::to_string(::getpid()));
  for (const auto& c : cases) {
    std::ofstream(file, std::ios::trunc) << c.input;
    // "-" makes the batch read standard input, which the shell redirects from the file.
    const BinaryRun run = RunBinary("--batch - < " + file.string());
    EXPECT_EQ(run.status, c.status) << c.input;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.lines) << run.out;
    EXPECT_NE(run.out.find(R"("calculatedCv":)"), std::string::npos) << run.out;
  }
  std::filesystem::remove(file);
  // A missing input file and a thread count of 0 are usage errors, status 2, distinct from the 1
  // that a failed line produces.
  EXPECT_EQ(RunBinary("--batch /nonexistent/cases.csv").status, 2);
  EXPECT_EQ(RunBinary("--batch - --threads 0 </dev/null").status, 2);
}

TEST(KesuCalc, HelpExplainsTheInputs) {
  // Help is printed on standard output and exits with 0.
  const CalcCommandResult result = RunCalcCommand({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("Usage: kesu-calc Name=value"), std::string::npos);
  EXPECT_NE(result.out.find("Superheatfactor"), std::string::npos);
}

}  // namespace
}  // namespace kesu
