#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kesu::web {

// The file a request path (already percent-decoded, relative, "/"-separated)
// names inside `root`; nothing when a segment is empty, "." or "..", starts
// with ".", holds a backslash or NUL, or when the file is not a regular file
// inside the root. `firstSegmentNotSession` also refuses paths whose first
// segment looks like a session identifier: session folders live inside the
// installed files folder and belong to their sessions only.
std::optional<std::filesystem::path> ResolveFile(const std::filesystem::path& root,
                                                 std::string_view relativePath,
                                                 bool firstSegmentNotSession);

// The content type for a file name's extension.
std::string ContentTypeFor(const std::filesystem::path& file);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// An installed file as it was read, with what tells whether it changed since.
struct TCachedFile {
  std::filesystem::path Path;
  std::string ContentType;
  std::string Bytes;
  // The file's identity and version when read: device, inode, size and
  // modification time (ns).
  std::uint64_t Device = 0, Inode = 0, Size = 0;
  std::int64_t ModifiedNs = 0;
};

// The installed files, kept in memory while unchanged on disk: serving one
// costs one stat instead of resolving its path component by component and
// reading it. A file replaced, changed or made a link elsewhere has another
// identity or version, and is resolved and read again with every check of
// ResolveFile.
class TInstalledFileCache {
 public:
  // Files larger than this are read for each request and never kept, and
  // the cache keeps at most kMaxBytes in all (the installed files are a few
  // hundred kilobytes).
  static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
  static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

  explicit TInstalledFileCache(std::filesystem::path root);

  // The file a /files/ request path names (as ResolveFile allows it, session
  // folders refused), or null.
  std::shared_ptr<const TCachedFile> Get(std::string_view relativePath);

 private:
  const std::filesystem::path root_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const TCachedFile>, std::less<>> files_;
  std::size_t bytes_ = 0;
};

}  // namespace kesu::web
