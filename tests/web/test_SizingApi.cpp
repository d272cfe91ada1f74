// The JSON sizing interface: the same cases sized on the page, by calling
// its handlers as a user's clicks do, and through the interface must give the
// same results, digit for digit; and what the page would not size as asked
// is refused, naming the field.
#include "web/SizingApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "HttpClient.h"
#include "ui/WebApplication.h"
#include "web/Server.h"
#include "web/SizingPageWiring.h"
#include "web/Splash.h"
#include "workflow/SizingPage.h"
#include "workflow/SizingRun.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::web {
namespace {

using nlohmann::json;
const std::filesystem::path kFiles = KESU_FILES_DIR;

// A case as a user enters it on the page, and the same as a request.
struct PageCase {
  const char* what;
  json request;
};

// The user's way: a new session's sizing page, each setting made by
// choosing it and running its handler, the entries typed, then Enter.
class UserAtThePage {
 public:
  UserAtThePage() {
    session_.SetEntryPagePreferences();
    session_.Identity = kCalderIdentity;
    auto page = CreateSizingPage(app_);
    page_ = page.get();
    app_.ShowPage(std::move(page));
  }

  void Size(const json& c) {
    Tcalderform& p = *page_;
    const std::string state = c["state"];
    if (state == "liquid") Click(p.LiquidRB, [&] { p.LiquidRBClick({}); });
    if (state == "gas") Click(p.GasRB, [&] { p.GasRBClick({}); });
    if (state == "steam") Click(p.SteamRB, [&] { p.SteamRBClick({}); });
    if (c.value("mode", "cv") == "flow") Click(p.FlowRB, [&] { p.FlowRBClick({}); });
    if (c.contains("minFlow")) Click(p.MMNRB, [&] { p.MMNRBClick({}); });
    if (c.contains("fluid"))
      Choose(p.MaterialCombo, c["fluid"], [&] { p.MaterialComboChange({}); });
    if (c.contains("flowUnit"))
      Choose(p.FlowUnitCombo, c["flowUnit"], [&] { p.FlowUnitComboChange({}); });
    if (c.contains("pressureUnit"))
      Choose(p.PressUnitCombo, c["pressureUnit"], [&] { p.PressUnitComboChange({}); });
    if (c.contains("gage") && !c["gage"].get<bool>()) {
      p.AbsolutePressureEntry1Click({});
      Click(p.AbsP, [&] { p.AbsPClick({}); });
    }
    if (c.contains("valveSize"))
      Choose(p.SizeCombo, c["valveSize"], [&] { p.SizeComboChange({}); });
    if (c.contains("schedule"))
      Choose(p.PipeSchedCombo, c["schedule"], [&] { p.PipeSchedComboChange({}); });
    if (c.contains("upstreamPipe") && c["upstreamPipe"] != c["downstreamPipe"]) {
      p.LinkDiamsCheck.Checked = false;
      p.LinkDiamsCheckClick({});
    }
    const auto typed = [](const json& number) { return number.dump(); };
    p.Flowedit.Text = typed(c.contains("cv") ? c["cv"] : c["flow"]);
    p.InletPressEdit.Text = typed(c["inletPressure"]);
    p.OutletPressEdit.Text = typed(c["outletPressure"]);
    if (c.contains("upstreamPipe")) p.UpDiamEdit.Text = typed(c["upstreamPipe"]);
    if (c.contains("downstreamPipe")) p.DownDiamEdit.Text = typed(c["downstreamPipe"]);
    if (c.contains("minFlow")) p.MinFlowEdit.Text = typed(c["minFlow"]);
    if (c.contains("maxFlow")) p.MaxFlowedit.Text = typed(c["maxFlow"]);
    p.InletPressEditAsyncKeyDown({{"Which", "13"}});
  }

  json Rows() const {
    json rows = json::array();
    const ui::TGrid& grid = page_->ResultGrid;
    for (std::size_t r = 0; r < grid.RowCount(); ++r) {
      if (!grid.RowVisible(r) || grid.Cell(r, 0).Text.empty()) continue;
      rows.push_back({{"label", grid.Cell(r, 0).Text}, {"value", grid.Cell(r, 1).Text}});
    }
    return rows;
  }
  TCvCalc& Calc() { return session_.Calc(); }
  TIWUserSession& Session() { return session_; }
  std::vector<std::string> Messages() { return app_.TakeActions().Messages; }

 private:
  static void Click(ui::TRadioButton& radio, const std::function<void()>& handler) {
    radio.Check();
    handler();
  }
  static void Choose(ui::TComboBox& list, const std::string& text,
                     const std::function<void()>& handler) {
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
      if (list.Items[i] == text) list.ItemIndex = static_cast<int>(i);
    }
    ASSERT_EQ(list.Text(), text);
    handler();
  }

  TIWUserSession session_;
  ui::TWebApplication app_{"page", kFiles};
  TCurrentSessionScope scope_{session_};
  Tcalderform* page_ = nullptr;
};

json Answer(const json& request, int expectedStatus = 200) {
  const TApiAnswer a = SizeByApi(request.dump(), kFiles);
  EXPECT_EQ(a.Status, expectedStatus) << a.Body;
  EXPECT_EQ(a.ContentType, expectedStatus == 200 ? "application/json" : "application/problem+json");
  return json::parse(a.Body);
}

const json kWater = {{"state", "liquid"},
                     {"fluid", "Water @ Ambient Temp (60-85 Deg. F)"},
                     {"mode", "cv"},
                     {"flow", 100},
                     {"flowUnit", "Gallons per Minute"},
                     {"inletPressure", 100},
                     {"outletPressure", 50},
                     {"pressureUnit", "psi"},
                     {"gage", true},
                     {"valveSize", "2.00 in  Full Port"},
                     {"upstreamPipe", 2},
                     {"downstreamPipe", 2},
                     {"schedule", "Sched 40"}};

TEST(SizingApi, AnswersWhatThePageShowsDigitForDigit) {
  const PageCase cases[] = {
      {"water, the example", kWater},
      {"acetone in bar, absolute, other pipes",
       {{"state", "liquid"},
        {"fluid", "Acetone"},
        {"flow", 12.5},
        {"flowUnit", "Gallons per Minute"},
        {"inletPressure", 9.5},
        {"outletPressure", 6.25},
        {"pressureUnit", "bar"},
        {"gage", false},
        {"valveSize", "1.50 in  Red. Port"},
        {"upstreamPipe", 2},
        {"downstreamPipe", 3},
        {"schedule", "Sched 80"}}},
      {"methane, the flow a Cv passes",
       {{"state", "gas"},
        {"fluid", "Methane"},
        {"mode", "flow"},
        {"cv", 50},
        {"flowUnit", "Std cubic feet per hr"},
        {"inletPressure", 10},
        {"outletPressure", 5},
        {"pressureUnit", "bar"},
        {"valveSize", "3.00 in  Red. Port"}}},
      {"nitrogen, choked",
       {{"state", "gas"},
        {"fluid", "Nitrogen"},
        {"flow", 900},
        {"flowUnit", "Normal cubic meters per hr"},
        {"inletPressure", 600},
        {"outletPressure", 100},
        {"pressureUnit", "kilo pascal"}}},
      {"acetone at minimum, normal and maximum flow",
       {{"state", "liquid"},
        {"fluid", "Acetone"},
        {"flow", 50},
        {"minFlow", 10},
        {"maxFlow", 80},
        {"inletPressure", 100},
        {"outletPressure", 60},
        {"valveSize", "2.00 in  Full Port"}}},
      {"steam in pounds per hour",
       {{"state", "steam"},
        {"flow", 5000},
        {"flowUnit", "Pounds per Hour"},
        {"inletPressure", 150},
        {"outletPressure", 100},
        {"valveSize", "4.00 in  Full Port"},
        {"schedule", "XS"}}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    UserAtThePage user;
    user.Size(c.request);
    ASSERT_TRUE(user.Messages().empty());
    const json answer = Answer(c.request);
    EXPECT_EQ(answer["results"], user.Rows());
    if (c.request.contains("minFlow")) {
      EXPECT_EQ(answer["minCv"].get<double>(), user.Session().RampResults[kMinFlowResult].Cv);
      EXPECT_EQ(answer["maxCv"].get<double>(), user.Session().RampResults[kMaxFlowResult].Cv);
      EXPECT_LT(answer["minCv"].get<double>(), answer["maxCv"].get<double>());
    }
    EXPECT_EQ(answer["used"]["minMax"], c.request.contains("minFlow"));
    if (c.request.value("mode", "cv") == "cv") {
      EXPECT_EQ(answer["calculatedCv"].get<double>(), user.Calc().CalculatedCv());
    } else {
      EXPECT_EQ(answer["flow"].get<double>(), user.Calc().Flow());
    }
    const json warning =
        user.Calc().FlowWarning().empty() ? json(nullptr) : json(user.Calc().FlowWarning());
    EXPECT_EQ(answer["warning"], warning);
    // The factors are those of the page's own sizing.
    const TSizingFactors& f = user.Calc().Factors();
    const json& factors = answer["factors"];
    EXPECT_EQ(factors["x"].get<double>(), f.X);
    EXPECT_EQ(factors["choked"], f.Choked);
    EXPECT_EQ(factors["why"], f.Why);
    if (c.request["state"] == "liquid") {
      EXPECT_EQ(factors["sigma"].get<double>(), f.Sigma);
      EXPECT_EQ(factors["deltaPMaxPsi"].get<double>(), f.DeltaPMax);
      EXPECT_TRUE(factors["y"].is_null());
    } else {
      EXPECT_EQ(factors["y"].get<double>(), f.Y);
      EXPECT_TRUE(factors["sigma"].is_null());
    }
    // The standard's second answer is the one the page shows.
    const TSecondOpinion& iec = user.Session().SecondOpinion;
    ASSERT_TRUE(iec.valid) << iec.problem;
    EXPECT_EQ(answer["iec60534"][iec.flowMode ? "flow" : "cv"].get<double>(), iec.value);
    EXPECT_EQ(answer["iec60534"]["differencePercent"].get<double>(), iec.differencePercent);
    // And its noise estimate.
    const TNoiseEstimate& noise = user.Session().Noise[kNormalFlowResult];
    ASSERT_TRUE(noise.valid) << noise.problem;
    EXPECT_EQ(answer["noise"]["normal"]["dBA"].get<double>(), noise.level);
    EXPECT_EQ(answer["noise"].contains("max"), c.request.contains("maxFlow"));
    EXPECT_EQ(answer["used"]["state"], c.request["state"]);
    for (const char* setting :
         {"fluid", "flowUnit", "pressureUnit", "valveSize", "schedule", "gage"}) {
      if (c.request.contains(setting)) {
        EXPECT_EQ(answer["used"][setting], c.request[setting]) << setting;
      }
    }
  }
  // The example's figures, as the page shows them.
  const json water = Answer(kWater);
  EXPECT_NEAR(water["calculatedCv"].get<double>(), 18.70, 0.005);
  EXPECT_EQ(water["warning"], "Cavitating");
  EXPECT_NEAR(water["iec60534"]["cv"].get<double>(), 18.69, 0.005);
  EXPECT_NEAR(water["noise"]["normal"]["dBA"].get<double>(), 74.07, 0.005);
  EXPECT_EQ(water["noise"]["normal"]["condition"], "cavitating");
  EXPECT_EQ(water["advice"],
            json::array(
                {"Proposed valve: .75 in  Full Port, listed Cv 32 covers the required Cv 18.70"}));
}

TEST(SizingApi, RefusesWhatThePageWouldNotSizeAsAskedNamingTheField) {
  const auto with = [](json c, const char* field, json value) {
    if (value.is_null()) {
      c.erase(field);
    } else {
      c[field] = std::move(value);
    }
    return c;
  };
  const struct {
    json request;
    int status;
    const char* field;
    const char* detail;
  } cases[] = {
      {with(kWater, "fluid", "Mercury"), 422, "/fluid", "is not listed; the page offers"},
      {with(kWater, "state", "plasma"), 422, "/state", "\"liquid\", \"gas\" or \"steam\""},
      {with(kWater, "state", nullptr), 422, "/state", "is required"},
      {with(kWater, "fluid", nullptr), 422, "/fluid", "is required"},
      {with(kWater, "flow", nullptr), 422, "/flow", "is required"},
      {with(kWater, "flow", "100"), 422, "/flow", "must be a number"},
      {with(kWater, "cv", 20), 422, "/cv", "mode \"cv\" takes \"flow\""},
      {with(kWater, "temperature", 80), 422, "/temperature", "is not a field of a case"},
      {with(kWater, "valveSize", "2.00 in Full Port"), 422, "/valveSize", "is not listed"},
      {with(kWater, "gage", "yes"), 422, "/gage", "must be true or false"},
      {with(kWater, "minFlow", 10), 422, "/maxFlow", "is required with \"minFlow\""},
      {with(with(with(kWater, "mode", "flow"), "flow", nullptr), "maxFlow", 10), 422, "/maxFlow",
       "in mode \"cv\" only"},
      {with(kWater, "fluid", std::string(81, 'x')), 422, "/fluid", "at most 80 characters"},
      // The page's own checks: its message, never results of other entries.
      {with(kWater, "flow", -10), 422, "", "Flow rate must be greater than 0"},
      {with(kWater, "outletPressure", 150), 422, "",
       "Outlet Pressure must be less than Input Pressure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.dump());
    const json problem = Answer(c.request, c.status);
    EXPECT_EQ(problem["status"], c.status);
    EXPECT_EQ(problem["type"], "about:blank");
    EXPECT_EQ(problem.value("field", ""), c.field);
    EXPECT_NE(problem["detail"].get<std::string>().find(c.detail), std::string::npos) << problem;
  }
}

TEST(SizingApi, ListsAnswerEachCaseInOrderWithinTheirLimit) {
  const json bad = {{"state", "gas"},
                    {"fluid", "Water"},
                    {"flow", 1},
                    {"inletPressure", 2},
                    {"outletPressure", 1}};
  const json answer = Answer({{"cases", {kWater, bad, kWater}}});
  ASSERT_EQ(answer["results"].size(), 3U);
  EXPECT_EQ(answer["results"][0]["result"], answer["results"][2]["result"]);
  EXPECT_EQ(answer["results"][1]["problem"]["field"], "/cases/1/fluid");
  EXPECT_EQ(answer["results"][0]["result"]["calculatedCv"], Answer(kWater)["calculatedCv"]);

  const struct {
    std::string body;
    int status;
  } refused[] = {
      {"not json", 400},
      {"[1, 2]", 400},
      {json{{"cases", json::array()}}.dump(), 400},
      {json{{"cases", kWater}}.dump(), 400},
      {json{{"cases", {kWater}}, {"state", "liquid"}}.dump(), 400},
      {json{{"cases", json::array({kWater})}}.dump(), 200},
  };
  for (const auto& r : refused) EXPECT_EQ(SizeByApi(r.body, kFiles).Status, r.status) << r.body;
  json tooMany = json::array();
  for (std::size_t i = 0; i <= kMaxApiCases; ++i) tooMany.push_back(json::object());
  const TApiAnswer many = SizeByApi(json{{"cases", tooMany}}.dump(), kFiles);
  EXPECT_EQ(many.Status, 413);
  EXPECT_NE(many.Body.find("at most 100 cases"), std::string::npos);
}

TEST(SizingApi, IsServedWithItsDescriptionWithoutASession) {
  TServerOptions options;
  options.Bind = "127.0.0.1";
  options.Port = 0;
  options.FilesFolder = kFiles;
  TServer server(options);
  server.Start();
  const testing::Reply sized = testing::Post(server.Port(), "/api/v1/size", kWater.dump());
  EXPECT_EQ(sized.Status, 200);
  EXPECT_EQ(json::parse(sized.Body)["warning"], "Cavitating");
  EXPECT_EQ(testing::Post(server.Port(), "/api/v1/size", kWater.dump(), "text/plain").Status, 415);
  EXPECT_EQ(testing::Get(server.Port(), "/api/v1/size").Status, 405);
  const testing::Reply description = testing::Get(server.Port(), "/api/v1/openapi.json");
  ASSERT_EQ(description.Status, 200);
  const json openapi = json::parse(description.Body);
  EXPECT_EQ(openapi["openapi"], "3.1.0");
  // The description's example is the case the interface sizes.
  const json example = openapi["paths"]["/api/v1/size"]["post"]["requestBody"]["content"]
                              ["application/json"]["example"];
  EXPECT_EQ(example, kWater);
  EXPECT_EQ(server.SessionCount(), 0U);
}

}  // namespace
}  // namespace kesu::web
