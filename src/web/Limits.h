#pragma once

#include <chrono>
#include <cstddef>

// The server's limits, each with the reason for its value.
namespace kesu::web::limits {

// An event carries the values of every input of the page (a few kilobytes)
// and at most one chosen file: sizing files are a few hundred bytes, so 1 MiB
// of base64 leaves a wide margin while bounding what one request can cost.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{1024} * 1024;

// Request line and headers: the URL is short, but the browser sends every
// cookie of the site (preferences, user fluids, saved cases of up to 4 KiB
// each); 64 KiB holds a generous set of them.
inline constexpr std::size_t kMaxHeaderBytes = std::size_t{64} * 1024;

// A client that takes longer than this to send a request (or to read the
// answer) is disconnected, so slow or idle connections cannot pin sockets.
inline constexpr std::chrono::seconds kReadTimeout{30};
inline constexpr std::chrono::seconds kWriteTimeout{30};

// Each session holds its pages and, with the sizing workflow, its own copy of
// the reference tables (well under a megabyte). 2000 sessions bound the memory
// of the process far below the machine's while exceeding any real use.
inline constexpr std::size_t kMaxSessions = 2000;

// After a failed accept (typically no file descriptor left), wait this long
// before accepting again rather than retrying in a busy loop.
inline constexpr std::chrono::milliseconds kAcceptRetryPause{100};

// Sessions end after this long without a request.
inline constexpr std::chrono::seconds kSessionTimeout{20 * 60};

// The handler pool.
inline constexpr int kWorkerThreads = 32;

}  // namespace kesu::web::limits
