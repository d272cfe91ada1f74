#include "reports/ReportOutput.h"

#include <random>
#include <span>
#include <system_error>
#include <vector>

#include "reports/ReportRender.h"

namespace kesu::reports {

namespace {

constexpr int kReportNumbers = 10000;  // 0 to 9999
// Random draws before the free numbers are searched in order: the folder of
// one session holds a handful of reports, so a draw nearly always succeeds.
constexpr int kRandomDraws = 64;

bool Taken(const std::filesystem::path& folder, const std::string& fileName, TReportFormat format) {
  const std::string written =
      format == TReportFormat::Html ? HtmlFirstPageName(fileName) : fileName;
  std::error_code error;
  return std::filesystem::exists(folder / written, error) || error;
}

void AppendJsString(std::string& script, std::string_view text) {
  script += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') script += '\\';
    script += c;
  }
  script += '"';
}

}  // namespace

TReportNumbers RandomReportNumbers() {
  return [] {
    thread_local std::mt19937 generator(std::random_device{}());
    return std::uniform_int_distribution<int>(0, kReportNumbers - 1)(generator);
  };
}

std::string ReportFileName(std::string_view baseName, int number, TReportFormat format) {
  return std::string(baseName) + std::to_string(number) +
         (format == TReportFormat::Html ? ".htm" : ".pdf");
}

std::string ChooseReportFileName(const std::filesystem::path& folder, std::string_view baseName,
                                 TReportFormat format, const TReportNumbers& numbers) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    throw TReportError("Cannot create the report folder " + folder.string() +
                       (error ? ": " + error.message() : std::string()));
  }
  for (int draw = 0; draw < kRandomDraws; ++draw) {
    const int number = numbers();
    if (number < 0 || number >= kReportNumbers) continue;
    std::string name = ReportFileName(baseName, number, format);
    if (!Taken(folder, name, format)) return name;
  }
  for (int number = 0; number < kReportNumbers; ++number) {
    std::string name = ReportFileName(baseName, number, format);
    if (!Taken(folder, name, format)) return name;
  }
  throw TReportError("Every report name " + std::string(baseName) + "0 to " +
                     std::string(baseName) + "9999 is taken in " + folder.string());
}

void WriteFileAtomically(const std::filesystem::path& file,
                         const std::function<void(const std::filesystem::path&)>& write) {
  std::filesystem::path temporary = file;
  temporary += ".part";
  std::error_code ignored;
  try {
    write(temporary);
    std::filesystem::rename(temporary, file);
  } catch (const std::filesystem::filesystem_error& e) {
    std::filesystem::remove(temporary, ignored);
    throw TReportError("Cannot write the report file " + file.string() + ": " + e.code().message());
  } catch (...) {
    std::filesystem::remove(temporary, ignored);
    throw;
  }
}

std::string ReportWindowScript(std::string_view url, std::string_view windowName) {
  std::string script = "NewWindow(";
  AppendJsString(script, url);
  script += ", ";
  AppendJsString(script, windowName);
  script += ',';
  AppendJsString(script, kReportWindowFeatures);
  script += ");";
  return script;
}

void OpenReportWindow(ui::TWebApplication& app, std::string_view url, std::string_view windowName) {
  // Every report, drawn from a layout or by code, is written before its
  // window opens: this is where the finished ones are counted.
  ++app.Activity().ReportsRendered;
  app.AddToInitProc(ReportWindowScript(url, windowName));
}

void TellFailure(ui::TWebApplication& app, const TRenderResult& result, std::string& message) {
  if (result.Ok) return;
  message = result.ErrorMessage;
  app.ShowMessage(result.ErrorMessage);
}

TRenderResult RenderReportFile(ui::TWebApplication& app, const TReportPage& page,
                               const TReportOutput& output, const TReportNumbers& numbers) {
  return RenderReportFile(app, std::span<const TReportPage>(&page, 1), output, numbers);
}

TRenderResult RenderReportFile(ui::TWebApplication& app, std::span<const TReportPage> pages,
                               const TReportOutput& output, const TReportNumbers& numbers) {
  TRenderResult result;
  try {
    const std::filesystem::path folder = app.UserCacheFolder();
    const std::string fileName =
        ChooseReportFileName(folder, output.BaseName, output.Format, numbers);
    std::vector<TPageLayout> layouts;
    for (const TReportPage& page : pages)
      layouts.push_back(LayOutPage(page, app.ApplicationFilesFolder()));
    std::string written = fileName;
    if (output.Format == TReportFormat::Html) {
      written = HtmlFirstPageName(fileName);
      WriteFileAtomically(folder / written, [&](const std::filesystem::path& temporary) {
        WriteHtmlPage(layouts, temporary);
      });
    } else {
      WriteFileAtomically(folder / written, [&](const std::filesystem::path& temporary) {
        WritePdf(layouts, temporary);
      });
    }
    result.File = folder / written;
    result.URL = app.UserCacheURL() + written;
  } catch (const std::exception& e) {
    result.ErrorMessage = std::string(kReportErrorPrefix) + e.what();
    return result;
  }
  OpenReportWindow(app, result.URL, output.WindowName);
  result.Ok = true;
  return result;
}

TRenderResult RunLayoutReport(ui::TWebApplication& app, std::string_view definition,
                              const std::function<void(TReportPage&)>& fill,
                              const TReportOutput& output, const TReportNumbers& numbers) {
  const TLayoutPageFill page{definition, fill};
  return RunLayoutReport(app, std::span<const TLayoutPageFill>(&page, 1), output, numbers);
}

TRenderResult RunLayoutReport(ui::TWebApplication& app, std::span<const TLayoutPageFill> fills,
                              const TReportOutput& output, const TReportNumbers& numbers) {
  std::vector<TReportPage> pages;
  try {
    const TReportProject project =
        TReportProject::Load(app.ApplicationFilesFolder() / kReportLayoutFileName);
    for (const TLayoutPageFill& f : fills) {
      pages.push_back(project.NewPage(f.Definition));
      f.Fill(pages.back());
    }
  } catch (const TReportError& e) {
    TRenderResult result;
    result.ErrorMessage = std::string(kReportErrorPrefix) + e.what();
    return result;
  }
  return RenderReportFile(app, pages, output, numbers);
}

}  // namespace kesu::reports
