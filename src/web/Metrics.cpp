/*
 * Turns the atomic counters of TMetrics into Prometheus text. Each metric gets HELP and TYPE lines
 * from TExposition, then its samples, labelled from the name tables here. Counters are read one by
 * one with relaxed loads, so a scrape racing with requests may mix counts from slightly different
 * moments. The duration histogram is stored as separate per-bucket counts and made cumulative only
 * when it is written.
 */
#include "web/Metrics.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace kesu::web {

namespace {

// The names are in slot order of events_ and sizings_, for indexes 0, 1 and 2.
constexpr std::array<std::string_view, 3> kEventOutcomes = {"answered", "refused", "failed"};
constexpr std::array<std::string_view, 3> kSizingOutcomes = {"sized", "warning", "stopped"};
// Indexed by ERefusal, so the names must follow the enum's order, one per value.
constexpr std::array<std::string_view, static_cast<std::size_t>(ERefusal::Count)> kRefusalNames = {
    "malformed",
    "body_too_large",
    "head_too_large",
    "connections_full",
    "connections_per_address",
    "sessions_full",
    "sessions_per_address",
    "unknown_session"};

std::uint64_t Read(const std::atomic<std::uint64_t>& c) {
  return c.load(std::memory_order_relaxed);
}

// A number as the exposition format writes it: integers without a point,
// others with enough digits to read back.
std::string Number(double value) {
  char buffer[32];
  // %.17g prints up to 17 significant digits and drops trailing zeros, so the bound 1 is written
  // as 1 and 5 as 5.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// Builds the exposition text line by line. Text moves the buffer out, so it is called once, after
// the last line.
class TExposition {
 public:
  void Header(std::string_view name, std::string_view type, std::string_view help) {
    text_.append("# HELP ").append(name).append(" ").append(help).append("\n");
    text_.append("# TYPE ").append(name).append(" ").append(type).append("\n");
  }
  void Sample(std::string_view name, std::uint64_t value, std::string_view labels = {}) {
    text_.append(name);
    if (!labels.empty()) text_.append("{").append(labels).append("}");
    text_.append(" ").append(std::to_string(value)).append("\n");
  }
  void Sample(std::string_view name, double value) {
    text_.append(name).append(" ").append(Number(value)).append("\n");
  }
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
};

std::string Label(std::string_view name, std::string_view value) {
  return std::string(name) + "=\"" + std::string(value) + "\"";
}

}  // namespace

void TMetrics::EventAnswered(int status) {
  // For example, 200 and 302 count as answered, 404 as refused, and 503 as failed.
  Add(events_[status >= 500 ? 2 : status >= 400 ? 1 : 0]);
}

void TMetrics::Activity(const ui::TActivity& done) {
  Add(sizings_[0], done.Sized);
  Add(sizings_[1], done.SizedWithWarning);
  Add(sizings_[2], done.SizingsStopped);
  Add(reports_, done.ReportsRendered);
}

void TMetrics::RequestServed(std::chrono::steady_clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  // Finds the first bound not below the duration, so bounds are inclusive. For example, 0.003 s
  // lands in slot 5 (bound 0.005), exactly 0.001 s in slot 3, and anything over 5 s in slot 13,
  // the slot past every bound.
  const auto bucket = static_cast<std::size_t>(
      std::lower_bound(kDurationBuckets.begin(), kDurationBuckets.end(), seconds) -
      kDurationBuckets.begin());
  Add(durations_[bucket]);
  // The sum is kept in whole nanoseconds so it fits an integer atomic, and is turned back into
  // seconds when written.
  Add(durationSumNanoseconds_,
      static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
}

std::string TMetrics::Exposition(std::size_t sessionsOpen, std::size_t residentBytes) const {
  TExposition out;
  out.Header("kesu_sessions_open", "gauge", "Sessions held now.");
  out.Sample("kesu_sessions_open", sessionsOpen);
  out.Header("kesu_sessions_started_total", "counter", "Sessions started.");
  out.Sample("kesu_sessions_started_total", Read(sessionsStarted_));
  out.Header("kesu_sessions_ended_total", "counter", "Sessions ended (timed out, or at shutdown).");
  out.Sample("kesu_sessions_ended_total", Read(sessionsEnded_));

  out.Header("kesu_events_total", "counter",
             "Page events by outcome: answered, refused (4xx), failed (5xx).");
  for (std::size_t i = 0; i < events_.size(); ++i)
    out.Sample("kesu_events_total", Read(events_[i]), Label("outcome", kEventOutcomes[i]));
  out.Header("kesu_sizings_total", "counter",
             "Sizing runs by outcome: sized, warning (a flow warning shown), stopped (refused "
             "with a message).");
  for (std::size_t i = 0; i < sizings_.size(); ++i)
    out.Sample("kesu_sizings_total", Read(sizings_[i]), Label("outcome", kSizingOutcomes[i]));
  out.Header("kesu_reports_rendered_total", "counter", "Report files written and opened.");
  out.Sample("kesu_reports_rendered_total", Read(reports_));

  out.Header("kesu_request_duration_seconds", "histogram",
             "Requests from arrival to answer, the wait for their session included.");
  // The buckets are summed here because each le bucket must count every request at or below its
  // bound.
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i < kDurationBuckets.size(); ++i) {
    cumulative += Read(durations_[i]);
    out.Sample("kesu_request_duration_seconds_bucket", cumulative,
               Label("le", Number(kDurationBuckets[i])));
  }
  // Adding the overflow slot completes the +Inf bucket, which then equals the total request count.
  cumulative += Read(durations_.back());
  out.Sample("kesu_request_duration_seconds_bucket", cumulative, Label("le", "+Inf"));
  out.Sample("kesu_request_duration_seconds_sum",
             static_cast<double>(Read(durationSumNanoseconds_)) * 1e-9);
  out.Sample("kesu_request_duration_seconds_count", cumulative);

  out.Header("kesu_refused_total", "counter", "Requests and connections refused, by reason.");
  for (std::size_t i = 0; i < refused_.size(); ++i)
    out.Sample("kesu_refused_total", Read(refused_[i]), Label("reason", kRefusalNames[i]));

  out.Header("process_resident_memory_bytes", "gauge", "Resident memory size in bytes.");
  out.Sample("process_resident_memory_bytes", residentBytes);
  return std::move(out).Text();
}

std::size_t ResidentMemoryBytes() {
  // /proc/self/statm: total program size, then resident pages.
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0;
  std::size_t resident = 0;
  // A missing file or unreadable numbers give 0. statm counts pages, so the result is pages times
  // the page size, with 4096 used when sysconf reports none.
  if (!(statm >> size >> resident)) return 0;
  const long page = ::sysconf(_SC_PAGESIZE);
  return resident * static_cast<std::size_t>(page > 0 ? page : 4096);
}

}  // namespace kesu::web
