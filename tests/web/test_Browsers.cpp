/*
 * Checks IsSupportedBrowser against a table of user-agent strings. Older and current desktop
 * browsers, a headless Chrome and Apple handheld devices must be accepted. Command-line and
 * text-mode clients and the empty string must be rejected.
 */
#include "web/Browsers.h"

#include <gtest/gtest.h>

namespace kesu::web {
namespace {

TEST(IsSupportedBrowser, AcceptsTheListedFamiliesAndDevicesAndNothingElse) {
  struct Case {
    const char* agent;
    bool supported;
  };
  // The headless Chrome entry is the same agent string the HTTP test client sends by default.
  const Case cases[] = {
      {"Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.0.2) Gecko/20030208 Netscape/7.02",
       true},
      {"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0)", true},
      {"Mozilla/5.0 (Windows NT 10.0; Trident/7.0; rv:11.0) like Gecko", true},
      {"Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0", true},
      {"Opera/9.80 (Windows NT 6.1) Presto/2.12.388 Version/12.18", true},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 14_2) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "Version/17.2 Safari/605.1.15",
       true},
      {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
       "HeadlessChrome/120.0.0.0 "
       "Safari/537.36",
       true},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
       "Gecko) "
       "Mobile/15E148",
       true},
      {"Mozilla/5.0 (iPod touch; CPU iPhone OS 12_5 like Mac OS X) AppleWebKit/605.1.15", true},
      {"curl/8.5.0", false},
      {"Wget/1.21.3", false},
      {"Lynx/2.8.9rel.1 libwww-FM/2.14 SSL-MM/1.4.1", false},
      {"", false},
  };
  // Streaming the agent names the exact string that was wrongly accepted or rejected.
  for (const auto& c : cases) EXPECT_EQ(IsSupportedBrowser(c.agent), c.supported) << c.agent;
}

}  // namespace
}  // namespace kesu::web
