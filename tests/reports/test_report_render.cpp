#include <gtest/gtest.h>

#include <string>

#include "ReportTestSupport.h"
#include "reports/DrawnReport.h"
#include "reports/ReportFonts.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRender.h"

namespace kesu::reports {
namespace {

const std::string kLayout = R"({"reports": {"Demo": {"page": {
  "width": 612, "height": 792,
  "components": [
    {"type": "text", "name": "Title", "left": 36, "top": 36, "width": 540, "height": 20,
     "font": {"name": "Arial", "size": 14, "bold": true}, "align": "center",
     "text": "Stored Title"},
    {"type": "text", "name": "Narrow", "left": 36, "top": 70, "width": 300, "height": 14,
     "font": {"name": "Arial Narrow", "size": 10}, "text": "Narrow text"},
    {"type": "text", "name": "Hidden", "left": 36, "top": 90, "width": 300, "height": 14,
     "text": "Hidden text", "visible": false},
    {"type": "caption", "text": "Valve Size:", "left": 36, "top": 110, "width": 100,
     "height": 14},
    {"type": "field", "name": "SizeField", "parameter": "ValveSize", "left": 150, "top": 110,
     "width": 200, "height": 14},
    {"type": "picture", "name": "Logo", "file": "CalderLH.png", "left": 36, "top": 140,
     "width": 240, "height": 40},
    {"type": "line", "left": 36, "top": 200, "width": 540, "height": 0},
    {"type": "frame", "left": 30, "top": 30, "width": 552, "height": 200}
  ]}}}})";

TReportPage DemoPage() {
  return TReportProject::Parse(kLayout, "demo").NewPage("Demo");
}

TEST(ReportFonts, ArialNamesMapToTheLiberationFamilies) {
  const struct {
    const char* Name;
    const char* Family;
  } kCases[] = {{"Arial", "Liberation Sans"},
                {"arial", "Liberation Sans"},
                {"Arial Narrow", "Liberation Sans Narrow"},
                {"Liberation Sans", "Liberation Sans"},
                {"Courier", "Courier"}};
  for (const auto& c : kCases) EXPECT_EQ(MappedFontFamily(c.Name), c.Family) << c.Name;
}

TEST(ReportFonts, AFamilyThatIsNotInstalledIsAnErrorNotASubstitute) {
  EXPECT_NO_THROW(RequireFont("Arial", false));
  EXPECT_NO_THROW(RequireFont("Arial", true));
  EXPECT_NO_THROW(RequireFont("Arial Narrow", false));
  try {
    RequireFont("No Such Family Kesu", false);
    FAIL() << "no error";
  } catch (const TReportError& e) {
    EXPECT_NE(std::string(e.what()).find("No Such Family Kesu"), std::string::npos) << e.what();
  }
  TReportPage page = DemoPage();
  page.SetFont("Title", "No Such Family Kesu", 12);
  EXPECT_THROW(LayOutPage(page, InstalledFiles()), TReportError);
}

TEST(ReportLayOut, KeepsVisibleItemsWithTheirFinalTextsAndFamilies) {
  TReportPage page = DemoPage();
  page.SetParam("ValveSize", "2.00 in.");
  const TPageLayout layout = LayOutPage(page, InstalledFiles());
  EXPECT_EQ(layout.Title, "Demo.Page1");
  ASSERT_EQ(layout.Items.size(), 7U);  // the hidden text is left out
  EXPECT_EQ(layout.Items[0].Font.Name, "Liberation Sans");
  EXPECT_EQ(layout.Items[1].Font.Name, "Liberation Sans Narrow");
  EXPECT_EQ(layout.Items[3].Text, "2.00 in.");
  EXPECT_EQ(std::filesystem::path(layout.Items[4].File), InstalledFiles() / "CalderLH.png");

  page.SetParam("ValveSize", "");  // an empty field draws nothing
  page.SetVisible("Logo", false);
  EXPECT_EQ(LayOutPage(page, InstalledFiles()).Items.size(), 5U);
}

TEST(ReportLayOut, AMissingPictureIsAnError) {
  TempFolder folder;
  EXPECT_THROW(LayOutPage(DemoPage(), folder.Path()), TReportError);
  TReportPage page = DemoPage();
  page.SetVisible("Logo", false);  // a hidden picture is not needed
  EXPECT_NO_THROW(LayOutPage(page, folder.Path()));
}

TEST(PdfRenderer, WritesTheTextsSetAsSelectableTextInTheLiberationFonts) {
  TempFolder folder;
  TReportPage page = DemoPage();
  page.SetText("Title", "Control Sizing");
  page.SetParam("ValveSize", "2.00 in.");
  const auto file = folder.Path() / "Demo.pdf";
  WritePdf(LayOutPage(page, InstalledFiles()), file);

  const std::string text = CommandOutput("pdftotext -layout " + Quote(file) + " -");
  EXPECT_NE(text.find("Control Sizing"), std::string::npos) << text;
  EXPECT_EQ(text.find("Stored Title"), std::string::npos) << text;
  EXPECT_NE(text.find("Narrow text"), std::string::npos) << text;
  EXPECT_NE(text.find("Valve Size:"), std::string::npos) << text;
  EXPECT_NE(text.find("2.00 in."), std::string::npos) << text;
  EXPECT_EQ(text.find("Hidden text"), std::string::npos) << text;

  const std::string fonts = CommandOutput("pdffonts " + Quote(file));
  EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("LiberationSansNarrow"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "a font is not embedded:\n" << fonts;

  EXPECT_EQ(PdfInfoField(file, "Creator"), "Online Tavk");
  EXPECT_EQ(PdfInfoField(file, "Producer"), "Kesu Valve Sizing");
  EXPECT_EQ(PdfInfoField(file, "Title"), "Demo.Page1");
  EXPECT_EQ(PdfInfoField(file, "Pages"), "1");
  EXPECT_EQ(PdfInfoField(file, "Page size"), "612 x 792 pts (letter)");
}

TEST(HtmlRenderer, WritesEveryTextEscapedAndThePageSelfContained) {
  TempFolder folder;
  TReportPage page = DemoPage();
  page.SetText("Title", "<b>&");
  page.SetParam("ValveSize", "\"1\" <script>alert(1)</script>");
  const auto file = folder.Path() / "Demo1.htm";
  WriteHtmlPage(LayOutPage(page, InstalledFiles()), file);
  const std::string html = ReadFile(file);
  EXPECT_NE(html.find("&lt;b&gt;&amp;</div>"), std::string::npos);
  EXPECT_NE(html.find("&quot;1&quot; &lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("data:image/png;base64,iVBORw0KGgo"), std::string::npos);  // inline
  EXPECT_NE(html.find("font-family:'Liberation Sans'"), std::string::npos);
  EXPECT_NE(html.find("left:150pt;top:110pt"), std::string::npos);
  EXPECT_EQ(html.find("Hidden text"), std::string::npos);
}

// Texts too long for their boxes: many words, one word without a break and
// many short lines. Each token starts with "zq" so its words can be told
// from the rest of the page.
std::string Tokens(int count, const std::string& separator) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? separator : "") + "zq" + std::to_string(i);
  return text;
}

TEST(PdfRenderer, ATextLongerThanItsBoxIsCutWithAnEllipsisAndNeverRunsBelowIt) {
  const struct {
    const char* Name;
    std::string Text;
  } kCases[] = {{"many words", Tokens(80, " ")},
                {"one long word", "zq" + std::string(500, 'x')},
                {"many lines", Tokens(30, "\n")},
                {"many lines, CR LF", Tokens(30, "\r\n")}};
  // "Narrow": 300 x 14 points at (36, 70); the caption "Valve Size:" lies
  // below it at 110.
  constexpr double kBottom = 70 + 14;
  for (const auto& c : kCases) {
    TempFolder folder;
    TReportPage page = DemoPage();
    page.SetText("Narrow", c.Text);
    const auto file = folder.Path() / "Cut.pdf";
    WritePdf(LayOutPage(page, InstalledFiles()), file);

    int shown = 0;
    bool ellipsis = false;
    for (const PdfWord& word : PdfWords(file)) {
      const bool cut = word.Text.find("\xE2\x80\xA6") != std::string::npos;
      if (word.Text.rfind("zq", 0) != 0 && !cut) continue;
      ++shown;
      ellipsis = ellipsis || cut;
      EXPECT_LE(word.yMax, kBottom + 1) << c.Name << ": " << word.Text << " runs below the box";
      EXPECT_LE(word.xMax, 36 + 300 + 1) << c.Name << ": " << word.Text;
    }
    EXPECT_GT(shown, 0) << c.Name;
    EXPECT_TRUE(ellipsis) << c.Name << ": no visible cut";
    const std::string text = CommandOutput("pdftotext -layout " + Quote(file) + " -");
    EXPECT_NE(text.find("Valve Size:"), std::string::npos) << c.Name << "\n" << text;
    EXPECT_EQ(text.find("zq29"), std::string::npos) << c.Name << ": the end is shown\n" << text;
  }
}

TEST(PdfRenderer, ATextThatFitsItsBoxIsShownWholeWithoutEllipsis) {
  const std::string layout = R"({"reports": {"Fit": {"page": {"width": 612, "height": 792,
    "components": [
      {"type": "text", "name": "Tall", "left": 36, "top": 36, "width": 300, "height": 60,
       "text": ""},
      {"type": "text", "name": "Line", "left": 36, "top": 100, "width": 300, "height": 12,
       "text": ""}]}}}})";
  TReportPage page = TReportProject::Parse(layout, "fit").NewPage("Fit");
  page.SetText("Tall", "First line\nSecond line\nThird line");
  page.SetText("Line", "Exactly what was typed, kept whole");
  TempFolder folder;
  const auto file = folder.Path() / "Fits.pdf";
  WritePdf(LayOutPage(page, InstalledFiles()), file);
  const std::string text = CommandOutput("pdftotext -layout " + Quote(file) + " -");
  for (const char* line :
       {"First line", "Second line", "Third line", "Exactly what was typed, kept whole"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
  EXPECT_EQ(text.find("\xE2\x80\xA6"), std::string::npos) << text;
  // The lines keep their order down the page, one below the other.
  EXPECT_LT(text.find("First line"), text.find("Second line"));
  EXPECT_LT(text.find("Second line"), text.find("Third line"));
}

TEST(HtmlRenderer, ATextLongerThanItsBoxShowsWhatThePdfShowsAndTheBoxClipsTheRest) {
  TempFolder folder;
  TReportPage page = DemoPage();
  page.SetText("Narrow", Tokens(80, " "));
  page.SetText("Title", "Short title");
  const TPageLayout layout = LayOutPage(page, InstalledFiles());
  const std::string& cut = layout.Items[1].Text;  // "Narrow": one line of 300 points
  EXPECT_EQ(cut.rfind("zq0 zq1 ", 0), 0u) << cut;
  EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6") << cut;
  EXPECT_EQ(cut.find("zq29"), std::string::npos) << cut;
  EXPECT_EQ(layout.Items[0].Text, "Short title");

  const auto file = folder.Path() / "Cut1.htm";
  WriteHtmlPage(layout, file);
  const std::string html = ReadFile(file);
  EXPECT_NE(html.find(".t{white-space:pre-wrap;line-height:1.15;color:#000;overflow:hidden}"),
            std::string::npos);
  EXPECT_NE(html.find(">" + cut + "</div>"), std::string::npos) << html;
  EXPECT_NE(html.find(">Short title</div>"), std::string::npos);
  EXPECT_EQ(html.find("zq29"), std::string::npos);
}

TEST(DrawnReport, DrawsATableWithTabStopsOnALandscapePage) {
  TempFolder folder;
  const auto file = folder.Path() / "testReport1.pdf";
  TCodeReportEngine engine(TPageOrientation::Landscape);
  double headerTop = -1, firstRowTop = -1;
  engine.Execute([&](TCodeCanvas& canvas) {
    EXPECT_DOUBLE_EQ(canvas.PageWidth(), 11);
    EXPECT_DOUBLE_EQ(canvas.PageHeight(), 8.5);
    canvas.SetFont("Arial", 15);
    canvas.SetBold(true);
    canvas.PrintHeader("Multi-Case Report", TAlignment::Center);
    canvas.NewLine();
    canvas.NewLine();
    canvas.ClearTabs();
    canvas.SetFont("Arial", 10);
    canvas.SetBold(false);
    canvas.SetPen({0, 0, 0}, 1);
    canvas.AdjustLine();
    canvas.SetTab(0.25, TAlignment::Center, 1.25, 0, TBorders::All());
    canvas.SetTab(std::nullopt, TAlignment::Center, 4.625, 0, TBorders::All());
    canvas.SetTab(std::nullopt, TAlignment::Right, 4.625, 0, TBorders::All());
    canvas.SetBold(true);
    headerTop = canvas.LineTop();
    for (const char* text : {"Parameter", "Case 1", "Case 2"}) {
      canvas.Tab(5);
      canvas.Print(text);
    }
    canvas.NewLine();
    canvas.SetBold(false);
    firstRowTop = canvas.LineTop();
    for (const char* text : {"Material", "Water", "Air"}) {
      canvas.Tab();
      canvas.Print(text);
    }
    EXPECT_THROW(canvas.Tab(), TReportError);  // no fourth stop
    canvas.NewLine();
    canvas.Line(0.25, 7, 10.75, 7);
    canvas.Rectangle(0.25, 7.1, 2, 0.5);
    canvas.ShadeRect(3, 7.1, 2, 0.5, 10);
    canvas.TextAt(10.75, 7.2, "Right aligned", TAlignment::Right);
    canvas.SetOutputFile(file);
  });
  EXPECT_GT(firstRowTop, headerTop);
  EXPECT_EQ(PdfInfoField(file, "Page size"), "792 x 612 pts (letter)");
  EXPECT_EQ(PdfInfoField(file, "Creator"), "Online Tavk");
  EXPECT_EQ(PdfInfoField(file, "Producer"), "Kesu Valve Sizing");
  const std::string text = CommandOutput("pdftotext -layout " + Quote(file) + " -");
  for (const char* expected : {"Multi-Case Report", "Parameter", "Case 1", "Case 2", "Material",
                               "Water", "Air", "Right aligned"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // Cells of one row share a line of the extracted text, left to right.
  const auto row = text.find("Material");
  ASSERT_NE(row, std::string::npos);
  const std::string line = text.substr(row, text.find('\n', row) - row);
  EXPECT_LT(line.find("Water"), line.find("Air")) << line;
  EXPECT_NE(line.find("Water"), std::string::npos) << line;
  EXPECT_NE(CommandOutput("pdffonts " + Quote(file)).find("LiberationSans-Bold"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

TEST(DrawnReport, ALineBelowTheBottomMarginStartsANewPage) {
  TempFolder folder;
  const auto file = folder.Path() / "long.pdf";
  int pages = 0;
  TCodeReportEngine().Execute([&](TCodeCanvas& canvas) {
    canvas.SetFont("Arial", 10);
    canvas.AdjustLine();
    for (int i = 0; i < 80; ++i) {
      canvas.Print("Row " + std::to_string(i));
      canvas.NewLine();
    }
    pages = canvas.PageCount();
    canvas.SetOutputFile(file);
  });
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(PdfInfoField(file, "Pages"), "2");
  const std::string text = CommandOutput("pdftotext -layout " + Quote(file) + " -");
  EXPECT_NE(text.find("Row 79"), std::string::npos);
}

TEST(DrawnReport, ADrawingWithoutAnOutputFileOrWithAnUnknownFontFails) {
  EXPECT_THROW(TCodeReportEngine().Execute([](TCodeCanvas&) {}), TReportError);
  EXPECT_THROW(TCodeReportEngine().Execute(
                   [](TCodeCanvas& canvas) { canvas.SetFont("No Such Family Kesu", 10); }),
               TReportError);
}

}  // namespace
}  // namespace kesu::reports
