#include "workflow/ValveCatalogue.h"

#include <algorithm>
#include <cmath>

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
  result.portText = std::string(entry.size() > kPortTextLength ? entry.substr(entry.size() - kPortTextLength) : entry);
  const auto blank = entry.find(' ');
  const std::string_view number = blank == std::string_view::npos ? entry : entry.substr(0, blank + 1);
  if (const auto value = ParseNumber(number)) {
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
  for (int row : RowsOfEntry(charseatsTable, "MAXCV", read.size)) names.Add(charseatsTable.Text(row, "DESCR"));
  return names;
}

}  // namespace kesu
