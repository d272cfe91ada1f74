#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>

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

// The threads that run the handlers and the network: one per core. The
// handlers compute (a sizing, a page's changes, a report) and wait only for
// small local files, so more threads than cores only add switches between
// them; a measured 10 % of the time of a sizing event went to switching with
// 32 threads on 2 cores. At least 2, so that one request waiting for the disk
// never stops the others.
inline constexpr int kMinWorkerThreads = 2;
inline constexpr int kMaxWorkerThreads = 256;
inline int DefaultWorkerThreads() {
  const auto cores = static_cast<int>(std::thread::hardware_concurrency());  // 0: unknown
  return std::clamp(cores, kMinWorkerThreads, kMaxWorkerThreads);
}

// ---- Sessions per client and sessions left on the entry page ----

// A session that never went past the entry page holds nothing its user made:
// it ends after this long without a request (or the session timeout, if that
// is shorter), so requests for the entry page alone cannot hold the session
// table for a whole session timeout.
inline constexpr std::chrono::seconds kEntryPageTimeout{2 * 60};

// One client address holds at most this many sessions at once. A browser
// needs one per tab, and an office or a school behind one NAT address may
// have dozens of users with a few tabs each; with kMaxSessions at 2000 it
// still takes 20 addresses to fill the table.
inline constexpr std::size_t kMaxSessionsPerAddress = 100;

// ---- Connections and the request reader ----

// The head of a request (request line and fields) must arrive within this
// long of the connection being ready for it: a browser sends it in one
// packet, so 10 s is generous, while a client trickling a head byte by byte
// to pin a connection loses it three times sooner than under kReadTimeout.
// The body and the answer keep kReadTimeout and kWriteTimeout.
inline constexpr std::chrono::seconds kHeadTimeout{10};

// Bytes a request may have sent that the parser cannot use yet: the head
// (kMaxHeaderBytes), a chunk-size line with its extensions, or the last chunk
// with its trailer fields. The parser limits only the head itself, so this
// cap on the read buffer is what keeps chunk extensions and trailers within
// the head's limit instead of being buffered whole.
inline constexpr std::size_t kMaxUnparsedBytes = kMaxHeaderBytes;

// Chunk extensions carry nothing the server uses (browsers send none); all
// of a request's together may not exceed the head's limit.
inline constexpr std::size_t kMaxChunkExtensionBytes = kMaxHeaderBytes;

// Descriptors kept free of connections, for the installed files, the session
// folders, the reports and fonts the handlers open (one per worker thread at
// once, each a few) and the server's own listener, timers and log. Idle
// connections can then never starve a request of the file it needs, nor the
// listener of the descriptor for the next accept.
inline constexpr std::size_t kReservedDescriptors = 256;

// Open connections from one client address. A browser opens at most six to a
// server; 128 lets about twenty browsers share one address (an office behind
// NAT) while one address holding idle connections cannot take more than a
// small part of the descriptors. The trusted reverse proxy's own address is
// exempt: its connections carry all the clients, which are only known once a
// request has been read.
inline constexpr std::size_t kMaxConnectionsPerAddress = 128;

// Refused and failed accepts are logged at most once per interval, the next
// line counting the ones held back, so that a flood cannot flood the log.
inline constexpr std::chrono::seconds kAcceptLogInterval{1};

}  // namespace kesu::web::limits
