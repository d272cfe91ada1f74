#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "reports/ReportLayout.h"
#include "ui/WebApplication.h"

namespace kesu::reports {

enum class TReportFormat { Pdf = 1, Html = 2 };

// The features of every report window.
inline constexpr std::string_view kReportWindowFeatures =
    "toolbar=no,status=no,menubar=yes,scrollbars=yes,resizable=yes,location=no,"
    "directories=no,width=780,height=580";

// What a failed report leaves for the user, followed by the error's message.
inline constexpr std::string_view kReportErrorPrefix =
    "An error occured while generating the report: ";

// A source of report numbers, each from 0 to 9999.
using TReportNumbers = std::function<int()>;
// Numbers drawn at random, from a generator of the calling thread.
TReportNumbers RandomReportNumbers();

// The output file name: base name, the number in decimal, the extension
// (".pdf" or ".htm").
std::string ReportFileName(std::string_view baseName, int number, TReportFormat format);

// Creates `folder` (and missing parents) and picks a file name base name +
// number + extension for a report that is free there: a number whose file
// (for HTML, whose first page file) exists is drawn again, so a report never
// replaces another. When every number is taken, throws TReportError.
std::string ChooseReportFileName(const std::filesystem::path& folder, std::string_view baseName,
                                 TReportFormat format, const TReportNumbers& numbers);

// Writes `file` through `write`, which is handed a temporary name in the same
// folder; the result is renamed to `file` only when write returns. A failed
// write leaves no file behind and rethrows.
void WriteFileAtomically(const std::filesystem::path& file,
                         const std::function<void(const std::filesystem::path&)>& write);

// The client script that opens a report window:
// NewWindow("url", "name","features");
std::string ReportWindowScript(std::string_view url, std::string_view windowName);

// Queues the report window script for the next page delivery.
void OpenReportWindow(ui::TWebApplication& app, std::string_view url, std::string_view windowName);

struct TReportOutput {
  std::string BaseName;    // "KesuReport"
  std::string WindowName;  // "Kesu_Report"
  TReportFormat Format = TReportFormat::Pdf;
};

// What RenderReportFile did: on success the file written and the URL opened;
// otherwise the message for the user (kReportErrorPrefix + the error).
struct TRenderResult {
  bool Ok = false;
  std::filesystem::path File;
  std::string URL;
  std::string ErrorMessage;
};

// Tells the user of a report that failed: `message` (the session's last
// message) keeps the result's message and the page shows it. A report that
// succeeded changes nothing.
void TellFailure(ui::TWebApplication& app, const TRenderResult& result, std::string& message);

// The common steps of a layout report after its page is filled: picks a
// free file name in the session's cache folder, lays the page out and writes
// it with the format's renderer (pictures come from the application's files
// folder), then queues the window on the first page's URL. Any error of
// laying out or writing ends the report: no window is queued and the result
// carries the message.
TRenderResult RenderReportFile(ui::TWebApplication& app, const TReportPage& page,
                               const TReportOutput& output,
                               const TReportNumbers& numbers = RandomReportNumbers());
// A report of several pages, in order, in one file.
TRenderResult RenderReportFile(ui::TWebApplication& app, std::span<const TReportPage> pages,
                               const TReportOutput& output,
                               const TReportNumbers& numbers = RandomReportNumbers());

// The whole of a layout report: loads the layout file of the application's
// files folder, takes a fresh copy of the definition's page, lets `fill` set
// its components and parameters and renders it with RenderReportFile. A
// missing or broken layout file, or a component or parameter the page lacks,
// ends the report the same way as a rendering error.
TRenderResult RunLayoutReport(ui::TWebApplication& app, std::string_view definition,
                              const std::function<void(TReportPage&)>& fill,
                              const TReportOutput& output,
                              const TReportNumbers& numbers = RandomReportNumbers());

// A layout report of several pages: each a fresh copy of its definition,
// filled by its own function, all in one file.
struct TLayoutPageFill {
  std::string_view Definition;
  std::function<void(TReportPage&)> Fill;
};
TRenderResult RunLayoutReport(ui::TWebApplication& app, std::span<const TLayoutPageFill> pages,
                              const TReportOutput& output,
                              const TReportNumbers& numbers = RandomReportNumbers());

}  // namespace kesu::reports
