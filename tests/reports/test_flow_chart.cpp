// The flow chart of a characterized trim: its drawing, the chart panel's
// handlers on the sizing page and the chart report.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "ReportPageSession.h"
#include "ReportTestSupport.h"
#include "reports/FlowChart.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRender.h"
#include "ui/Controls.h"
#include "ui/UserError.h"
#include "ui/WebApplication.h"
#include "workflow/FlowChartData.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {
namespace {

// A session with its sizing page shown over a files folder of its own
// holding the installed layout file, letterhead and chart background.
class FlowChartPage : public ::testing::Test, public ReportPageSession {
 protected:
  // Copies the installed chart background into this session's own files folder, so a test can
  // delete it there without touching the installed copy.
  FlowChartPage() : ReportPageSession(/*withLayout=*/true, TPageHolding::Shown) {
    std::filesystem::copy_file(InstalledFiles() / kChartBackgroundFile,
                               Files() / kChartBackgroundFile);
  }

  // An empty parameter set that is passed to every handler call below; the tests check only what
  // the handlers do to the page and the session.
  static ui::TEventParams None() { return {}; }

  // Flow mode, control sizing of the 3.00 in. size, the trim region open.
  void ControlSizingInFlowMode() {
    // The handlers are called directly, not through a browser click, so each control's checked
    // state or choice is set by hand before its handler runs, just as a click would set it first.
    Page().FlowRB.Check();
    Page().FlowRBClick(None());
    Page().ControlRB.Check();
    Page().ControlRBClick(None());
    Choose(Page().SizeCombo, "3.00");
    Page().SizeComboChange(None());
    // This opens the trim region. An ASSERT inside a void helper returns only from the helper, so
    // the calling test goes on with the failure recorded.
    Page().CharseateditBtnClick(None());
    ASSERT_TRUE(Page().Charseatregion.Visible);
    ASSERT_TRUE(Page().ChartButton.Visible);
  }
  // Selects the trim and then runs the list's click handler, so the session sees the selection as
  // it would after a user click.
  void ChooseFullPortTrim(const std::string& trim) {
    Choose(Page().FullportListbox, trim);
    Page().FullportListboxClick(None());
  }

  // Maps the picture's Src URL back to a file by removing the user cache URL prefix. The rfind at
  // 0 is a prefix test. std::min keeps substr from throwing when Src is shorter than the prefix,
  // so a wrong Src fails the expectation instead of aborting the test.
  std::filesystem::path ShownChartFile() {
    const std::string url = App().UserCacheURL();
    const std::string& src = Page().IWChart1.Src;
    EXPECT_EQ(src.rfind(url, 0), 0U) << src;
    return App().UserCacheFolder() / src.substr(std::min(url.size(), src.size()));
  }
};

// This fill style appears in the area chart's SVG and not in the line chart's, so the tests below
// use it to tell the two series apart.
constexpr const char* kRedFill = "fill:rgb(100%,0%,0%)";

// The chart button hides the trim region and the name tag region, and it shows an SVG in the user
// cache whose title combines the size and the session's trim.
TEST_F(FlowChartPage, ChartReplacesTheTrimRegionWithTheSvgPicture) {
  ControlSizingInFlowMode();
  ChooseFullPortTrim("RND PORT");
  ChartButtonClick(Page(), None());

  EXPECT_TRUE(Page().Chartregion.Visible);
  EXPECT_FALSE(Page().Charseatregion.Visible);
  EXPECT_FALSE(Page().Nametagregion.Visible);
  const std::filesystem::path file = ShownChartFile();
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
  EXPECT_EQ(file.extension(), ".svg");
  const std::string svg = ReadFile(file);
  const std::string title = "Kesu Flow Plot - 3.00 in " + Session().Controldata.Trim;
  EXPECT_NE(svg.find("<title>" + title + "</title>"), std::string::npos) << title;
  EXPECT_EQ(svg.find(kRedFill), std::string::npos) << "a line series has no filled area";
  EXPECT_NE(Page().IWChart1.AltText.find(title), std::string::npos);
}

TEST_F(FlowChartPage, PointsAreTheFullPortTrimsFlowsAndAFullPortSelectionWins) {
  ControlSizingInFlowMode();
  Choose(Page().StdportListbox, "30 deg V");
  Page().StdportListboxClick(None());
  // Only the standard-port list is selected here. The test expects its flows to equal those of the
  // same trim at size 2.50, even though 3.00 was chosen.
  const TFlowChartPicture reduced = FlowChartOfPage(Page());
  // The same gauge pressure, superheat factor and FL that the session holds, so the hand-computed
  // flows use the page's inputs.
  const FixedCalcContext context(Session().GageP, Session().NonAmbientData.Superheatfactor,
                                 Session().Controldata.FL);
  const TFlowChart ofNextSize = FlowAtEveryTravel(
      Session().Calc(), context, Session().Tables.CharseatsDataSet, "30 deg V", "2.50");
  // A positive end flow keeps the comparison from passing trivially on all zeros, which is what
  // the case with no selection produces.
  ASSERT_GT(ofNextSize[99].Flow, 0);
  for (std::size_t i = 0; i < kFlowChartPoints; ++i) {
    EXPECT_DOUBLE_EQ(reduced.Points[i].Flow, ofNextSize[i].Flow) << i;
  }
  // The first point is labelled "0" and the last point "100".
  EXPECT_EQ(reduced.Points[0].Label, "0");
  EXPECT_EQ(reduced.Points[99].Label, "100");
  EXPECT_EQ(reduced.BottomAxisTitle, "Percent Open");
  EXPECT_EQ(reduced.LeftAxisTitle, "Flow (" + Session().FlowShortLabel + ")");

  // Both lists selected: the full-port trim of the selected size is drawn.
  Choose(Page().FullportListbox, "RND PORT");
  const TFlowChartPicture full = FlowChartOfPage(Page());
  const TFlowChart ofSize = FlowAtEveryTravel(
      Session().Calc(), context, Session().Tables.CharseatsDataSet, "RND PORT", "3.00");
  // The two trims must end at different flows, or the check that the full-port selection wins
  // would prove nothing.
  ASSERT_NE(ofSize[99].Flow, ofNextSize[99].Flow);
  EXPECT_DOUBLE_EQ(full.Points[99].Flow, ofSize[99].Flow);
  EXPECT_DOUBLE_EQ(full.Points[0].Flow, ofSize[0].Flow);

  // Neither selected: every point is zero.
  Page().FullportListbox.ItemIndex = -1;
  Page().StdportListbox.ItemIndex = -1;
  for (const TFlowChartPoint& p : FlowChartOfPage(Page()).Points) EXPECT_EQ(p.Flow, 0);
}

// Charttype is 1 for the area series and 0 for the line series. Each redraw writes a new file and
// deletes the previous one.
TEST_F(FlowChartPage, AreaChartSwitchesTheSeriesAndBack) {
  ControlSizingInFlowMode();
  ChooseFullPortTrim("RND PORT");
  ChartButtonClick(Page(), None());
  const std::filesystem::path lineFile = ShownChartFile();

  // As with the radio buttons, the check box state is set before its click handler is called.
  Page().areachart.Checked = true;
  areachartClick(Page(), None());
  EXPECT_EQ(Session().Charttype, 1);
  const std::filesystem::path areaFile = ShownChartFile();
  EXPECT_NE(areaFile, lineFile) << "each drawing gets a fresh name";
  EXPECT_FALSE(std::filesystem::exists(lineFile)) << "the replaced chart is dropped";
  EXPECT_NE(ReadFile(areaFile).find(kRedFill), std::string::npos);

  Page().areachart.Checked = false;
  areachartClick(Page(), None());
  EXPECT_EQ(Session().Charttype, 0);
  EXPECT_EQ(ReadFile(ShownChartFile()).find(kRedFill), std::string::npos);
  EXPECT_TRUE(Page().Chartregion.Visible);
}

// Closing the chart reverses the chart button: both trim regions come back, Src is cleared and the
// SVG file is deleted.
TEST_F(FlowChartPage, CloseShowsTheTrimRegionAgainAndDropsTheChart) {
  ControlSizingInFlowMode();
  ChooseFullPortTrim("RND PORT");
  ChartButtonClick(Page(), None());
  const std::filesystem::path file = ShownChartFile();
  ChartcloseClick(Page(), None());
  EXPECT_FALSE(Page().Chartregion.Visible);
  EXPECT_TRUE(Page().Charseatregion.Visible);
  EXPECT_TRUE(Page().Nametagregion.Visible);
  EXPECT_TRUE(Page().IWChart1.Src.empty());
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FlowChartPage, ChartReportIsAPdfWithTheChartAsVectors) {
  ControlSizingInFlowMode();
  ChooseFullPortTrim("RND PORT");
  ChartButtonClick(Page(), None());
  // Drains the actions left by the chart drawing, so the next TakeActions returns only what
  // printing produced.
  App().TakeActions();
  PrintPDFClick(Page(), None());

  const ui::TClientActions actions = App().TakeActions();
  EXPECT_TRUE(actions.Messages.empty());
  ASSERT_EQ(actions.Calls.size(), 1U);
  EXPECT_EQ(actions.Calls[0].Function, "NewWindow");
  // The first argument is the report's URL and the second is the window name.
  const std::string url = actions.Calls[0].Args[0].get<std::string>();
  EXPECT_EQ(actions.Calls[0].Args[1], "Chart_Report");
  ASSERT_EQ(url.rfind(App().UserCacheURL() + "KesuChartReport", 0), 0U) << url;
  // The file name is KesuChartReport followed by one to four digits and ".pdf".
  EXPECT_TRUE(std::regex_match(url, std::regex(".*/KesuChartReport\\d{1,4}\\.pdf")));
  // The PDF's path comes from removing the cache URL prefix, the same mapping that ShownChartFile
  // uses.
  const std::filesystem::path pdf =
      App().UserCacheFolder() / url.substr(App().UserCacheURL().size());
  ASSERT_TRUE(std::filesystem::is_regular_file(pdf));

  // Finding the titles in pdftotext output shows that they were drawn as text, not as part of a
  // bitmap.
  const std::string text = CommandOutput("pdftotext " + Quote(pdf) + " -");
  EXPECT_NE(text.find("Kesu Flow Plot - 3.00 in " + Session().Controldata.Trim), std::string::npos)
      << text;
  EXPECT_NE(text.find("Percent Open"), std::string::npos);
  EXPECT_NE(text.find("Flow (" + Session().FlowShortLabel + ")"), std::string::npos);
  // The only picture is the plotting area's back picture (400 x 200): the
  // chart and the letterhead are vectors, not bitmaps.
  const std::string images = CommandOutput("pdfimages -list " + Quote(pdf));
  // Matches a data row of pdfimages -list: page number, image number and type, then captures width
  // and height. Header and separator lines do not begin with digits, so they are skipped.
  const std::regex row(R"(^\s*\d+\s+\d+\s+\w+\s+(\d+)\s+(\d+)\s)");
  int pictures = 0;
  std::istringstream lines(images);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    ++pictures;
    const std::string size = m[1].str() + "x" + m[2].str();
    EXPECT_EQ(size, "400x200") << line;
  }
  EXPECT_EQ(pictures, 1) << images;
}

TEST_F(FlowChartPage, MissingBackgroundKeepsTheTrimRegionAndFailsTheReport) {
  ControlSizingInFlowMode();
  ChooseFullPortTrim("RND PORT");
  std::filesystem::remove(Files() / kChartBackgroundFile);
  // The inner catch checks that the message names the missing background file, then rethrows so
  // that EXPECT_THROW still sees the TUserError.
  EXPECT_THROW(
      {
        try {
          ChartButtonClick(Page(), None());
        } catch (const ui::TUserError& e) {
          EXPECT_NE(std::string(e.what()).find(std::string(kChartBackgroundFile)),
                    std::string::npos);
          throw;
        }
      },
      ui::TUserError);
  // A failed drawing leaves the trim region shown and no picture set.
  EXPECT_TRUE(Page().Charseatregion.Visible);
  EXPECT_FALSE(Page().Chartregion.Visible);
  EXPECT_TRUE(Page().IWChart1.Src.empty());

  App().TakeActions();
  PrintPDFClick(Page(), None());
  const ui::TClientActions actions = App().TakeActions();
  EXPECT_TRUE(actions.Calls.empty());
  ASSERT_EQ(actions.Messages.size(), 1U);
  // The failure reaches the user as exactly one message, equal to the session's amessage and
  // starting with the report error prefix. No window call is made.
  EXPECT_EQ(actions.Messages[0], Session().amessage);
  EXPECT_EQ(Session().amessage.rfind(std::string(kReportErrorPrefix), 0), 0U) << Session().amessage;
}

TEST(FlowChartDrawing, DrawsIntoAPngOfTheChartsSize) {
  TempFolder folder;
  TFlowChartPicture chart;
  for (std::size_t i = 0; i < kFlowChartPoints; ++i) {
    // The flows are i squared, a rising curve, and each point gets its FlowChartLabel(i) text.
    chart.Points[i] = {static_cast<double>(i * i), FlowChartLabel(i)};
  }
  chart.Title = "Kesu Flow Plot - 3.00 in Full Port RND PORT";
  chart.Subtitle = "Water";
  chart.LeftAxisTitle = "Flow (gpm)";
  chart.BottomAxisTitle = "Percent Open";
  chart.Background = InstalledFiles() / kChartBackgroundFile;
  const std::filesystem::path png = folder.Path() / "chart.png";
  WriteFlowChartPng(chart, png);
  const std::string bytes = ReadFile(png);
  ASSERT_GT(bytes.size(), 24U);
  // The PNG header's width and height (big-endian, bytes 16 to 23).
  const auto u32 = [&](std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
  };
  // In a PNG the header chunk's width sits at offset 16 and its height at 20, after the 8-byte
  // signature, the chunk length and the chunk type. The test expects 1000 by 476.
  EXPECT_EQ(u32(16), 1000U);
  EXPECT_EQ(u32(20), 476U);

  // A background path that does not exist makes the PNG writer throw TReportError.
  chart.Background = folder.Path() / "absent.png";
  EXPECT_THROW(WriteFlowChartPng(chart, png), TReportError);
}

TEST(ReportDrawing, ADrawingComponentNeedsItsContentBeforeLayout) {
  const TReportProject project = TReportProject::Parse(
      R"({"reports": {"R": {"page": {"width": 612, "height": 792, "components": [
         {"type": "drawing", "name": "Plot", "left": 10, "top": 20, "width": 300, "height": 100}
       ]}}}})",
      "test");
  TReportPage page = project.NewPage("R");
  // A drawing component must get its drawing callback before layout, and it rejects text.
  EXPECT_THROW(LayOutPage(page, InstalledFiles()), TReportError);
  EXPECT_THROW(page.SetText("Plot", "x"), TReportError);
  double seen[4] = {};
  // The callback records the box it is handed when WritePdf draws the page. The box equals the
  // component's left, top, width and height from the project.
  page.SetDrawing("Plot", [&seen](cairo_t*, double l, double t, double w, double h) {
    seen[0] = l, seen[1] = t, seen[2] = w, seen[3] = h;
  });
  const TPageLayout layout = LayOutPage(page, InstalledFiles());
  TempFolder folder;
  WritePdf(layout, folder.Path() / "r.pdf");
  EXPECT_EQ(seen[0], 10);
  EXPECT_EQ(seen[1], 20);
  EXPECT_EQ(seen[2], 300);
  EXPECT_EQ(seen[3], 100);

  // A drawing component without a name is rejected when the project is parsed.
  EXPECT_THROW(TReportProject::Parse(
                   R"({"reports": {"R": {"page": {"components": [
                      {"type": "drawing", "left": 1, "top": 1, "width": 1, "height": 1}]}}}})",
                   "test"),
               TReportError);
}

}  // namespace
}  // namespace kesu::reports
