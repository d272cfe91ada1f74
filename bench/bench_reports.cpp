// Report engine: one single-case report page filled, laid out and written
// as PDF, the path every "PDF" menu click takes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "reports/ReportLayout.h"
#include "reports/ReportRender.h"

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

}  // namespace
