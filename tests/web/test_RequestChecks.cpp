// The request checks and connection limits the server applies, without a network.
#include "web/RequestChecks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "web/ConnectionLimits.h"

namespace kesu::web {
namespace {

// A head passes only with exactly one Host (or none under HTTP/1.0) and, if Transfer-Encoding is
// present, a single field whose only non-empty element, trimmed and compared without case, is
// chunked.
TEST(HeadRefusal, AcceptsOneHostAndChunkedAloneRefusesEverythingElse) {
  struct Row {
    unsigned version;
    std::vector<std::string_view> hosts;
    std::vector<std::string_view> codings;
    bool refused;
  };
  const Row rows[] = {
      {11, {"a"}, {}, false},
      {11, {"a"}, {"chunked"}, false},
      {11, {"a"}, {"  Chunked\t"}, false},
      {11, {"a"}, {", chunked ,"}, false},  // empty list elements are allowed
      {10, {}, {}, false},                  // HTTP/1.0 needs no Host
      {11, {}, {}, true},
      {11, {"a", "a"}, {}, true},
      {10, {"a", "b"}, {}, true},
      {11, {"a"}, {"gzip"}, true},
      {11, {"a"}, {"gzip, chunked"}, true},  // a coding the server does not undo
      {11, {"a"}, {"chunked, gzip"}, true},  // chunked not last: the end is unknown
      {11, {"a"}, {"chunked, chunked"}, true},
      {11, {"a"}, {"gzip", "chunked"}, true},  // split over two lines
      {11, {"a"}, {"chunked", "chunked"}, true},
      {11, {"a"}, {"xchunked"}, true},
      {11, {"a"}, {"chunked;q=1"}, true},
      {11, {"a"}, {""}, true},
      {11, {"a"}, {" , "}, true},
  };
  // Version 11 stands for HTTP/1.1 and 10 for HTTP/1.0.
  for (const auto& row : rows) {
    TRequestHead head;
    head.Version = row.version;
    head.Hosts = row.hosts;
    head.TransferEncodings = row.codings;
    const auto refusal = HeadRefusal(head);
    std::string fields;
    // Brackets make leading and trailing blanks of each coding visible in a failure message.
    for (auto c : row.codings) fields += "[" + std::string(c) + "]";
    EXPECT_EQ(refusal.has_value(), row.refused)
        << "version " << row.version << " hosts " << row.hosts.size() << " codings " << fields;
  }
}

// When the buffer fills before a line ends, the unparsed text decides: a chunk size line or its
// extension gives 400, trailers after the zero-size chunk give 431, anything else 400.
TEST(BufferFullRefusal, TellsAnOverlongChunkExtensionFromOverlongTrailers) {
  const std::string longExtension = "5;name=" + std::string(1000, 'x');
  const std::string trailers = "0\r\nX-A: 1\r\nX-B: " + std::string(1000, 'y');
  struct Row {
    std::string unparsed;
    int status;
  };
  const Row rows[] = {
      {longExtension, 400},
      {"\r\n" + longExtension, 400},         // the CRLF after a chunk's data comes first
      {"0;" + std::string(1000, 'x'), 400},  // the last chunk's own extension
      {trailers, 431},
      {"\r\n" + trailers, 431},
      {"000\r\n" + std::string(1000, 'y'), 431},
      {"0;e=1\r\nX: " + std::string(1000, 'y'), 431},
      {"5\r\n" + std::string(1000, 'z'), 400},  // not a state the parser stops in
      {"", 400},
  };
  for (const auto& row : rows)
    EXPECT_EQ(BufferFullRefusal(row.unparsed).Status, row.status) << row.unparsed.substr(0, 20);
}

// The peer address is used unless the peer is the trusted proxy; then the last comma-separated
// entry, trimmed of blanks, is taken, or the peer again when that entry is empty.
TEST(ClientAddressOf, TakesTheProxysLastForwardedEntryOnlyFromTheTrustedProxy) {
  struct Row {
    std::string_view peer;
    bool trusted;
    std::string_view forwardedFor;
    std::string_view expected;
  };
  const Row rows[] = {
      {"192.0.2.7", false, "", "192.0.2.7"},
      {"192.0.2.7", false, "203.0.113.9", "192.0.2.7"},  // anyone can send the field
      {"127.0.0.1", true, "203.0.113.9", "203.0.113.9"},
      {"127.0.0.1", true, "10.0.0.1, 203.0.113.9", "203.0.113.9"},  // the client wrote the first
      {"127.0.0.1", true, "10.0.0.1,203.0.113.9 \t", "203.0.113.9"},
      {"127.0.0.1", true, "  2001:db8::5  ", "2001:db8::5"},
      {"127.0.0.1", true, "", "127.0.0.1"},  // a request the proxy did not forward
      {"127.0.0.1", true, "10.0.0.1, ", "127.0.0.1"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ClientAddressOf(row.peer, row.trusted, row.forwardedFor), row.expected)
        << row.peer << " " << row.trusted << " [" << row.forwardedFor << "]";
}

TEST(ConnectionCounter, HoldsTheTotalAndEachAddressToTheirCapsExceptTheExemptAddress) {
  using E = TConnectionCounter::EAdmission;
  TConnectionCounter counter(5, 2, "10.0.0.1");
  EXPECT_EQ(counter.Admit("a"), E::Admitted);
  EXPECT_EQ(counter.Admit("a"), E::Admitted);
  EXPECT_EQ(counter.Admit("a"), E::AddressFull);
  EXPECT_EQ(counter.Admit("10.0.0.1"), E::Admitted);
  EXPECT_EQ(counter.Admit("10.0.0.1"), E::Admitted);
  EXPECT_EQ(counter.Admit("10.0.0.1"), E::Admitted);  // the proxy: past the per-address cap
  EXPECT_EQ(counter.Open(), 5U);
  EXPECT_EQ(counter.Admit("b"), E::ServerFull);
  EXPECT_EQ(counter.Admit("10.0.0.1"), E::ServerFull);  // the total holds for the proxy too
  counter.Release("a");
  EXPECT_EQ(counter.Admit("b"), E::Admitted);
  EXPECT_EQ(counter.Admit("a"), E::ServerFull);
  counter.Release("10.0.0.1");
  EXPECT_EQ(counter.Admit("a"), E::Admitted);
  EXPECT_EQ(counter.Admit("a"), E::ServerFull);
  EXPECT_EQ(counter.Open(), 5U);
}

TEST(ConnectionCounter, AnEndedConnectionGivesItsPlaceBack) {
  // Caps of one in total and one per address, with no exempt address.
  auto counter = std::make_shared<TConnectionCounter>(1, 1, "");
  ASSERT_EQ(counter->Admit("a"), TConnectionCounter::EAdmission::Admitted);
  { const TConnectionSlot slot(counter, "a"); }
  EXPECT_EQ(counter->Open(), 0U);
  EXPECT_EQ(counter->Admit("a"), TConnectionCounter::EAdmission::Admitted);
}

TEST(ConnectionsTheDescriptorsAllow, KeepsTheReserveFree) {
  // Reserving 256 descriptors must still leave room for some connections, and never for more than
  // reserving none.
  const std::size_t allowed = ConnectionsTheDescriptorsAllow(256);
  EXPECT_GT(allowed, 0U);
  EXPECT_LT(allowed, ConnectionsTheDescriptorsAllow(0) + 1);
}

// Allow is true for the first call and then once per interval, setting suppressed to the number of
// calls held back since the last true; from 10.001 s to 11 s only 11 s passes, holding back 999,
// then 11.5 s is held and 12 s passes with 1.
TEST(LogThrottle, WritesOneLinePerIntervalAndCountsTheOnesHeldBack) {
  using namespace std::chrono_literals;
  TLogThrottle log(1s);
  const TLogThrottle::TClock::time_point t0{};
  // Starting at 99 shows that the first Allow really writes 0.
  std::size_t suppressed = 99;
  ASSERT_TRUE(log.Allow(t0 + 10s, suppressed));
  EXPECT_EQ(suppressed, 0U);
  int written = 0;
  for (int i = 1; i <= 1000; ++i) written += log.Allow(t0 + 10s + i * 1ms, suppressed) ? 1 : 0;
  EXPECT_EQ(written, 1);  // at 11 s
  EXPECT_EQ(suppressed, 999U);
  EXPECT_FALSE(log.Allow(t0 + 11500ms, suppressed));
  ASSERT_TRUE(log.Allow(t0 + 12s, suppressed));
  EXPECT_EQ(suppressed, 1U);
}

}  // namespace
}  // namespace kesu::web
