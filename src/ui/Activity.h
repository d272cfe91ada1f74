#pragma once

#include <cstdint>

namespace kesu::ui {

// What one session's handlers did, counted where it happens and read by the
// server after each request for its metrics. The session's requests run one
// after another, so plain counters suffice.
struct TActivity {
  // Sizing runs that showed their results, without and with a flow warning
  // (flashing, cavitation, sonic flow, capacity exceeded).
  std::uint64_t Sized = 0;
  std::uint64_t SizedWithWarning = 0;
  // Sizing runs stopped with a message (an entry refused, no finite result).
  std::uint64_t SizingsStopped = 0;
  // Report and chart files written.
  std::uint64_t ReportsRendered = 0;

  // The counts done since `earlier`, a copy taken before.
  TActivity Since(const TActivity& earlier) const {
    return {Sized - earlier.Sized, SizedWithWarning - earlier.SizedWithWarning,
            SizingsStopped - earlier.SizingsStopped, ReportsRendered - earlier.ReportsRendered};
  }
};

}  // namespace kesu::ui
