#include "web/BatchSizing.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <istream>
#include <ostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "web/SizingApi.h"

namespace kesu::web {

namespace {

using nlohmann::json;

// Cases read, sized in parallel and written before the next are read: the
// output keeps the input's order while memory stays bounded.
constexpr std::size_t kCasesPerRound = 512;

// The interface's fields a CSV cell gives as a number, or as true/false.
constexpr std::string_view kNumberFields[] = {"flow",           "cv",           "inletPressure",
                                              "outletPressure", "upstreamPipe", "downstreamPipe"};
constexpr std::string_view kBoolFields[] = {"gage"};

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// A cell as the value of its field: a number or a Boolean where the field
// takes one and the text is one; otherwise the text, which the interface
// then refuses by name if it must not be a text.
json CellValue(std::string_view field, const std::string& cell) {
  if (std::ranges::find(kNumberFields, field) != std::end(kNumberFields)) {
    double value = 0;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (ec == std::errc() && end == cell.data() + cell.size()) return value;
  }
  if (std::ranges::find(kBoolFields, field) != std::end(kBoolFields)) {
    if (cell == "true") return true;
    if (cell == "false") return false;
  }
  return cell;
}

std::string LineProblem(std::size_t line, std::string_view detail) {
  return json{{"line", line},
              {"problem",
               {{"type", "about:blank"},
                {"title", "The line is not a sizing case"},
                {"status", 400},
                {"detail", std::string(detail)}}}}
      .dump();
}

// A line of the input still to be sized: its number and either the case as
// JSON text or the answer already known (a line that is no case).
struct TPending {
  std::size_t Line = 0;
  std::string Case;
  std::string Answer;
  bool Sized = false;
};

void SizeRound(std::vector<TPending>& round, const std::filesystem::path& filesFolder,
               unsigned threads) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < round.size();) {
      TPending& p = round[i];
      if (!p.Answer.empty()) continue;
      const TCaseAnswer answer = SizeCase(p.Case, filesFolder);
      p.Sized = answer.Sized;
      // {"result": ...} or {"problem": ...} with the line number first.
      p.Answer = "{\"line\":" + std::to_string(p.Line) + "," + answer.Entry.substr(1);
    }
  };
  std::vector<std::jthread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
}

}  // namespace

std::optional<std::vector<std::string>> ParseCsvRecord(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  return fields;
}

TBatchSummary RunBatch(std::istream& in, std::ostream& out,
                       const std::filesystem::path& filesFolder, unsigned threads) {
  threads = std::max(threads, 1U);
  TBatchSummary summary;
  std::optional<bool> jsonLines;
  std::vector<std::string> header;
  std::vector<TPending> round;
  const auto flush = [&] {
    SizeRound(round, filesFolder, threads);
    for (const TPending& p : round) {
      out << p.Answer << '\n';
      ++summary.Cases;
      if (!p.Sized) ++summary.Failed;
    }
    round.clear();
  };

  std::string line;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (IsBlank(line)) continue;
    if (!jsonLines) {
      jsonLines = line[line.find_first_not_of(" \t")] == '{';
      if (!*jsonLines) {
        // The header row names the fields.
        const auto names = ParseCsvRecord(line);
        if (!names) {
          round.push_back({number, {}, LineProblem(number, "the header row leaves a quote open")});
          break;
        }
        header = *names;
        for (auto& name : header) {
          const auto first = name.find_first_not_of(' ');
          name = first == std::string::npos ? std::string() : name.substr(first);
          while (!name.empty() && name.back() == ' ') name.pop_back();
        }
        continue;
      }
    }
    TPending pending{number, {}, {}};
    if (*jsonLines) {
      pending.Case = line;
    } else if (const auto cells = ParseCsvRecord(line); !cells) {
      pending.Answer = LineProblem(number, "a quote is left open");
    } else if (cells->size() != header.size()) {
      pending.Answer =
          LineProblem(number, "the line has " + std::to_string(cells->size()) +
                                  " cells, the header " + std::to_string(header.size()));
    } else {
      json sizingCase = json::object();
      for (std::size_t i = 0; i < header.size(); ++i) {
        if (!(*cells)[i].empty()) sizingCase[header[i]] = CellValue(header[i], (*cells)[i]);
      }
      pending.Case = sizingCase.dump();
    }
    round.push_back(std::move(pending));
    if (round.size() == kCasesPerRound) flush();
  }
  flush();
  return summary;
}

}  // namespace kesu::web
