#pragma once

#include <filesystem>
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

}  // namespace kesu::web
