#include "web/SizingApi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/NumberFormat.h"
#include "calc/TextLists.h"
#include "ui/Limits.h"
#include "ui/Protocol.h"
#include "ui/WebApplication.h"
#include "web/SizingPageWiring.h"
#include "web/Splash.h"
#include "workflow/CalderTexts.h"
#include "workflow/SizingPage.h"
#include "workflow/SizingRun.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::web {

namespace {

using nlohmann::json;

// ---- Problems (RFC 9457) ---------------------------------------------------

struct TProblem {
  int Status = 422;
  std::string Title;
  std::string Detail;
  std::string Field;  // a JSON pointer into the request; empty: the whole request
};

class TProblemError : public std::runtime_error {
 public:
  explicit TProblemError(TProblem problem)
      : std::runtime_error(problem.Detail), Problem(std::move(problem)) {}
  TProblem Problem;
};

constexpr const char* kBadRequest = "The request is not a sizing request";
constexpr const char* kBadField = "A field of the case is not valid";
constexpr const char* kNotSized = "The sizing page does not size this case";

[[noreturn]] void Fail(int status, const char* title, std::string field, std::string detail) {
  throw TProblemError({status, title, std::move(detail), std::move(field)});
}

json ProblemJson(const TProblem& p) {
  json j{{"type", "about:blank"}, {"title", p.Title}, {"status", p.Status}, {"detail", p.Detail}};
  if (!p.Field.empty()) j["field"] = p.Field;
  return j;
}

std::string Dump(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// ---- The fields of a case --------------------------------------------------

// Every field a case may have; any other is refused rather than ignored, so
// that a misspelt field never leaves a setting at the page's default unseen.
constexpr std::string_view kFields[] = {
    "state",          "fluid",          "mode",         "flow",   "cv",        "flowUnit",
    "inletPressure",  "outletPressure", "pressureUnit", "gage",   "valveSize", "upstreamPipe",
    "downstreamPipe", "schedule",       "minFlow",      "maxFlow"};

class TCaseFields {
 public:
  TCaseFields(const json& c, std::string pointer) : case_(c), pointer_(std::move(pointer)) {
    if (!case_.is_object()) Fail(400, kBadRequest, pointer_, "a sizing case is a JSON object");
    for (const auto& [name, value] : case_.items()) {
      bool known = false;
      for (const auto field : kFields) known = known || field == name;
      if (!known) Fail(422, kBadField, Pointer(name), "\"" + name + "\" is not a field of a case");
    }
  }

  std::string Pointer(std::string_view field) const { return pointer_ + "/" + std::string(field); }
  bool Has(std::string_view field) const { return case_.contains(field); }

  std::optional<std::string> Text(std::string_view field) const {
    const auto it = case_.find(field);
    if (it == case_.end()) return std::nullopt;
    if (!it->is_string()) Fail(422, kBadField, Pointer(field), "must be a text");
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > ui::limits::kMaxNameChars)
      Fail(422, kBadField, Pointer(field),
           "must be at most " + std::to_string(ui::limits::kMaxNameChars) + " characters long");
    return text;
  }
  std::string RequiredText(std::string_view field) const {
    auto text = Text(field);
    if (!text) Fail(422, kBadField, Pointer(field), "is required");
    return *text;
  }

  // A number as the user would type it: the shortest text that reads back
  // as exactly this number.
  std::optional<std::string> Number(std::string_view field) const {
    const auto it = case_.find(field);
    if (it == case_.end()) return std::nullopt;
    if (!it->is_number()) Fail(422, kBadField, Pointer(field), "must be a number");
    const double value = it->get<double>();
    if (!std::isfinite(value)) Fail(422, kBadField, Pointer(field), "must be a finite number");
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) Fail(422, kBadField, Pointer(field), "cannot be written as an entry");
    return std::string(buffer, end);
  }
  std::string RequiredNumber(std::string_view field) const {
    auto text = Number(field);
    if (!text) Fail(422, kBadField, Pointer(field), "is required");
    return *text;
  }

  std::optional<bool> Bool(std::string_view field) const {
    const auto it = case_.find(field);
    if (it == case_.end()) return std::nullopt;
    if (!it->is_boolean()) Fail(422, kBadField, Pointer(field), "must be true or false");
    return it->get<bool>();
  }

 private:
  const json& case_;
  std::string pointer_;
};

// ---- The sizing page of a session made for one case ------------------------

class TPageDriver {
 public:
  explicit TPageDriver(const std::filesystem::path& filesFolder) : app_("api", filesFolder) {
    session_.SetEntryPagePreferences();
    session_.Identity = kCalderIdentity;
    auto page = CreateSizingPage(app_);
    page_ = page.get();
    app_.ShowPage(std::move(page));
    app_.TakeActions();
  }

  Tcalderform& Page() { return *page_; }
  TIWUserSession& Session() { return session_; }

  // One event as the browser sends it; returns the messages the page showed.
  std::vector<std::string> Send(const std::string& control, const char* event, json values,
                                json params = json::object()) {
    const json request{
        {"control", control}, {"event", event}, {"params", params}, {"values", values}};
    const ui::TEventReply reply = ui::ProcessEvent(app_, Dump(request));
    if (reply.Status != 200 || app_.ActivePage() != page_)
      throw std::logic_error("the sizing page refused the event " + control + " " + event);
    std::vector<std::string> messages;
    if (const auto m = reply.Body.find("messages"); m != reply.Body.end()) {
      for (const auto& text : *m)
        messages.push_back(text.is_string() ? text.get<std::string>() : "");
    }
    return messages;
  }

  // Checks a radio of a group by clicking it, with the group's states.
  void Click(ui::TRadioButton& radio, const std::vector<ui::TRadioButton*>& group) {
    json values = json::object();
    for (const auto* r : group) values[r->Name()] = r == &radio;
    Send(radio.Name(), "click", values);
  }

  // Chooses the entry of a list with exactly this text; a text the list
  // does not hold is the request's fault, named with the entries it offers.
  void Choose(ui::TComboBox& list, const std::string& text, const std::string& field) {
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
      if (list.Items[i] != text) continue;
      Send(list.Name(), "change", json{{list.Name(), static_cast<int>(i)}});
      if (list.ItemIndex != static_cast<int>(i))
        Fail(422, kNotSized, field, "the page did not take \"" + text + "\"");
      return;
    }
    std::string offered;
    for (const auto& item : list.Items) offered += (offered.empty() ? "\"" : ", \"") + item + "\"";
    Fail(422, kBadField, field, "\"" + text + "\" is not listed; the page offers " + offered);
  }

 private:
  TIWUserSession session_;
  ui::TWebApplication app_;
  TCurrentSessionScope scope_{session_};
  Tcalderform* page_ = nullptr;
};

// A number of the factors, null where it does not apply.
json NumberOrNull(double value) {
  return std::isfinite(value) ? json(value) : json(nullptr);
}

// The factors behind the answer, in the calculator's units (psi, psia).
json FactorsJson(const TSizingFactors& f) {
  return json{{"p1Psia", NumberOrNull(f.P1)},
              {"p2Psia", NumberOrNull(f.P2)},
              {"deltaPPsi", NumberOrNull(f.DeltaP)},
              {"x", NumberOrNull(f.X)},
              {"fp", NumberOrNull(f.Fp)},
              {"fl", NumberOrNull(f.FL)},
              {"ff", NumberOrNull(f.FF)},
              {"deltaPMaxPsi", NumberOrNull(f.DeltaPMax)},
              {"sigma", NumberOrNull(f.Sigma)},
              {"fr", NumberOrNull(f.FR)},
              {"rev", NumberOrNull(f.Rev)},
              {"regime", f.Regime.empty() ? json(nullptr) : json(f.Regime)},
              {"fk", NumberOrNull(f.Fk)},
              {"xt", NumberOrNull(f.XT)},
              {"xChoked", NumberOrNull(f.XChoked)},
              {"y", NumberOrNull(f.Y)},
              {"choked", f.Choked},
              {"why", f.Why}};
}

// The visible rows of the results as the page shows them.
json ResultRows(const ui::TGrid& grid) {
  json rows = json::array();
  for (std::size_t r = 0; r < grid.RowCount(); ++r) {
    if (!grid.RowVisible(r) || grid.Cell(r, 0).Text.empty()) continue;
    rows.push_back({{"label", grid.Cell(r, 0).Text}, {"value", grid.Cell(r, 1).Text}});
  }
  return rows;
}

json SizeCaseJson(const json& sizingCase, const std::string& pointer,
                  const std::filesystem::path& filesFolder) {
  const TCaseFields f(sizingCase, pointer);
  TPageDriver driver(filesFolder);
  Tcalderform& p = driver.Page();

  // 1. Fluid state, calculation mode, fluid, units, pressure basis, valve
  //    and schedule, each as the user sets it, in the order in which each
  //    list depends on the one before.
  const std::string state = f.RequiredText("state");
  ui::TRadioButton* stateRadio = state == "liquid"  ? &p.LiquidRB
                                 : state == "gas"   ? &p.GasRB
                                 : state == "steam" ? &p.SteamRB
                                                    : nullptr;
  if (stateRadio == nullptr)
    Fail(422, kBadField, f.Pointer("state"), "must be \"liquid\", \"gas\" or \"steam\"");
  driver.Click(*stateRadio, {&p.LiquidRB, &p.GasRB, &p.SteamRB});

  const std::string mode = f.Text("mode").value_or("cv");
  if (mode != "cv" && mode != "flow")
    Fail(422, kBadField, f.Pointer("mode"),
         "must be \"cv\" (the Cv a flow needs) or \"flow\" (the flow a Cv passes)");
  const bool cvMode = mode == "cv";
  driver.Click(cvMode ? p.CvRB : p.FlowRB, {&p.CvRB, &p.FlowRB, &p.SpecflowRB});
  // The flow entry holds the flow in Cv mode and the Cv in flow mode.
  const char* flowField = cvMode ? "flow" : "cv";
  if (f.Has(cvMode ? "cv" : "flow"))
    Fail(422, kBadField, f.Pointer(cvMode ? "cv" : "flow"),
         cvMode ? "is given in mode \"flow\"; mode \"cv\" takes \"flow\""
                : "is given in mode \"cv\"; mode \"flow\" takes \"cv\"");
  // Minimum and maximum flows, both or neither, size as "Norm+Min+Max".
  const auto minFlow = f.Number("minFlow");
  const auto maxFlow = f.Number("maxFlow");
  const bool minMax = minFlow || maxFlow;
  if (minMax && !cvMode)
    Fail(422, kBadField, f.Pointer(minFlow ? "minFlow" : "maxFlow"),
         "minimum and maximum flows are sized in mode \"cv\" only");
  if (minFlow.has_value() != maxFlow.has_value())
    Fail(422, kBadField, f.Pointer(minFlow ? "maxFlow" : "minFlow"),
         "is required with \"" + std::string(minFlow ? "minFlow" : "maxFlow") + "\"");
  if (minMax) {
    driver.Click(p.MMNRB, {&p.NormRB, &p.MMNRB, &p.EnhMNM});
    if (!p.MMNRB.Checked)
      Fail(422, kNotSized, f.Pointer("minFlow"), "the page did not take minimum and maximum flows");
  }

  if (const auto fluid = f.Text("fluid"))
    driver.Choose(p.MaterialCombo, *fluid, f.Pointer("fluid"));
  else if (state != "steam")
    Fail(422, kBadField, f.Pointer("fluid"), "is required");
  if (const auto unit = f.Text("flowUnit"))
    driver.Choose(p.FlowUnitCombo, *unit, f.Pointer("flowUnit"));
  if (const auto unit = f.Text("pressureUnit"))
    driver.Choose(p.PressUnitCombo, *unit, f.Pointer("pressureUnit"));
  if (const auto gage = f.Bool("gage")) {
    if (!*gage && !p.AbsP.ShownInBrowser())
      driver.Send(p.AbsolutePressureEntry1.Name(), "click", json::object());
    driver.Click(*gage ? p.GageP : p.AbsP, {&p.GageP, &p.AbsP});
    if ((*gage ? p.GageP : p.AbsP).Checked != true)
      Fail(422, kNotSized, f.Pointer("gage"), "the page did not take this pressure basis");
  }
  if (const auto size = f.Text("valveSize"))
    driver.Choose(p.SizeCombo, *size, f.Pointer("valveSize"));
  if (const auto schedule = f.Text("schedule"))
    driver.Choose(p.PipeSchedCombo, *schedule, f.Pointer("schedule"));

  // 2. The entries, then Enter in the inlet pressure, as the user types them.
  struct Entry {
    ui::TEdit& Edit;
    std::string Field;
    std::string Text;
  };
  std::vector<Entry> entries = {
      {p.Flowedit, flowField, f.RequiredNumber(flowField)},
      {p.InletPressEdit, "inletPressure", f.RequiredNumber("inletPressure")},
      {p.OutletPressEdit, "outletPressure", f.RequiredNumber("outletPressure")},
  };
  if (minMax) {
    entries.push_back({p.MinFlowEdit, "minFlow", *minFlow});
    entries.push_back({p.MaxFlowedit, "maxFlow", *maxFlow});
  }
  const auto up = f.Number("upstreamPipe");
  const auto down = f.Number("downstreamPipe");
  if (up || down) {
    // Different pipes need the link between them undone first.
    if (up.value_or(p.UpDiamEdit.Text) != down.value_or(p.DownDiamEdit.Text) &&
        p.LinkDiamsCheck.Checked)
      driver.Send(p.LinkDiamsCheck.Name(), "click", json{{p.LinkDiamsCheck.Name(), false}});
    if (up) entries.push_back({p.UpDiamEdit, "upstreamPipe", *up});
    if (down) entries.push_back({p.DownDiamEdit, "downstreamPipe", *down});
  }
  json values = json::object();
  for (const Entry& e : entries) values[e.Edit.Name()] = e.Text;
  const auto messages =
      driver.Send(p.InletPressEdit.Name(), "keydown", values, json{{"Which", "13"}});

  // 3. Only a sizing of exactly these inputs is an answer.
  if (!messages.empty()) {
    std::string detail;
    for (const auto& m : messages) detail += (detail.empty() ? "" : " ") + m;
    Fail(422, kNotSized, pointer, detail);
  }
  // The page writes some entries in its own form ("2" becomes "2.00 in"),
  // but never another number without saying so: one that holds another is
  // a correction this answer must not hide.
  for (const Entry& e : entries) {
    if (ParseNumber(UpToFirstBlank(e.Edit.Text)) != ParseNumber(e.Text))
      Fail(422, kNotSized, f.Pointer(e.Field),
           "the page would size with " + e.Edit.Text + " instead of " + e.Text);
  }
  if (p.ResultsStaleLabel.Visible) Fail(422, kNotSized, pointer, "the sizing did not finish");

  const TCvCalc& calc = driver.Session().Calc();
  json result{{"used",
               {{"state", state},
                {"fluid", p.MaterialCombo.Text()},
                {"mode", mode},
                {"minMax", p.MMNRB.Checked},
                {"flowUnit", p.FlowUnitCombo.Text()},
                {"pressureUnit", p.PressUnitCombo.Text()},
                {"gage", p.GageP.Checked},
                {"valveSize", p.SizeCombo.Text()},
                {"upstreamPipe", p.UpDiamEdit.Text},
                {"downstreamPipe", p.DownDiamEdit.Text},
                {"schedule", p.PipeSchedCombo.Text()}}},
              {"warning", calc.FlowWarning().empty() ? json(nullptr) : json(calc.FlowWarning())},
              {"results", ResultRows(p.ResultGrid)},
              {"factors", FactorsJson(calc.Factors())}};
  if (cvMode) {
    result["calculatedCv"] = calc.CalculatedCv();
    if (minMax) {
      const auto& ramp = driver.Session().RampResults;
      result["minCv"] = ramp[kMinFlowResult].Cv;
      result["maxCv"] = ramp[kMaxFlowResult].Cv;
    }
  } else {
    result["flow"] = calc.Flow();
  }
  // The advice beside the results, a line each.
  json advice = json::array();
  if (p.AdviceRegion.Visible) {
    const std::string& text = p.AdviceMessage.Caption;
    const std::string_view lineBreak = calder_text::kLineBreak;
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t end = std::min(text.find(lineBreak, at), text.size());
      if (end > at) advice.push_back(text.substr(at, end - at));
      at = end + lineBreak.size();
    }
  }
  result["advice"] = std::move(advice);
  // The predicted noise of each flow sized, as the page shows it.
  const auto& noise = driver.Session().Noise;
  const auto noiseJson = [](const TNoiseEstimate& e) {
    return e.valid ? json{{"dBA", e.level},
                          {"method", e.aerodynamic ? "IEC 60534-8-3" : "IEC 60534-8-4"},
                          {"condition", e.condition}}
                   : json{{"problem", e.problem}};
  };
  result["noise"] = json{{"normal", noiseJson(noise[kNormalFlowResult])}};
  if (minMax) {
    result["noise"]["min"] = noiseJson(noise[kMinFlowResult]);
    result["noise"]["max"] = noiseJson(noise[kMaxFlowResult]);
  }
  // The same service by the IEC 60534-2-1 equations, as the page shows it.
  const TSecondOpinion& iec = driver.Session().SecondOpinion;
  result["iec60534"] = iec.valid ? json{{cvMode ? "cv" : "flow", iec.value},
                                        {"differencePercent", iec.differencePercent}}
                                 : json{{"problem", iec.problem}};
  return result;
}

// A case answered: the result, or the problem that stopped it.
std::pair<bool, json> Answer(const json& sizingCase, const std::string& pointer,
                             const std::filesystem::path& filesFolder) {
  try {
    return {true, SizeCaseJson(sizingCase, pointer, filesFolder)};
  } catch (const TProblemError& e) {
    return {false, ProblemJson(e.Problem)};
  } catch (const std::exception& e) {
    // Internals stay in the server's log; the client learns which case.
    std::cerr << "kesu: sizing interface, case " << (pointer.empty() ? "/" : pointer) << ": "
              << e.what() << '\n';
    return {false, ProblemJson({500, "The case could not be sized",
                                "an internal error stopped the sizing", pointer})};
  }
}

json ListEntry(std::pair<bool, json> answer) {
  return json{{answer.first ? "result" : "problem", std::move(answer.second)}};
}

TApiAnswer ProblemAnswer(const TProblem& p) {
  return {p.Status, "application/problem+json", Dump(ProblemJson(p))};
}

}  // namespace

TCaseAnswer SizeCase(std::string_view caseJson, const std::filesystem::path& filesFolder,
                     std::string_view pointer) {
  const json sizingCase = json::parse(caseJson, nullptr, /*allow_exceptions=*/false);
  if (sizingCase.is_discarded()) {
    return {false, Dump(json{{"problem", ProblemJson({400, kBadRequest, "the case is not JSON",
                                                      std::string(pointer)})}})};
  }
  auto answer = Answer(sizingCase, std::string(pointer), filesFolder);
  const bool sized = answer.first;
  return {sized, Dump(ListEntry(std::move(answer)))};
}

TApiAnswer SizeByApi(std::string_view body, const std::filesystem::path& filesFolder) {
  const json request = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded() || !request.is_object())
    return ProblemAnswer({400, kBadRequest, "the body is not a JSON object", ""});

  const auto cases = request.find("cases");
  if (cases == request.end()) {
    auto [sized, answer] = Answer(request, "", filesFolder);
    if (sized) return {200, "application/json", Dump(answer)};
    return {answer["status"].get<int>(), "application/problem+json", Dump(answer)};
  }
  if (request.size() != 1)
    return ProblemAnswer({400, kBadRequest, "a list of cases holds nothing but \"cases\"", ""});
  if (!cases->is_array() || cases->empty())
    return ProblemAnswer({400, kBadRequest, "\"cases\" must be a list of cases", "/cases"});
  if (cases->size() > kMaxApiCases)
    return ProblemAnswer({413, kBadRequest,
                          "at most " + std::to_string(kMaxApiCases) +
                              " cases per request; this has " + std::to_string(cases->size()),
                          "/cases"});
  json results = json::array();
  for (std::size_t i = 0; i < cases->size(); ++i)
    results.push_back(ListEntry(Answer((*cases)[i], "/cases/" + std::to_string(i), filesFolder)));
  return {200, "application/json", Dump(json{{"results", std::move(results)}})};
}

}  // namespace kesu::web
