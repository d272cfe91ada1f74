#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "reports/Letterheads.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRender.h"
#include "ui/WebApplication.h"

namespace kesu::reports {
namespace {

// Hands out the given numbers in order, then repeats the last.
TReportNumbers Sequence(std::vector<int> numbers) {
  auto index = std::make_shared<std::size_t>(0);
  return [numbers, index] {
    const int n = numbers[std::min(*index, numbers.size() - 1)];
    ++*index;
    return n;
  };
}

constexpr char kFeatures[] =
    "toolbar=no,status=no,menubar=yes,scrollbars=yes,resizable=yes,location=no,"
    "directories=no,width=780,height=580";

TEST(ReportWindow, TheScriptHasTheExactTextOfTheNewWindowCall) {
  EXPECT_EQ(ReportWindowScript("/s/abc/cache/KesuReport4711.pdf", "Kesu_Report"),
            std::string("NewWindow(\"/s/abc/cache/KesuReport4711.pdf\", \"Kesu_Report\",\"") +
                kFeatures + "\");");
  EXPECT_EQ(kReportWindowFeatures, kFeatures);
  // A quotation mark cannot end an argument early.
  EXPECT_EQ(ReportWindowScript("a\"b", "n"),
            std::string("NewWindow(\"a\\\"b\", \"n\",\"") + kFeatures + "\");");
}

TEST(ReportWindow, OpeningQueuesOneNewWindowCallWithTheThreeArguments) {
  TempFolder folder;
  ui::TWebApplication app("abc", folder.Path());
  OpenReportWindow(app, "/s/abc/cache/KesuReport5.pdf", "Kesu_Report");
  const auto& calls = app.PendingActions().Calls;
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].Function, "NewWindow");
  EXPECT_EQ(calls[0].Args,
            (nlohmann::json{"/s/abc/cache/KesuReport5.pdf", "Kesu_Report", kFeatures}));
}

TEST(ReportFileNames, AreTheBaseNameTheNumberAndTheExtension) {
  EXPECT_EQ(ReportFileName("KesuReport", 4711, TReportFormat::Pdf), "KesuReport4711.pdf");
  EXPECT_EQ(ReportFileName("KesuReport", 7, TReportFormat::Html), "KesuReport7.htm");
  EXPECT_EQ(ReportFileName("testReport", 0, TReportFormat::Pdf), "testReport0.pdf");
  const struct {
    const char* Output;
    const char* FirstPage;
  } kCases[] = {{"KesuReport4711.htm", "KesuReport47111.htm"},
                {"KesuReport12.HTM", "KesuReport121.HTM"},
                {"a.htm.htm", "a1.htm1.htm"},
                {"KesuReport1.pdf", "KesuReport1.pdf"}};
  for (const auto& c : kCases) EXPECT_EQ(HtmlFirstPageName(c.Output), c.FirstPage) << c.Output;
}

TEST(ReportFileNames, ATakenNameIsDrawnAgainAndTheFolderIsCreated) {
  TempFolder folder;
  const auto cache = folder.Path() / "session" / "deeper";
  EXPECT_EQ(ChooseReportFileName(cache, "KesuReport", TReportFormat::Pdf, Sequence({42})),
            "KesuReport42.pdf");
  EXPECT_TRUE(std::filesystem::is_directory(cache));

  WriteFile(cache / "KesuReport42.pdf", "earlier report");
  WriteFile(cache / "KesuReport43.pdf", "earlier report");
  EXPECT_EQ(ChooseReportFileName(cache, "KesuReport", TReportFormat::Pdf, Sequence({42, 43, 44})),
            "KesuReport44.pdf");
  // Numbers outside 0 to 9999 are not used.
  EXPECT_EQ(
      ChooseReportFileName(cache, "KesuReport", TReportFormat::Pdf, Sequence({-1, 10000, 9999})),
      "KesuReport9999.pdf");
  // HTML looks at the first page's file: 471 would write KesuReport4711 + "1.htm"
  // = KesuReport47111.htm, the same file as 4711's first page.
  WriteFile(cache / "KesuReport47111.htm", "earlier report");
  EXPECT_EQ(ChooseReportFileName(cache, "KesuReport", TReportFormat::Html, Sequence({4711, 5})),
            "KesuReport5.htm");
  // When the generator keeps drawing taken numbers, the free ones are searched.
  EXPECT_EQ(ChooseReportFileName(cache, "KesuReport", TReportFormat::Pdf, Sequence({42})),
            "KesuReport0.pdf");
}

TEST(ReportFileNames, AnAtomicWriteLeavesNothingWhenItFails) {
  TempFolder folder;
  const auto file = folder.Path() / "out.pdf";
  EXPECT_THROW(WriteFileAtomically(file,
                                   [](const std::filesystem::path& temporary) {
                                     WriteFile(temporary, "half");
                                     throw TReportError("drawing failed");
                                   }),
               TReportError);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  WriteFileAtomically(file, [&](const std::filesystem::path& temporary) {
    EXPECT_NE(temporary, file);
    EXPECT_EQ(temporary.parent_path(), file.parent_path());  // a rename, not a copy
    WriteFile(temporary, "whole");
    EXPECT_FALSE(std::filesystem::exists(file));  // readers never see half a file
  });
  EXPECT_EQ(ReadFile(file), "whole");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A session whose installed files folder holds the layout file and pictures.
struct ReportSession {
  TempFolder Folder;
  std::filesystem::path Files = Folder.Path() / "files";
  ui::TWebApplication App{"sess1", (CopyInstalledReportFiles(Files), Files)};
};

void FillDemo(TReportPage& page) {
  page.SetVisible("PendleLH", true);
  page.SetDrawing("PendleLH",
                  [](cairo_t* cr, double left, double top, double width, double height) {
                    DrawLetterhead(cr, 3, left, top, width, height);
                  });
  page.SetText("Subtitle", "On-Off Sizing");
  page.SetText("Userlabel", "Prepared By: J. <Smith> & Co");
  page.SetParam("Version", "Web Kesu Version: 2.153");
  page.SetParam("ValveSize", "2.00 in.");
  page.SetParam("Warnings", "Cavitating");
}

TEST(RenderReportFile, WritesThePdfInTheSessionFolderAndQueuesItsWindow) {
  ReportSession s;
  const TRenderResult result =
      RunLayoutReport(s.App, "Report1", FillDemo, {"KesuReport", "Kesu_Report", TReportFormat::Pdf},
                      Sequence({4711}));
  ASSERT_TRUE(result.Ok) << result.ErrorMessage;
  EXPECT_EQ(result.File, s.Files / "sess1" / "KesuReport4711.pdf");
  EXPECT_EQ(result.URL, "/s/sess1/cache/KesuReport4711.pdf");
  const auto& calls = s.App.PendingActions().Calls;
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].Args,
            (nlohmann::json{"/s/sess1/cache/KesuReport4711.pdf", "Kesu_Report", kFeatures}));
  const std::string text = CommandOutput("pdftotext -layout " + Quote(result.File) + " -");
  for (const char* expected : {"On-Off Sizing", "Prepared By: J. <Smith> & Co",
                               "Web Kesu Version: 2.153", "2.00 in.", "Cavitating"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  EXPECT_NE(CommandOutput("pdffonts " + Quote(result.File)).find("LiberationSans"),
            std::string::npos);
}

TEST(RenderReportFile, ASecondReportWithTheSameNumberDoesNotReplaceTheFirst) {
  ReportSession s;
  const TReportOutput output{"KesuReport", "Kesu_Report", TReportFormat::Pdf};
  const auto first = RunLayoutReport(s.App, "Report1", FillDemo, output, Sequence({7, 8}));
  const auto second = RunLayoutReport(
      s.App, "Report1", [](TReportPage& page) { page.SetText("Subtitle", "Control Sizing"); },
      output, Sequence({7, 9}));
  ASSERT_TRUE(first.Ok && second.Ok) << first.ErrorMessage << second.ErrorMessage;
  EXPECT_EQ(first.File.filename(), "KesuReport7.pdf");
  EXPECT_EQ(second.File.filename(), "KesuReport9.pdf");
  EXPECT_EQ(s.App.PendingActions().Calls.size(), 2U);
  EXPECT_EQ(s.App.Activity().ReportsRendered, 2U);  // what the server's metrics count
  const std::string secondText = CommandOutput("pdftotext -layout " + Quote(second.File) + " -");
  EXPECT_NE(secondText.find("Control Sizing"), std::string::npos);
  // Nothing of the first report carried over to the second.
  EXPECT_EQ(secondText.find("On-Off Sizing"), std::string::npos);
  EXPECT_EQ(secondText.find("Cavitating"), std::string::npos);
  EXPECT_NE(CommandOutput("pdftotext " + Quote(first.File) + " -").find("On-Off Sizing"),
            std::string::npos);
}

TEST(RenderReportFile, HtmlOpensTheFirstPageFile) {
  ReportSession s;
  const auto result =
      RunLayoutReport(s.App, "Report1", FillDemo,
                      {"KesuReport", "Kesu_Report", TReportFormat::Html}, Sequence({4711}));
  ASSERT_TRUE(result.Ok) << result.ErrorMessage;
  EXPECT_EQ(result.File, s.Files / "sess1" / "KesuReport47111.htm");
  EXPECT_EQ(result.URL, "/s/sess1/cache/KesuReport47111.htm");
  const std::string html = ReadFile(result.File);
  EXPECT_NE(html.find("Prepared By: J. &lt;Smith&gt; &amp; Co"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(RenderReportFile, AFailedReportLeavesTheMessageAndOpensNoWindow) {
  const struct {
    const char* Definition;
    std::function<void(const std::filesystem::path& files)> Break;
    std::function<void(TReportPage&)> Fill;
    const char* Message;
  } kCases[] = {
      {"Report1", [](const auto& files) { std::filesystem::remove(files / "reports.json"); },
       FillDemo, "reports.json does not exist"},
      {"Report1", [](const auto& files) { WriteFile(files / "reports.json", "{\"reports\": "); },
       FillDemo, "is not valid JSON"},
      {"Report1", [](const auto&) {}, [](TReportPage& page) { page.SetText("NoSuchLabel", "x"); },
       "Report page Report1.Page1 has no component named \"NoSuchLabel\""},
      {"Report1", [](const auto&) {}, [](TReportPage& page) { page.SetParam("NoSuchParam", ""); },
       "has no parameter named \"NoSuchParam\""},
      {"Report1", [](const auto&) {}, [](TReportPage& page) { page.SetVisible("PendleLH", true); },
       "The drawing PendleLH of the report page Report1.Page1 has nothing to draw"},
      {"NoSuchReport", [](const auto&) {}, [](TReportPage&) {}, "no report named"},
  };
  for (const auto& c : kCases) {
    ReportSession s;
    c.Break(s.Files);
    const auto result =
        RunLayoutReport(s.App, c.Definition, c.Fill,
                        {"KesuReport", "Kesu_Report", TReportFormat::Pdf}, Sequence({1}));
    EXPECT_FALSE(result.Ok) << c.Message;
    EXPECT_EQ(result.ErrorMessage.rfind("An error occured while generating the report: ", 0), 0U)
        << result.ErrorMessage;
    EXPECT_NE(result.ErrorMessage.find(c.Message), std::string::npos) << result.ErrorMessage;
    EXPECT_TRUE(s.App.PendingActions().Calls.empty()) << c.Message;
    EXPECT_EQ(s.App.Activity().ReportsRendered, 0U) << c.Message;
    EXPECT_FALSE(std::filesystem::exists(s.Files / "sess1" / "KesuReport1.pdf")) << c.Message;
    EXPECT_FALSE(std::filesystem::exists(s.Files / "sess1" / "KesuReport1.pdf.part"));
  }
}

}  // namespace
}  // namespace kesu::reports
