/*
 * Checks the cookie header helpers against exact strings. FormatSetCookie form-encodes both name
 * and value and sets expires to the given now plus the cookie's days. It always ends with path=/.
 * ParseCookieHeader turns a Cookie header into ordered name/value pairs.
 */
#include "ui/Cookies.h"

#include <gtest/gtest.h>

namespace kesu::ui {
namespace {

// 2026-01-02 03:04:05 UTC.
const auto kNow = std::chrono::system_clock::from_time_t(1767323045);

// The expiry is now plus the days. 1 gives the same clock time one day later, 0.5 gives twelve
// hours later, and 1825 gives 1825 days later.
TEST(FormatSetCookie, EncodesValueCountsExpiryFromNowAndUsesRootPath) {
  struct Case {
    TCookie cookie;
    const char* header;
  };
  // Blanks become '+', and ';', '=', ',', CR and LF are percent-escaped. That way neither a name
  // nor a value can end its pair.
  const Case cases[] = {
      {{"KesuUserPreference", "-1;0;a b", 1},
       "KesuUserPreference=-1%3B0%3Ba+b; expires=Sat, 03 Jan 2026 03:04:05 GMT; path=/"},
      {{"UserMaterial1", "Oil qqa1", 1825},
       "UserMaterial1=Oil+qqa1; expires=Wed, 01 Jan 2031 03:04:05 GMT; path=/"},
      {{"Kesusave my case", "", 0.5},
       "Kesusave+my+case=; expires=Fri, 02 Jan 2026 15:04:05 GMT; path=/"},
      // A saved case's name is the user's text, encoded like a value.
      {{"Kesusave a=b;c,d~°+e", "1,8.00 in", 1825},
       "Kesusave+a%3Db%3Bc%2Cd%7E%B0%2Be=1%2C8.00+in; expires=Wed, 01 Jan 2031 03:04:05 GMT; "
       "path=/"},
      // Nothing in a name or value can add attributes or header lines.
      {{"x; path=/a\r\n", "1\r\nSet-Cookie: y=2; domain=evil"},
       "x%3B+path%3D%2Fa%0D%0A=1%0D%0ASet-Cookie%3A+y%3D2%3B+domain%3Devil; expires=Fri, 02 Jan "
       "2026 03:04:05 GMT; path=/"},
  };
  for (const auto& c : cases) {
    const std::string header = FormatSetCookie(c.cookie, kNow);
    EXPECT_EQ(header, c.header);
  }
}

TEST(ParseCookieHeader, SplitsPairsKeepsValuesAsSentAndSkipsJunk) {
  const auto cookies =
      ParseCookieHeader("a=1; KesuUserPreference=-1%3B0+x;  b = 2 ;;=x;novalue; c=a=b");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"a", "1"}, {"KesuUserPreference", "-1%3B0+x"}, {"b", "2"}, {"c", "a=b"}};
  EXPECT_EQ(cookies, expected);
  EXPECT_TRUE(ParseCookieHeader("").empty());
}

}  // namespace
}  // namespace kesu::ui
