/*
 * Counts failed password attempts per session and per client address in two maps under one mutex,
 * and refuses an attempt while the session's or the address's backoff window is open. A
 * thread-local pointer to the innermost TLoginThrottleScope lets the free functions reach the
 * throttle and address of the request the thread serves. Scopes chain through previous_, so they
 * must end in the reverse order of their creation. Prune runs on each check and each failure: once
 * a minute it drops forgotten records, and on every run it drops the oldest records while the
 * total is over the cap.
 */
#include "workflow/LoginThrottle.h"

#include <algorithm>

namespace kesu {

namespace {
thread_local const TLoginThrottleScope* tLoginScope = nullptr;
}  // namespace

TLoginThrottle::TLoginThrottle(TNow now) : now_(std::move(now)) {}

bool TLoginThrottle::Waiting(const TRecords& records, std::string_view key, int freeFailures,
                             TClock::time_point now) {
  const auto it = records.find(key);
  if (it == records.end() || it->second.Failures < freeFailures) return false;
  // The window after the n-th failure beyond the free ones: 2^n seconds from
  // the first, capped (the shift is bounded so it cannot overflow).
  const int doublings = std::min(it->second.Failures - freeFailures, 16);
  const auto window =
      std::min<TClock::duration>(kFirstLoginWindow * (1 << doublings), kMaxLoginWindow);
  return now < it->second.LastFailure + window;
}

bool TLoginThrottle::MayAttempt(std::string_view session, std::string_view address) {
  const TClock::time_point now = now_();
  const std::lock_guard lock(mutex_);
  Prune(now);
  if (Waiting(sessions_, session, kFreeSessionFailures, now)) return false;
  // The session is checked first. An empty address skips the address check.
  return address.empty() || !Waiting(addresses_, address, kFreeAddressFailures, now);
}

void TLoginThrottle::Fail(TRecords& records, std::string_view key, TClock::time_point now) {
  auto it = records.find(key);
  if (it == records.end()) it = records.emplace(std::string(key), Record{}).first;
  Record& r = it->second;
  // A failure long after the last one starts the count again.
  if (r.Failures > 0 && now - r.LastFailure > kForgetLoginFailuresAfter) r.Failures = 0;
  // Capping at 1000 keeps Failures + 1 from overflowing; Waiting caps its shift on its own.
  r.Failures = std::min(r.Failures + 1, 1000);
  r.LastFailure = now;
}

void TLoginThrottle::RecordFailure(std::string_view session, std::string_view address) {
  const TClock::time_point now = now_();
  const std::lock_guard lock(mutex_);
  Fail(sessions_, session, now);
  if (!address.empty()) Fail(addresses_, address, now);
  // Pruning after the insert keeps the total within kMaxLoginRecords. The new record has the
  // latest LastFailure, so it is never the one dropped.
  Prune(now);
}

void TLoginThrottle::RecordSuccess(std::string_view session) {
  const std::lock_guard lock(mutex_);
  const auto it = sessions_.find(session);
  // Only the session's count is cleared. The address keeps its failures until they are forgotten
  // or pruned.
  if (it != sessions_.end()) sessions_.erase(it);
}

std::size_t TLoginThrottle::RecordCount() const {
  const std::lock_guard lock(mutex_);
  return sessions_.size() + addresses_.size();
}

void TLoginThrottle::Prune(TClock::time_point now) {
  // Old records are looked for once a minute, not on every attempt; until
  // then they are harmless, as a window never outlasts forgetting.
  if (now >= nextPrune_) {
    nextPrune_ = now + std::chrono::minutes(1);
    const auto stale = [now](const auto& entry) {
      return now - entry.second.LastFailure > kForgetLoginFailuresAfter;
    };
    std::erase_if(sessions_, stale);
    std::erase_if(addresses_, stale);
  }
  // While over the cap, the oldest-failure record of the larger map is dropped, with sessions on a
  // tie. Each drop scans that map linearly.
  while (sessions_.size() + addresses_.size() > kMaxLoginRecords) {
    TRecords& records =
        addresses_.empty() || (!sessions_.empty() && sessions_.size() >= addresses_.size())
            ? sessions_
            : addresses_;
    const auto oldest = std::min_element(records.begin(), records.end(), [](auto& a, auto& b) {
      return a.second.LastFailure < b.second.LastFailure;
    });
    records.erase(oldest);
  }
}

TLoginThrottleScope::TLoginThrottleScope(TLoginThrottle& throttle, std::string_view address)
    : previous_(tLoginScope), throttle_(throttle), address_(address) {
  tLoginScope = this;
}

TLoginThrottleScope::~TLoginThrottleScope() {
  tLoginScope = previous_;
}

bool LoginAttemptAllowed(std::string_view session) {
  // With no scope on this thread, every attempt is allowed.
  return tLoginScope == nullptr ||
         tLoginScope->throttle_.MayAttempt(session, tLoginScope->address_);
}

void LoginAttemptFailed(std::string_view session) {
  if (tLoginScope != nullptr) tLoginScope->throttle_.RecordFailure(session, tLoginScope->address_);
}

void LoginAttemptSucceeded(std::string_view session) {
  if (tLoginScope != nullptr) tLoginScope->throttle_.RecordSuccess(session);
}

}  // namespace kesu
