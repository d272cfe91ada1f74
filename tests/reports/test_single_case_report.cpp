// The single-case sizing report: what each component and parameter of
// "Report1.Page1" receives in each mode, what the written PDF reads, the
// window it opens, a failed report and many sessions reporting at once.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ReportPageSession.h"
#include "ReportTestSupport.h"
#include "calc/NumberFormat.h"
#include "reports/ReportLayout.h"
#include "reports/SingleCaseReport.h"
#include "ui/Controls.h"
#include "ui/WebApplication.h"
#include "workflow/SizingDetails.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {
namespace {

// One browser user with the report handlers bound to the sizing page.
class ReportSession : public ReportPageSession {
 public:
  explicit ReportSession(bool withLayout = true) : ReportPageSession(withLayout) {
    BindReportHandlers(Page());
    App().TakeActions();
  }

  void Enter() { Page().InletPressEditAsyncKeyDown({{"Which", "13"}}); }

  // The report page filled from the current sizing.
  TReportPage Filled() {
    TReportPage report =
        TReportProject::Load(Files() / kReportLayoutFileName).NewPage(kSingleCaseDefinition);
    FillSingleCaseReport(report, Page());
    return report;
  }

  // Runs Report, PDF as the browser does and returns the written file.
  std::filesystem::path ClickPdf() {
    const ui::TEventHandler* handler = Page().Handler("PDF1", "click");
    if (handler == nullptr) return {};
    (*handler)({});
    const ui::TClientActions actions = App().TakeActions();
    if (actions.Calls.size() != 1 || actions.Calls[0].Args.empty()) return {};
    const std::string url = actions.Calls[0].Args[0].get<std::string>();
    return App().UserCacheFolder() / url.substr(url.rfind('/') + 1);
  }
};

std::string PdfText(const std::filesystem::path& file) {
  return CommandOutput("pdftotext -layout " + Quote(file) + " -");
}

// The text of a text component, or "(hidden)" when it is not shown.
std::string Shown(const TReportPage& report, const std::string& name) {
  const TComponent* component = report.FindComponent(name);
  if (component == nullptr) return "(missing)";
  return component->Visible ? component->Text : "(hidden)";
}

struct ReportCase {
  const char* name;
  std::function<void(ReportSession&)> setup;
  // Parameter or text component name, expected value ("(hidden)" for a
  // component that is not shown).
  std::vector<std::pair<std::string, std::string>> expected;
  std::vector<std::string> inPdf;     // lines of text the PDF holds
  std::vector<std::string> notInPdf;  // and text its first page must not hold
};

void Check(const ReportCase& c, ReportSession& session) {
  const TReportPage report = session.Filled();
  for (const auto& [name, value] : c.expected) {
    const std::string actual = report.HasParam(name) ? report.Param(name) : Shown(report, name);
    EXPECT_EQ(actual, value) << c.name << ": " << name;
  }
  const std::filesystem::path pdf = session.ClickPdf();
  ASSERT_TRUE(std::filesystem::exists(pdf)) << c.name;
  const std::string text = PdfText(pdf);
  for (const std::string& expected : c.inPdf) {
    EXPECT_NE(text.find(expected), std::string::npos) << c.name << ": " << expected << "\n" << text;
  }
  // The details page that follows states the calculator's own units (psia).
  const std::string firstPage = text.substr(0, text.find('\f'));
  for (const std::string& absent : c.notInPdf) {
    EXPECT_EQ(firstPage.find(absent), std::string::npos) << c.name << ": " << absent << "\n"
                                                         << text;
  }
}

void Click(ui::TRadioButton& radio, Tcalderform& page,
           void (Tcalderform::*handler)(const ui::TEventParams&)) {
  radio.Check();
  (page.*handler)({});
}

TEST(SingleCaseReport, EveryModeFillsThePageAsTheSizingStands) {
  const std::vector<ReportCase> cases = {
      {"default: water, Cv, normal flow, psi gage, on/off",
       [](ReportSession&) {},
       {{"Subtitle", "On-Off Sizing"},
        {"Version", "Web Kesu Version: 2.153"},
        {"ValveSize", "8.00 in."},
        {"CvorFlow", "Cv"},
        {"P1", "100 psig"},
        {"P2", "80 psig"},
        {"Updiam", "8 in."},
        {"Downdiam", "8 in."},
        {"Sched", "Sched 40"},
        {"Text20", ""},
        {"Ftext", ""},
        {"Ltext", ""},
        {"FlorXt", "Xt"},
        {"PRF", ""},
        {"NormFlow", "10 gpm"},
        {"MinFlow", ""},
        {"MaxFlow", ""},
        {"NormFlowlabel", "Flow required: "},
        {"MinFlowlabel", "(hidden)"},
        {"MaxFlowlabel", "(hidden)"},
        {"Material", "Fluid: Water @ Ambient Temp (60-85 Deg. F)"},
        {"FluidState", "Liquid"},
        {"Visc", "1.1 cP"},
        {"Specgrav", "1"},
        {"Visclabel", "Viscosity: "},
        {"Specgravlabel", "Specific Gravity: "},
        {"Specheatlabel", "Vapor Pressure: "},
        {"Compresslabel", "Critical Pressure: "},
        {"Specheat", "0.26  psia"},
        {"Compress", "3206.00  psia"},
        {"cvsubtitle", "Calculated Cv for Required Flow"},
        {"CvVal", "2.24"},
        {"MinCv", ""},
        {"MaxCv", ""},
        {"Velocitymin", ""},
        {"VelocityminM", ""},
        {"Velocitymax", ""},
        {"VelocitymaxM", ""},
        {"MinVlabel", ""},
        {"MaxVlabel", ""},
        {"ActualCvlabel", ""},
        {"TravelNorm", "Cv Selected: 9600.00 Cv @ 100% open"},
        {"TravelMin", ""},
        {"TravelMax", ""},
        {"Noisenorm", "FL: 0.5"},
        {"Noisemin", ""},
        {"Noisemax", ""},
        {"Warnings", ""},
        {"Userlabel", ""},
        {"Taglabel", ""}},
       {"On-Off Sizing", "Web Kesu Version: 2.153", "100 psig", "Flow required:", "10 gpm",
        "Vapor Pressure:", "0.26 psia", "Calculated Cv for Required Flow", "2.24",
        "Cv Selected: 9600.00 Cv @ 100% open", "FL: 0.5"},
       {"Minimum Flow required", "Prepared By", "Tag No."}},

      {"Cv, normal-min-max",
       [](ReportSession& s) { Click(s.Page().MMNRB, s.Page(), &Tcalderform::MMNRBClick); },
       {{"Subtitle", "Normal-Min-Max On-Off Sizing"},
        {"NormFlowlabel", "Normal Flow required: "},
        {"MinFlowlabel", "Minimum Flow required: "},
        {"MaxFlowlabel", "Maximum Flow required: "},
        {"NormFlow", "10 gpm"},
        {"MinFlow", "5 gpm"},
        {"MaxFlow", "15 gpm"},
        {"CvVal", "Norm 2.24"},
        {"MinCv", "Min 1.12"},
        {"MaxCv", "Max 3.35"},
        {"MinVlabel", "Min Velocity (In) Out:"},
        {"MaxVlabel", "Max Velocity (In) Out:"},
        {"TravelNorm", "Cv Selected: 9600.00 Cv @ 100% open"}},
       {"Normal-Min-Max On-Off Sizing", "Minimum Flow required:", "5 gpm", "Max 3.35",
        "Min Velocity (In) Out:"},
       {}},

      {"flow mode",
       [](ReportSession& s) { Click(s.Page().FlowRB, s.Page(), &Tcalderform::FlowRBClick); },
       {{"CvorFlow", "Flow"},
        {"cvsubtitle", "Calculated Flow for Required Cv"},
        {"CvVal", "42932.5 gpm"},
        {"FlorXt", "F\u029F"},
        {"Text20", ":"},
        {"Ftext", "Cv Require"},
        {"Ltext", "d"},
        {"PRF", "9600.0"},
        {"NormFlow", ""},
        {"NormFlowlabel", "(hidden)"},
        {"MinFlowlabel", "(hidden)"},
        {"MinCv", ""},
        {"Velocitymin", ""},
        {"TravelNorm", "Cv Selected: 9600 @ 100% open"}},
       {"Calculated Flow for Required Cv", "42932.5 gpm", "Cv Required:"},
       {"Flow required:"}},

      {"gas",
       [](ReportSession& s) { Click(s.Page().GasRB, s.Page(), &Tcalderform::GasRBClick); },
       {{"FluidState", "Gas"},
        {"Specheatlabel", "Specific Heat Ratio: "},
        {"Compresslabel", "Compressibility: "},
        {"Specgravlabel", "Specific Gravity: "},
        {"Noisenorm", "Xt: 0.15"}},
       {"Specific Heat Ratio:", "Compressibility:", "Xt: 0.15"},
       {"Vapor Pressure"}},

      {"steam",
       [](ReportSession& s) { Click(s.Page().SteamRB, s.Page(), &Tcalderform::SteamRBClick); },
       {{"FluidState", "Steam"},
        {"Specheatlabel", ""},
        {"Compresslabel", ""},
        {"Specgravlabel", ""},
        {"Visclabel", ""},
        {"Visc", ""},
        {"Specgrav", ""},
        {"Specheat", ""},
        {"Compress", ""}},
       {"Steam"},
       {"Viscosity:", "Specific Gravity:", "Vapor Pressure"}},

      {"absolute psi",
       [](ReportSession& s) {
         s.Page().InletPressEdit.Text = "114.696";
         s.Page().OutletPressEdit.Text = "94.696";
         Click(s.Page().AbsP, s.Page(), &Tcalderform::AbsPClick);
       },
       {{"P1", "114.696 psia"}, {"P2", "94.696 psia"}},
       {"114.696 psia", "94.696 psia"},
       {"psig"}},

      {"liquid in bar, absolute",
       [](ReportSession& s) {
         s.Choose(s.Page().PressUnitCombo, "bar");
         s.Page().PressUnitComboChange({});
         s.Page().InletPressEdit.Text = "8";
         s.Page().OutletPressEdit.Text = "6";
         Click(s.Page().AbsP, s.Page(), &Tcalderform::AbsPClick);
       },
       {{"P1", "8 bar (abs)"},
        {"P2", "6 bar (abs)"},
        {"Specheat", "0.02 bar"},
        {"Compress", "221.10 bar"}},
       {"8 bar (abs)", "0.02 bar", "221.10 bar"},
       {"psia"}},

      {"gage bar with the pressure drop entered",
       [](ReportSession& s) {
         s.Choose(s.Page().PressUnitCombo, "bar");
         s.Page().PressUnitComboChange({});
         s.Page().InletPressEdit.Text = "8";
         s.Page().OutletPressEdit.Text = "1.5";
         Click(s.Page().DeltaPRB, s.Page(), &Tcalderform::DeltaPRBClick);
       },
       {{"P1", "8 bar"}, {"P2", "6.50 bar"}},
       {"6.50 bar"},
       {"(abs)"}},

      {"flashing with warnings shown",
       [](ReportSession& s) {
         s.Choose(s.Page().MaterialCombo, "Ammonia");
         s.Page().InletPressEdit.Text = "200";
         s.Page().OutletPressEdit.Text = "50";
         s.Enter();
       },
       {{"Warnings", "Flashing"}},
       {"Flashing"},
       {}},

      {"flashing with warnings suppressed",
       [](ReportSession& s) {
         s.Session().SuppressWarnings = true;
         s.Choose(s.Page().MaterialCombo, "Ammonia");
         s.Page().InletPressEdit.Text = "200";
         s.Page().OutletPressEdit.Text = "50";
         s.Enter();
       },
       {{"Warnings", ""}},
       {},
       {"Flashing"}},

      {"no pipe schedule, normal flow",
       [](ReportSession& s) {
         s.Page().LinkDiamsCheck.Checked = false;
         s.Page().UpDiamEdit.Text = "0.375";
         s.Page().LinkDiamsCheckClick({});
       },
       {{"Velocitynorm", "NA"},
        {"VelocitynormM", "NA"},
        {"Velocitymin", ""},
        {"VelocityminM", ""},
        {"Velocitymax", ""},
        {"VelocitymaxM", ""},
        {"Updiam", "0.375 in."},
        {"Sched", "No available schedules"}},
       {"NA", "No available schedules"},
       {}},

      {"no pipe schedule, normal-min-max",
       [](ReportSession& s) {
         s.Page().LinkDiamsCheck.Checked = false;
         s.Page().UpDiamEdit.Text = "0.375";
         s.Page().LinkDiamsCheckClick({});
         Click(s.Page().MMNRB, s.Page(), &Tcalderform::MMNRBClick);
       },
       {{"Velocitynorm", "NA"},
        {"VelocitynormM", "NA"},
        {"Velocitymin", "NA"},
        {"VelocityminM", "NA"},
        {"Velocitymax", "NA"},
        {"VelocitymaxM", "NA"}},
       {},
       {}},

      {"a calculated Cv of 150 and more shows one decimal",
       [](ReportSession& s) {
         s.Page().Flowedit.Text = "700";
         s.Enter();
       },
       {{"CvVal", "156.5"}, {"TravelNorm", "Cv Selected: 9600.0 Cv @ 100% open"}},
       {"156.5"},
       {}},

      {"who and which tag",
       [](ReportSession& s) {
         s.Page().NameEditbox.Text = "J. Smith";
         s.Page().TagEditBox.Text = "FV-101";
       },
       {{"Userlabel", "Prepared By: J. Smith"}, {"Taglabel", "Tag No.: FV-101"}},
       {"Prepared By: J. Smith", "Tag No.: FV-101"},
       {}},

      {"control sizing",
       [](ReportSession& s) {
         Click(s.Page().ControlRB, s.Page(), &Tcalderform::ControlRBClick);
         Click(s.Page().GasRB, s.Page(), &Tcalderform::GasRBClick);
       },
       {{"Subtitle", "Control Sizing"}},
       {"Control Sizing"},
       {"On-Off"}},
  };
  for (const ReportCase& c : cases) {
    ReportSession session;
    c.setup(session);
    Check(c, session);
  }
}

TEST(SingleCaseReport, ControlSizingNamesTheTrimAndPrintsItsXt) {
  ReportSession s;
  Click(s.Page().ControlRB, s.Page(), &Tcalderform::ControlRBClick);
  Click(s.Page().GasRB, s.Page(), &Tcalderform::GasRBClick);
  const TIWUserSession& session = s.Session();
  ASSERT_FALSE(session.Controldata.Trim.empty());
  const TReportPage report = s.Filled();
  EXPECT_EQ(report.Param("Rtitle"), "Valve Type: " + report.Param("ValveSize") + " " +
                                        session.Printvar.Valvename + "  " +
                                        session.Controldata.Trim);
  EXPECT_EQ(report.Param("Noisenorm"), "Xt: " + FormatFixed(session.Controldata.Xt, 2));
}

TEST(SingleCaseReport, AZeroCvShowsEightDecimalsInEveryCvOfTheReport) {
  ReportSession s;
  Click(s.Page().MMNRB, s.Page(), &Tcalderform::MMNRBClick);
  s.Session().Calc().SetCalculatedCv(0);
  const TReportPage report = s.Filled();
  EXPECT_EQ(report.Param("CvVal"), "Norm 0.00000000");
  EXPECT_EQ(report.Param("MinCv"), "Min " + FormatFixed(s.Session().RampResults[1].Cv, 8));
  EXPECT_EQ(report.Param("TravelNorm"), "Cv Selected: 9600.00000000 Cv @ 100% open");
}

TEST(SingleCaseReport, TheLetterheadIsShownInTheBrandOfTheSession) {
  // The letterhead is drawn as vectors: its brand name is text of the PDF.
  struct Row {
    int identity;
    const char* brand;
  };
  for (const Row& row : {Row{1, "Miniset"}, Row{2, "Cleanspan"}, Row{3, "Calder"}}) {
    ReportSession s;
    s.Session().Identity = row.identity;
    const TReportPage report = s.Filled();
    const TComponent* letterhead = report.FindComponent("PendleLH");
    ASSERT_NE(letterhead, nullptr);
    EXPECT_TRUE(letterhead->Visible) << row.identity;
    const std::string text = PdfText(s.ClickPdf());
    EXPECT_NE(text.find(row.brand), std::string::npos) << row.identity;
    for (const char* other : {"Miniset", "Cleanspan"}) {
      if (std::string(other) != row.brand) {
        EXPECT_EQ(text.find(other), std::string::npos) << other;
      }
    }
  }
}

TEST(SingleCaseReport, ASteamReportDoesNotTakeTheLabelsFromTheNextWaterReport) {
  ReportSession s;
  Click(s.Page().SteamRB, s.Page(), &Tcalderform::SteamRBClick);
  const std::string steam = PdfText(s.ClickPdf());
  EXPECT_EQ(steam.find("Viscosity:"), std::string::npos) << steam;
  Click(s.Page().LiquidRB, s.Page(), &Tcalderform::LiquidRBClick);
  const std::string water = PdfText(s.ClickPdf());
  EXPECT_NE(water.find("Viscosity:"), std::string::npos) << water;
  EXPECT_NE(water.find("Specific Gravity:"), std::string::npos) << water;
}

TEST(SingleCaseReport, PdfSizesAgainBeforeTheReport) {
  ReportSession s;
  s.Page().Flowedit.Text = "20";  // typed, not yet entered
  const std::string text = PdfText(s.ClickPdf());
  EXPECT_NE(text.find("20 gpm"), std::string::npos) << text;
  EXPECT_NE(text.find(FormatFixed(20 / std::sqrt(20.0), 2)), std::string::npos) << text;
}

TEST(SingleCaseReport, TheWindowScriptOpensTheFileInKesuReport) {
  struct Row {
    TReportFormat format;
    const char* file;  // the file the window opens
  };
  for (const Row& row : {Row{TReportFormat::Pdf, "KesuReport4711.pdf"},
                         Row{TReportFormat::Html, "KesuReport47111.htm"}}) {
    ReportSession s;
    const TRenderResult result = GenerateReport(s.Page(), row.format, [] { return 4711; });
    ASSERT_TRUE(result.Ok) << result.ErrorMessage;
    const std::string url = s.App().UserCacheURL() + row.file;
    EXPECT_EQ(result.URL, url);
    EXPECT_TRUE(std::filesystem::exists(s.App().UserCacheFolder() / row.file)) << row.file;
    EXPECT_EQ(ReportWindowScript(result.URL, "Kesu_Report"),
              "NewWindow(\"" + url + "\", \"Kesu_Report\",\"" + std::string(kReportWindowFeatures) +
                  "\");");
    const ui::TClientActions actions = s.App().TakeActions();
    ASSERT_EQ(actions.Calls.size(), 1u) << row.file;
    EXPECT_EQ(actions.Calls[0].Function, "NewWindow");
    EXPECT_EQ(actions.Calls[0].Args,
              nlohmann::json::array({url, "Kesu_Report", std::string(kReportWindowFeatures)}));
    EXPECT_TRUE(actions.Messages.empty());
    EXPECT_TRUE(s.Session().amessage.empty());
  }
}

// The details follow the report on a second page (PDF) or below it (HTML):
// the factors that apply to the sizing, the noise and the standard's answer,
// as the page's details show them.
TEST(SingleCaseReport, TheDetailsFollowOnASecondPage) {
  ReportSession s;
  s.Enter();
  const TIWUserSession& session = s.Session();
  const std::filesystem::path pdf = s.ClickPdf();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = PdfText(pdf);
  const std::size_t pageBreak = text.find('\f');
  ASSERT_NE(pageBreak, std::string::npos) << text;
  const std::string details = text.substr(pageBreak);
  EXPECT_NE(details.find("Details: the factors behind the answer"), std::string::npos) << details;
  std::size_t shown = 0;
  for (const TDetailRow& row : SizingDetailRows(
           session.CvCalc->Factors(), session.Noise[kNormalFlowResult], session.SecondOpinion)) {
    if (row.value.empty()) {
      EXPECT_EQ(details.find(std::string(row.label)), std::string::npos) << row.label;
      continue;
    }
    ++shown;
    EXPECT_NE(details.find(std::string(row.label)), std::string::npos) << row.label << details;
    EXPECT_NE(details.find(row.value), std::string::npos) << row.value << details;
  }
  EXPECT_GE(shown, 10u);  // water: pressures, liquid factors, noise, the standard's answer
  EXPECT_NE(details.find("IEC 60534-2-1:"), std::string::npos);
  EXPECT_NE(details.find(" dB(A), "), std::string::npos);
  // The report's own page comes first, and there are exactly two.
  EXPECT_LT(text.find("Flow Warning:"), pageBreak);
  EXPECT_EQ(text.find('\f', pageBreak + 1), text.size() - 1) << "a third page";

  // HTML: both pages in the one file the window opens.
  const TRenderResult html = GenerateReport(s.Page(), TReportFormat::Html, [] { return 4712; });
  ASSERT_TRUE(html.Ok) << html.ErrorMessage;
  const std::string page = ReadFile(html.File);
  EXPECT_NE(page.find("Details: the factors behind the answer"), std::string::npos);
  std::size_t pages = 0;
  for (std::size_t at = page.find("class=\"page\""); at != std::string::npos;
       at = page.find("class=\"page\"", at + 1))
    ++pages;
  EXPECT_EQ(pages, 2u);
}

TEST(SingleCaseReport, TheReportMenuOffersHtmlAfterPdf) {
  ReportSession s;
  EXPECT_EQ(s.Page().HTML1.Caption, "HTML");
  ASSERT_NE(s.Page().Handler("HTML1", "click"), nullptr);
  (*s.Page().Handler("HTML1", "click"))({});
  const ui::TClientActions actions = s.App().TakeActions();
  ASSERT_EQ(actions.Calls.size(), 1u);
  const std::string url = actions.Calls[0].Args[0].get<std::string>();
  EXPECT_EQ(url.substr(url.size() - 5), "1.htm");
  EXPECT_EQ(actions.Calls[0].Args[1], "Kesu_Report");
}

TEST(SingleCaseReport, AFailedReportTellsTheUserAndOpensNoWindow) {
  struct Row {
    const char* name;
    std::function<void(const std::filesystem::path& files)> breakLayout;
  };
  const std::vector<Row> rows = {
      {"missing layout file", [](const std::filesystem::path&) {}},
      {"layout file not JSON",
       [](const std::filesystem::path& files) {
         WriteFile(files / kReportLayoutFileName, "{\"reports\": ");
       }},
      {"layout without the single-case page",
       [](const std::filesystem::path& files) {
         WriteFile(files / kReportLayoutFileName, "{\"reports\": {}}");
       }},
  };
  for (const Row& row : rows) {
    ReportSession s(false);
    row.breakLayout(s.Files());
    const ui::TEventHandler* pdf = s.Page().Handler("PDF1", "click");
    ASSERT_NE(pdf, nullptr);
    (*pdf)({});
    const ui::TClientActions actions = s.App().TakeActions();
    ASSERT_NO_FATAL_FAILURE(ExpectReportFailureTold(actions, s.Session(), row.name));
    EXPECT_FALSE(std::filesystem::exists(s.App().UserCacheFolder()) &&
                 !std::filesystem::is_empty(s.App().UserCacheFolder()))
        << row.name;
    // The page goes on.
    s.Page().Flowedit.Text = "20";
    s.Enter();
    EXPECT_NEAR(s.Session().Calc().CalculatedCv(), 20 / std::sqrt(20.0), 1e-9) << row.name;
  }
}

TEST(SingleCaseReport, ThirtyTwoSessionsReportAtOnceEachWithItsOwnValues) {
  constexpr int kSessions = 32;
  std::vector<std::string> texts(kSessions);
  std::vector<std::string> errors(kSessions);
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  for (int i = 0; i < kSessions; ++i) {
    threads.emplace_back([i, &texts, &errors, &ready] {
      ReportSession s;
      s.Page().TagEditBox.Text = "TAG-" + std::to_string(i) + "-X";
      s.Page().Flowedit.Text = std::to_string(100 + i);
      ++ready;
      while (ready.load() < kSessions) std::this_thread::yield();
      const std::filesystem::path pdf = s.ClickPdf();
      if (pdf.empty()) {
        errors[i] = s.Session().amessage;
        return;
      }
      texts[i] = PdfText(pdf);
    });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < kSessions; ++i) {
    ASSERT_TRUE(errors[i].empty()) << i << ": " << errors[i];
    const std::string& text = texts[i];
    EXPECT_NE(text.find("Tag No.: TAG-" + std::to_string(i) + "-X"), std::string::npos) << i;
    EXPECT_NE(text.find(std::to_string(100 + i) + " gpm"), std::string::npos) << i;
    const double cv = (100 + i) / std::sqrt(20.0);
    EXPECT_NE(text.find(FormatFixed(cv, DisplayDecimals(cv))), std::string::npos) << i;
    for (int other = 0; other < kSessions; ++other) {
      if (other == i) continue;
      EXPECT_EQ(text.find("TAG-" + std::to_string(other) + "-X"), std::string::npos)
          << i << " shows " << other;
    }
  }
}

}  // namespace
}  // namespace kesu::reports
