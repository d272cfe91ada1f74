#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kesu::web {

// What a batch did.
struct TBatchSummary {
  std::size_t Cases = 0;
  std::size_t Failed = 0;
};

// Sizes every case of `in` and writes one line of JSON per case to `out`, in
// the order of the input: {"line": N, "result": {...}} or {"line": N,
// "problem": {...}}, N being the case's line in the input (1 is the first),
// the result and problem as the sizing interface answers them. The input is
// CSV with a header row naming the interface's fields (an empty cell leaves
// its field out; numbers and true/false are read as such), or JSON lines
// (one case object per line); the first character that is not blank tells
// which: "{" for JSON lines. Blank lines are skipped. The cases are shared
// out among `threads` threads.
TBatchSummary RunBatch(std::istream& in, std::ostream& out,
                       const std::filesystem::path& filesFolder, unsigned threads);

// One CSV record (RFC 4180: fields separated by commas, a field in double
// quotes may hold commas and "" for a quote); nothing when a quote is left
// open. A record never spans lines here.
std::optional<std::vector<std::string>> ParseCsvRecord(std::string_view line);

}  // namespace kesu::web
