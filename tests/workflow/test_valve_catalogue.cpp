#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refdata/ReferenceTables.h"
#include "workflow/ValveCatalogue.h"

namespace kesu {
namespace {

using Texts = std::vector<std::string>;

const ReferenceTable& OnOff() { return ReferenceTables::Shipped().OnOffDataSet; }
const ReferenceTable& Seats() { return ReferenceTables::Shipped().CharseatsDataSet; }

TEST(SizeEntries, OnOffListsEveryPortLargestFirst) {
  const Texts entries = SizeEntries(OnOff(), true);
  ASSERT_EQ(entries.size(), 24u);
  EXPECT_EQ(entries[0], "8.00 in  Full Port");
  EXPECT_EQ(entries[1], "8.00 in  Red. Port");
  EXPECT_EQ(entries[3], "6.00 in  Red. Port");
  EXPECT_EQ(entries[10], "2.00 in  Full Port");
  EXPECT_EQ(entries[21], ".50 in  Red. Port");
  EXPECT_EQ(entries[22], ".38 in  Full Port");
  EXPECT_EQ(entries[23], ".25 in  Full Port");
  for (const auto& e : entries) {
    const std::string port = e.substr(e.size() - 9);
    EXPECT_TRUE(port == "Full Port" || port == "Red. Port") << e;
  }
}

TEST(SizeEntries, ControlListsTheRoundPortSizes) {
  EXPECT_EQ(SizeEntries(Seats(), false),
            (Texts{"8.00", "6.00", "4.00", "3.00", "2.50", "2.00", "1.50", "1.25", "1.00", ".75", ".50", ".38", ".25"}));
}

TEST(ReadSizeEntry, ReadsTheNumberAndThePort) {
  const SizeEntry onOff = ReadSizeEntry("2.50 in  Red. Port");
  EXPECT_TRUE(onOff.valid);
  EXPECT_EQ(onOff.size, 2.5f);
  EXPECT_EQ(onOff.portText, "Red. Port");
  const SizeEntry control = ReadSizeEntry(".75");
  EXPECT_EQ(control.size, 0.75f);
  EXPECT_EQ(control.portText, ".75");
  EXPECT_FALSE(ReadSizeEntry("in Full Port").valid);
}

TEST(ValidCvs, ListsTheCvOfThePort) {
  const std::pair<const char*, ListedCvs> cases[] = {
      {"2.00 in  Red. Port", {{"120"}, "Red. Port"}},
      {"2.00 in  Full Port", {{"260"}, "Full Port"}},
      {"8.00 in  Full Port", {{"9600"}, "Full Port"}},
      {".38 in  Full Port", {{"8"}, "Full Port"}},  // size key 0.35 to 0.4
      {"1.25 in  Red. Port", {{"50"}, "Red. Port"}},
      {"7.00 in  Full Port", {{}, "Full Port"}},     // no such size
  };
  for (const auto& [entry, expected] : cases) {
    const ListedCvs got = ValidCvs(entry, OnOff());
    EXPECT_EQ(got.cvs, expected.cvs) << entry;
    EXPECT_EQ(got.trim, expected.trim) << entry;
  }
}

TEST(GetControlDescrlists, ListsTrimsWithRoundPortLast) {
  EXPECT_EQ(GetControlDescrlists("6.00", Seats()).Strings(),
            (Texts{"31/32\" SLOT", "30 deg V", "60 deg V", "90 deg V", "RND PORT"}));
  EXPECT_EQ(GetControlDescrlists(".38", Seats()).Strings(),
            (Texts{"1/32\"Slot", "1/16\" Slot", "30 deg V", "60 deg V", "RND PORT"}));
  EXPECT_EQ(GetControlDescrlists("5.00", Seats()).Count(), 0);
}

}  // namespace
}  // namespace kesu
