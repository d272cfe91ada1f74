// The customer data sheet: where each typed entry and each process text of
// the session lands on "Datasheet.Page1", what the written PDF reads, how
// long entries are kept inside their boxes and what a failed report does.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ReportPageSession.h"
#include "ReportTestSupport.h"
#include "reports/DatasheetReport.h"
#include "reports/ReportLayout.h"
#include "ui/WebApplication.h"
#include "workflow/DatasheetFields.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {
namespace {

// One browser user with a files folder of its own holding the installed
// layout file; the data sheet needs no sizing page.
class DatasheetSession : public ReportPageSession {
 public:
  // The data sheet holds no sizing page (TPageHolding::None). Passing withLayout false leaves the
  // files folder without the installed layout.
  explicit DatasheetSession(bool withLayout = true)
      : ReportPageSession(withLayout, TPageHolding::None) {}

  TReportPage StoredPage() const {
    // The layout is loaded from this session's own files folder on every call, so an edit a test
    // made to the file is seen. The result is a fresh, unfilled data sheet page.
    return TReportProject::Load(Files() / kReportLayoutFileName).NewPage(kDatasheetDefinition);
  }
  TReportPage Filled() const {
    TReportPage report = StoredPage();
    FillDatasheetReport(report, Session());
    return report;
  }
  // Produces the report and returns the PDF the queued window opens.
  std::filesystem::path Generate() {
    // The lambda fixes the number the PDF is named by (TavkDSReport4711.pdf). A failed result is
    // reported, but its File is still returned.
    const TRenderResult result = GenerateDSreport(App(), Session(), [] { return 4711; });
    EXPECT_TRUE(result.Ok) << result.ErrorMessage;
    return result.File;
  }
};

std::string Text(const TReportPage& report, std::string_view name) {
  const TComponent* component = report.FindComponent(name);
  // An absent component reads "(missing)", which no expected text equals, so a lost component
  // fails the comparison instead of crashing.
  return component == nullptr ? "(missing)" : component->Text;
}

std::string PdfText(const std::filesystem::path& file) {
  // The -layout option keeps the page's columns on their lines; the trailing "-" sends the text to
  // standard output.
  return CommandOutput("pdftotext -layout " + Quote(file) + " -");
}

// A liquid sized for minimum, normal and maximum flow, as the data sheet
// page leaves it in the session.
void LiquidProcess(TIWUserSession& s, bool normFlowOnly) {
  Tprintvar& p = s.Printvar;
  p.NormFlowOnly = normFlowOnly;
  p.Material = "Water";
  p.CritpressStr = "3208.00  psia";
  p.Flowunits = "gpm";
  p.Pressunits = "psig";
  p.ViscUnits = "cP";
  p.NormFlow = "100";
  // With only the normal flow sized, the minimum and maximum texts stay empty, as the page leaves
  // them.
  p.MinFlow = normFlowOnly ? "" : "50";
  p.MaxFlow = normFlowOnly ? "" : "150";
  p.P1norm = "100.00";
  p.P1min = normFlowOnly ? "" : "101.00";
  p.P1max = normFlowOnly ? "" : "102.00";
  p.P2norm = "80.00";
  p.P2min = normFlowOnly ? "" : "81.00";
  p.P2max = normFlowOnly ? "" : "82.00";
  p.Cvnorm = "22.36";
  p.Cvmin = normFlowOnly ? "" : "11.18";
  p.Cvmax = normFlowOnly ? "" : "33.54";
  p.Intemp = "60";
  p.Specgrav = "1.00";
  p.Visc = "1.13";
  p.VapPress = "0.26";
  p.NoiseNorm = "Predicted noise: 71 dBA";
  // The noise texts mix letter cases so that NoiseWithoutWords is exercised in upper, lower and
  // mixed case.
  p.NoiseMin = "predicted NOISE: 65 DB";
  p.NoiseMax = "Predicted noise: 78dB";
  // The travel texts live on the session itself, not in Printvar.
  s.TravelNormal = "45";
  s.TravelMinimum = "30";
  s.TravelMaximum = "60";
}

TEST(DatasheetReport, EveryEntryFillsItsOwnComponent) {
  DatasheetSession d;
  for (std::size_t k = 0; k < kDatasheetEntryCount; ++k) {
    // Each entry gets a distinct text carrying its index, so a misplaced entry shows which one it
    // was.
    d.Session().DatasheetList.push_back("entry " + std::to_string(k));
  }
  const TReportPage report = d.Filled();
  // Entries whose component is named otherwise than the entry, the ends of
  // the list and of each revisions column.
  const struct {
    int Entry;
    const char* Component;
  } kCases[] = {{0, "CustProject"},  {1, "Custunit"},       {3, "Custitem"},
                {11, "Bodytype16"},  {23, "Bodybonnet27"},  {35, "TrimFL36"},
                {57, "Actsize55"},   {64, "Actsupply61"},   {65, "Actminsupply61"},
                {94, "Testextra86"}, {95, "Revrev1"},       {99, "Revrev5"},
                {100, "Revdate1"},   {105, "Revrevision1"}, {119, "Revapp5"}};
  for (const auto& c : kCases) {
    EXPECT_EQ(Text(report, c.Component), "entry " + std::to_string(c.Entry)) << c.Component;
  }
  // No two entries share a component: every entry's text is somewhere.
  std::set<std::string> shown;
  // Every entry text is unique, so the set reaches kDatasheetEntryCount only if no two fields
  // share a component.
  for (const TDatasheetField& field : kDatasheetFields) shown.insert(Text(report, field.Component));
  EXPECT_EQ(shown.size(), kDatasheetEntryCount);
}

TEST(DatasheetReport, EntriesTheListDoesNotReachAreEmpty) {
  DatasheetSession d;
  TReportPage report = d.StoredPage();
  // A first fill with a full list puts "earlier" in every component. Each refill must then
  // overwrite all of them, with empty text past the list's end, rather than skip what a short list
  // does not reach.
  d.Session().DatasheetList.assign(kDatasheetEntryCount, "earlier");
  FillDatasheetReport(report, d.Session());
  for (const std::vector<std::string>& list :
       {std::vector<std::string>{}, std::vector<std::string>{"Refinery", "Unit 7"}}) {
    d.Session().DatasheetList = list;
    FillDatasheetReport(report, d.Session());  // over the earlier texts
    for (std::size_t k = 0; k < kDatasheetEntryCount; ++k) {
      const std::string expected = k < list.size() ? list[k] : "";
      EXPECT_EQ(Text(report, kDatasheetFields[k].Component), expected)
          << "entry " << k << " of " << list.size();
    }
  }
}

TEST(DatasheetReport, OnlyTheLetterheadOfTheChosenBrandShows) {
  const struct {
    int Identity;
    const char* Shown;
    const char* Brand;  // the name the letterhead prints
  } kCases[] = {{1, "MinisetLH", "Miniset"},
                {2, "CleanspanLH", "Cleanspan"},
                {3, "CalderLH", "Calder"},
                {7, "CalderLH", "Calder"},
                {0, "CalderLH", "Calder"}};
  for (const auto& c : kCases) {
    DatasheetSession d;
    d.Session().Identity = c.Identity;
    const TReportPage report = d.Filled();
    for (const char* name : {"MinisetLH", "CleanspanLH", "CalderLH"}) {
      const TComponent* letterhead = report.FindComponent(name);
      ASSERT_NE(letterhead, nullptr) << name;
      // All three letterhead components must exist, and only the chosen one is visible.
      EXPECT_EQ(letterhead->Visible, std::string(name) == c.Shown)
          << "Identity " << c.Identity << ": " << name;
    }
    const std::string text = PdfText(d.Generate());
    for (const char* brand : {"Miniset", "Cleanspan", "Calder"}) {
      // The PDF text must name only the chosen brand, so the hidden letterheads print nothing.
      EXPECT_EQ(text.find(brand) != std::string::npos, std::string(brand) == c.Brand)
          << "Identity " << c.Identity << ": " << brand;
    }
  }
}

TEST(DatasheetReport, ProcessTextsFillTheirColumnsByTheFlowsSized) {
  struct Expected {
    const char* Component;
    const char* All;       // minimum, normal and maximum flow sized
    const char* NormOnly;  // only the normal flow
  };
  const Expected kExpected[] = {
      {"Material", "Water", "Water"},
      {"Critpress", "3208.00  psia", "3208.00  psia"},
      {"Flowunits", "gpm", "gpm"},
      {"InPressUnits", "psig", "psig"},
      {"OutPressUnits", "psig", "psig"},
      {"ViscUnits", "cP", "cP"},
      {"Maxflow", "150", ""},
      {"Normflow", "100", "100"},
      {"Minflow", "50", ""},
      {"P1max", "102.00", ""},
      {"P1norm", "100.00", "100.00"},
      {"P1min", "101.00", ""},
      {"P2max", "82.00", ""},
      {"P2norm", "80.00", "80.00"},
      {"P2min", "81.00", ""},
      {"Cvmax", "33.54", ""},
      {"Cvnorm", "22.36", "22.36"},
      {"Cvmin", "11.18", ""},
      {"intempmin", "60", ""},
      {"intempnorm", "60", "60"},
      {"intempmax", "60", ""},
      {"SGmin", "1.00", ""},
      {"SGnorm", "1.00", "1.00"},
      {"SGmax", "1.00", ""},
      {"Viscmin", "1.13", ""},
      {"Viscnorm", "1.13", "1.13"},
      {"Viscmax", "1.13", ""},
      {"VPmin", "0.26", ""},
      {"VPnorm", "0.26", "0.26"},
      {"VPmax", "0.26", ""},
      {"Travelmin", "30", ""},
      {"Travelnorm", "45", "45"},
      {"Travelmax", "60", ""},
      {"Noisemin", "65 ", ""},
      {"Noisenorm", "71 A", "71 A"},
      {"Noisemax", "78", ""},
  };
  // Each run uses a fresh session. In the normal-only run every minimum and maximum column is
  // empty, even for the temperature, gravity, viscosity and vapour pressure that have a single
  // value; those are copied into the side columns only when all flows were sized.
  for (const bool normOnly : {false, true}) {
    DatasheetSession d;
    LiquidProcess(d.Session(), normOnly);
    const TReportPage report = d.Filled();
    for (const Expected& e : kExpected) {
      EXPECT_EQ(Text(report, e.Component), normOnly ? e.NormOnly : e.All)
          << (normOnly ? "normal only: " : "all flows: ") << e.Component;
    }
  }
}

TEST(DatasheetReport, NoiseTextsLoseTheirLabelAndUnitInAnyLetterCase) {
  const struct {
    const char* Noise;
    const char* Shown;
  } kCases[] = {{"", ""},
                {"Predicted noise: 71 dBA", "71 A"},
                {"PREDICTED NOISE: 85.5 DB", "85.5 "},
                {"predicted noise: 60db predicted noise: ", "60 "},
                {"Predicted noise:71 dBA", "Predicted noise:71 A"},  // needs the blank
                {"90", "90"}};
  for (const auto& c : kCases) {
    // The label "predicted noise: " with its blank, and the unit "db", are removed in any case,
    // wherever they occur. So "71 dBA" keeps its "A", "85.5 DB" keeps the blank before it, and a
    // label without its blank stays, though its "dB" still goes.
    EXPECT_EQ(NoiseWithoutWords(c.Noise), c.Shown) << c.Noise;
    DatasheetSession d;
    d.Session().Printvar.NoiseNorm = c.Noise;
    // The page component must show the same text the function returns.
    EXPECT_EQ(Text(d.Filled(), "Noisenorm"), c.Shown) << c.Noise;
  }
  // Nothing fills the noise texts of a sizing: the components stay empty.
  DatasheetSession d;
  const TReportPage report = d.Filled();
  for (const char* name : {"Noisemin", "Noisenorm", "Noisemax", "Travelmin", "Travelmax"}) {
    EXPECT_EQ(Text(report, name), "") << name;
  }
}

TEST(DatasheetReport, ThePdfShowsTheTypedEntriesAndTheProcessLiterally) {
  DatasheetSession d;
  LiquidProcess(d.Session(), false);
  std::vector<std::string>& list = d.Session().DatasheetList;
  // All entries are empty except a few, so only the chosen texts print.
  list.assign(kDatasheetEntryCount, "");
  list[0] = "Refinery North";
  list[23] = "Extended bonnet";
  list[57] = "Size 40";
  list[99] = "R5";
  // Markup characters must print as typed, not be read as markup.
  list[105] = "<b>x</b>&";
  const std::filesystem::path pdf = d.Generate();
  EXPECT_EQ(pdf.filename(), "TavkDSReport4711.pdf");
  const ui::TClientActions actions = d.App().TakeActions();
  // TakeActions drains the queued client actions. Exactly one call opens the PDF from the user
  // cache URL in the Tavk_DSReport window with the standard features, and no message is shown.
  ASSERT_EQ(actions.Calls.size(), 1u);
  EXPECT_EQ(actions.Calls[0].Args,
            nlohmann::json::array({d.App().UserCacheURL() + "TavkDSReport4711.pdf", "Tavk_DSReport",
                                   std::string(kReportWindowFeatures)}));
  EXPECT_TRUE(actions.Messages.empty());
  // The page must be US letter, 612 by 792 points.
  EXPECT_EQ(PdfInfoField(pdf, "Page size"), "612 x 792 pts (letter)");
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Refinery North", "Extended bonnet", "Size 40", "R5", "<b>x</b>&",
                               "Water", "3208.00", "102.00", "22.36", "gpm", "psig"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // The layout's own captions fit their boxes: nothing of the page is cut.
  EXPECT_EQ(text.find("\xE2\x80\xA6"), std::string::npos) << text;
}

TEST(DatasheetReport, AnOverlongEntryIsCutInsideItsBoxAboveTheNextLine) {
  // An entry and the entry on the line below it.
  const struct {
    int Entry;
    int Below;
  } kCases[] = {{11, 12}, {46, 47}, {105, 106}};
  for (const auto& c : kCases) {
    DatasheetSession d;
    std::vector<std::string>& list = d.Session().DatasheetList;
    list.assign(kDatasheetEntryCount, "");
    std::string overlong;
    // Numbered words "zq0 zq1 ..." are built up to at least 500 characters and then cut to exactly
    // 500. The "zq" prefix sets these words apart from the page's own text.
    for (int i = 0; overlong.size() < 500; ++i) overlong += "zq" + std::to_string(i) + " ";
    list[c.Entry] = overlong.substr(0, 500);
    list[c.Below] = "Below";
    const TReportPage stored = d.StoredPage();
    const TComponent* box = stored.FindComponent(kDatasheetFields[c.Entry].Component);
    ASSERT_NE(box, nullptr);
    // The box bottom is measured from the top of the page, the same origin pdftotext uses for its
    // word boxes.
    const double bottom = box->Top + box->Height;

    int shown = 0;
    bool ellipsis = false, below = false;
    for (const PdfWord& word : PdfWords(d.Generate())) {
      if (word.Text == "Below") {
        below = true;
        // The line below must start at or under the box's bottom, with one point of slack, so the
        // cut text never overlaps it.
        EXPECT_GE(word.yMin, bottom - 1) << "entry " << c.Entry;
      }
      const bool cut = word.Text.find("\xE2\x80\xA6") != std::string::npos;
      // Words that neither come from the entry nor carry the ellipsis are skipped; the word
      // holding the ellipsis counts as part of the entry.
      if (word.Text.rfind("zq", 0) != 0 && !cut) continue;
      ++shown;
      ellipsis = ellipsis || cut;
      // Every shown word must stay inside the box's bottom and right edge, with one point of
      // slack.
      EXPECT_LE(word.yMax, bottom + 1) << "entry " << c.Entry << ": " << word.Text;
      EXPECT_LE(word.xMax, box->Left + box->Width + 1) << "entry " << c.Entry << ": " << word.Text;
    }
    EXPECT_GT(shown, 0) << "entry " << c.Entry;
    EXPECT_TRUE(ellipsis) << "entry " << c.Entry << ": the cut is not shown";
    EXPECT_TRUE(below) << "entry " << c.Entry;
  }
}

TEST(DatasheetReport, AFailedReportTellsTheUserAndOpensNoWindow) {
  struct Row {
    const char* name;
    std::function<void(DatasheetSession&)> breakIt;
  };
  // Each row breaks one thing the report needs, each in a fresh session: the layout file, the data
  // sheet in it, the component of the last entry (Revapp5), and the cache folder.
  const std::vector<Row> rows = {
      {"missing layout file",
       [](DatasheetSession& d) { std::filesystem::remove(d.Files() / kReportLayoutFileName); }},
      {"layout without the data sheet",
       [](DatasheetSession& d) {
         nlohmann::json layout = nlohmann::json::parse(ReadFile(d.Files() / kReportLayoutFileName));
         layout["reports"].erase("Datasheet");
         WriteFile(d.Files() / kReportLayoutFileName, layout.dump());
       }},
      {"data sheet page without an entry's component",
       [](DatasheetSession& d) {
         nlohmann::json layout = nlohmann::json::parse(ReadFile(d.Files() / kReportLayoutFileName));
         nlohmann::json& components = layout["reports"]["Datasheet"]["page"]["components"];
         // Only the first component named Revapp5 is erased; breaking right away keeps the
         // invalidated iterator from being used again.
         for (auto it = components.begin(); it != components.end(); ++it) {
           if (it->value("name", "") == "Revapp5") {
             components.erase(it);
             break;
           }
         }
         WriteFile(d.Files() / kReportLayoutFileName, layout.dump());
       }},
      {"cache folder cannot be created",
       [](DatasheetSession& d) { WriteFile(d.App().UserCacheFolder(), "a file in its place"); }},
  };
  for (const Row& row : rows) {
    DatasheetSession d;
    row.breakIt(d);
    const TRenderResult result = GenerateDSreport(d.App(), d.Session(), [] { return 4711; });
    EXPECT_FALSE(result.Ok) << row.name;
    const ui::TClientActions actions = d.App().TakeActions();
    // ASSERT_NO_FATAL_FAILURE ends the test at the first row whose helper hit a fatal assertion.
    ASSERT_NO_FATAL_FAILURE(ExpectReportFailureTold(actions, d.Session(), row.name));
  }
}

}  // namespace
}  // namespace kesu::reports
