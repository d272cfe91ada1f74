/*
 * Checks the valve catalogue lookups over the shipped reference tables: on-off sizes with port
 * labels, control sizes, and parsing an entry back into size and port. It also checks the Cv
 * listed for an on-off port, the trims a control size offers, and Cv, FL and Xt interpolated for a
 * trim at a percent of travel. The entry texts SizeEntries produces are the same texts the other
 * lookups take as input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refdata/ReferenceTables.h"
#include "workflow/ValveCatalogue.h"

namespace kesu {
namespace {

using Texts = std::vector<std::string>;

const ReferenceTable& OnOff() {
  return ReferenceTables::Shipped().OnOffDataSet;
}
const ReferenceTable& Seats() {
  return ReferenceTables::Shipped().CharseatsDataSet;
}

TEST(SizeEntries, OnOffListsEveryPortLargestFirst) {
  const Texts entries = SizeEntries(OnOff(), true);
  // The 24 on-off entries run from 8.00 down to .25, and each ends in a nine-character port label,
  // which the loop below cuts off with substr(size - 9).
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
            (Texts{"8.00", "6.00", "4.00", "3.00", "2.50", "2.00", "1.50", "1.25", "1.00", ".75",
                   ".50", ".38", ".25"}));
}

TEST(ReadSizeEntry, ReadsTheNumberAndThePort) {
  const SizeEntry onOff = ReadSizeEntry("2.50 in  Red. Port");
  EXPECT_TRUE(onOff.valid);
  EXPECT_EQ(onOff.size, 2.5f);
  EXPECT_EQ(onOff.portText, "Red. Port");
  const SizeEntry control = ReadSizeEntry(".75");
  EXPECT_EQ(control.size, 0.75f);
  // A control entry has no port label, so its port text is the whole entry.
  EXPECT_EQ(control.portText, ".75");
  // Text that does not start with a number is not valid.
  EXPECT_FALSE(ReadSizeEntry("in Full Port").valid);
}

TEST(ValidCvs, ListsTheCvOfThePort) {
  const std::pair<const char*, ListedCvs> cases[] = {
      {"2.00 in  Red. Port", {{"120"}, "Red. Port"}},
      {"2.00 in  Full Port", {{"260"}, "Full Port"}},
      {"8.00 in  Full Port", {{"9600"}, "Full Port"}},
      {".38 in  Full Port", {{"8"}, "Full Port"}},  // size key 0.35 to 0.4
      {"1.25 in  Red. Port", {{"50"}, "Red. Port"}},
      {"7.00 in  Full Port", {{}, "Full Port"}},  // no such size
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
  // A size missing from the seat table gives an empty list.
  EXPECT_EQ(GetControlDescrlists("5.00", Seats()).Count(), 0);
}

}  // namespace
}  // namespace kesu

namespace kesu {
namespace {

// Both unnamed namespace blocks in this file are the same namespace, so this helper needs a name
// other than Seats.
const ReferenceTable& Seats2() {
  return ReferenceTables::Shipped().CharseatsDataSet;
}

TEST(TrimValuesAt, WorkedExampleThirtyDegreeVAtEightyFivePercent) {
  // "30 deg V" at 2.50 in.: between 80 % (33.9, 0.86, 0.55) and 90 % (44.8, 0.82, 0.43).
  const auto v = TrimValuesAt(Seats2(), "30 deg V", "2.50", 85);
  ASSERT_TRUE(v.has_value());
  // Values are linear between the 80 % and 90 % points, and 85 is halfway: Cv (33.9 + 44.8) / 2 =
  // 39.35, FL (0.86 + 0.82) / 2 = 0.84, Xt (0.55 + 0.43) / 2 = 0.49.
  EXPECT_NEAR(v->Cv, 39.35, 1e-12);
  EXPECT_NEAR(v->FL, 0.84, 1e-12);
  EXPECT_NEAR(v->Xt, 0.49, 1e-12);
  EXPECT_EQ(RoundPortMaxCv(Seats2(), "2.50"), 350);
}

TEST(TrimValuesAt, BandEdgesGiveTheTableColumns) {
  // "60 deg V" at 2.50 in. (row 44), FL/Xt set of the characterized seats.
  const double cv[] = {0.12, 0.95, 4.25, 10.1, 18.6, 29.4, 46.3, 67.2, 94.4};
  const double fl[] = {0.96, 0.95, 0.94, 0.93, 0.92, 0.9, 0.88, 0.86, 0.82, 0.75};
  const double xt[] = {0.98, 0.77, 0.71, 0.67, 0.64, 0.63, 0.62, 0.55, 0.43, 0.4};
  // At each multiple of ten from 10 to 90 the result equals the table value exactly, so these
  // compare with EXPECT_EQ rather than a tolerance.
  for (int step = 1; step <= 9; ++step) {
    const auto v = TrimValuesAt(Seats2(), "60 deg V", "2.50", step * 10);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->Cv, cv[step - 1]) << step * 10;
    EXPECT_EQ(v->FL, fl[step - 1]) << step * 10;
    EXPECT_EQ(v->Xt, xt[step - 1]) << step * 10;
  }
  // At 100 %, FL and Xt are the tenth array entries (0.75 and 0.4), and Cv is 124.6.
  const auto open = TrimValuesAt(Seats2(), "60 deg V", "2.50", 100);
  EXPECT_NEAR(open->Cv, 124.6, 1e-12);
  EXPECT_NEAR(open->FL, 0.75, 1e-12);
  EXPECT_NEAR(open->Xt, 0.4, 1e-12);
  // At 0 %, Cv is 0, FL equals its 10 % value of 0.96, and Xt is 1.0 rather than the 10 % value of
  // 0.98.
  const auto closed = TrimValuesAt(Seats2(), "60 deg V", "2.50", 0);
  EXPECT_EQ(closed->Cv, 0);
  EXPECT_EQ(closed->FL, 0.96);
  // In the checks that follow, 110 % extends the 90–100 slope: 110 is 20 points past 90, two
  // bands, so Cv is 94.4 + 2 × 30.2 = 154.8. At 19.5 %, the point is 0.95 of the way through the
  // 10–20 band, so Cv is 0.12 + 0.95 × 0.83 = 0.9085.
  EXPECT_EQ(closed->Xt, 1.0);
  // Above 100 % the last band extrapolates.
  EXPECT_NEAR(TrimValuesAt(Seats2(), "60 deg V", "2.50", 110)->Cv, 94.4 + 2 * (124.6 - 94.4), 1e-9);
  // Just below a band edge stays in the lower band.
  EXPECT_NEAR(TrimValuesAt(Seats2(), "60 deg V", "2.50", 19.5)->Cv, 0.12 + 0.95 * (0.95 - 0.12),
              1e-12);
}

TEST(TrimValuesAt, NoValueForATrimTheSizeDoesNotHave) {
  // The 90 deg V trim has no row at .25, and 5.00 is not a listed size, so both give no value; the
  // round port has a fully open row at both .38 and 8.00.
  EXPECT_FALSE(TrimValuesAt(Seats2(), "90 deg V", ".25", 50).has_value());
  EXPECT_FALSE(TrimValuesAt(Seats2(), "30 deg V", "5.00", 50).has_value());
  EXPECT_TRUE(TrimFullyOpen(Seats2(), "RND PORT", ".38").has_value());
  EXPECT_EQ(TrimFullyOpen(Seats2(), "RND PORT", "8.00")->Cv, 9600);
  EXPECT_EQ(TrimFullyOpen(Seats2(), "RND PORT", "8.00")->FL, 0.5);
}

}  // namespace
}  // namespace kesu
