#include "web/StaticFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "web/SessionId.h"

namespace kesu::web {

namespace {

bool SafeSegment(std::string_view s) {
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
    const std::string_view segment = relativePath.substr(0, slash);
    if (!SafeSegment(segment)) return std::nullopt;
    if (first && firstSegmentNotSession && LooksLikeSessionId(segment)) return std::nullopt;
    first = false;
    path /= std::string(segment);
    if (slash == std::string_view::npos) break;
    relativePath.remove_prefix(slash + 1);
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  // A link inside the folder must not lead out of it.
  const auto canonicalRoot = std::filesystem::canonical(root, ec);
  if (ec) return std::nullopt;
  const auto canonicalFile = std::filesystem::canonical(path, ec);
  if (ec) return std::nullopt;
  const auto rel = canonicalFile.lexically_relative(canonicalRoot);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  return path;
}

std::string ContentTypeFor(const std::filesystem::path& file) {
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
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

}  // namespace kesu::web
