// The installed files kept in memory: served as on disk, never stale, never
// more than ResolveFile allows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "web/StaticFiles.h"

namespace kesu::web {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the temp directory, named by process id and test name, with
// an installed folder and a sibling folder outside it; the cache is built on the installed folder
// only.
class InstalledFileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Leftovers from an earlier run with the same process id are removed first, so every test
    // starts from exactly one installed file and one file outside.
    fs::remove_all(base_);
    fs::create_directories(root_);
    fs::create_directories(outside_);
    Write(root_ / "kesu.css", "body{}");
    Write(outside_ / "secret.txt", "not installed");
  }
  void TearDown() override { fs::remove_all(base_); }
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  // Reduces a lookup to its bytes, or to "(none)" when Get returns null, so a refusal and a
  // missing file compare as plain text.
  std::string Served(std::string_view path) {
    const auto file = cache_.Get(path);
    return file ? file->Bytes : "(none)";
  }

  // Fields initialise in declaration order: base_ is set first, root_ and outside_ derive from it,
  // and cache_ is built last on root_.
  fs::path base_ =
      fs::temp_directory_path() / ("kesu-file-cache-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path root_ = base_ / "files";
  fs::path outside_ = base_ / "outside";
  TInstalledFileCache cache_{root_};
};

TEST_F(InstalledFileCacheTest, ServesAFileAsItIsOnDiskNow) {
  EXPECT_EQ(Served("kesu.css"), "body{}");
  const auto first = cache_.Get("kesu.css");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ContentType, "text/css; charset=utf-8");
  // Rewritten in place with the same length, then replaced by a new file:
  // each time the new bytes, never the kept ones.
  Write(root_ / "kesu.css", "html{}");
  // The rewrite keeps the length at six bytes, so the write time is moved one second forward and
  // the file differs from the kept one by its timestamp as well as its bytes.
  const auto later = fs::last_write_time(root_ / "kesu.css") + std::chrono::seconds(1);
  fs::last_write_time(root_ / "kesu.css", later);
  EXPECT_EQ(Served("kesu.css"), "html{}");
  Write(root_ / "new.css", "p{color:red}");
  // The rename puts a different file at the same path.
  fs::rename(root_ / "new.css", root_ / "kesu.css");
  EXPECT_EQ(Served("kesu.css"), "p{color:red}");
  fs::remove(root_ / "kesu.css");
  EXPECT_EQ(Served("kesu.css"), "(none)");
}

TEST_F(InstalledFileCacheTest, AFileThatBecomesALinkOutOfTheFolderIsRefused) {
  EXPECT_EQ(Served("kesu.css"), "body{}");
  fs::remove(root_ / "kesu.css");
  // The link keeps the name the cache has already served, so the refusal must come from checking
  // the file again on this lookup, not from the name.
  fs::create_symlink(outside_ / "secret.txt", root_ / "kesu.css");
  EXPECT_EQ(Served("kesu.css"), "(none)");
}

TEST_F(InstalledFileCacheTest, RefusesWhatTheFolderDoesNotOffer) {
  fs::create_directories(root_ / "AAAAAAAAAAAAAAAAAAAAAA");
  Write(root_ / "AAAAAAAAAAAAAAAAAAAAAA" / "KesuReport.pdf", "%PDF");
  // A parent-folder escape, a file in a subfolder, a dot file, an empty path and a missing name
  // must each give no file.
  for (const char* path : {"../outside/secret.txt", "AAAAAAAAAAAAAAAAAAAAAA/KesuReport.pdf",
                           ".hidden", "", "missing.css"}) {
    EXPECT_EQ(Served(path), "(none)") << path;
  }
}

}  // namespace
}  // namespace kesu::web
