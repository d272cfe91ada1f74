// The session table: its limits per client address, the short life of
// sessions left on the entry page, and memory given back once sessions end.
#include "web/Sessions.h"

#include <gtest/gtest.h>

#include "web/ServerController.h"

namespace kesu::web {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

std::shared_ptr<TSession> NewSession(const std::string& address) {
  auto session = TIWServerController::StartSession("/nonexistent", {});
  session->ClientAddress = address;
  return session;
}

// Each row adds one session from `address`; `added` is what Add answers and
// `full` what AddressFull says of that address afterwards (limit 3 per
// address, 6 in all).
TEST(SessionRegistry, EachAddressHoldsAtMostItsLimitAndOthersAreNotAffected) {
  TSessionRegistry registry(6, 3, minutes(2), [] {});
  const auto now = TClock::now();
  struct Row {
    const char* address;
    bool added;
    bool full;
  };
  const Row rows[] = {
      {"192.0.2.1", true, false},
      {"192.0.2.1", true, false},
      {"192.0.2.1", true, true},
      {"192.0.2.1", false, true},   // the fourth of one address is refused
      {"192.0.2.10", true, false},  // a neighbour's address is another address
      {"2001:db8::1", true, false},
      {"", true, false},   // no network address (not from a client): not limited
      {"", false, false},  // but the table as a whole is full now
      {"198.51.100.7", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(registry.Add(NewSession(row.address), now), row.added) << row.address;
    EXPECT_EQ(registry.AddressFull(row.address), row.full) << row.address;
  }
  EXPECT_EQ(registry.Count(), 6U);
  EXPECT_EQ(registry.CountOf("192.0.2.1"), 3U);
  EXPECT_TRUE(registry.Full());
}

TEST(SessionRegistry, AnEndedSessionFreesItsPlaceForItsAddress) {
  TSessionRegistry registry(10, 2, minutes(2), [] {});
  const auto start = TClock::now();
  ASSERT_TRUE(registry.Add(NewSession("192.0.2.1"), start));
  ASSERT_TRUE(registry.Add(NewSession("192.0.2.1"), start + minutes(1)));
  EXPECT_FALSE(registry.Add(NewSession("192.0.2.1"), start + minutes(1)));
  // The first, left on the entry page, ends; its address may start one again.
  EXPECT_EQ(registry.TakeExpired(start + minutes(2) + seconds(1), minutes(20)).size(), 1U);
  EXPECT_EQ(registry.CountOf("192.0.2.1"), 1U);
  EXPECT_TRUE(registry.Add(NewSession("192.0.2.1"), start + minutes(2) + seconds(1)));
  EXPECT_FALSE(registry.Add(NewSession("192.0.2.1"), start + minutes(2) + seconds(1)));
  // Shutting down forgets every address.
  EXPECT_EQ(registry.TakeAll().size(), 2U);
  EXPECT_EQ(registry.CountOf("192.0.2.1"), 0U);
  EXPECT_TRUE(registry.Add(NewSession("192.0.2.1"), start + minutes(3)));
}

// A session left on the entry page ends after the entry-page timeout (or the
// session timeout if shorter); one that went on to the sizing page lives for
// the session timeout.
TEST(SessionRegistry, SessionsLeftOnTheEntryPageEndSoonerThanThoseThatWentOn) {
  struct Row {
    bool leftEntryPage;
    TClock::duration idle;
    TClock::duration sessionTimeout;
    bool ended;
  };
  const Row rows[] = {
      {false, minutes(2), minutes(20), false},              // exactly the entry timeout
      {false, minutes(2) + seconds(1), minutes(20), true},  // just beyond it
      {true, minutes(2) + seconds(1), minutes(20), false},  // went on: the full timeout
      {true, minutes(20), minutes(20), false},
      {true, minutes(20) + seconds(1), minutes(20), true},
      {false, seconds(6), seconds(5), true},  // a session timeout below the entry one
      {true, seconds(6), seconds(5), true},
      {false, seconds(5), seconds(5), false},
  };
  for (const Row& row : rows) {
    TSessionRegistry registry(10, 10, minutes(2), [] {});
    const auto start = TClock::now();
    auto session = NewSession("192.0.2.1");
    session->LeftEntryPage = row.leftEntryPage;
    ASSERT_TRUE(registry.Add(session, start));
    const auto taken = registry.TakeExpired(start + row.idle, row.sessionTimeout);
    EXPECT_EQ(taken.size(), row.ended ? 1U : 0U)
        << "left entry page " << row.leftEntryPage << ", idle "
        << std::chrono::duration_cast<seconds>(row.idle).count() << " s";
    EXPECT_EQ(registry.Count(), row.ended ? 0U : 1U);
  }
}

TEST(SessionRegistry, ARequestKeepsAnEntryPageSessionAlive) {
  TSessionRegistry registry(10, 10, minutes(2), [] {});
  const auto start = TClock::now();
  auto session = NewSession("192.0.2.1");
  ASSERT_TRUE(registry.Add(session, start));
  EXPECT_EQ(registry.Touch(session->Id, start + minutes(1)), session);
  EXPECT_TRUE(registry.TakeExpired(start + minutes(2) + seconds(30), minutes(20)).empty());
  EXPECT_EQ(registry.TakeExpired(start + minutes(3) + seconds(1), minutes(20)).size(), 1U);
  EXPECT_EQ(registry.Touch(session->Id, start + minutes(4)), nullptr);
}

// Freed memory is given back once the ended sessions are destroyed (their
// last owner is the request or close running on their own thread), and only
// then: one call per round in which sessions went away.
TEST(SessionRegistry, MemoryIsGivenBackOnceEndedSessionsAreDestroyed) {
  int releases = 0;
  TSessionRegistry registry(10, 10, minutes(2), [&releases] { ++releases; });
  const auto start = TClock::now();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(registry.Add(NewSession("192.0.2.1"), start));

  EXPECT_TRUE(registry.TakeExpired(start, minutes(20)).empty());
  EXPECT_EQ(releases, 0);  // nothing ended
  auto ended = registry.TakeExpired(start + minutes(3), minutes(20));
  ASSERT_EQ(ended.size(), 3U);
  EXPECT_EQ(releases, 0);  // still alive: nothing freed yet
  EXPECT_TRUE(registry.TakeExpired(start + minutes(4), minutes(20)).empty());
  EXPECT_EQ(releases, 0);

  for (auto& session : ended) TIWServerController::EndSession(*session);
  ended.pop_back();  // one destroyed, two still held
  registry.TakeExpired(start + minutes(5), minutes(20));
  EXPECT_EQ(releases, 1);
  registry.TakeExpired(start + minutes(6), minutes(20));
  EXPECT_EQ(releases, 1);  // no session went away since
  ended.clear();
  registry.TakeExpired(start + minutes(7), minutes(20));
  EXPECT_EQ(releases, 2);
  registry.TakeExpired(start + minutes(8), minutes(20));
  EXPECT_EQ(releases, 2);
}

}  // namespace
}  // namespace kesu::web
