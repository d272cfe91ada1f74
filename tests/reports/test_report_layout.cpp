#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "reports/ReportLayout.h"

namespace kesu::reports {
namespace {

// A small valid layout; the cases below break one thing of it at a time.
const std::string kLayout = R"({"reports": {"Demo": {"page": {
  "width": 612, "height": 792, "orientation": "portrait",
  "parameters": ["Extra"],
  "components": [
    {"type": "text", "name": "Title", "left": 10, "top": 10, "width": 200, "height": 14,
     "font": {"name": "Arial", "size": 12, "bold": true}, "align": "center", "text": "Stored"},
    {"type": "text", "name": "Hidden", "left": 10, "top": 30, "width": 200, "height": 14,
     "text": "Hidden text", "visible": false},
    {"type": "field", "name": "SizeField", "parameter": "ValveSize", "left": 10, "top": 50,
     "width": 200, "height": 14},
    {"type": "caption", "text": "Caption", "left": 10, "top": 70, "width": 200, "height": 14},
    {"type": "picture", "name": "Logo", "file": "CalderLH.png", "left": 10, "top": 90,
     "width": 120, "height": 20, "visible": false},
    {"type": "line", "left": 10, "top": 120, "width": 200, "height": 0},
    {"type": "frame", "left": 5, "top": 5, "width": 300, "height": 200, "lineWidth": 2}
  ]}}}})";

TEST(ReportLayout, LoadsTheInstalledLayoutWithTheReportsAndTheirComponents) {
  const TReportProject project = TReportProject::Load(InstalledFiles() / kReportLayoutFileName);
  EXPECT_EQ(project.DefinitionNames(),
            (std::vector<std::string>{"Chartreport", "Datasheet", "MNMreport", "Report1",
                                      "Report1Details"}));

  const TReportPage page = project.NewPage("Report1");
  EXPECT_EQ(page.FullName(), "Report1.Page1");
  EXPECT_DOUBLE_EQ(page.Width(), 612);
  EXPECT_DOUBLE_EQ(page.Height(), 792);
  for (const char* name :
       {"Userlabel",     "Taglabel",      "PendleLH",      "Subtitle",     "Text20",
        "Ftext",         "Ltext",         "NormFlowlabel", "MinFlowlabel", "MaxFlowlabel",
        "Specheatlabel", "Compresslabel", "Specgravlabel", "Visclabel",    "cvsubtitle",
        "ActualCvlabel", "MinCvlabel",    "MaxCvlabel",    "MinVlabel",    "MaxVlabel"}) {
    EXPECT_NE(page.FindComponent(name), nullptr) << name;
  }
  EXPECT_EQ(page.FindComponent("PendleLH")->Kind, TComponentKind::Drawing);
  EXPECT_FALSE(page.FindComponent("PendleLH")->Visible);
  for (const char* parameter :
       {"Version",     "ValveSize",    "Rtitle",      "CvorFlow",     "P1",
        "P2",          "Updiam",       "Downdiam",    "Sched",        "FlorXt",
        "PRF",         "NormFlow",     "MinFlow",     "MaxFlow",      "Material",
        "FluidState",  "Visc",         "Specgrav",    "Specheat",     "Compress",
        "CvVal",       "MinCv",        "MaxCv",       "Velocitynorm", "VelocitynormM",
        "Velocitymin", "VelocityminM", "Velocitymax", "VelocitymaxM", "TravelNorm",
        "TravelMin",   "TravelMax",    "Noisenorm",   "Noisemin",     "Noisemax",
        "Warnings"}) {
    EXPECT_TRUE(page.HasParam(parameter)) << parameter;
  }
  EXPECT_EQ(project.NewPage("Chartreport").FullName(), "Chartreport.Page1");
}

TEST(ReportLayout, ReadsEveryKindOfComponent) {
  const TReportPage page = TReportProject::Parse(kLayout, "demo").NewPage("Demo");
  ASSERT_EQ(page.Components().size(), 7U);
  const TComponent& title = *page.FindComponent("Title");
  EXPECT_EQ(title.Kind, TComponentKind::Text);
  EXPECT_EQ(title.Text, "Stored");
  EXPECT_EQ(title.Font.Name, "Arial");
  EXPECT_DOUBLE_EQ(title.Font.Size, 12);
  EXPECT_TRUE(title.Font.Bold);
  EXPECT_EQ(title.Alignment, TAlignment::Center);
  EXPECT_FALSE(page.FindComponent("Hidden")->Visible);
  EXPECT_EQ(page.FindComponent("SizeField")->Parameter, "ValveSize");
  EXPECT_EQ(page.FindComponent("Logo")->File, "CalderLH.png");
  EXPECT_EQ(page.Components()[3].Kind, TComponentKind::Caption);
  EXPECT_EQ(page.Components()[5].Kind, TComponentKind::Line);
  EXPECT_DOUBLE_EQ(page.Components()[6].LineWidth, 2);
  EXPECT_TRUE(page.HasParam("ValveSize"));  // bound by a field
  EXPECT_TRUE(page.HasParam("Extra"));      // declared only
  EXPECT_EQ(page.FindComponent("Nothing"), nullptr);
  EXPECT_EQ(page.FindComponent(""), nullptr);  // unnamed components are not found
}

TEST(ReportLayout, AMissingLayoutFileIsAnErrorNamingIt) {
  TempFolder folder;
  try {
    TReportProject::Load(folder.Path() / "reports.json");
    FAIL() << "no error";
  } catch (const TReportError& e) {
    EXPECT_NE(std::string(e.what()).find("reports.json does not exist"), std::string::npos)
        << e.what();
  }
}

TEST(ReportLayout, ABrokenLayoutIsAnErrorSayingWhatIsWrong) {
  auto replaced = [](std::string from, std::string to) {
    std::string text = kLayout;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const struct {
    std::string Text;
    std::string Message;
  } kCases[] = {
      {"", "is not valid JSON"},
      {R"({"reports": {"Demo": )", "is not valid JSON"},
      {"[]", "must be a JSON object"},
      {R"({"reports": {}})", "non-empty object \"reports\""},
      {R"({"reports": {"Demo": {}}})", "lacks its \"page\" object"},
      {replaced(R"("width": 612)", R"("width": "612")"), "\"width\" that is not a number"},
      {replaced(R"("orientation": "portrait")", R"("orientation": "landscape")"),
       "landscape but higher than wide"},
      {replaced(R"("type": "caption")", R"("type": "label")"), "unknown type \"label\""},
      {replaced(R"("name": "Hidden")", R"("name": "Title")"), "two components named \"Title\""},
      {replaced(R"("text": "Stored")", R"("txet": "Stored")"), "unknown member \"txet\""},
      {replaced(R"("align": "center")", R"("align": "middle")"), "alignment \"middle\""},
      {replaced(R"("visible": false},)", R"("visible": "no"},)"), "not true or false"},
      {replaced(R"("file": "CalderLH.png")", R"("file": "../secret.png")"),
       "must name a file of the files folder"},
      {replaced(R"("type": "field", "name": "SizeField", )", R"("type": "field", )"),
       "needs a name"},
      {replaced(R"("parameter": "ValveSize", )", ""), "lacks the text \"parameter\""},
      {replaced(R"("size": 12)", R"("size": 0)"), "positive font size"},
  };
  for (const auto& c : kCases) {
    try {
      TReportProject::Parse(c.Text, "broken.json");
      ADD_FAILURE() << "accepted: " << c.Text;
    } catch (const TReportError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    }
  }
}

TEST(ReportLayout, NamingAComponentOrParameterThePageLacksIsAnError) {
  TReportPage page = TReportProject::Parse(kLayout, "demo").NewPage("Demo");
  EXPECT_THROW(page.SetText("Titel", "x"), TReportError);
  EXPECT_THROW(page.SetVisible("Logo2", true), TReportError);
  EXPECT_THROW(page.SetFont("Nothing", "Arial", 10), TReportError);
  EXPECT_THROW(page.SetParam("valvesize", "1"), TReportError);  // names match exactly
  // Only text components take a text or a font; any named one a visibility.
  EXPECT_THROW(page.SetText("Logo", "x"), TReportError);
  EXPECT_THROW(page.SetText("SizeField", "x"), TReportError);
  EXPECT_THROW(page.SetFont("Title", "Arial", 0), TReportError);
  EXPECT_NO_THROW(page.SetVisible("Logo", true));
  EXPECT_THROW(TReportProject::Parse(kLayout, "demo").NewPage("Report1"), TReportError);
  try {
    page.SetText("Titel", "x");
  } catch (const TReportError& e) {
    EXPECT_STREQ(e.what(), "Report page Demo.Page1 has no component named \"Titel\"");
  }
}

TEST(ReportLayout, SetsTextsVisibilityFontsAndParameters) {
  TReportPage page = TReportProject::Parse(kLayout, "demo").NewPage("Demo");
  EXPECT_EQ(page.Param("ValveSize"), "");  // unset reads empty
  page.SetText("Title", "Prepared By: A <b>&");
  page.SetVisible("Hidden", true);
  page.SetVisible("Logo", true);
  page.SetFont("Title", "Arial Narrow", 7.5);
  page.SetParam("ValveSize", "2.00 in.");
  page.SetParam("Extra", "x");
  page.SetParam("Extra", "");  // an empty value clears
  EXPECT_EQ(page.FindComponent("Title")->Text, "Prepared By: A <b>&");
  EXPECT_TRUE(page.FindComponent("Hidden")->Visible);
  EXPECT_TRUE(page.FindComponent("Logo")->Visible);
  EXPECT_EQ(page.FindComponent("Title")->Font.Name, "Arial Narrow");
  EXPECT_DOUBLE_EQ(page.FindComponent("Title")->Font.Size, 7.5);
  EXPECT_TRUE(page.FindComponent("Title")->Font.Bold);  // kept
  EXPECT_EQ(page.Param("ValveSize"), "2.00 in.");
  EXPECT_EQ(page.Param("Extra"), "");
  page.SetText("Title", "");
  EXPECT_EQ(page.FindComponent("Title")->Text, "");
}

TEST(ReportLayout, EveryReportStartsFromThePageAsStored) {
  const TReportProject project = TReportProject::Parse(kLayout, "demo");
  {
    TReportPage first = project.NewPage("Demo");
    first.SetText("Title", "Changed");
    first.SetVisible("Title", false);
    first.SetVisible("Logo", true);
    first.SetFont("Title", "Arial Narrow", 20);
    first.SetParam("ValveSize", "3 in.");
  }
  const TReportPage second = project.NewPage("Demo");
  const TComponent& title = *second.FindComponent("Title");
  EXPECT_EQ(title.Text, "Stored");
  EXPECT_TRUE(title.Visible);
  EXPECT_EQ(title.Font.Name, "Arial");
  EXPECT_DOUBLE_EQ(title.Font.Size, 12);
  EXPECT_FALSE(second.FindComponent("Logo")->Visible);
  EXPECT_EQ(second.Param("ValveSize"), "");
}

}  // namespace
}  // namespace kesu::reports
