// kesu-calc: the sizing calculator from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "CalcCommandLine.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto result = kesu::RunCalcCommand(args);
  std::cout << result.out;
  std::cerr << result.err;
  return result.exitCode;
}
