/*
 * Makes one pass over a folder, deleting the regular files older than the lifetime. Filesystem
 * errors are swallowed, so a missing folder yields zero.
 */
#include "web/CacheFiles.h"

#include <system_error>

namespace kesu::web {

std::size_t RemoveExpiredCacheFiles(const std::filesystem::path& folder,
                                    std::filesystem::file_time_type now,
                                    std::chrono::minutes lifetime) {
  namespace fs = std::filesystem;
  std::size_t removed = 0;
  std::error_code ec;
  // An error opening or advancing the iterator ends the walk; files already deleted still count.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || entryError) continue;
    const auto written = it->last_write_time(entryError);
    // Only strictly older files go: with a 60-minute lifetime, a file written exactly 60 minutes
    // before now stays.
    if (entryError || written >= now - lifetime) continue;
    // A file that another request removed meanwhile is simply gone.
    if (fs::remove(it->path(), entryError)) ++removed;
  }
  return removed;
}

}  // namespace kesu::web
