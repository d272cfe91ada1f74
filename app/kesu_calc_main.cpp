// kesu-calc: the sizing calculator from the command line, and batch sizing.
#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CalcCommandLine.h"
#include "web/BatchSizing.h"

namespace {

constexpr int kUsageError = 2;
constexpr unsigned kMaxThreads = 256;

// kesu-calc --batch FILE [--threads N]
int RunBatchCommand(const std::vector<std::string>& args) {
  std::string file;
  unsigned threads = std::max(std::thread::hardware_concurrency(), 1U);
  for (std::size_t i = 0; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) {
      std::cerr << "kesu-calc: " << args[i] << " needs a value\n";
      return kUsageError;
    }
    const std::string& value = args[i + 1];
    if (args[i] == "--batch") {
      file = value;
    } else if (args[i] == "--threads") {
      unsigned n = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc() || end != value.data() + value.size() || n < 1 || n > kMaxThreads) {
        std::cerr << "kesu-calc: --threads takes 1 to " << kMaxThreads << '\n';
        return kUsageError;
      }
      threads = n;
    } else {
      std::cerr << "kesu-calc: bad option " << args[i] << " (see kesu-calc --help)\n";
      return kUsageError;
    }
  }
  std::ifstream opened;
  if (file != "-") {
    opened.open(file);
    if (!opened) {
      std::cerr << "kesu-calc: cannot read " << file << '\n';
      return kUsageError;
    }
  }
  std::istream& in = file == "-" ? std::cin : opened;
  std::ios::sync_with_stdio(false);
  // Sizing reads no installed file: the folder is never looked at.
  const auto summary = kesu::web::RunBatch(in, std::cout, {}, threads);
  std::cout.flush();
  if (in.bad()) {
    std::cerr << "kesu-calc: reading " << file << " failed\n";
    return kUsageError;
  }
  std::cerr << "kesu-calc: " << summary.Cases << " cases, " << summary.Failed << " failed\n";
  return summary.Failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--batch") return RunBatchCommand(args);
  const auto result = kesu::RunCalcCommand(args);
  std::cout << result.out;
  std::cerr << result.err;
  return result.exitCode;
}
