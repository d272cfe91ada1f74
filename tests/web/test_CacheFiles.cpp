// Cached reports and charts expire an hour after they were written.
#include "web/CacheFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kesu::web {
namespace {

namespace fs = std::filesystem;

class CacheFilesTest : public ::testing::Test {
 protected:
  CacheFilesTest()
      : folder_(fs::temp_directory_path() /
                ("kesu-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(folder_);
  }
  ~CacheFilesTest() override { fs::remove_all(folder_); }

  // A file in the folder written `age` before now.
  void Write(const char* name, std::chrono::minutes age) {
    std::ofstream(folder_ / name) << "report";
    fs::last_write_time(folder_ / name, now_ - age);
  }

  const fs::path folder_;
  const fs::file_time_type now_ = fs::file_time_type::clock::now();
};

TEST_F(CacheFilesTest, FilesOlderThanAnHourGoAndYoungerOnesStay) {
  Write("KesuReport1.pdf", std::chrono::minutes(61));
  Write("KesuReport2.pdf", std::chrono::minutes(59));
  Write("KesuChart3.svg", std::chrono::minutes(600));
  fs::create_directories(folder_ / "sub");  // not a file: left alone
  fs::last_write_time(folder_ / "sub", now_ - std::chrono::minutes(600));
  EXPECT_EQ(RemoveExpiredCacheFiles(folder_, now_), 2U);
  EXPECT_FALSE(fs::exists(folder_ / "KesuReport1.pdf"));
  EXPECT_TRUE(fs::exists(folder_ / "KesuReport2.pdf"));
  EXPECT_FALSE(fs::exists(folder_ / "KesuChart3.svg"));
  EXPECT_TRUE(fs::exists(folder_ / "sub"));
  // An hour later the younger one goes too.
  EXPECT_EQ(RemoveExpiredCacheFiles(folder_, now_ + std::chrono::minutes(2)), 1U);
}

TEST_F(CacheFilesTest, AFolderThatIsMissingIsNoError) {
  EXPECT_EQ(RemoveExpiredCacheFiles(folder_ / "no-such-session", now_), 0U);
}

}  // namespace
}  // namespace kesu::web
