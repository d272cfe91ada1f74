// Batch sizing: every line of a CSV or JSON-lines file answered as the
// sizing interface answers the same case, in the input's order.
#include "web/BatchSizing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "web/SizingApi.h"

namespace kesu::web {
namespace {

using nlohmann::json;

// Parses one JSON document per line; a blank or malformed line throws, so the output must hold
// answers and nothing else.
std::vector<json> Lines(const std::string& text) {
  std::vector<json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

const json kWater = {{"state", "liquid"},    {"fluid", "Water @ Ambient Temp (60-85 Deg. F)"},
                     {"flow", 100},          {"flowUnit", "Gallons per Minute"},
                     {"inletPressure", 100}, {"outletPressure", 50},
                     {"gage", true},         {"valveSize", "2.00 in  Full Port"}};
const json kMethane = {
    {"state", "gas"}, {"fluid", "Methane"},    {"mode", "flow"},
    {"cv", 50},       {"inletPressure", 10.5}, {"outletPressure", 5},
    {"gage", false},  {"pressureUnit", "bar"}, {"valveSize", "3.00 in  Red. Port"}};

// The reference answer is the same case sent through SizeByApi, whose body is JSON.
json Interface(const json& c) {
  return json::parse(SizeByApi(c.dump(), {}).Body);
}

TEST(BatchSizing, CsvAndJsonLinesAnswerAsTheInterfaceInTheirOrder) {
  // The third row pairs state gas with fluid Water and is the one expected to fail, at /fluid; the
  // quoted cell keeps its double space.
  const std::string csv =
      "state,fluid,mode,flow,cv,flowUnit,inletPressure,outletPressure,pressureUnit,gage,valveSize\n"
      "liquid,Water @ Ambient Temp (60-85 Deg. F),,100,,Gallons per Minute,100,50,,true,2.00 in  "
      "Full Port\n"
      "\n"
      "gas,Methane,flow,,50,,10.5,5,bar,false,\"3.00 in  Red. Port\"\n"
      "gas,Water,,1,,,2,1,,,\n";
  const std::string jsonLines = kWater.dump() + "\n\n" + kMethane.dump() + "\n" +
                                json{{"state", "gas"},
                                     {"fluid", "Water"},
                                     {"flow", 1},
                                     {"inletPressure", 2},
                                     {"outletPressure", 1}}
                                    .dump() +
                                "\n";
  for (const auto& [input, firstLine] : {std::pair{csv, 2}, std::pair{jsonLines, 1}}) {
    // With one thread and with three, answers must match and come out in input order.
    for (const unsigned threads : {1U, 3U}) {
      std::istringstream in(input);
      std::ostringstream out;
      const TBatchSummary summary = RunBatch(in, out, {}, threads);
      EXPECT_EQ(summary.Cases, 3U);
      EXPECT_EQ(summary.Failed, 1U);
      const auto lines = Lines(out.str());
      ASSERT_EQ(lines.size(), 3U) << out.str();
      EXPECT_EQ(lines[0]["line"], firstLine);
      EXPECT_EQ(lines[1]["line"], firstLine + 2);  // the blank line is counted, not answered
      EXPECT_EQ(lines[0]["result"], Interface(kWater));
      EXPECT_EQ(lines[1]["result"], Interface(kMethane));
      EXPECT_EQ(lines[2]["problem"]["field"], "/fluid");
    }
  }
}

TEST(BatchSizing, LinesThatAreNoCaseAreAnsweredWithWhatIsWrong) {
  const struct {
    std::string input;
    const char* detail;
  } cases[] = {
      {"state,fluid\nliquid,\"Water\n", "a quote is left open"},
      {"state,fluid\nliquid,Water,extra\n", "the line has 3 cells, the header 2"},
      {"{\"state\": \"liquid\"\n", "not JSON"},
      {"state,colour\nliquid,red\n", "\"colour\" is not a field of a case"},
      {"state,flow,fluid,inletPressure,outletPressure\nliquid,a lot,Acetone,2,1\n",
       "must be a number"},
  };
  // Each input holds a single bad line; the answer is still one line, and its problem.detail must
  // contain the expected text.
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    EXPECT_EQ(RunBatch(in, out, {}, 2).Failed, 1U) << c.input;
    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 1U) << c.input;
    EXPECT_NE(lines[0]["problem"]["detail"].get<std::string>().find(c.detail), std::string::npos)
        << lines[0];
  }
}

TEST(BatchSizing, CsvRecordsFollowTheUsualQuoting) {
  using Fields = std::vector<std::string>;
  const struct {
    const char* line;
    std::optional<Fields> fields;
  } cases[] = {
      {"a,b,c", Fields{"a", "b", "c"}},
      {"a,,c\r", Fields{"a", "", "c"}},
      {"\"2.00 in, Full\",\"say \"\"hi\"\"\"", Fields{"2.00 in, Full", "say \"hi\""}},
      {"", Fields{""}},
      {"a,\"b", std::nullopt},
  };
  // An unclosed quote gives nullopt; a trailing carriage return is dropped, a doubled quote inside
  // quotes becomes one, and an empty line is one empty field.
  for (const auto& c : cases) EXPECT_EQ(ParseCsvRecord(c.line), c.fields) << c.line;
}

}  // namespace
}  // namespace kesu::web
