// The multi-case report: which tables and rows each number of cases gets,
// every case's values in its own column at the column's place on the page,
// the number formats, long texts kept inside their cells, the written file
// and its window, and failed reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ReportPageSession.h"
#include "ReportTestSupport.h"
#include "reports/DrawnReport.h"
#include "reports/MultiCaseReport.h"
#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {
namespace {

// Turns the inch positions of columns and margins into the point coordinates that the PDF tools
// report.
constexpr double kPointsPerInch = 72;

// These tables are indexed by k - 1, so cases run from 1 to 6. Two warnings are empty so that
// empty cells get tested.
const char* const kMaterials[] = {"Water", "Air", "Nitrogen", "Propane", "Ammonia", "Methane"};
const char* const kFluids[] = {"Liquid", "Gas", "Steam"};
const char* const kWarnings[] = {"Flashing", "Cavitating", "", "Sonic", "Valve capacity exceeded",
                                 ""};

// Case k (from 1) with values no other case shares.
TMCResult Record(int k) {
  // Every field is derived from k, so values differ between cases. For example, k = 4 gives Flow
  // 480, Cv 44.25, Size 5 and Fluidtype 1.
  TMCResult r;
  r.Material = kMaterials[k - 1];
  // Cycles 1, 2, 3, 1, 2, 3, matching the kFluids index (k - 1) % 3 used in the expected rows.
  r.Fluidtype = (k - 1) % 3 + 1;
  r.Applicationtype = k % 2 == 1 ? "Control" : "On-Off";
  r.Flow = 120.0 * k;
  r.Cv = 11.0 * k + 0.25;
  r.Size = k + 1;
  // These fields are strings, and the expected rows show them exactly as given.
  r.P1 = std::to_string(100 + k) + ".00 psig";
  r.P2 = std::to_string(50 + k) + ".00 psig";
  r.updiam = k + 0.5;
  r.downdiam = k + 0.75;
  r.Velocity = "(" + std::to_string(k) + ".5) " + std::to_string(k + 1) + ".5 ft/s";
  r.Travel = std::to_string(40 + k) + "% of 150 Cv";
  r.Noise = "Predicted noise: " + std::to_string(70 + k) + " dB";
  r.Warnings = kWarnings[k - 1];
  return r;
}

// The case count must be at most 6, the length of the per-case tables that Record indexes.
std::vector<TMCResult> Records(int cases) {
  std::vector<TMCResult> records;
  for (int k = 1; k <= cases; ++k) records.push_back(Record(k));
  return records;
}

// The row names and what case k of Record(k) shows in each, written out by
// hand: flows above 100 keep one decimal, Cv, sizes and diameters from 1 to
// 100 two.
struct ExpectedRow {
  const char* name;
  std::function<std::string(int k)> value;
};
// Built once on the first call. The order of the entries is the order the rows are expected to
// appear in each table on the page.
const std::vector<ExpectedRow>& ExpectedRows() {
  static const std::vector<ExpectedRow> rows = {
      {"Material", [](int k) { return std::string(kMaterials[k - 1]); }},
      {"Fluid", [](int k) { return std::string(kFluids[(k - 1) % 3]); }},
      {"Application Type", [](int k) { return std::string(k % 2 == 1 ? "Control" : "On-Off"); }},
      {"Flow", [](int k) { return std::to_string(120 * k) + ".0 gpm"; }},
      {"Cv", [](int k) { return std::to_string(11 * k) + ".25"; }},
      {"Size", [](int k) { return std::to_string(k + 1) + ".00"; }},
      {"P1", [](int k) { return std::to_string(100 + k) + ".00 psig"; }},
      {"P2", [](int k) { return std::to_string(50 + k) + ".00 psig"; }},
      {"Up Diam.", [](int k) { return std::to_string(k) + ".50"; }},
      {"Down Diam.", [](int k) { return std::to_string(k) + ".75"; }},
      {"Velocity (Up) Down",
       [](int k) { return "(" + std::to_string(k) + ".5) " + std::to_string(k + 1) + ".5 ft/s"; }},
      {"Travel", [](int k) { return std::to_string(40 + k) + "% of 150 Cv"; }},
      {"Noise", [](int k) { return "Predicted noise: " + std::to_string(70 + k) + " dB"; }},
      {"Warnings", [](int k) { return std::string(kWarnings[k - 1]); }},
  };
  return rows;
}

// The found entry is dereferenced unchecked, so the name must be one of the expected rows.
const ExpectedRow& RowNamed(const std::string& name) {
  const auto& rows = ExpectedRows();
  return *std::find_if(rows.begin(), rows.end(),
                       [&](const ExpectedRow& row) { return row.name == name; });
}

// Draws the report as the engine does into `file`.
void DrawPdf(const std::filesystem::path& file, int cases, const std::vector<TMCResult>& records,
             const std::string& flowLabel = "gpm") {
  // Execute hands the lambda a landscape canvas. The output file is set after printing, inside the
  // same run.
  TCodeReportEngine(TPageOrientation::Landscape).Execute([&](TCodeCanvas& canvas) {
    RvSystem2Print(canvas, cases, records, flowLabel);
    canvas.SetOutputFile(file);
  });
}

// Removes leading spaces only. A line of nothing but spaces becomes empty.
std::string Trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : line.substr(first);
}

// The non-empty lines of pdftotext -layout, leading blanks removed.
std::vector<std::string> LayoutLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  // -layout keeps each printed row on one text line, so a row name and its case values can be
  // checked together. "-" sends the text to standard output.
  std::istringstream text(CommandOutput("pdftotext -layout " + Quote(file) + " -"));
  for (std::string line; std::getline(text, line);) {
    line = Trimmed(line);
    // Drops empty lines and the form feed lines that separate pages.
    if (!line.empty() && line != "\f") lines.push_back(line);
  }
  return lines;
}

// Whether `line` holds the texts one after another, left to right.
bool InOrder(const std::string& line, const std::vector<std::string>& texts) {
  // Each search starts after the end of the previous match, so the texts must appear left to right
  // without overlapping. An empty list gives true.
  std::size_t at = 0;
  for (const std::string& text : texts) {
    at = line.find(text, at);
    if (at == std::string::npos) return false;
    at += text.size();
  }
  return true;
}

// The tables each number of cases gets, by the cases each table shows.
struct CaseLayout {
  int cases;
  std::vector<std::vector<int>> tables;
};
// At most three cases share a table. For example, four cases give tables {1, 2, 3} and {4}.
const std::vector<CaseLayout> kLayouts = {
    {2, {{1, 2}}},
    {3, {{1, 2, 3}}},
    {4, {{1, 2, 3}, {4}}},
    {5, {{1, 2, 3}, {4, 5}}},
    {6, {{1, 2, 3}, {4, 5, 6}}},
};

TEST(MultiCaseReport, EachCaseFillsItsColumnOfItsTableRowByRow) {
  for (const CaseLayout& layout : kLayouts) {
    SCOPED_TRACE(std::to_string(layout.cases) + " cases");
    TempFolder folder;
    const auto file = folder.Path() / "mc.pdf";
    DrawPdf(file, layout.cases, Records(layout.cases));
    const std::vector<std::string> lines = LayoutLines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Multi-Case Report");

    std::vector<std::size_t> headers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Each table's header row begins with "Parameter", so these lines mark where the tables
      // start.
      if (lines[i].rfind("Parameter", 0) == 0) headers.push_back(i);
    }
    ASSERT_EQ(headers.size(), layout.tables.size());
    for (std::size_t t = 0; t < layout.tables.size(); ++t) {
      const std::vector<int>& shown = layout.tables[t];
      const std::string& header = lines[headers[t]];
      std::vector<std::string> titles;
      for (const int k : shown) titles.push_back("Case " + std::to_string(k));
      EXPECT_TRUE(InOrder(header, titles)) << header;
      // No title of a case outside this table may appear in its header.
      for (int k = 1; k <= 6; ++k) {
        if (std::find(shown.begin(), shown.end(), k) != shown.end()) continue;
        EXPECT_EQ(header.find("Case " + std::to_string(k)), std::string::npos) << header;
      }

      std::size_t line = headers[t] + 1;
      for (const ExpectedRow& row : ExpectedRows()) {
        // The Application Type row is expected only when there are exactly two cases.
        const bool present = std::string(row.name) != "Application Type" || layout.cases == 2;
        if (!present) continue;
        ASSERT_LT(line, lines.size()) << row.name;
        EXPECT_EQ(lines[line].rfind(row.name, 0), 0u)
            << row.name << " in table " << t + 1 << ", found: " << lines[line];
        std::vector<std::string> values;
        // Empty values are skipped, as there is no text for them in the layout output (the
        // warnings of cases 3 and 6).
        for (const int k : shown) {
          if (!row.value(k).empty()) values.push_back(row.value(k));
        }
        // The search starts after the row name, so a value cannot match inside the name itself.
        EXPECT_TRUE(InOrder(lines[line].substr(std::string(row.name).size()), values))
            << row.name << ": " << lines[line];
        ++line;
      }
    }
    if (layout.cases != 2) {
      for (const std::string& l : lines) {
        EXPECT_EQ(l.find("Application Type"), std::string::npos) << l;
      }
    }
  }
}

// Every place of the word `first`, or of `first` followed by `last` in the
// PDF's word order: the centre of the text and its top.
struct Placed {
  double centre, top;
};
// Words are compared whole. A two-word match needs `last` as the very next word. The centre runs
// from the first word's left edge to the last word's right edge.
std::vector<Placed> FindText(const std::vector<PdfWord>& words, const std::string& first,
                             const std::string& last = "") {
  std::vector<Placed> found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].Text != first) continue;
    if (!last.empty() && (i + 1 >= words.size() || words[i + 1].Text != last)) continue;
    const PdfWord& end = last.empty() ? words[i] : words[i + 1];
    found.push_back({(words[i].xMin + end.xMax) / 2, words[i].yMin});
  }
  return found;
}

TEST(MultiCaseReport, ColumnsStandAtTheirStopsFromTheLeftEdgeOfThePaper) {
  // The parameter column spans 0.25 to 1.5 in; case columns follow it, 4.625
  // in wide in a table of one or two of them, 3.08 in in a table of three.
  // Every text is centred, so its centre is the centre of its column.
  constexpr double kTolerance = 1.0;  // points
  for (const CaseLayout& layout : kLayouts) {
    SCOPED_TRACE(std::to_string(layout.cases) + " cases");
    TempFolder folder;
    const auto file = folder.Path() / "mc.pdf";
    DrawPdf(file, layout.cases, Records(layout.cases));
    const std::vector<PdfWord> words = PdfWords(file);

    const auto parameters = FindText(words, "Parameter");
    ASSERT_EQ(parameters.size(), layout.tables.size());
    for (const Placed& p : parameters) {
      // The parameter column's centre is 0.25 + 0.625 = 0.875 in, which is 63 points.
      EXPECT_NEAR(p.centre, (0.25 + 1.25 / 2) * kPointsPerInch, kTolerance);
    }
    if (parameters.size() == 2) {
      // Two empty lines between the last row of the first table and the
      // header of the second.
      const double pitch = FindText(words, "Fluid")[0].top - FindText(words, "Material")[0].top;
      const double gap = parameters[1].top - FindText(words, "Warnings")[0].top;
      EXPECT_NEAR(gap, 3 * pitch, 1.0);
    }
    for (const auto& shown : layout.tables) {
      const double width = shown.size() == 3 ? 3.08 : 4.625;
      for (std::size_t j = 0; j < shown.size(); ++j) {
        const int k = shown[j];
        // For example, in a table of three, column j = 1 is centred at 1.5 + 1.5 × 3.08 = 6.12 in,
        // which is 440.64 points.
        const double centre = (1.5 + (static_cast<double>(j) + 0.5) * width) * kPointsPerInch;
        const auto title = FindText(words, "Case", std::to_string(k));
        ASSERT_EQ(title.size(), 1u) << "Case " << k;
        EXPECT_NEAR(title[0].centre, centre, kTolerance) << "Case " << k;
        // Each case's Cv text is unique, so exactly one match is expected, and it lies below the
        // case's title.
        const auto cv = FindText(words, RowNamed("Cv").value(k));
        ASSERT_EQ(cv.size(), 1u) << "Cv of case " << k;
        EXPECT_NEAR(cv[0].centre, centre, kTolerance) << "Cv of case " << k;
        EXPECT_GT(cv[0].top, title[0].top) << "Cv of case " << k;
      }
    }
  }
}

// The grey level (0 black, 255 white) of the first page rendered at 72
// dots per inch, so a pixel is a point.
class PageGreys {
 public:
  // pdftoppm with -singlefile writes root.pgm. The header gives the magic, width, height and
  // maximum grey. in.get() skips the single whitespace byte after the header, and the rest is read
  // as one byte per pixel in row order.
  explicit PageGreys(const std::filesystem::path& pdf) {
    const auto root = pdf.parent_path() / "greys";
    CommandOutput("pdftoppm -r 72 -gray -singlefile -f 1 -l 1 " + Quote(pdf) + " " + Quote(root));
    std::istringstream in(ReadFile(root.string() + ".pgm"));
    std::string magic;
    int maxGrey = 0;
    in >> magic >> width_ >> height_ >> maxGrey;
    in.get();
    pixels_.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The coordinates are truncated to whole pixels. An index past the end of the pixels gives -1.
  int At(double x, double y) const {
    const auto index = static_cast<std::size_t>(static_cast<int>(y) * width_ + static_cast<int>(x));
    return index < pixels_.size() ? static_cast<unsigned char>(pixels_[index]) : -1;
  }

 private:
  int width_ = 0, height_ = 0;
  std::string pixels_;
};

TEST(MultiCaseReport, OnlyTheHeaderRowsAreShadedFivePercent) {
  TempFolder folder;
  const auto file = folder.Path() / "mc.pdf";
  DrawPdf(file, 4, Records(4));
  const std::vector<PdfWord> words = PdfWords(file);
  const PageGreys page(file);
  // Sampled 4 points inside the left edge of the parameter cells, clear of
  // their centred names and of the borders, halfway down the row.
  const double x = (0.25 * kPointsPerInch) + 4;
  const auto middle = [](const PdfWord& w) { return (w.yMin + w.yMax) / 2; };
  constexpr int kFivePercent = 242;  // 255 * 0.95
  // Four cases make two tables, so there are two headers. Material and Warnings each appear once
  // per table, which makes four body samples.
  int headers = 0, bodies = 0;
  for (const PdfWord& word : words) {
    if (word.Text == "Parameter") {
      ++headers;
      EXPECT_NEAR(page.At(x, middle(word)), kFivePercent, 2) << "header at " << word.yMin;
    } else if (word.Text == "Material" || word.Text == "Warnings") {
      ++bodies;
      EXPECT_EQ(page.At(x, middle(word)), 255) << word.Text << " at " << word.yMin;
    }
  }
  EXPECT_EQ(headers, 2);
  EXPECT_EQ(bodies, 4);
}

TEST(MultiCaseReport, NumbersShowTheDecimalsTheirSizeCallsFor) {
  struct Row {
    const char* row;
    std::function<void(TMCResult&)> set;
    const char* shown;
  };
  const std::vector<Row> rows = {
      {"Cv", [](TMCResult& r) { r.Cv = 150; }, "150.0"},                 // above 100: 1
      {"Size", [](TMCResult& r) { r.Size = 0.5; }, "0.50"},              // 1 - floor(log 0.5)
      {"Up Diam.", [](TMCResult& r) { r.updiam = 1; }, "1.0"},           // 1 - floor(log 1)
      {"Flow", [](TMCResult& r) { r.Flow = 2.5; }, "2.50 gpm"},          // 1 to 100: 2
      {"Down Diam.", [](TMCResult& r) { r.downdiam = 4.026; }, "4.03"},  // rounded
      {"Cv", [](TMCResult& r) { r.Cv = 0; }, "0.00000000"},              // zero: 8
      {"Fluid", [](TMCResult& r) { r.Fluidtype = 0; }, "Steam"},         // neither 1 nor 2
      {"Warnings", [](TMCResult& r) { r.Warnings.clear(); }, ""},        // empty cell
  };
  for (const Row& row : rows) {
    // Each row starts from fresh records and changes only case 1, so case 2's unchanged value must
    // follow the changed one.
    std::vector<TMCResult> records = Records(2);
    row.set(records[0]);
    TempFolder folder;
    const auto file = folder.Path() / "mc.pdf";
    DrawPdf(file, 2, records);
    const std::vector<std::string> lines = LayoutLines(file);
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
      // The trailing space keeps a row name from matching a longer name that begins with it.
      return l.rfind(std::string(row.row) + " ", 0) == 0;
    });
    ASSERT_NE(line, lines.end()) << row.row;
    // Case 1's value comes first after the row name, then case 2's.
    const std::string second = RowNamed(row.row).value(2);
    const std::string cells = Trimmed(line->substr(std::string(row.row).size()));
    const std::string expected = row.shown;
    // For the empty warnings cell the expected text is empty, so only the check that case 2's text
    // follows carries weight.
    EXPECT_EQ(cells.rfind(expected, 0), 0u) << row.row << ": " << *line;
    EXPECT_TRUE(InOrder(cells, {expected, second})) << row.row << ": " << *line;
  }
}

TEST(MultiCaseReport, OtherNumbersOfCasesDrawTheTitleOnly) {
  // Case counts outside 2 to 6 draw only the title, even with no results at all.
  for (const int cases : {0, 1, 7}) {
    TempFolder folder;
    const auto file = folder.Path() / "mc.pdf";
    DrawPdf(file, cases, {});
    EXPECT_EQ(LayoutLines(file), std::vector<std::string>{"Multi-Case Report"}) << cases;
  }
}

TEST(MultiCaseReport, FewerResultsThanCasesIsAFaultBeforeAnythingIsDrawn) {
  for (const int cases : {2, 4, 6}) {
    TCodeCanvas canvas(TPageOrientation::Landscape);
    const double top = canvas.LineTop();
    EXPECT_THROW(RvSystem2Print(canvas, cases, Records(cases - 1), "gpm"), TReportError) << cases;
    // An unchanged line top shows that the throw came before the canvas moved down.
    EXPECT_EQ(canvas.LineTop(), top) << cases;
  }
}

TEST(MultiCaseReport, LongTextsWrapInsideTheirCellsAndTheRowGrows) {
  // Case 2's fluid name wraps between words; case 3's noise text is one word
  // wider than its cell and is broken inside it. Nothing is left out, nothing
  // leaves its column, and the next row starts below the wrapped lines.
  const std::vector<std::string> name = {"Ethylene", "glycol",    "forty",     "percent",
                                         "solution", "with",      "corrosion", "inhibitor",
                                         "antifoam", "additives", "blended",   "onsite"};
  std::string longName;
  for (const std::string& word : name) longName += (longName.empty() ? "" : " ") + word;
  // A 90-character word, wider than the 3.08 in cell, so it can only fit by being broken.
  const std::string longWord(90, 'Z');
  std::vector<TMCResult> records = Records(3);
  records[1].Material = longName;
  records[2].Noise = longWord;

  TempFolder folder;
  const auto file = folder.Path() / "mc.pdf";
  DrawPdf(file, 3, records);
  const std::vector<PdfWord> words = PdfWords(file);
  const auto top = [&](const std::string& text) {
    const auto at = FindText(words, text);
    return at.size() == 1 ? at[0].top : -1.0;
  };

  struct Long {
    const char* what;
    int column;  // 0-based case column
    std::function<bool(const std::string&)> isPart;
    const char* ownRow;
    const char* nextRow;
  };
  const std::vector<Long> texts = {
      {"fluid name", 1,
       [&](const std::string& w) { return std::find(name.begin(), name.end(), w) != name.end(); },
       "Material", "Fluid"},
      {"noise word", 2,
       // A break inside a word may be marked with a hyphen.
       [](const std::string& w) { return !w.empty() && w.find_first_not_of("Z-") == w.npos; },
       "Noise", "Warnings"},
  };
  for (const Long& text : texts) {
    // The column's left edge is 1.5 + column × 3.08 in. Column 1 starts at 4.58 in, which is
    // 329.76 points.
    const double left = (1.5 + text.column * 3.08) * kPointsPerInch;
    const double right = left + 3.08 * kPointsPerInch;
    std::set<double> lineTops;
    double bottom = 0;
    std::size_t parts = 0, characters = 0;
    for (const PdfWord& word : words) {
      if (!text.isPart(word.Text)) continue;
      ++parts;
      // Only Z characters are counted, so hyphens added at breaks are ignored and the total must
      // equal all 90 characters.
      characters += static_cast<std::size_t>(std::count(word.Text.begin(), word.Text.end(), 'Z'));
      EXPECT_GE(word.xMin, left - 0.5) << text.what << ": " << word.Text;
      EXPECT_LE(word.xMax, right + 0.5) << text.what << ": " << word.Text;
      lineTops.insert(word.yMin);
      bottom = std::max(bottom, word.yMax);
    }
    if (std::string(text.what) == "fluid name") {
      EXPECT_EQ(parts, name.size()) << text.what;
    } else {
      EXPECT_EQ(characters, longWord.size()) << text.what;
    }
    // More than one distinct line top means that the text wrapped.
    EXPECT_GT(lineTops.size(), 1u) << text.what << " is not wrapped";
    EXPECT_NEAR(*lineTops.begin(), top(text.ownRow), 0.5) << text.what;
    // The next row's label must lie below the lowest wrapped line, which shows that the row grew.
    EXPECT_GT(top(text.nextRow), bottom) << text.what << " runs into the row " << text.nextRow;
  }
}

TEST(MultiCaseReport, AGrownRowThatWouldPassTheBottomMovesWholeToTheNextPage) {
  TempFolder folder;
  const auto file = folder.Path() / "rows.pdf";
  constexpr int kRows = 30;
  int pages = 0;
  // Every second cell is 1 in wide and holds eight words, so each row wraps and grows, and 30 of
  // them cannot fit on one page.
  TCodeReportEngine(TPageOrientation::Landscape).Execute([&](TCodeCanvas& canvas) {
    canvas.SetFont("Arial", 10);
    canvas.AdjustLine();
    canvas.SetTab(0.25, TAlignment::Center, 1.25, 0, TBorders::All());
    canvas.SetTab(std::nullopt, TAlignment::Left, 1.0, 0.05, TBorders::All());
    for (int i = 0; i < kRows; ++i) {
      canvas.Tab();
      canvas.Print("Row" + std::to_string(i));
      canvas.Tab();
      canvas.Print("alpha beta gamma delta epsilon zeta eta theta");
      canvas.NewLine();
    }
    // The page count is read from the canvas before output, then compared with the page count
    // pdfinfo reports.
    pages = canvas.PageCount();
    canvas.SetOutputFile(file);
  });
  EXPECT_GE(pages, 2);
  EXPECT_EQ(PdfInfoField(file, "Pages"), std::to_string(pages));
  // Landscape letter is 8.5 in tall. No word may reach past the bottom margin.
  const double bottomMargin = (8.5 - TCodeCanvas::kMargin) * kPointsPerInch;
  std::set<std::string> rowNames;
  for (const PdfWord& word : PdfWords(file)) {
    EXPECT_LE(word.yMax, bottomMargin + 0.5) << word.Text;
    if (word.Text.rfind("Row", 0) == 0) rowNames.insert(word.Text);
  }
  // All 30 row names appear, so no row is lost across a page break.
  EXPECT_EQ(rowNames.size(), static_cast<std::size_t>(kRows));
}

// One browser user in the middle of a multi-case run: a session, its
// application over a files folder of its own and the sizing page.
class MultiCaseSession : public ReportPageSession {
 public:
  MultiCaseSession() : ReportPageSession(/*withLayout=*/false) {}

  // Sets the case count, the results and the flow label, as an accepted multi-case run leaves them
  // in the session.
  void Accepted(int cases, std::string flowLabel) {
    Session().ActiveMCsetup.Cases = cases;
    Session().MCResults = Records(cases);
    Session().FlowShortLabel = std::move(flowLabel);
  }
};

TEST(MultiCaseReport, WritesALandscapePdfInTheSessionFolderAndOpensTestReport) {
  MultiCaseSession s;
  s.Accepted(3, "m3/h");
  // The number source returns 4711, and the file name is expected to be testReport4711.pdf.
  const TRenderResult first = MultiCaseReport(s.Page(), [] { return 4711; });
  ASSERT_TRUE(first.Ok) << first.ErrorMessage;
  const std::string url = s.App().UserCacheURL() + "testReport4711.pdf";
  EXPECT_EQ(first.File, s.App().UserCacheFolder() / "testReport4711.pdf");
  EXPECT_EQ(first.URL, url);
  // 792 x 612 points is letter paper turned to landscape.
  EXPECT_EQ(PdfInfoField(first.File, "Page size"), "792 x 612 pts (letter)");
  // No leftover ".part" file remains beside the finished PDF.
  EXPECT_FALSE(std::filesystem::exists(first.File.string() + ".part"));
  const std::string text = CommandOutput("pdftotext -layout " + Quote(first.File) + " -");
  for (int k = 1; k <= 3; ++k) {
    // Each flow is shown with the session's label, m3/h here.
    EXPECT_NE(text.find(std::to_string(120 * k) + ".0 m3/h"), std::string::npos) << text;
  }
  const ui::TClientActions actions = s.App().TakeActions();
  ASSERT_EQ(actions.Calls.size(), 1u);
  EXPECT_EQ(actions.Calls[0].Function, "NewWindow");
  EXPECT_EQ(actions.Calls[0].Args,
            nlohmann::json::array({url, "test_Report", std::string(kReportWindowFeatures)}));
  EXPECT_TRUE(actions.Messages.empty());
  EXPECT_TRUE(s.Session().amessage.empty());

  // A new run drawing the same number gets a name of its own.
  const TRenderResult second = MultiCaseReport(s.Page(), [] { return 4711; });
  ASSERT_TRUE(second.Ok) << second.ErrorMessage;
  EXPECT_NE(second.File, first.File);
  EXPECT_TRUE(std::filesystem::exists(first.File));
  EXPECT_TRUE(std::filesystem::exists(second.File));
}

TEST(MultiCaseReport, AFailedReportTellsTheUserOpensNoWindowAndThePageGoesOn) {
  struct Row {
    const char* name;
    std::function<void(MultiCaseSession&)> spoil, repair;
  };
  const std::vector<Row> rows = {
      {"cache folder cannot be created",
       [](MultiCaseSession& s) { WriteFile(s.App().UserCacheFolder(), "not a folder"); },
       [](MultiCaseSession& s) { std::filesystem::remove(s.App().UserCacheFolder()); }},
      {"fewer results than cases", [](MultiCaseSession& s) { s.Session().MCResults.pop_back(); },
       [](MultiCaseSession& s) { s.Session().MCResults.push_back(Record(4)); }},
  };
  for (const Row& row : rows) {
    MultiCaseSession s;
    s.Accepted(4, "gpm");
    row.spoil(s);
    // A copy of the results, so the test can check that the failed report leaves their count
    // unchanged.
    const std::vector<TMCResult> before = s.Session().MCResults;
    const TRenderResult result = MultiCaseReport(s.Page(), [] { return 7; });
    EXPECT_FALSE(result.Ok) << row.name;
    const ui::TClientActions actions = s.App().TakeActions();
    // ASSERT_NO_FATAL_FAILURE ends this iteration before Messages[0] is read if the helper failed
    // fatally.
    ASSERT_NO_FATAL_FAILURE(ExpectReportFailureTold(actions, s.Session(), row.name));
    EXPECT_EQ(result.ErrorMessage, actions.Messages[0]) << row.name;
    EXPECT_EQ(s.Session().MCResults.size(), before.size()) << row.name;
    const auto folder = s.App().UserCacheFolder();
    // No output may be left behind: either there is no directory at that path or it is empty.
    EXPECT_FALSE(std::filesystem::is_directory(folder) && !std::filesystem::is_empty(folder))
        << row.name;

    row.repair(s);
    // After the repair the same session reports successfully, so the failure left the page usable.
    EXPECT_TRUE(MultiCaseReport(s.Page(), [] { return 7; }).Ok) << row.name;
  }
}

}  // namespace
}  // namespace kesu::reports
