#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>

namespace kesu::web {

// Reports and chart pictures in a session's folder are kept this long after
// they were written; the folder itself goes with the session.
inline constexpr std::chrono::minutes kCachedFileLifetime{60};

// Deletes the regular files of `folder` last written before `now - lifetime`
// and returns how many went. A folder that is missing or vanishes meanwhile
// (its session ended) is no error: there is nothing left to expire.
std::size_t RemoveExpiredCacheFiles(const std::filesystem::path& folder,
                                    std::filesystem::file_time_type now,
                                    std::chrono::minutes lifetime = kCachedFileLifetime);

}  // namespace kesu::web
