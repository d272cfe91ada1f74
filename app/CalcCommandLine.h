#pragma once

#include <string>
#include <vector>

// The command-line calculator: `kesu-calc Name=value ...` sets calculator
// properties (and the session values GageP, Superheatfactor, ControlFL), runs
// CalculateCv once and prints the results as one JSON object.
namespace kesu {

struct CalcCommandResult {
  int exitCode = 0;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs the command for the given arguments (without the program name).
CalcCommandResult RunCalcCommand(const std::vector<std::string>& args);

}  // namespace kesu
