#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/FluidType.h"
#include "calc/Interpolate.h"
#include "calc/TextLists.h"

namespace kesu {
namespace {

using Texts = std::vector<std::string>;

TEST(SplitString, KeepsEmptyFields) {
  const std::pair<const char*, Texts> cases[] = {
      {"a;b", {"a", "b"}}, {"a;b;", {"a", "b", ""}}, {"", {""}},
      {";", {"", ""}},     {"a;;b", {"a", "", "b"}},
  };
  for (const auto& [text, expected] : cases) {
    Texts out{"stale"};
    SplitString(out, text, ";");
    EXPECT_EQ(out, expected) << text;
  }
}

TEST(SplitString, AcceptsMultiCharacterSeparators) {
  Texts out;
  SplitString(out, "1qqb2qqb", "qqb");
  EXPECT_EQ(out, (Texts{"1", "2", ""}));
}

TEST(RemoveDuplicates, KeepsFirstOccurrenceIgnoringCase) {
  Texts list{"2.00", "3.00", "2.00"};
  RemoveDuplicates(list);
  EXPECT_EQ(list, (Texts{"2.00", "3.00"}));

  Texts names{"Water", "air", "WATER", "Air", "steam"};
  RemoveDuplicates(names);
  EXPECT_EQ(names, (Texts{"Water", "air", "steam"}));
}

TEST(FluidStateName, NamesEveryCode) {
  EXPECT_EQ(FluidStateName(1), "Liquid");
  EXPECT_EQ(FluidStateName(2), "Gas");
  EXPECT_EQ(FluidStateName(3), "Steam");
  EXPECT_EQ(FluidStateName(0), "Steam");
}

TEST(Interpolate, EqualAbscissasGiveTheMeanAndOutsideExtrapolates) {
  EXPECT_EQ(Interpolate(5, 5, 10, 20, 7), 15);
  EXPECT_EQ(Interpolate(0, 10, 0, 100, 15), 150);
  EXPECT_EQ(Interpolate(0, 10, 0, 100, 2.5), 25);
}

}  // namespace
}  // namespace kesu
