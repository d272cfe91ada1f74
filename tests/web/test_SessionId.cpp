// Session identifiers, with and without the instance tag a reverse proxy
// routes by.
#include "web/SessionId.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kesu::web {
namespace {

TEST(SessionIdTest, TaggedIdentifiersKeepTheirRandomPartAndAreRecognised) {
  std::set<std::string> randomParts;
  for (const char* tag : {"", "a", "node7", "abcdefghij012345"}) {
    const std::string id = NewSessionId(tag);
    const std::string prefix = *tag ? std::string(tag) + "-" : "";
    ASSERT_TRUE(id.starts_with(prefix)) << id;
    EXPECT_EQ(id.size(), prefix.size() + 22) << id;
    EXPECT_TRUE(LooksLikeSessionId(id)) << id;
    randomParts.insert(id.substr(prefix.size()));
  }
  EXPECT_EQ(randomParts.size(), 4U);
}

TEST(SessionIdTest, RefusesBadTagsAndMalformedIdentifiers) {
  for (const char* tag : {"A", "a-b", "a_b", "a.b", "abcdefghij0123456", "ä"}) {
    EXPECT_FALSE(IsInstanceTag(tag)) << tag;
    EXPECT_THROW(NewSessionId(tag), std::invalid_argument) << tag;
  }
  const std::string plain = NewSessionId();
  const std::string cases[] = {
      "",
      plain.substr(1),               // too short
      plain + "x",                   // 23 characters, no tag
      "-" + plain,                   // empty tag
      "A-" + plain,                  // upper-case tag
      "a_" + plain,                  // wrong separator
      "a-" + plain.substr(1) + "!",  // not URL-safe base64
      "../" + plain.substr(3),       // a path
      "abcdefghij0123456-" + plain,  // tag too long
  };
  for (const std::string& text : cases) EXPECT_FALSE(LooksLikeSessionId(text)) << text;
}

}  // namespace
}  // namespace kesu::web
