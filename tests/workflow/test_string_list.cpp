/*
 * Checks StringList behaviour: copies share one underlying list, and Assign copies the contents
 * apart. It also checks that IndexOf ignores case and returns the first match, name=value
 * splitting, delimited text, and index checks that throw std::out_of_range.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "workflow/SessionRecords.h"
#include "workflow/StringList.h"

namespace kesu {
namespace {

TEST(StringList, AFreshListIsEmptyAndCopiesShareItsContents) {
  StringList a;
  EXPECT_EQ(a.Count(), 0);
  StringList b = a;  // the list came into being on first use, so b shares it
  b.Add("Water");
  EXPECT_EQ(a.Count(), 1);
  EXPECT_TRUE(a.SharesWith(b));
}

TEST(StringList, ARecordCopyModifiedThroughTheCopyChangesTheOriginal) {
  TMatData original;
  original.Name.Add("Water");
  // TMatData copies its StringList fields the same way, so edits made through the copy show in the
  // original.
  TMatData copy = original;
  copy.Name.Put(0, "Brine");
  copy.Name.Add("Oil");
  EXPECT_EQ(original.Name.Get(0), "Brine");
  EXPECT_EQ(original.Name.Count(), 2);
}

TEST(StringList, AssignCopiesContentsWithoutSharing) {
  StringList a;
  a.Add("x");
  StringList b;
  b.Assign(a);
  b.Add("y");
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(b.Count(), 2);
  b.Assign(b);  // assigning a list to itself keeps it
  EXPECT_EQ(b.Count(), 2);
}

TEST(StringList, IndexOfIgnoresCaseAndKeepsDuplicates) {
  StringList list;
  EXPECT_EQ(list.Add("Water"), 0);
  EXPECT_EQ(list.Add("Air"), 1);
  EXPECT_EQ(list.Add("water"), 2);
  // "WATER" matches index 0 before the duplicate "water" at 2; after "Steam" is inserted at 0, the
  // first match moves to 1.
  EXPECT_EQ(list.IndexOf("WATER"), 0);
  EXPECT_EQ(list.IndexOf("Steam"), -1);
  list.Insert(0, "Steam");
  EXPECT_EQ(list.IndexOf("water"), 1);
  EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, NamesAndValuesSplitAtTheFirstEquals) {
  StringList list;
  list.Add("KesuUserPreference=a=b");
  list.Add("novalue");
  EXPECT_EQ(list.Names(0), "KesuUserPreference");
  // Only the first '=' splits, so the value keeps the later "=b"; a line without '=' is all name,
  // with an empty value.
  EXPECT_EQ(list.ValueFromIndex(0), "a=b");
  EXPECT_EQ(list.Names(1), "novalue");
  EXPECT_EQ(list.ValueFromIndex(1), "");
}

TEST(StringList, DelimitedTextReplacesTheEntries) {
  StringList list;
  list.Add("old");
  list.SetDelimiter(';');
  // The empty piece between ";;" is kept as its own entry, and the earlier "old" entry is gone.
  list.SetDelimitedText("a;b;;c");
  EXPECT_EQ(list.Strings(), (std::vector<std::string>{"a", "b", "", "c"}));
  list.SetDelimitedText("");
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, RefusesIndexesOutsideTheList) {
  StringList list;
  list.Add("a");
  EXPECT_THROW(list.Get(1), std::out_of_range);
  EXPECT_THROW(list.Get(-1), std::out_of_range);
  EXPECT_THROW(list.Put(5, "x"), std::out_of_range);
  EXPECT_THROW(list.Insert(3, "x"), std::out_of_range);
  // Inserting at an index equal to Count (here 1) appends, while Insert(3) past the end throws.
  EXPECT_NO_THROW(list.Insert(1, "end"));
}

}  // namespace
}  // namespace kesu
