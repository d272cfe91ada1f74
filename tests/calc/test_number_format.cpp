#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "calc/NumberFormat.h"

namespace kesu {
namespace {

struct FixedCase {
  double value;
  int decimals;
  const char* expected;
};

// fixed(n): n decimals, at most 8 significant digits, exponent notation past
// 8 integer digits; rounding half away from zero on the stored binary value.
const FixedCase kFixedCases[] = {
    {0, 2, "0.00"},
    {0, 0, "0"},
    {0.5, 2, "0.50"},
    {0.5, 0, "1"},  // half away from zero
    {2.5, 0, "3"},
    {-2.5, 0, "-3"},
    {0.125, 2, "0.13"},  // an exact binary tie rounds away from zero
    {1e-7, 2, "0.00"},
    {1e-7, 8, "0.00000010"},
    {-0.001, 2, "0.00"},  // no "-0.00"
    {-14.14213, 2, "-14.14"},
    {99.995, 2, "100.00"},  // stored as 99.99500000000000455: rounds up into a new digit
    {2.675, 2, "2.67"},     // stored as 2.67499999999999982
    {1.005, 2, "1.00"},     // stored as 1.00499999999999989
    {9.96, 1, "10.0"},
    {0.006, 2, "0.01"},
    {123.456, 1, "123.5"},
    {123456.789, 4, "123456.7900"},  // only 8 significant digits survive
    {12345678.9, 2, "12345679.00"},
    {99999999.4, 0, "99999999"},
    {99999999.5, 0, "1E8"},  // rounds into a ninth integer digit
    {123456789.5, 2, "1.2345679E8"},
    {-123456789.5, 1, "-1.2345679E8"},
    {14.14213562373095, 2, "14.14"},
    {9600, 1, "9600.0"},
};

TEST(FormatFixed, MatchesTable) {
  for (const auto& c : kFixedCases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected)
        << "value " << c.value << " decimals " << c.decimals;
  }
}

struct GeneralCase {
  double value;
  int precision;
  const char* expected;
};

// general(p): shortest of plain and exponent notation by the digit rule,
// no trailing zeros, no decimal point when there are no decimals.
const GeneralCase kGeneralCases[] = {
    {0, 15, "0"},
    {0.5, 15, "0.5"},
    {0.6, 15, "0.6"},
    {1, 15, "1"},
    {212, 15, "212"},
    {9600, 15, "9600"},
    {0.1 + 0.2, 15, "0.3"},
    {-14.696, 15, "-14.696"},
    {1e-7, 15, "1E-7"},
    {1.5e-7, 8, "1.5E-7"},
    {0.0001, 15, "0.0001"},
    {0.00001, 15, "1E-5"},
    {123456789.5, 8, "1.2345679E8"},
    {123456789.5, 15, "123456789.5"},
    {99999999.5, 8, "1E8"},
    {12345678, 8, "12345678"},
    {1e20, 15, "1E20"},
    {2.204622128382255, 15, "2.20462212838226"},
    {2.204622128382255, 8, "2.2046221"},
    {99.995, 15, "99.995"},
    {-0.5, 8, "-0.5"},
};

TEST(FormatGeneral, MatchesTable) {
  for (const auto& c : kGeneralCases) {
    EXPECT_EQ(FormatGeneral(c.value, c.precision), c.expected)
        << "value " << c.value << " precision " << c.precision;
  }
  EXPECT_EQ(FormatGeneral8(1.0 / 3.0), "0.33333333");
  EXPECT_EQ(FormatGeneral(1.0 / 3.0), "0.333333333333333");
}

struct PatternCase {
  double value;
  const char* pattern;
  const char* expected;
};

const PatternCase kPatternCases[] = {
    {8, "##.00 in. ", "8.00 in "},  // the second '.' is dropped
    {0.38, "##.00 in. ", ".38 in "},
    {2.5, "##.00", "2.50"},
    {0.75, "##.00", ".75"},
    {0.25, "##.00", ".25"},
    {0, "##.00", ".00"},
    {123.456, "##.00", "123.46"},  // extra integer digits are kept
    {0.75, "0.00", "0.75"},
    {5, "000.0", "005.0"},
    {1.5, "0.##", "1.5"},
    {1, "0.##", "1"},
    {-2.5, "##.00", "-2.50"},
    {99.995, "##.00", "100.00"},
    {2.675, "##.00", "2.67"},
};

TEST(FormatPattern, MatchesTable) {
  for (const auto& c : kPatternCases) {
    EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected)
        << "value " << c.value << " pattern " << c.pattern;
  }
}

TEST(DisplayDecimals, FollowsTheMagnitudeRule) {
  const std::pair<double, int> cases[] = {{250, 1},    {100.0001, 1}, {100, 2}, {45, 2},  {12.3, 2},
                                          {1.0001, 2}, {1, 1},        {0.5, 2}, {0.1, 2}, {0.05, 3},
                                          {0.001, 4},  {0, 8},        {-250, 1}};
  for (const auto& [value, decimals] : cases) EXPECT_EQ(DisplayDecimals(value), decimals) << value;
}

TEST(DisplayDecimals, StaysBoundedForExtremesAndNonFiniteValues) {
  // NaN once reached a cast to int (undefined behaviour); 1e-300 asked for
  // 301 decimals.
  const std::pair<double, int> cases[] = {{std::numeric_limits<double>::quiet_NaN(), 1},
                                          {std::numeric_limits<double>::infinity(), 1},
                                          {-std::numeric_limits<double>::infinity(), 1},
                                          {1e200, 1},
                                          {1e-14, 15},
                                          {1e-300, 15},
                                          {std::numeric_limits<double>::denorm_min(), 15}};
  for (const auto& [value, decimals] : cases) EXPECT_EQ(DisplayDecimals(value), decimals) << value;
  EXPECT_EQ(FormatFixed(1e-300, DisplayDecimals(1e-300)), "0.000000000000000");
}

TEST(BooleanText, WritesMinusOneAndZero) {
  EXPECT_EQ(BoolText(true), "-1");
  EXPECT_EQ(BoolText(false), "0");
}

TEST(ParseBool, AcceptsNumbersAndTrueFalse) {
  const std::pair<const char*, bool> accepted[] = {{"-1", true},     {"0", false},   {"1", true},
                                                   {"2.5", true},    {"True", true}, {"TRUE", true},
                                                   {"false", false}, {"0.0", false}};
  for (const auto& [text, value] : accepted) {
    ASSERT_TRUE(ParseBool(text).has_value()) << text;
    EXPECT_EQ(*ParseBool(text), value) << text;
  }
  for (const char* text : {"", "yes", "t", "-", "1x"})
    EXPECT_FALSE(ParseBool(text).has_value()) << text;
}

TEST(ParseNumber, AcceptsDecimalNumbersOnly) {
  const std::pair<const char*, double> accepted[] = {
      {"100", 100}, {"-3", -3},           {"+2.5", 2.5}, {".5", 0.5},
      {"5.", 5},    {" 14.696 ", 14.696}, {"1e3", 1000}, {"1.5E-2", 0.015}};
  for (const auto& [text, value] : accepted) {
    ASSERT_TRUE(ParseNumber(text).has_value()) << text;
    EXPECT_DOUBLE_EQ(*ParseNumber(text), value) << text;
  }
  for (const char* text : {"", " ", "abc", "1,5", "1.2.3", "inf", "nan", "0x10", "1e", "--1", "-",
                           ".", "12a", "1e999"}) {
    EXPECT_FALSE(ParseNumber(text).has_value()) << text;
  }
}

TEST(NotAFloatMessage, QuotesTheText) {
  EXPECT_EQ(NotAFloatMessage("12a"), "'12a' is not a valid floating point value");
}

}  // namespace
}  // namespace kesu
