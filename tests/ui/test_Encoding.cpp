#include "ui/Encoding.h"

#include <gtest/gtest.h>

namespace kesu::ui {
namespace {

struct EncodeCase {
  const char* text;
  const char* encoded;
};

TEST(UrlFormEncode, EncodesBlanksAndReservedCharactersAsCookieValuesNeedThem) {
  const EncodeCase cases[] = {
      {"", ""},
      {"Water 60", "Water+60"},
      {"a=b;c,d~e", "a%3Db%3Bc%2Cd%7Ee"},
      // Characters with a single-byte code are written as that byte.
      {"60\xC2\xB0"
       "F",
       "60%B0F"},
      // Kept as they are.
      {"AZaz09*@._-$!'()", "AZaz09*@._-$!'()"},
      {"%+/?&#\"<>", "%25%2B%2F%3F%26%23%22%3C%3E"},
      // A menu check mark has no single-byte code: its UTF-8 bytes are written.
      {"\xE2\x88\x9A x", "%E2%88%9A+x"},
      // A stray byte that is not UTF-8 is still encoded, never dropped.
      {"\xFF", "%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlFormEncode(c.text), c.encoded) << "text: " << c.text;
}

TEST(PercentDecode, UndoesEscapesAndRefusesBrokenOnes) {
  EXPECT_EQ(PercentDecode("a%2Fb+c", false), "a/b+c");
  EXPECT_EQ(PercentDecode("a%2fb+c", true), "a/b c");
  for (const char* broken : {"%", "%4", "%zz", "ab%G1"}) {
    EXPECT_FALSE(PercentDecode(broken, false).has_value()) << broken;
  }
}

TEST(UrlFormDecode, GivesBackWhatUrlFormEncodeWrote) {
  const char* texts[] = {
      "",
      "Glycol mix @ 150\xC2\xB0"
      "F",
      "a=b;c,d~e",
      "1+1 = 2 % more",
      "\xE2\x88\x9A Autoload",
      "\xC3\xA9t\xC3\xA9 \xC3\x84\xE2\x82\xAC",  // Latin-1 letters next to a euro sign
  };
  for (const char* text : texts) {
    EXPECT_EQ(UrlFormDecode(UrlFormEncode(text)), text) << "text: " << text;
  }
  // What a browser sends back: blanks as "+", single-byte codes as such.
  EXPECT_EQ(UrlFormDecode("60%B0F+a%2Bb"),
            "60\xC2\xB0"
            "F a+b");
  for (const char* broken : {"%", "a%4", "%zz", "ab%G1"}) {
    EXPECT_FALSE(UrlFormDecode(broken).has_value()) << broken;
  }
}

TEST(Base64, RoundTripsEveryLengthAndRefusesNonBase64) {
  std::string bytes;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes) << "length " << i;
    bytes += static_cast<char>(0xF0 + i);
  }
  EXPECT_EQ(Base64Encode("Man"), "TWFu");
  EXPECT_EQ(Base64Decode("TWE="), "Ma");
  for (const char* bad : {"TWF", "TW=u", "T!Fu", "====", "TWFu TWFu"}) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace kesu::ui
