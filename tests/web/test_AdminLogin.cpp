// Guessing the administrator password is slowed: per session and per client
// address, after a few failures each further attempt must wait a window that
// grows with every failure; inside it the attempt is refused uncompared.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HttpClient.h"
#include "ui/Page.h"
#include "web/Routes.h"
#include "web/ServerController.h"
#include "workflow/LoginThrottle.h"

namespace kesu::web {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using TThrottleClock = TLoginThrottle::TClock;

// Only matters for a compared attempt, where it picks RecordSuccess or RecordFailure.
enum class Typed { Wrong, Right };

// One attempt: time moves on by advance, then MayAttempt must return compared.
struct Step {
  TThrottleClock::duration advance;  // before this attempt
  const char* session;
  const char* address;
  Typed typed;
  bool compared;  // false: refused inside a window
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

constexpr auto W = Typed::Wrong;
constexpr auto R = Typed::Right;
// A zero advance puts the attempt at the same instant as the one before.
constexpr TThrottleClock::duration kNow{0};

// Runs the steps as the login handler does: ask, then record the outcome of
// a compared attempt.
void RunOnThrottle(const Sequence& sequence) {
  // The throttle reads time only through this lambda, which captures now by reference, so moving
  // now steps its clock without sleeping.
  TThrottleClock::time_point now = TThrottleClock::now();
  TLoginThrottle throttle([&now] { return now; });
  int n = 0;
  for (const Step& step : sequence.steps) {
    ++n;
    now += step.advance;
    const bool compared = throttle.MayAttempt(step.session, step.address);
    EXPECT_EQ(compared, step.compared) << sequence.name << ", attempt " << n;
    // A refused attempt records neither success nor failure, as in the handler being imitated; the
    // sequence on refused attempts depends on this.
    if (!compared) continue;
    if (step.typed == Typed::Right) {
      throttle.RecordSuccess(step.session);
    } else {
      throttle.RecordFailure(step.session, step.address);
    }
  }
}

// Each sequence gets a fresh throttle. In the first one, three wrong attempts are compared and the
// fourth, at the same instant, is refused. It is still refused after 999 ms even when typed right,
// and compared at 1000 ms. That fourth failure opens a 2 s window, so +1999 ms is refused and
// +2000 ms compared.
const std::vector<Sequence>& Sequences() {
  static const std::vector<Sequence> sequences = {
      {"three failures are free, then a window of 1 s, 2 s, 4 s",
       {{kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, false},
        {milliseconds(999), "s1", "192.0.2.1", R, false},
        {milliseconds(1), "s1", "192.0.2.1", W, true},
        {milliseconds(1999), "s1", "192.0.2.1", W, false},
        {milliseconds(1), "s1", "192.0.2.1", W, true},
        {milliseconds(3999), "s1", "192.0.2.1", W, false},
        {milliseconds(1), "s1", "192.0.2.1", W, true}}},
      {"the right password after the window works and clears the count",
       {{kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", R, false},
        {seconds(1), "s1", "192.0.2.1", R, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, false}}},
      {"refused attempts do not lengthen the window",
       {{kNow, "s1", "", W, true},
        {kNow, "s1", "", W, true},
        {kNow, "s1", "", W, true},
        {milliseconds(300), "s1", "", W, false},
        {milliseconds(300), "s1", "", W, false},
        {milliseconds(300), "s1", "", W, false},
        {milliseconds(100), "s1", "", R, true}}},
      {"the window stops growing at 60 s",
       {{kNow, "s1", "", W, true},
        {kNow, "s1", "", W, true},
        {kNow, "s1", "", W, true},         // window 1 s
        {seconds(1), "s1", "", W, true},   // 2 s
        {seconds(2), "s1", "", W, true},   // 4 s
        {seconds(4), "s1", "", W, true},   // 8 s
        {seconds(8), "s1", "", W, true},   // 16 s
        {seconds(16), "s1", "", W, true},  // 32 s
        {seconds(32), "s1", "", W, true},  // 64 s, capped at 60 s
        {seconds(59), "s1", "", W, false},
        {seconds(1), "s1", "", W, true},  // capped again
        {seconds(60), "s1", "", R, true}}},
      {"failures long ago are forgotten",
       {{kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {minutes(20) + seconds(1), "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, false}}},
      {"an address's failures count across its sessions, from the eleventh on",
       {{kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s2", "192.0.2.1", W, true},
        {kNow, "s2", "192.0.2.1", W, true},
        {kNow, "s2", "192.0.2.1", W, true},
        {kNow, "s3", "192.0.2.1", W, true},
        {kNow, "s3", "192.0.2.1", W, true},
        {kNow, "s3", "192.0.2.1", W, true},
        {kNow, "s4", "192.0.2.1", W, true},  // the tenth of the address
        {kNow, "s5", "192.0.2.1", R, false},
        {kNow, "s5", "192.0.2.2", R, true},  // another address is not held back
        {kNow, "s6", "192.0.2.1", W, false},
        {seconds(1), "s6", "192.0.2.1", W, true},  // the eleventh: 2 s
        {seconds(1), "s7", "192.0.2.1", R, false},
        {seconds(1), "s7", "192.0.2.1", R, true}}},
      {"a session is held back from any address it moves to",
       {{kNow, "s1", "192.0.2.1", W, true},
        {kNow, "s1", "192.0.2.2", W, true},
        {kNow, "s1", "192.0.2.3", W, true},
        {kNow, "s1", "192.0.2.4", R, false}}},
      {"requests without an address are held back per session only",
       {{kNow, "s1", "", W, true},
        {kNow, "s2", "", W, true},
        {kNow, "s3", "", W, true},
        {kNow, "s4", "", W, true},
        {kNow, "s5", "", W, true},
        {kNow, "s6", "", W, true},
        {kNow, "s7", "", W, true},
        {kNow, "s8", "", W, true},
        {kNow, "s9", "", W, true},
        {kNow, "s10", "", W, true},
        {kNow, "s11", "", W, true},
        {kNow, "s12", "", R, true}}},
  };
  return sequences;
}

TEST(LoginThrottle, AttemptSequencesAreComparedOrRefusedByTheirWindows) {
  for (const Sequence& sequence : Sequences()) RunOnThrottle(sequence);
}

TEST(LoginThrottle, KeepsABoundedNumberOfRecords) {
  TThrottleClock::time_point now = TThrottleClock::now();
  TLoginThrottle throttle([&now] { return now; });
  // Each failure uses a new session and a new address, so each can add two records; half the cap
  // plus 100 failures could reach 200 past the cap, and the count must stop exactly at it.
  const std::size_t many = TLoginThrottle::kMaxLoginRecords / 2 + 100;
  for (std::size_t i = 0; i < many; ++i) {
    // Distinct 1 ms steps give every record its own time, so newest and oldest are well defined.
    now += milliseconds(1);
    const std::string id = std::to_string(i);
    throttle.RecordFailure("s" + id, "10.0." + id);
  }
  EXPECT_EQ(throttle.RecordCount(), TLoginThrottle::kMaxLoginRecords);
  // The newest are kept.
  const std::string last = std::to_string(many - 1);
  // With the one failure already recorded this makes three, which closes the window at once; had
  // that record been evicted, two would not suffice and MayAttempt would return true.
  for (int i = 0; i < 2; ++i) throttle.RecordFailure("s" + last, "");
  EXPECT_FALSE(throttle.MayAttempt("s" + last, ""));
  // Old records go once forgotten.
  now += minutes(21);
  EXPECT_TRUE(throttle.MayAttempt("s" + last, ""));
  EXPECT_EQ(throttle.RecordCount(), 0U);
}

// The login handler behind the web layer: refused attempts look like a wrong
// password; the right one after the window reveals the button.
class AdminLoginOverHttp : public ::testing::Test {
 protected:
  // context_ is built from throttle_, which works because throttle_ is declared before it and so
  // initialized first; the clock lambda reads now_ at each call.
  AdminLoginOverHttp()
      : registry_(10),
        throttle_(std::make_shared<TLoginThrottle>([this] { return now_; })),
        context_("/nonexistent", registry_, limits::kSessionTimeout, throttle_) {}

  // Starts a session and clicks the product picture; the page must then be Tcalderform, where
  // Login finds its controls.
  std::shared_ptr<TSession> SizingSession() {
    auto session = TIWServerController::StartSession("/nonexistent", {});
    EXPECT_EQ(
        Event(*session, "192.0.2.1", R"({"control":"ProductPicture","event":"click"})").Status,
        200);
    EXPECT_EQ(session->App.ActivePage()->Name(), "Tcalderform");
    return session;
  }

  // Builds a POST to the session's own event URL and hands it straight to HandleSessionRequest,
  // with no socket; address becomes ClientAddress, which the tests vary.
  THttpResponse Event(TSession& session, const std::string& address, const std::string& body) {
    THttpRequest r;
    r.Method = "POST";
    r.Target = session.App.SessionURL() + "event";
    r.UserAgent = testing::kChromeAgent;
    r.ContentType = "application/json";
    r.Body = body;
    r.ClientAddress = address;
    return HandleSessionRequest(context_, session, r);
  }

  // Shows the password box, types `text` and presses Enter; returns the
  // messages shown.
  json Login(TSession& session, const std::string& address, const std::string& text) {
    // The click on Adminlogin1 shows the password box; the keydown with Which 13 then submits the
    // text given under values.
    EXPECT_EQ(Event(session, address, R"({"control":"Adminlogin1","event":"click"})").Status, 200);
    const json event = {{"control", "PasswordEdit"},
                        {"event", "keydown"},
                        {"params", {{"Which", "13"}}},
                        {"values", {{"PasswordEdit", text}}}};
    const THttpResponse r = Event(session, address, event.dump());
    EXPECT_EQ(r.Status, 200);
    const json body = json::parse(r.Body);
    // The box is hidden after every submit, compared or refused, so a refused attempt looks like a
    // wrong one.
    EXPECT_FALSE(session.App.ActivePage()->Get<ui::TEdit>("PasswordEdit").Visible);
    // An empty array means no error message was shown.
    return body.value("messages", json::array());
  }

  static bool ButtonShown(TSession& session) {
    return session.App.ActivePage()->Get<ui::TButton>("EnableAdvancedButton").Visible;
  }

  // Fake time for the throttle, moved forward by the tests.
  TThrottleClock::time_point now_ = TThrottleClock::now();
  TSessionRegistry registry_;
  std::shared_ptr<TLoginThrottle> throttle_;
  TServerContext context_;
};

// One failure is within the free count, so the right password straight afterwards is compared and
// accepted.
TEST_F(AdminLoginOverHttp, OneWrongAttemptShowsInvalidPasswordAsAlways) {
  auto session = SizingSession();
  EXPECT_EQ(Login(*session, "192.0.2.1", "redozuz7"), json::array({"Invalid password"}));
  EXPECT_FALSE(ButtonShown(*session));
  EXPECT_EQ(Login(*session, "192.0.2.1", "Redozuz7"), json::array());
  EXPECT_TRUE(ButtonShown(*session));
}

TEST_F(AdminLoginOverHttp, InsideTheWindowEvenTheRightPasswordIsRefusedAndAfterItItWorks) {
  struct Row {
    TThrottleClock::duration advance;
    const char* typed;
    bool buttonShown;
  };
  // Three wrong attempts use up the free failures (the third differs from the right one only by a
  // trailing space). The right one is then refused at once and at 999 ms with the usual message,
  // and accepted at 1 s.
  const Row rows[] = {
      {kNow, "Password", false},
      {kNow, "redozuz7", false},
      {kNow, "Redozuz7 ", false},
      {kNow, "Redozuz7", false},
      {milliseconds(999), "Redozuz7", false},
      {milliseconds(1), "Redozuz7", true},
  };
  auto session = SizingSession();
  int n = 0;
  for (const Row& row : rows) {
    ++n;
    now_ += row.advance;
    const json messages = Login(*session, "192.0.2.1", row.typed);
    EXPECT_EQ(messages, row.buttonShown ? json::array() : json::array({"Invalid password"}))
        << "attempt " << n;
    EXPECT_EQ(ButtonShown(*session), row.buttonShown) << "attempt " << n;
    // The edit keeps what was typed even when the attempt was refused.
    EXPECT_EQ(session->App.ActivePage()->Get<ui::TEdit>("PasswordEdit").Text, row.typed);
  }
}

TEST_F(AdminLoginOverHttp, ANewSessionFromTheSameAddressWaitsForTheAddressWindow) {
  auto guesser = SizingSession();
  // Only the address's failure count grows here; the session's capped window never refuses.
  for (int i = 0; i < TLoginThrottle::kFreeAddressFailures; ++i) {
    now_ += seconds(61);  // beyond any window of the session's own
    EXPECT_EQ(Login(*guesser, "192.0.2.1", "guess" + std::to_string(i)),
              json::array({"Invalid password"}));
  }
  auto fresh = SizingSession();
  // A session with no failures of its own is still refused from that address.
  EXPECT_EQ(Login(*fresh, "192.0.2.1", "Redozuz7"), json::array({"Invalid password"}));
  EXPECT_FALSE(ButtonShown(*fresh));
  auto elsewhere = SizingSession();
  // Another address is not held back by the first one's count.
  EXPECT_EQ(Login(*elsewhere, "198.51.100.9", "Redozuz7"), json::array());
  EXPECT_TRUE(ButtonShown(*elsewhere));
  // The address window after its free failures is 1 s, so one second later the fresh session is
  // compared.
  now_ += seconds(1);
  EXPECT_EQ(Login(*fresh, "192.0.2.1", "Redozuz7"), json::array());
  EXPECT_TRUE(ButtonShown(*fresh));
}

}  // namespace
}  // namespace kesu::web
