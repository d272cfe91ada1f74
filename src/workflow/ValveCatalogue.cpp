#include "workflow/ValveCatalogue.h"

#include <algorithm>
#include <cmath>

#include "calc/Interpolate.h"
#include "calc/NumberFormat.h"
#include "calc/TextLists.h"

namespace kesu {
namespace {

constexpr std::string_view kOnOffSizePattern = "##.00 in. ";
constexpr std::string_view kControlSizePattern = "##.00";
constexpr std::size_t kPortTextLength = 9;

// 0.38 in. read in single precision never equals the table's 0.38; its size
// key takes the rows from 0.35 to 0.4 in. instead.
constexpr int kThreeEighthsKey = 37;
constexpr double kThreeEighthsLow = 0.35;
constexpr double kThreeEighthsHigh = 0.4;

bool MatchesSizeKey(double rowSize, float size) {
  // The product is formed in double precision: in single precision 0.38f x 100
  // would round up to exactly 38.
  if (static_cast<int>(static_cast<double>(size) * 100.0) == kThreeEighthsKey) {
    return rowSize >= kThreeEighthsLow && rowSize <= kThreeEighthsHigh;
  }
  return rowSize == static_cast<double>(size);
}

// Row numbers of `table` ordered by SIZE, then by `cvColumn`, ascending.
std::vector<int> RowsBySizeThenCv(const ReferenceTable& table, std::string_view cvColumn) {
  const int size = table.ColumnIndex("SIZE");
  const int cv = table.ColumnIndex(cvColumn);
  std::vector<int> rows(static_cast<std::size_t>(table.RowCount()));
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i) + 1;
  std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
    const double sa = table.Number(a, size);
    const double sb = table.Number(b, size);
    if (sa != sb) return sa < sb;
    return table.Number(a, cv) < table.Number(b, cv);
  });
  return rows;
}

// Rows of the entry's size key, in size-then-Cv order.
std::vector<int> RowsOfEntry(const ReferenceTable& table, std::string_view cvColumn, float size) {
  std::vector<int> rows = RowsBySizeThenCv(table, cvColumn);
  std::erase_if(rows, [&](int row) { return !MatchesSizeKey(table.Number(row, "SIZE"), size); });
  return rows;
}

}  // namespace

std::vector<std::string> SizeEntries(const ReferenceTable& valveTable, bool onOff) {
  std::vector<std::string> entries;
  const std::vector<int> rows = RowsBySizeThenCv(valveTable, onOff ? "CV" : "MAXCV");
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const double size = valveTable.Number(*it, "SIZE");
    if (onOff) {
      entries.push_back(FormatPattern(size, kOnOffSizePattern) + valveTable.Text(*it, "PORTSTYLE"));
    } else if (valveTable.Text(*it, "DESCR") == kRoundPortTrim) {
      entries.push_back(FormatPattern(size, kControlSizePattern));
    }
  }
  RemoveDuplicates(entries);
  return entries;
}

SizeEntry ReadSizeEntry(std::string_view entry) {
  SizeEntry result;
  result.portText = std::string(
      entry.size() > kPortTextLength ? entry.substr(entry.size() - kPortTextLength) : entry);
  if (const auto value = ParseNumber(UpToFirstBlank(entry))) {
    result.size = static_cast<float>(*value);
    result.valid = true;
  }
  return result;
}

ListedCvs ValidCvs(std::string_view entry, const ReferenceTable& onOffTable) {
  const SizeEntry read = ReadSizeEntry(entry);
  ListedCvs result;
  const bool fullPort = read.portText.find(kFullPort) != std::string::npos;
  result.trim = std::string(fullPort ? kFullPort : kReducedPort);
  if (!read.valid) return result;
  for (int row : RowsOfEntry(onOffTable, "CV", read.size)) {
    const bool rowFullPort = onOffTable.Text(row, "PORTSTYLE").find(kFullPort) != std::string::npos;
    if (rowFullPort == fullPort) result.cvs.push_back(FormatGeneral(onOffTable.Number(row, "CV")));
  }
  RemoveDuplicates(result.cvs);
  return result;
}

StringList GetControlDescrlists(std::string_view entry, const ReferenceTable& charseatsTable) {
  StringList names;
  const SizeEntry read = ReadSizeEntry(entry);
  if (!read.valid) return names;
  for (int row : RowsOfEntry(charseatsTable, "MAXCV", read.size))
    names.Add(charseatsTable.Text(row, "DESCR"));
  return names;
}

namespace {

// First row of the size (read from the entry's number) with the trim name.
std::optional<int> TrimRow(const ReferenceTable& seats, std::string_view trim,
                           std::string_view sizeEntry) {
  const auto size = ParseNumber(UpToFirstBlank(sizeEntry));
  if (!size) return std::nullopt;
  const int sizeColumn = seats.ColumnIndex("SIZE");
  const int descrColumn = seats.ColumnIndex("DESCR");
  for (int row = 1; row <= seats.RowCount(); ++row) {
    if (seats.Number(row, sizeColumn) == *size && seats.Text(row, descrColumn) == trim) return row;
  }
  return std::nullopt;
}

// Column of a per-travel value: prefix + 10, 20 … 100 + "PCT".
std::string TravelColumn(std::string_view prefix, int percent) {
  return std::string(prefix) + std::to_string(percent) + "PCT";
}

}  // namespace

std::optional<TrimValues> TrimValuesAt(const ReferenceTable& seats, std::string_view trim,
                                       std::string_view sizeEntry, double capacity) {
  const auto row = TrimRow(seats, trim, sizeEntry);
  if (!row) return std::nullopt;
  const auto at = [&](std::string_view column) { return seats.Number(*row, column); };
  // The band [p1, p2) that holds the capacity; from 90 % on the last band.
  constexpr int kBand = 10;
  constexpr int kLastBandStart = 90;
  const int p1 = capacity < kBand             ? 0
                 : capacity >= kLastBandStart ? kLastBandStart
                                              : static_cast<int>(capacity / kBand) * kBand;
  const int p2 = p1 + kBand;
  TrimValues lower;
  TrimValues upper;
  if (p1 == 0) {
    // Closed: no flow, FL as at 10 %, and xT 1.0.
    lower = {0.0, at("FL10PCT"), 1.0};
  } else {
    lower = {at(TravelColumn("CV", p1)), at(TravelColumn("FL", p1)), at(TravelColumn("XT", p1))};
  }
  // There is no 100 % Cv column: MAXCV is the Cv fully open.
  const double upperCv = p2 == 100 ? at("MAXCV") : at(TravelColumn("CV", p2));
  upper = {upperCv, at(TravelColumn("FL", p2)), at(TravelColumn("XT", p2))};
  return TrimValues{Interpolate(p1, p2, lower.Cv, upper.Cv, capacity),
                    Interpolate(p1, p2, lower.FL, upper.FL, capacity),
                    Interpolate(p1, p2, lower.Xt, upper.Xt, capacity)};
}

std::optional<TrimValues> TrimFullyOpen(const ReferenceTable& seats, std::string_view trim,
                                        std::string_view sizeEntry) {
  const auto row = TrimRow(seats, trim, sizeEntry);
  if (!row) return std::nullopt;
  return TrimValues{seats.Number(*row, "MAXCV"), seats.Number(*row, "FL100PCT"),
                    seats.Number(*row, "XT100PCT")};
}

std::optional<double> RoundPortMaxCv(const ReferenceTable& seats, std::string_view sizeEntry) {
  const auto row = TrimRow(seats, kRoundPortTrim, sizeEntry);
  if (!row) return std::nullopt;
  return seats.Number(*row, "MAXCV");
}

std::vector<ProposedValve> ProposalCandidates(const ReferenceTable& valveTable, bool onOff,
                                              double maxTravelPercent) {
  std::vector<ProposedValve> candidates;
  for (const std::string& entry : SizeEntries(valveTable, onOff)) {
    const SizeEntry read = ReadSizeEntry(entry);
    if (!read.valid) continue;
    double cv = 0;
    if (onOff) {
      for (const std::string& listed : ValidCvs(entry, valveTable).cvs)
        cv = std::max(cv, ParseNumber(listed).value_or(0));
    } else if (const auto at = TrimValuesAt(valveTable, kRoundPortTrim, entry, maxTravelPercent)) {
      cv = at->Cv;
    }
    candidates.push_back({entry, read.size, cv});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const ProposedValve& a, const ProposedValve& b) {
                     return a.size != b.size ? a.size < b.size : a.cv < b.cv;
                   });
  return candidates;
}

std::optional<ProposedValve> SmallestCoveringValve(const std::vector<ProposedValve>& candidates,
                                                   double requiredCv) {
  if (!(requiredCv > 0) || !std::isfinite(requiredCv)) return std::nullopt;
  for (const ProposedValve& c : candidates) {
    if (c.cv >= requiredCv) return c;
  }
  return std::nullopt;
}

std::optional<double> TravelForCv(const ReferenceTable& charseatsTable, std::string_view trim,
                                  std::string_view sizeEntry, double cv) {
  constexpr double kBand = 10;
  constexpr double kFullyOpen = 100;
  if (!(cv >= 0)) return std::nullopt;
  double travel = 0;
  double below = 0;  // Cv at the start of the band: 0 closed
  for (double end = kBand; end <= kFullyOpen; end += kBand) {
    const auto at = TrimValuesAt(charseatsTable, trim, sizeEntry, end);
    if (!at) return std::nullopt;
    if (at->Cv >= cv) {
      const double span = at->Cv - below;
      return span > 0 ? travel + kBand * (cv - below) / span : travel;
    }
    travel = end;
    below = at->Cv;
  }
  return std::nullopt;
}

}  // namespace kesu
