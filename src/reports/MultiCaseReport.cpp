#include "reports/MultiCaseReport.h"

#include <array>
#include <exception>
#include <string>

#include "calc/NumberFormat.h"
#include "ui/WebApplication.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {

namespace {

constexpr std::string_view kFont = "Arial";
constexpr double kTitlePoints = 15;
constexpr double kTablePoints = 10;
constexpr double kHeaderShadePercent = 5;
constexpr double kBorderWidthPoints = 1;

// Column geometry in inches from the left edge of the paper: the two widths
// fill the landscape page between 0.25 in and 10.75 in.
constexpr double kParameterLeft = 0.25;
constexpr double kParameterWidth = 1.25;
constexpr double kWideCaseWidth = 4.625;   // tables of one or two case columns
constexpr double kNarrowCaseWidth = 3.08;  // tables of three case columns

constexpr int kMinCases = 2;
constexpr int kMaxCases = 6;
constexpr int kCasesPerTable = 3;

// A Cv, flow, size or diameter with the decimals its magnitude calls for.
std::string Shown(double value) {
  return FormatFixed(value, DisplayDecimals(value));
}

std::string FluidName(int fluidtype) {
  if (fluidtype == 1) return "Liquid";
  if (fluidtype == 2) return "Gas";
  return "Steam";
}

struct TRow {
  const char* Name;
  std::string (*Value)(const TMCResult& r, std::string_view flowLabel);
  bool TwoCaseTableOnly = false;
};

// The body rows, top to bottom.
const std::array<TRow, 14> kRows = {{
    {"Material", [](const TMCResult& r, std::string_view) { return r.Material; }},
    {"Fluid", [](const TMCResult& r, std::string_view) { return FluidName(r.Fluidtype); }},
    {"Application Type", [](const TMCResult& r, std::string_view) { return r.Applicationtype; },
     true},
    {"Flow",
     [](const TMCResult& r, std::string_view flowLabel) {
       return Shown(r.Flow) + " " + std::string(flowLabel);
     }},
    {"Cv", [](const TMCResult& r, std::string_view) { return Shown(r.Cv); }},
    {"Size", [](const TMCResult& r, std::string_view) { return Shown(r.Size); }},
    {"P1", [](const TMCResult& r, std::string_view) { return r.P1; }},
    {"P2", [](const TMCResult& r, std::string_view) { return r.P2; }},
    {"Up Diam.", [](const TMCResult& r, std::string_view) { return Shown(r.updiam); }},
    {"Down Diam.", [](const TMCResult& r, std::string_view) { return Shown(r.downdiam); }},
    {"Velocity (Up) Down", [](const TMCResult& r, std::string_view) { return r.Velocity; }},
    {"Travel", [](const TMCResult& r, std::string_view) { return r.Travel; }},
    {"Noise", [](const TMCResult& r, std::string_view) { return r.Noise; }},
    {"Warnings", [](const TMCResult& r, std::string_view) { return r.Warnings; }},
}};

// One table of cases first..last (1-based): the header row shaded, then the
// body rows, every cell bordered and centred.
void DrawTable(TCodeCanvas& canvas, int first, int last, const std::vector<TMCResult>& records,
               std::string_view flowLabel) {
  const int columns = last - first + 1;
  const bool twoCaseTable = columns == 2 && last == 2;
  const double caseWidth = columns == kCasesPerTable ? kNarrowCaseWidth : kWideCaseWidth;

  canvas.AdjustLine();
  canvas.SetTab(kParameterLeft, TAlignment::Center, kParameterWidth, 0, TBorders::All());
  for (int k = first; k <= last; ++k) {
    canvas.SetTab(std::nullopt, TAlignment::Center, caseWidth, 0, TBorders::All());
  }

  canvas.SetBold(true);
  canvas.Tab(kHeaderShadePercent);
  canvas.Print("Parameter");
  for (int k = first; k <= last; ++k) {
    canvas.Tab(kHeaderShadePercent);
    canvas.Print("Case " + std::to_string(k));
  }
  canvas.NewLine();
  canvas.SetBold(false);

  for (const TRow& row : kRows) {
    if (row.TwoCaseTableOnly && !twoCaseTable) continue;
    canvas.Tab();
    canvas.Print(row.Name);
    for (int k = first; k <= last; ++k) {
      canvas.Tab();
      canvas.Print(row.Value(records[static_cast<std::size_t>(k - 1)], flowLabel));
    }
    canvas.NewLine();
  }
}

}  // namespace

void RvSystem2Print(TCodeCanvas& canvas, int cases, const std::vector<TMCResult>& records,
                    std::string_view flowShortLabel) {
  const bool tables = cases >= kMinCases && cases <= kMaxCases;
  // Checked before drawing: a short record list means the sequence did not
  // fill every case, and a report with made-up columns would mislead.
  if (tables && records.size() < static_cast<std::size_t>(cases)) {
    throw TReportError("The multi-case report has " + std::to_string(cases) + " cases but only " +
                       std::to_string(records.size()) + " results");
  }

  canvas.SetFont(kFont, kTitlePoints);
  canvas.SetBold(true);
  canvas.AdjustLine();
  canvas.PrintHeader("Multi-Case Report", TAlignment::Center);
  canvas.NewLine();
  canvas.NewLine();

  canvas.ClearTabs();
  canvas.SetFont(kFont, kTablePoints);
  canvas.SetBold(false);
  canvas.SetPen({0, 0, 0}, kBorderWidthPoints);
  if (!tables) return;

  // Two or three cases fit one table; more continue in a second one.
  const int firstTableLast = cases == 2 ? 2 : kCasesPerTable;
  DrawTable(canvas, 1, firstTableLast, records, flowShortLabel);
  if (cases > kCasesPerTable) {
    canvas.NewLine();
    canvas.NewLine();
    canvas.ClearTabs();
    DrawTable(canvas, kCasesPerTable + 1, cases, records, flowShortLabel);
  }
}

TRenderResult MultiCaseReport(Tcalderform& page, const TReportNumbers& numbers) {
  ui::TWebApplication& app = page.WebApplication();
  TIWUserSession& s = page.Session();
  TRenderResult result;
  try {
    const std::filesystem::path folder = app.UserCacheFolder();
    const std::string fileName =
        ChooseReportFileName(folder, kMultiCaseBaseName, TReportFormat::Pdf, numbers);
    TCodeReportEngine(TPageOrientation::Landscape).Execute([&](TCodeCanvas& canvas) {
      RvSystem2Print(canvas, s.ActiveMCsetup.Cases, s.MCResults, s.FlowShortLabel);
      canvas.SetOutputFile(folder / fileName);
    });
    result.File = folder / fileName;
    result.URL = app.UserCacheURL() + fileName;
  } catch (const std::exception& e) {
    // Drawing and writing fail only on this report's own data or files: the
    // user is told and the page stays as it was.
    result.ErrorMessage = std::string(kReportErrorPrefix) + e.what();
    TellFailure(app, result, s.amessage);
    return result;
  }
  OpenReportWindow(app, result.URL, kMultiCaseWindow);
  result.Ok = true;
  return result;
}

}  // namespace kesu::reports
