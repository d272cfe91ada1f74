// The limit of sessions per client address through the real server: the
// address is the connection's peer, here 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HttpClient.h"
#include "web/Limits.h"
#include "web/Server.h"

namespace kesu::web {
namespace {

namespace fs = std::filesystem;

TEST(SessionLimitsOverHttp, OneAddressGetsItsLimitOfSessionsThenAClearRefusal) {
  const fs::path files =
      fs::temp_directory_path() / ("kesu-session-limits-" + std::to_string(::getpid()));
  fs::create_directories(files);
  std::ofstream(files / "Timeout.htm") << "<p>ended</p>";
  TServerOptions options;
  options.Bind = "127.0.0.1";
  options.Port = 0;
  options.FilesFolder = files;
  TServer server(options);
  server.Start();

  for (std::size_t i = 0; i < limits::kMaxSessionsPerAddress; ++i) {
    ASSERT_EQ(testing::Get(server.Port(), "/").Status, 303) << "session " << i;
  }
  const testing::Reply refused = testing::Get(server.Port(), "/");
  EXPECT_EQ(refused.Status, 503);
  EXPECT_EQ(refused.Header("retry-after"), "120");
  EXPECT_NE(refused.Body.find("Too many sessions from your address"), std::string::npos);
  EXPECT_EQ(server.SessionCount(), limits::kMaxSessionsPerAddress);
  server.Stop();
  fs::remove_all(files);
}

}  // namespace
}  // namespace kesu::web
