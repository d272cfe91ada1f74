// Many sessions sizing at once through the HTTP server: each must get exactly
// the results its own inputs give when sized alone.
#include <gtest/gtest.h>

#include <barrier>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "HttpClient.h"
#include "web/Server.h"

namespace kesu::web {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::Get;
using testing::Post;

constexpr int kSessions = 32;

// One sizing case: fluid state, fluid, pressure unit, valve size and flow,
// all different from session to session.
struct SizingCase {
  const char* stateRadio;
  int material;
  int pressUnit;
  int size;
  std::string flow;
};

SizingCase CaseFor(int i) {
  const char* states[] = {"LiquidRB", "GasRB", "SteamRB"};
  const char* state = states[i % 3];
  const int materials = i % 3 == 0 ? 37 : i % 3 == 1 ? 33 : 1;
  return {state, (i * 7) % materials, i % 10, (i * 5) % 24, std::to_string(10 + 3 * i)};
}

class ConcurrentSizing : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = fs::temp_directory_path() / ("kesu-concurrent-" + std::to_string(::getpid()));
    fs::create_directories(files_);
    std::ofstream(files_ / "Timeout.htm") << "<p>ended</p>";
    TServerOptions options;
    options.Bind = "127.0.0.1";
    options.Port = 0;
    options.FilesFolder = files_;
    server_ = std::make_unique<TServer>(options);
    server_->Start();
  }
  void TearDown() override {
    server_.reset();
    fs::remove_all(files_);
  }

  json Event(const std::string& session, const std::string& control, const std::string& event,
             json params, json values) {
    const json body{{"control", control}, {"event", event}, {"params", params}, {"values", values}};
    const testing::Reply r = Post(server_->Port(), session + "event", body.dump());
    EXPECT_EQ(r.Status, 200) << r.Body;
    return r.Status == 200 ? json::parse(r.Body) : json();
  }

  // Opens the sizing page of a new session and sizes the case; returns the
  // results grid as the page shows it.
  std::string Size(const SizingCase& c) {
    const std::string session = Get(server_->Port(), "/").Header("location");
    Event(session, "ProductPicture", "click", json::object(), json::object());
    // The browser sends every radio of the group with its state.
    json states = json::object();
    for (const char* radio : {"LiquidRB", "GasRB", "SteamRB"})
      states[radio] = std::string(radio) == c.stateRadio;
    Event(session, c.stateRadio, "click", json::object(), states);
    Event(session, "MaterialCombo", "change", json::object(), {{"MaterialCombo", c.material}});
    Event(session, "PressUnitCombo", "change", json::object(), {{"PressUnitCombo", c.pressUnit}});
    Event(session, "SizeCombo", "change", json::object(), {{"SizeCombo", c.size}});
    Event(session, "InletPressEdit", "keydown", {{"Which", "13"}},
          {{"Flowedit", c.flow}, {"InletPressEdit", "100"}, {"OutletPressEdit", "60"}});
    const std::string page = Get(server_->Port(), session).Body;
    const auto from = page.find("id=\"ResultGrid\"");
    const auto to = page.find("</table>", from);
    EXPECT_NE(from, std::string::npos);
    return page.substr(from, to - from);
  }

  fs::path files_;
  std::unique_ptr<TServer> server_;
};

TEST_F(ConcurrentSizing, EverySessionGetsTheResultsOfItsOwnInputs) {
  std::vector<std::string> together(kSessions);
  std::barrier start(kSessions);
  std::vector<std::thread> threads;
  for (int i = 0; i < kSessions; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      together[static_cast<std::size_t>(i)] = Size(CaseFor(i));
    });
  }
  for (auto& t : threads) t.join();

  for (int i = 0; i < kSessions; ++i) {
    const std::string alone = Size(CaseFor(i));
    EXPECT_EQ(together[static_cast<std::size_t>(i)], alone) << "session " << i;
  }
  // The cases really differ: a fault that gave every session the same
  // results would not pass unseen.
  EXPECT_NE(together[0], together[1]);
  EXPECT_NE(together[1], together[2]);
  EXPECT_NE(together[1].find("Specific heat ratio: "), std::string::npos);  // a gas
  EXPECT_NE(together[2].find(">Steam<"), std::string::npos);
}

}  // namespace
}  // namespace kesu::web
