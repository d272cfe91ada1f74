// Report engine: one single-case report page filled, laid out and written
// as PDF, the path every "PDF" menu click takes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/FlowChart.h"
#include "reports/Letterheads.h"
#include "reports/MultiCaseReport.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRender.h"
#include "reports/SingleCaseReport.h"
#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace {

const char* const kParameters[] = {
    "Version",       "ValveSize",   "Rtitle",       "CvorFlow",    "P1",           "P2",
    "Updiam",        "Downdiam",    "Sched",        "FlorXt",      "PRF",          "NormFlow",
    "MinFlow",       "MaxFlow",     "Material",     "FluidState",  "Visc",         "Specgrav",
    "Specheat",      "Compress",    "CvVal",        "MinCv",       "MaxCv",        "Velocitynorm",
    "VelocitynormM", "Velocitymin", "VelocityminM", "Velocitymax", "VelocitymaxM", "TravelNorm",
    "TravelMin",     "TravelMax",   "Noisenorm",    "Noisemin",    "Noisemax",     "Warnings"};

void BM_SingleCaseReportPdf(benchmark::State& state) {
  using namespace kesu::reports;
  const std::filesystem::path files(KESU_FILES_DIR);
  const TReportProject project = TReportProject::Load(files / kReportLayoutFileName);
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / "kesu-bench-report.pdf";
  for (auto _ : state) {
    TReportPage page = project.NewPage("Report1");
    page.SetVisible("PendleLH", true);
    page.SetDrawing("PendleLH",
                    [](cairo_t* cr, double left, double top, double width, double height) {
                      DrawLetterhead(cr, 3, left, top, width, height);
                    });
    page.SetText("Userlabel", "Prepared By: J. Smith");
    page.SetText("Taglabel", "Tag No.: FV-101");
    page.SetText("Subtitle", "Control Sizing");
    page.SetText("cvsubtitle", "Calculated Cv for Required Flow");
    for (const char* parameter : kParameters) page.SetParam(parameter, "12.345 value");
    WritePdf(LayOutPage(page, files), out);
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_SingleCaseReportPdf)->Unit(benchmark::kMillisecond);

// The flow chart of 100 points drawn as the page's SVG picture, and into the
// chart report's page as vectors.
kesu::reports::TFlowChartPicture BenchChart(const std::filesystem::path& files) {
  kesu::reports::TFlowChartPicture chart;
  for (std::size_t i = 0; i < kesu::kFlowChartPoints; ++i) {
    chart.Points[i] = {0.12 * static_cast<double>(i * i), kesu::FlowChartLabel(i)};
  }
  chart.Title = "Kesu Flow Plot - 3.00 in Full Port RND PORT";
  chart.Subtitle = "Water";
  chart.LeftAxisTitle = "Flow (gpm)";
  chart.BottomAxisTitle = "Percent Open";
  chart.Background = files / kesu::reports::kChartBackgroundFile;
  return chart;
}

void BM_FlowChartSvg(benchmark::State& state) {
  const std::filesystem::path files(KESU_FILES_DIR);
  const auto chart = BenchChart(files);
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "kesu-bench-chart.svg";
  for (auto _ : state) kesu::reports::WriteFlowChartSvg(chart, out);
  std::filesystem::remove(out);
}
BENCHMARK(BM_FlowChartSvg)->Unit(benchmark::kMillisecond);

void BM_ChartReportPdf(benchmark::State& state) {
  using namespace kesu::reports;
  const std::filesystem::path files(KESU_FILES_DIR);
  const auto chart = BenchChart(files);
  const TReportProject project = TReportProject::Load(files / kReportLayoutFileName);
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / "kesu-bench-chart-report.pdf";
  for (auto _ : state) {
    TReportPage page = project.NewPage("Chartreport");
    page.SetDrawing("ChartLH", [](cairo_t* cr, double l, double t, double w, double h) {
      DrawLetterhead(cr, 3, l, t, w, h);
    });
    page.SetDrawing("LineChart", [&chart](cairo_t* cr, double l, double t, double w, double h) {
      DrawFlowChart(cr, chart, l, t, w, h);
    });
    WritePdf(LayOutPage(page, files), out);
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_ChartReportPdf)->Unit(benchmark::kMillisecond);

// The single-case report of the default sizing as the "PDF" menu entry makes
// it: the page filled from the session, laid out and written.
void BM_SingleCaseReportFromSession(benchmark::State& state) {
  using namespace kesu::reports;
  const std::filesystem::path files(KESU_FILES_DIR);
  kesu::TIWUserSession session;
  kesu::TCurrentSessionScope scope(session);
  kesu::ui::TWebApplication app("bench", files);
  kesu::Tcalderform page(app);
  const TReportProject project = TReportProject::Load(files / kReportLayoutFileName);
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / "kesu-bench-single-case.pdf";
  for (auto _ : state) {
    TReportPage report = project.NewPage(kSingleCaseDefinition);
    FillSingleCaseReport(report, page);
    WritePdf(LayOutPage(report, files), out);
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_SingleCaseReportFromSession)->Unit(benchmark::kMillisecond);

// The multi-case report of six cases (two tables of three) drawn by code and
// written as PDF, as the last accepted case of a run produces it.
void BM_MultiCaseReportPdf(benchmark::State& state) {
  using namespace kesu::reports;
  std::vector<kesu::TMCResult> records(6);
  for (std::size_t i = 0; i < records.size(); ++i) {
    kesu::TMCResult& r = records[i];
    const double k = static_cast<double>(i + 1);
    r.Material = "Water";
    r.Fluidtype = 1;
    r.Applicationtype = "Control";
    r.Flow = 120 * k;
    r.Cv = 11.25 * k;
    r.Size = 2;
    r.P1 = "100.00 psig";
    r.P2 = "50.00 psig";
    r.updiam = 2.067;
    r.downdiam = 2.067;
    r.Velocity = "(8.5) 9.1 ft/s";
    r.Travel = "65% of 150 Cv";
    r.Noise = "Predicted noise: 72 dB";
    r.Warnings = "Cavitating";
  }
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / "kesu-bench-multi-case.pdf";
  for (auto _ : state) {
    TCodeReportEngine(TPageOrientation::Landscape).Execute([&](TCodeCanvas& canvas) {
      RvSystem2Print(canvas, 6, records, "gpm");
      canvas.SetOutputFile(out);
    });
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_MultiCaseReportPdf)->Unit(benchmark::kMillisecond);

}  // namespace
