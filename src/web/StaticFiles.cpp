/*
 * Resolves request paths to files under a root and serves them through an in-memory cache. A path
 * is refused if it has an unsafe segment or a session-like first segment, names something other
 * than a regular file, or leads out of the root through a link. Get compares a cached entry with a
 * fresh stat of device, inode, size and modification time. On a mismatch it drops the entry, then
 * resolves and reads the file again outside the lock. A new read is stored only within the
 * per-file and total byte limits, and larger files are still returned.
 */
#include "web/StaticFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "web/SessionId.h"

namespace kesu::web {

namespace {

// The identity and version of the file at `path` (links followed), as
// TCachedFile keeps them; false when it cannot be looked at.
bool Stat(const std::filesystem::path& path, TCachedFile& into) {
  struct stat st {};
  // stat follows links, and anything but a regular file fails, so directories are never cached.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  into.Device = static_cast<std::uint64_t>(st.st_dev);
  into.Inode = static_cast<std::uint64_t>(st.st_ino);
  into.Size = static_cast<std::uint64_t>(st.st_size);
  // For example, 5 s plus 250 ns gives 5'000'000'250, so changes within the same second still
  // differ.
  into.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                    static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return true;
}

bool SameVersion(const TCachedFile& a, const TCachedFile& b) {
  return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
         a.ModifiedNs == b.ModifiedNs;
}

bool SafeSegment(std::string_view s) {
  // Splitting on "/" is done by the caller, so only backslash, NUL and colon need checking here.
  if (s.empty() || s.front() == '.') return false;  // also "." and ".."
  return s.find('\\') == std::string_view::npos && s.find('\0') == std::string_view::npos &&
         s.find(':') == std::string_view::npos;
}

}  // namespace

std::optional<std::filesystem::path> ResolveFile(const std::filesystem::path& root,
                                                 std::string_view relativePath,
                                                 bool firstSegmentNotSession) {
  std::filesystem::path path = root;
  bool first = true;
  while (true) {
    const std::size_t slash = relativePath.find('/');
    // For the last segment, substr(0, npos) takes the rest. "css/site.css" yields "css", then
    // "site.css", and a trailing "/" leaves an empty segment, which is refused.
    const std::string_view segment = relativePath.substr(0, slash);
    if (!SafeSegment(segment)) return std::nullopt;
    if (first && firstSegmentNotSession && LooksLikeSessionId(segment)) return std::nullopt;
    first = false;
    path /= std::string(segment);
    if (slash == std::string_view::npos) break;
    relativePath.remove_prefix(slash + 1);
  }
  std::error_code ec;
  // The error-code overloads make every failure return nothing instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  // A link inside the folder must not lead out of it.
  const auto canonicalRoot = std::filesystem::canonical(root, ec);
  if (ec) return std::nullopt;
  const auto canonicalFile = std::filesystem::canonical(path, ec);
  if (ec) return std::nullopt;
  const auto rel = canonicalFile.lexically_relative(canonicalRoot);
  // A link from /root to /etc/passwd gives "../../etc/passwd", which starts with "..". An empty
  // result (paths with different roots) is refused too.
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  // Returns the joined path, not the canonical one.
  return path;
}

std::string ContentTypeFor(const std::filesystem::path& file) {
  // The extension keeps its dot and is lowercased, so "LOGO.PNG" matches ".png". A name without an
  // extension gets octet-stream.
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  struct Type {
    std::string_view ext, type;
  };
  constexpr Type kTypes[] = {
      {".htm", "text/html; charset=utf-8"},
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".pdf", "application/pdf"},
      {".ksf", "application/ksf"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
  };
  for (const auto& t : kTypes) {
    if (ext == t.ext) return std::string(t.type);
  }
  return "application/octet-stream";
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  // Opening at the end lets tellg give the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

TInstalledFileCache::TInstalledFileCache(std::filesystem::path root) : root_(std::move(root)) {}

std::shared_ptr<const TCachedFile> TInstalledFileCache::Get(std::string_view relativePath) {
  {
    const std::lock_guard lock(mutex_);
    const auto it = files_.find(relativePath);
    if (it != files_.end()) {
      TCachedFile now;
      // An unchanged entry is shared without touching the disk. A changed or vanished one is
      // uncounted and erased.
      if (Stat(it->second->Path, now) && SameVersion(*it->second, now)) return it->second;
      bytes_ -= it->second->Bytes.size();
      files_.erase(it);
    }
  }
  // Read outside the lock: other files are served meanwhile. The version is
  // taken before the bytes, so a file changed while it is read is read again
  // next time rather than kept as a mix.
  const auto path = ResolveFile(root_, relativePath, true);
  if (!path) return nullptr;
  auto file = std::make_shared<TCachedFile>();
  file->Path = *path;
  if (!Stat(*path, *file)) return nullptr;
  auto bytes = ReadWholeFile(*path);
  if (!bytes) return nullptr;
  file->Bytes = std::move(*bytes);
  file->ContentType = ContentTypeFor(*path);
  const std::lock_guard lock(mutex_);
  if (file->Bytes.size() <= kMaxFileBytes && bytes_ + file->Bytes.size() <= kMaxBytes &&
      !files_.contains(relativePath)) {
    bytes_ += file->Bytes.size();
    files_.emplace(std::string(relativePath), file);
  }
  // The shared pointer keeps the bytes alive for the caller even if the entry is later erased.
  return file;
}

}  // namespace kesu::web
