// The Normal-Min-Max report: each recorded condition in its own column of
// the written PDF for liquid, gas and steam, the velocity unit and the
// session's MetricPressure, the fitting of long fluid names, the decimals of
// the Cv row, the letterhead of each brand, HTML output and the report that
// cannot be made.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ReportPageSession.h"
#include "ReportTestSupport.h"
#include "reports/EnhancedNMMReport.h"
#include "reports/ReportLayout.h"
#include "ui/WebApplication.h"
#include "workflow/SessionRecords.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {
namespace {

using TColumns = std::array<std::string, 3>;  // minimum, normal, maximum

// The three conditions a sequence could have recorded: every value differs
// from condition to condition, so a value in the wrong column shows.
std::vector<TMCResult> ThreeConditions() {
  // Each of the three records gets different values in every field, so a value printed in the
  // wrong column shows up. The numbers are also chosen so that rounding and unit conversion can be
  // traced.
  std::vector<TMCResult> records(3);
  const std::array<const char*, 3> p1 = {"100.00", "120.00", "150.00"};
  const std::array<const char*, 3> sched = {"Sched 40", "Sched 80", "Sched 160"};
  const std::array<const char*, 3> warnings = {"None", "Cavitating", "Flashing"};
  for (int k = 0; k < 3; ++k) {
    TMCResult& r = records[static_cast<std::size_t>(k)];
    // Gives "Fluid A", "Fluid B" and "Fluid C" for k = 0, 1 and 2.
    r.Material = std::string("Fluid ") + static_cast<char>('A' + k);
    r.P1 = p1[static_cast<std::size_t>(k)];
    r.P2 = "1.00";
    // 10.004 and 35.256 print as "10.00" and "35.26", which shows the two-decimal rounding going
    // both down and up.
    r.DeltaP = std::array{10.004, 20.5, 35.256}[k];
    // 70.125 is exact in binary, so it sits exactly on a tie. The expected "70.13" therefore pins
    // rounding up at a half.
    r.Intemp = std::array{60.0, 70.125, 80.0}[k];
    r.Flow = std::array{5.0, 10.0, 15.0}[k];
    r.Visc = std::array{1.1, 1.2, 1.3}[k];
    r.SG = std::array{1.0, 0.99, 0.98}[k];
    // The same value in every condition. The first test checks that "700" never appears anywhere
    // in the PDF text.
    r.CritTemp = 700;  // never printed
    r.Prf = std::array{0.5, 0.55, 0.6}[k];
    r.Xt = std::array{0.15, 0.2, 0.25}[k];
    r.Cp = std::array{3206.0, 3306.0, 3406.0}[k];  // psia
    r.SpecHeat = std::array{1.4, 1.3, 1.2}[k];
    r.Compress = std::array{1.0, 0.98, 0.95}[k];
    r.updiam = std::array{2.0, 3.0, 4.0}[k];
    r.downdiam = std::array{2.5, 3.5, 4.5}[k];
    r.sched = sched[static_cast<std::size_t>(k)];
    r.Size = std::array{1.5, 2.0, 3.0}[k];
    // The metric rows of the velocity test expect 2.0, 3.0 and 4.0 m/sec. from these, and the feet
    // rows expect 6.6, 9.8 and 13.1.
    r.vin = std::array{6.5616, 9.8424, 13.1232}[k];  // 2, 3 and 4 m/s
    r.vout = std::array{10.0, 20.0, 30.0}[k];
    r.Noise = std::array{"70", "75", "80"}[k];
    // Five decimals let the Cv test see the printed precision change with the calculated Cv:
    // 1.23456 becomes "1.23", "1.235" or "1.2346".
    r.Cv = std::array{1.23456, 2.34567, 3.45678}[k];
    // The Choked Pressure Drop row has one decimal, so 25.06 prints as "25.1" and 20.04 as "20.0".
    r.DPM = std::array{20.04, 25.06, 30.0}[k];
    r.DPoverP1 = std::array{0.1, 0.17, 0.25}[k];
    r.Warnings = warnings[static_cast<std::size_t>(k)];
    // The fluid state on the page comes from the calculator's SetFluid, which each test sets, not
    // from this field.
    r.Fluidtype = 1;
  }
  return records;
}

// One browser user whose sequence has recorded three conditions; the
// calculator is left as after the last of them.
class NMMSession : public ReportPageSession {
 public:
  // Installs the records after the base constructor has built the session. The defaults leave a
  // liquid sized for Cv with psig pressure. A calculated Cv of 5 gives the three-decimal Cv row
  // the first test expects.
  explicit NMMSession(bool withLayout = true) : ReportPageSession(withLayout) {
    Session().MCResults = ThreeConditions();
    SetPressureUnit("psig");
    Session().Calc().SetFluid(1);
    Session().Calc().SetCalcforCv(true);
    Session().Calc().SetCalculatedCv(5);
  }

  // Selects the pressure unit whose UNITS text is `units`, as a sizing run
  // leaves it: the session's unit row and the calculator's factor.
  void SetPressureUnit(const std::string& units) {
    // Walks the 1-based rows up to RowCount inclusive and takes the first row whose UNITS text
    // matches. It sets both the session's unit row and the calculator's PMF, so they stay
    // consistent.
    const auto& table = Session().Tables.PressureDataSet;
    for (int row = 1; row <= table.RowCount(); ++row) {
      if (table.Text(row, "UNITS") == units) {
        Session().PressUnitRec = row;
        Session().Calc().SetPMF(table.Number(row, "PMF"));
        return;
      }
    }
    // This is a non-fatal failure. The unit stays as it was, so the caller goes on with psig.
    ADD_FAILURE() << "no pressure unit " << units;
  }

  // Loads the layout anew, then fills the page without rendering it. Tests can then inspect
  // component text, fonts and visibility directly.
  TReportPage Filled() {
    TReportPage report =
        TReportProject::Load(Files() / kReportLayoutFileName).NewPage(kEnhancedNMMDefinition);
    FillEnhancedNMMReport(report, Page());
    return report;
  }

  // The text of the PDF report, laid out as on the page.
  std::string PdfText() {
    // The render status is checked only with EXPECT, so a failure is recorded while pdftotext is
    // still run on whatever file name came back.
    const TRenderResult result = EnhMNMReport(Page(), TReportFormat::Pdf);
    EXPECT_TRUE(result.Ok) << result.ErrorMessage;
    // The "-" option sends pdftotext's output to stdout. The -layout option keeps the columns
    // apart with runs of blanks, which Cells relies on.
    return CommandOutput("pdftotext -layout " + Quote(result.File) + " -");
  }
};

// A line of pdftotext's layout cut into its cells (text separated by two or
// more blanks), each with the column of its middle character.
struct TCell {
  std::string Text;
  // The middle is the average of the cell's start and end column. For example, a cell spanning 10
  // to 16 has a middle of 13.
  double Middle = 0;
};

// A cell ends at a blank that is followed by another blank or by the end of the line, so single
// blanks stay inside a cell. For example, "Inlet Pressure  psig  100.00" splits into "Inlet
// Pressure", "psig" and "100.00".
std::vector<TCell> Cells(const std::string& line) {
  std::vector<TCell> cells;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::size_t end = i;
    while (end < line.size() &&
           !(line[end] == ' ' && (end + 1 >= line.size() || line[end + 1] == ' '))) {
      ++end;
    }
    cells.push_back(
        {line.substr(i, end - i), (static_cast<double>(i) + static_cast<double>(end)) / 2});
    // The loop resumes at the blank that ended the cell. The skip at the top of the loop then
    // passes the rest of the gap.
    i = end;
  }
  return cells;
}

// The text with every run of blanks made one blank, for label and value
// pairs whose gap depends on the font.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Only blanks are merged; newlines are kept. This lets a test look for a label followed by
    // "\n" to check that it ends a line.
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // std::getline drops each newline, so a trailing newline adds no empty last line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The table of the report as printed: for each row caption the unit and the
// three condition cells, each cell placed by the column heading nearest to
// it. Rows, units and cells not printed are missing or empty.
struct TPrintedRow {
  std::string Unit;
  TColumns Values;
};

std::map<std::string, TPrintedRow> PrintedTable(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  // These are filled from the heading line, in the order Units, Minimum, Normal, Maximum. Index 0
  // is the unit slot and indexes 1 to 3 are the condition columns.
  std::vector<double> middles;  // Units, Minimum, Normal, Maximum
  std::size_t row = 0;
  for (; row < lines.size(); ++row) {
    const std::vector<TCell> cells = Cells(lines[row]);
    // The heading must split into exactly five cells, with "Quantity" first. Lines above it, such
    // as the letterhead, are skipped.
    if (cells.size() == 5 && cells[0].Text == "Quantity") {
      for (std::size_t c = 1; c < 5; ++c) middles.push_back(cells[c].Middle);
      break;
    }
  }
  std::map<std::string, TPrintedRow> table;
  // Without a heading the map is empty, so ExpectRows reports every expected row as missing.
  if (middles.empty()) return table;
  for (++row; row < lines.size(); ++row) {
    const std::vector<TCell> cells = Cells(lines[row]);
    if (cells.empty()) continue;
    // Every later line becomes a row keyed by its first cell, including lines below the table. A
    // caption that repeats adds to the same row.
    TPrintedRow& printed = table[cells[0].Text];
    for (std::size_t c = 1; c < cells.size(); ++c) {
      std::size_t nearest = 0;
      for (std::size_t m = 1; m < middles.size(); ++m) {
        // The comparison is strict, so a cell exactly halfway between two headings goes to the
        // earlier one, for example the unit rather than Minimum.
        if (std::abs(cells[c].Middle - middles[m]) < std::abs(cells[c].Middle - middles[nearest])) {
          nearest = m;
        }
      }
      std::string& slot = nearest == 0 ? printed.Unit : printed.Values[nearest - 1];
      // A second cell landing in the same slot is joined with a blank. A value split by pdftotext
      // is rejoined, and a stray cell shows up as a mismatch.
      slot += (slot.empty() ? "" : " ") + cells[c].Text;
    }
  }
  return table;
}

void ExpectRows(const std::string& text, const std::map<std::string, TColumns>& expected,
                const std::string& what) {
  // Only the captions listed in the expectation are checked; extra printed rows are ignored. Each
  // mismatch prints the whole text to help diagnose it.
  const std::map<std::string, TPrintedRow> table = PrintedTable(text);
  for (const auto& [caption, values] : expected) {
    const auto it = table.find(caption);
    if (it == table.end()) {
      ADD_FAILURE() << what << ": no row " << caption << "\n" << text;
      continue;
    }
    EXPECT_EQ(it->second.Values, values) << what << ": " << caption << "\n" << text;
  }
}

// Each fluid state renders its own report from the same three records. The test checks the shared
// rows, the rows only that state fills, and the two header lines.
TEST(EnhancedNMMReport, EachConditionPrintsInItsColumnWithTheRowsOfItsFluidState) {
  // Rows every fluid state prints, from the three recorded conditions.
  const std::map<std::string, TColumns> common = {
      {"Inlet Pressure", {"100.00", "120.00", "150.00"}},
      {"Pressure Drop", {"10.00", "20.50", "35.26"}},
      {"Fluid", {"Fluid A", "Fluid B", "Fluid C"}},
      {"Inlet Temperature", {"60.00", "70.13", "80.00"}},
      {"Flow", {"5.00", "10.00", "15.00"}},
      {"Viscosity", {"1.10", "1.20", "1.30"}},
      {"Specific Gravity", {"1.00", "0.99", "0.98"}},
      {"Critical Temperature", {"", "", ""}},
      {"Inlet Pipe Diameter", {"2.00", "3.00", "4.00"}},
      {"Outlet Pipe Diameter", {"2.50", "3.50", "4.50"}},
      {"Pipe Schedule", {"Sched 40", "Sched 80", "Sched 160"}},
      {"Valve Size", {"1.50", "2.00", "3.00"}},
      {"Inlet Velocity", {"6.6", "9.8", "13.1"}},
      {"Outlet Velocity", {"10.0", "20.0", "30.0"}},
      {"Predicted Noise", {"70", "75", "80"}},
      {"Cv", {"1.235", "2.346", "3.457"}},
      {"Choked Pressure Drop", {"20.0", "25.1", "30.0"}},
      {"Pressure Drop / Inlet Pressure", {"0.10", "0.17", "0.25"}},
      {"Flow Condition", {"None", "Cavitating", "Flashing"}},
  };
  // An expected value of three empty cells means the row is printed but its condition cells are
  // left blank for that fluid state.
  const TColumns none = {"", "", ""};
  struct Row {
    int fluid;
    bool calcForCv;
    std::string state;       // "Fluid State:" in the PDF
    std::string calculated;  // "Calculated:" in the PDF
    std::map<std::string, TColumns> byState;
  };
  const std::vector<Row> rows = {
      {1,
       true,
       "Liquid",
       "Cv",
       {{"Liquid Pressure Recovery FL", {"0.50", "0.55", "0.60"}},
        {"Pressure Drop Ratio Factor Xt", none},
        {"Critical Pressure", {"3206.00", "3306.00", "3406.00"}},
        {"Specific Heat Ratio", none},
        {"Compressibility", none}}},
      {2,
       false,
       "Gas",
       "Flow",
       {{"Liquid Pressure Recovery FL", none},
        {"Pressure Drop Ratio Factor Xt", {"0.15", "0.20", "0.25"}},
        {"Critical Pressure", none},
        {"Specific Heat Ratio", {"1.40", "1.30", "1.20"}},
        {"Compressibility", {"1.00", "0.98", "0.95"}}}},
      {3,
       true,
       "Steam",
       "Cv",
       {{"Liquid Pressure Recovery FL", none},
        {"Pressure Drop Ratio Factor Xt", {"0.15", "0.20", "0.25"}},
        {"Critical Pressure", none},
        {"Specific Heat Ratio", none},
        {"Compressibility", none}}},
  };
  // A fresh session per state, so nothing set for one state carries into the next.
  for (const Row& row : rows) {
    NMMSession s;
    s.Session().Calc().SetFluid(row.fluid);
    s.Session().Calc().SetCalcforCv(row.calcForCv);
    const std::string text = s.PdfText();
    ExpectRows(text, common, row.state);
    ExpectRows(text, row.byState, row.state);
    // Squeezing removes the font-dependent gap after the label. The trailing blank requires the
    // state word to be followed by further text on that line.
    EXPECT_NE(Squeezed(text).find("Fluid State: " + row.state + " "), std::string::npos) << text;
    // The Calculated label follows SetCalcforCv: gas is sized for flow here, so it reads "Flow",
    // while liquid and steam read "Cv".
    EXPECT_NE(Squeezed(text).find("Calculated: " + row.calculated + "\n"), std::string::npos)
        << text;
    // Checks the whole text, not only the empty Critical Temperature row, so the value may not
    // appear anywhere on the page.
    EXPECT_EQ(text.find("700"), std::string::npos) << "a critical temperature is printed\n" << text;
  }
}

TEST(EnhancedNMMReport, VelocityUnitFollowsThePressureUnitAndSetsMetricPressure) {
  struct Row {
    std::string pressureUnit;
    std::string velocityUnit;
    TColumns inlet, outlet;
    bool metric;
    std::string criticalPressure;  // the minimum condition's, in the pressure unit
  };
  // The metric columns are the feet values converted. For example, 10, 20 and 30 ft/sec. times
  // 0.3048 round to 3.0, 6.1 and 9.1 m/sec.
  const TColumns inFeet = {"6.6", "9.8", "13.1"}, outFeet = {"10.0", "20.0", "30.0"};
  const TColumns inMetres = {"2.0", "3.0", "4.0"}, outMetres = {"3.0", "6.1", "9.1"};
  // The expected critical pressures agree with each other: mbar is a thousand times bar, kPa a
  // hundred times, and MPa a tenth of bar.
  const std::vector<Row> rows = {
      {"psig", "ft/sec.", inFeet, outFeet, false, "3206.00"},
      {"bar", "ft/sec.", inFeet, outFeet, false, "221.10"},
      {"mbar", "ft/sec.", inFeet, outFeet, false, "221103.45"},
      {"In/H2O", "ft/sec.", inFeet, outFeet, false, "89055.56"},
      {"kPa", "m/sec.", inMetres, outMetres, true, "22110.34"},
      {"MPa", "m/sec.", inMetres, outMetres, true, "22.11"},
      {"kg/cm2", "m/sec.", inMetres, outMetres, true, "225.77"},
  };
  for (const Row& row : rows) {
    NMMSession s;
    s.SetPressureUnit(row.pressureUnit);
    // Starts MetricPressure at the opposite of the expected value. The check after rendering then
    // proves that the report itself sets it from the pressure unit.
    s.Session().MetricPressure = !row.metric;
    const std::string text = s.PdfText();
    EXPECT_EQ(s.Session().MetricPressure, row.metric) << row.pressureUnit;
    const std::map<std::string, TPrintedRow> table = PrintedTable(text);
    ASSERT_TRUE(table.contains("Inlet Velocity")) << text;
    EXPECT_EQ(table.at("Inlet Velocity").Unit, row.velocityUnit) << row.pressureUnit;
    EXPECT_EQ(table.at("Outlet Velocity").Unit, row.velocityUnit) << row.pressureUnit;
    EXPECT_EQ(table.at("Inlet Velocity").Values, row.inlet) << row.pressureUnit;
    EXPECT_EQ(table.at("Outlet Velocity").Values, row.outlet) << row.pressureUnit;
    // Every pressure row carries the selected unit text, even though Critical Pressure is recorded
    // in psia.
    for (const char* pressureRow :
         {"Inlet Pressure", "Pressure Drop", "Critical Pressure", "Choked Pressure Drop"}) {
      EXPECT_EQ(table.at(pressureRow).Unit, row.pressureUnit) << pressureRow;
    }
    // Only the minimum condition's 3206 psia is checked for conversion. The other columns follow
    // the same factor.
    EXPECT_EQ(table.at("Critical Pressure").Values[0], row.criticalPressure) << row.pressureUnit;
  }
}

TEST(EnhancedNMMReport, LongFluidNamesTakeTheNarrowFaceAndShrinkToFitTheColumn) {
  struct Row {
    std::string name;
    std::string font;
    double size;
  };
  // The layout prints fluid names in Arial at 10 points. Each group of three
  // fills the minimum, normal and maximum columns of one report.
  const std::vector<Row> rows = {
      {"Water @ 60 Deg. F.", "Arial", 10},                              // 18 characters
      {"Water @ 60 \u00b0F, hot", "Arial", 10},                         // 18, in 19 bytes
      {"Water @ 160 Deg. F.", "Arial Narrow", 10},                      // 19
      {"Water @ Ambient Temp (60", "Arial Narrow", 10},                 // 24
      {"Water @ Ambient Temp (60-", "Arial Narrow", 10},                // 25: 256 / 25
      {"Propylene Glycol 30% @ 4 C, heat", "Arial Narrow", 8},          // 32: 256 / 32
      {"ETHYLENE GLYCOL 50% SOLUTION @ 100 DEG F", "Arial Narrow", 6},  // 40: 256 / 40
      {"Water @ Ambient Temp (60-85 Deg. F) abcd", "Arial Narrow", 6},  // 40
      {"Water @ Ambient Temp (60-85 D)", "Arial Narrow", 8},            // 30: 256 / 30
  };
  // These components hold the minimum, normal and maximum fluid names in that order, matching the
  // order of MCResults.
  const std::array<const char*, 3> components = {"minmaterial", "normmaterial", "maxmaterial"};
  // rows holds nine entries, so each group of three fills exactly one report and no index runs
  // past the end.
  for (std::size_t first = 0; first < rows.size(); first += 3) {
    NMMSession s;
    // Only the material changes, so any shift in the neighbouring rows comes from the name's
    // fitting.
    for (std::size_t k = 0; k < 3; ++k) s.Session().MCResults[k].Material = rows[first + k].name;
    // The expected fonts follow the character count: up to 18 stays Arial 10, 19 to 25 takes Arial
    // Narrow 10, 30 and 32 take size 8, and 40 takes size 6.
    const TReportPage report = s.Filled();
    TColumns names;
    for (std::size_t k = 0; k < 3; ++k) {
      const Row& row = rows[first + k];
      names[k] = row.name;
      const TComponent* c = report.FindComponent(components[k]);
      ASSERT_NE(c, nullptr) << components[k];
      // The text is kept whole, not cut. Only the face and size change to make it fit.
      EXPECT_EQ(c->Text, row.name);
      EXPECT_EQ(c->Font.Name, row.font) << row.name;
      EXPECT_EQ(c->Font.Size, row.size) << row.name;
    }
    // Each name stays on its one line in its own column, and the rows around
    // it keep theirs.
    const std::string text = s.PdfText();
    // The rows above and below Fluid are checked too, so a name that spilled onto another line
    // would break them. The first name labels any failure.
    ExpectRows(text,
               {{"Fluid", names},
                {"Pressure Drop", {"10.00", "20.50", "35.26"}},
                {"Inlet Temperature", {"60.00", "70.13", "80.00"}}},
               names[0]);
  }
}

TEST(EnhancedNMMReport, CvShowsOneDecimalMoreThanTheCalculatedCvInEveryColumn) {
  struct Row {
    double calculatedCv;
    TColumns cv;
  };
  // In every row the Cv column has one decimal more than the calculated Cv shows on the page. A Cv
  // of 0 gives the widest case, nine decimals.
  const std::vector<Row> rows = {
      {5, {"1.235", "2.346", "3.457"}},                    // 2 decimals on the page
      {150, {"1.23", "2.35", "3.46"}},                     // 1
      {0.05, {"1.2346", "2.3457", "3.4568"}},              // 3
      {0, {"1.234560000", "2.345670000", "3.456780000"}},  // 8; digits past the eighth are zeros
  };
  for (const Row& row : rows) {
    NMMSession s;
    // Only the calculated Cv changes; the recorded Cv values stay 1.23456, 2.34567 and 3.45678.
    s.Session().Calc().SetCalculatedCv(row.calculatedCv);
    const TReportPage report = s.Filled();
    // Reads the three Cv cells from the filled page rather than the PDF, so the exact strings are
    // compared without layout effects.
    const TColumns cv = {report.FindComponent("CvorFlowmin")->Text,
                         report.FindComponent("CvorFlownorm")->Text,
                         report.FindComponent("CvorFlowmax")->Text};
    EXPECT_EQ(cv, row.cv) << row.calculatedCv;
  }
}

TEST(EnhancedNMMReport, OnlyTheLetterheadOfTheSessionsBrandIsShown) {
  struct Row {
    int identity;
    const char* shown;
    const char* brand;
  };
  const std::array<const char*, 3> letterheads = {"MinisetLH", "CleanspanLH", "CalderLH"};
  const std::array<const char*, 3> brands = {"Miniset", "Cleanspan", "Calder"};
  for (const Row& row : {Row{1, "MinisetLH", "Miniset"}, Row{2, "CleanspanLH", "Cleanspan"},
                         Row{3, "CalderLH", "Calder"}, Row{7, "CalderLH", "Calder"}}) {
    NMMSession s;
    // Identities 3 and 7 both expect the Calder letterhead, so an identity other than 1 or 2 falls
    // to it.
    s.Session().Identity = row.identity;
    const TReportPage report = s.Filled();
    for (const char* name : letterheads) {
      const TComponent* c = report.FindComponent(name);
      ASSERT_NE(c, nullptr) << name;
      // Exactly one of the three letterheads may be visible. The others must be hidden, not merely
      // left empty.
      EXPECT_EQ(c->Visible, std::string(name) == row.shown) << row.identity << ": " << name;
    }
    const std::string text = s.PdfText();
    for (const char* brand : brands) {
      // The PDF text must contain the session's brand name and neither of the other two, which
      // confirms the hidden letterheads are not printed.
      EXPECT_EQ(text.find(brand) != std::string::npos, std::string(brand) == row.brand)
          << row.identity << ": " << brand << "\n"
          << text;
    }
  }
}

TEST(EnhancedNMMReport, PreparedByAndTagAppearOnlyWhenEntered) {
  struct Row {
    std::string name, tag, userlabel, taglabel;
  };
  for (const Row& row :
       {Row{"", "", "", ""}, Row{"J. Smith", "FV-101", "Prepared By: J. Smith", "Tag No.: FV-101"},
        Row{"", "FV-7", "", "Tag No.: FV-7"}}) {
    NMMSession s;
    // The prepared-by name and tag are read from the page's edit boxes at fill time.
    s.Page().NameEditbox.Text = row.name;
    s.Page().TagEditBox.Text = row.tag;
    const TReportPage report = s.Filled();
    // An empty entry leaves the label empty instead of printing a bare caption. The third row
    // shows the tag label appearing without a name.
    EXPECT_EQ(report.FindComponent("Userlabel")->Text, row.userlabel);
    EXPECT_EQ(report.FindComponent("Taglabel")->Text, row.taglabel);
  }
}

TEST(EnhancedNMMReport, WritesPdfOrEscapedHtmlAndOpensItInTheReportWindow) {
  struct Row {
    TReportFormat format;
    const char* file;
  };
  // The expected file names are built from the number the lambda returns, with a different name
  // for each format.
  for (const Row& row : {Row{TReportFormat::Pdf, "MNMReport4711.pdf"},
                         Row{TReportFormat::Html, "MNMReport47111.htm"}}) {
    NMMSession s;
    // Markup placed in the normal column's material. HTML output must escape it, while the PDF
    // prints it literally.
    s.Session().MCResults[1].Material = "<b>x</b>&";
    // The third argument supplies the number used in the file name, so the test knows which file
    // to look for.
    const TRenderResult result = EnhMNMReport(s.Page(), row.format, [] { return 4711; });
    ASSERT_TRUE(result.Ok) << result.ErrorMessage;
    const std::filesystem::path file = s.App().UserCacheFolder() / row.file;
    ASSERT_TRUE(std::filesystem::exists(file)) << row.file;
    // The URL is the cache URL followed by the same file name that was written to the cache
    // folder.
    EXPECT_EQ(result.URL, s.App().UserCacheURL() + row.file);
    const ui::TClientActions actions = s.App().TakeActions();
    // Exactly one client call is expected: a NewWindow with the report's URL and the window name
    // "MNM_Report", and no message.
    ASSERT_EQ(actions.Calls.size(), 1u) << row.file;
    EXPECT_EQ(actions.Calls[0].Function, "NewWindow");
    EXPECT_EQ(actions.Calls[0].Args[0], result.URL);
    EXPECT_EQ(actions.Calls[0].Args[1], "MNM_Report");
    EXPECT_TRUE(actions.Messages.empty());
    if (row.format == TReportFormat::Html) {
      const std::string html = ReadFile(file);
      // Both the markup and the ampersand must be escaped, and the raw tag must be absent.
      EXPECT_NE(html.find("&lt;b&gt;x&lt;/b&gt;&amp;"), std::string::npos) << html;
      EXPECT_EQ(html.find("<b>x"), std::string::npos);
      // The HTML carries the table data too, shown by the minimum critical pressure.
      EXPECT_NE(html.find("3206.00"), std::string::npos);
    } else {
      const std::string text = CommandOutput("pdftotext -layout " + Quote(file) + " -");
      // The literal markup must land in the Normal column, unchanged by escaping.
      ExpectRows(text, {{"Fluid", {"Fluid A", "<b>x</b>&", "Fluid C"}}}, row.file);
    }
  }
}

TEST(EnhancedNMMReport, AReportThatCannotBeMadeTellsTheUserAndOpensNoWindow) {
  struct Row {
    const char* name;
    bool withLayout;
    std::size_t records;
    std::string mentions;  // in the message after the prefix
  };
  // Fewer than three records, or no layout file, each make the report impossible. The message
  // names the count or the layout file.
  const std::vector<Row> rows = {
      {"no condition accepted", true, 0, "0 of 3"},
      {"two conditions accepted", true, 2, "2 of 3"},
      {"no layout file", false, 3, std::string(kReportLayoutFileName)},
  };
  for (const Row& row : rows) {
    NMMSession s(row.withLayout);
    // Truncates the records so only 0 or 2 conditions are present.
    s.Session().MCResults.resize(row.records);
    const TRenderResult result = EnhMNMReport(s.Page(), TReportFormat::Pdf);
    EXPECT_FALSE(result.Ok) << row.name;
    const ui::TClientActions actions = s.App().TakeActions();
    // Runs the shared failure check and stops here if it failed fatally, because messages[0] is
    // read next.
    ASSERT_NO_FATAL_FAILURE(ExpectReportFailureTold(actions, s.Session(), row.name));
    const std::string& message = actions.Messages[0];
    // The search starts after the prefix, so text inside the prefix cannot satisfy it.
    EXPECT_NE(message.find(row.mentions, kReportErrorPrefix.size()), std::string::npos) << message;
    // The returned error is the same text the user was shown.
    EXPECT_EQ(result.ErrorMessage, message) << row.name;
    // A failed report leaves the recorded conditions as they were, neither adding nor clearing
    // records.
    EXPECT_EQ(s.Session().MCResults.size(), row.records) << row.name;
  }
}

}  // namespace
}  // namespace kesu::reports
