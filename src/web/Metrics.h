#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/Activity.h"

namespace kesu::web {

// Why a request or a connection was refused, as the metrics name it.
enum class ERefusal : std::size_t {
  Malformed,              // bad request syntax, framing or fields (400)
  BodyTooLarge,           // 413
  HeadTooLarge,           // 431
  ConnectionsFull,        // the server holds as many connections as it may
  ConnectionsPerAddress,  // the client address holds its share of connections
  SessionsFull,           // the session table is full (503)
  SessionsPerAddress,     // the client address holds its share of sessions (503)
  UnknownSession,         // an unknown or ended session: the timeout page
  Count
};

// The server's counters, shared by every thread: plain atomic counts, read
// only when the metrics are asked for.
class TMetrics {
 public:
  // Upper bounds of the request-duration buckets, seconds: from a static
  // file (tens of microseconds) to a large report (a second or more).
  static constexpr std::array<double, 13> kDurationBuckets = {
      0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 1, 5};

  void SessionStarted() { Add(sessionsStarted_); }
  void SessionsEnded(std::size_t n) { sessionsEnded_.fetch_add(n, std::memory_order_relaxed); }
  // An event answered with this status: 200 answered, 4xx refused, 5xx failed.
  void EventAnswered(int status);
  // What the handlers of one request did.
  void Activity(const ui::TActivity& done);
  // A request from its arrival to its answer, the wait for its session included.
  void RequestServed(std::chrono::steady_clock::duration elapsed);
  void Refused(ERefusal reason) { Add(refused_[static_cast<std::size_t>(reason)]); }

  // Every metric in the Prometheus text exposition format (version 0.0.4).
  std::string Exposition(std::size_t sessionsOpen, std::size_t residentBytes) const;

 private:
  using TCounter = std::atomic<std::uint64_t>;
  static void Add(TCounter& c, std::uint64_t n = 1) { c.fetch_add(n, std::memory_order_relaxed); }

  TCounter sessionsStarted_{0};
  TCounter sessionsEnded_{0};
  std::array<TCounter, 3> events_{};   // answered, refused, failed
  std::array<TCounter, 3> sizings_{};  // sized, warning, stopped
  TCounter reports_{0};
  std::array<TCounter, kDurationBuckets.size() + 1> durations_{};  // the last: above every bound
  TCounter durationSumNanoseconds_{0};
  std::array<TCounter, static_cast<std::size_t>(ERefusal::Count)> refused_{};
};

// The process's resident memory, bytes (0 where the system does not say).
std::size_t ResidentMemoryBytes();

// The content type of the exposition.
inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

}  // namespace kesu::web
