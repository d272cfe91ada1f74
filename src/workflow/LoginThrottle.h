#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace kesu {

// Slows the guessing of the administrator password. Failed attempts are
// counted per session and per client address; after a few of them each
// further attempt has to wait a window that doubles with every failure, and
// an attempt inside the window is refused without the password being
// compared. A right password clears its session's count; counts not added to
// for kForgetLoginFailuresAfter are forgotten.
class TLoginThrottle {
 public:
  using TClock = std::chrono::steady_clock;
  using TNow = std::function<TClock::time_point()>;

  // A user who mistypes the password a few times is never slowed.
  static constexpr int kFreeSessionFailures = 3;
  // Several users behind one proxy share an address, so it gets more.
  static constexpr int kFreeAddressFailures = 10;
  // The window after the first failure beyond the free ones; it doubles with
  // each further failure up to kMaxLoginWindow, which bounds a guesser to one
  // try a minute per session and per address, while the administrator who
  // mistyped often waits no longer than that.
  static constexpr std::chrono::seconds kFirstLoginWindow{1};
  static constexpr std::chrono::seconds kMaxLoginWindow{60};
  // Failures this old no longer count; also what bounds the records kept.
  static constexpr std::chrono::minutes kForgetLoginFailuresAfter{20};
  static_assert(kMaxLoginWindow < kForgetLoginFailuresAfter);
  // At most this many sessions and addresses are tracked at once; beyond
  // that the record with the oldest failure is dropped. A record is a few
  // dozen bytes, so the bound is a few megabytes at most.
  static constexpr std::size_t kMaxLoginRecords = 20000;

  explicit TLoginThrottle(TNow now = &TClock::now);

  // Whether an attempt of this session from this address may be compared
  // now. An empty address is not tracked.
  bool MayAttempt(std::string_view session, std::string_view address);
  void RecordFailure(std::string_view session, std::string_view address);
  void RecordSuccess(std::string_view session);
  // How many sessions and addresses have failures recorded.
  std::size_t RecordCount() const;

 private:
  struct Record {
    int Failures = 0;
    TClock::time_point LastFailure;
  };
  using TRecords = std::map<std::string, Record, std::less<>>;

  static bool Waiting(const TRecords& records, std::string_view key, int freeFailures,
                      TClock::time_point now);
  void Fail(TRecords& records, std::string_view key, TClock::time_point now);
  void Prune(TClock::time_point now);

  const TNow now_;
  mutable std::mutex mutex_;
  TRecords sessions_;
  TRecords addresses_;
  TClock::time_point nextPrune_{};
};

// The throttle and the client address of the request this thread serves,
// bound by the web layer around each request of a session.
class TLoginThrottleScope {
 public:
  TLoginThrottleScope(TLoginThrottle& throttle, std::string_view address);
  TLoginThrottleScope(const TLoginThrottleScope&) = delete;
  TLoginThrottleScope& operator=(const TLoginThrottleScope&) = delete;
  ~TLoginThrottleScope();

 private:
  const TLoginThrottleScope* previous_;
  TLoginThrottle& throttle_;
  std::string_view address_;

  friend bool LoginAttemptAllowed(std::string_view session);
  friend void LoginAttemptFailed(std::string_view session);
  friend void LoginAttemptSucceeded(std::string_view session);
};

// The throttle of the request being served, for that session. Outside a
// TLoginThrottleScope (a page driven without the server) every attempt is
// allowed and nothing is recorded.
bool LoginAttemptAllowed(std::string_view session);
void LoginAttemptFailed(std::string_view session);
void LoginAttemptSucceeded(std::string_view session);

}  // namespace kesu
