/*
 * Checks the shipped reference tables, all read through the one instance that
 * ReferenceTables::Shipped() returns. The tests cover each table's row count, exact stored texts
 * and numbers, and column order. They also cover one-based row indexing and the exceptions it
 * throws outside the table. Last, they check that a copied ReferenceTables shares its row storage
 * with the shipped one.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "refdata/ReferenceTables.h"

namespace kesu {
namespace {

const ReferenceTables& Tables() {
  return ReferenceTables::Shipped();
}

TEST(ReferenceTables, HaveTheShippedRowCounts) {
  // Pairs each table with the row count it must have; the table's Name labels any failing line, so
  // a miscount points at its table.
  const std::pair<const ReferenceTable*, int> counts[] = {
      {&Tables().LiqDataSet, 37},       {&Tables().GasDataSet, 33},
      {&Tables().SteamDataSet, 67},     {&Tables().WaterPropsDataSet, 33},
      {&Tables().AirPropsDataSet, 33},  {&Tables().OnOffDataSet, 24},
      {&Tables().CharseatsDataSet, 66}, {&Tables().PressureDataSet, 10},
      {&Tables().LiqFlowDataSet, 9},    {&Tables().GasFlowDataSet, 24}};
  for (const auto& [table, rows] : counts) EXPECT_EQ(table->RowCount(), rows) << table->Name();
}

TEST(ReferenceTables, TextsAreKeptLetterForLetter) {
  const auto& liq = Tables().LiqDataSet;
  // Texts are compared byte for byte: stored spellings (row 7, row 26) and the leading blanks of
  // PORTSTYLE are kept exactly as the table holds them.
  EXPECT_EQ(liq.Text(1, "DISPLAY_NA"), "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(liq.Text(7, "DISPLAY_NA"), "Alochol, Methyl");
  EXPECT_EQ(liq.Text(26, "DISPLAY_NA"), "Napthalene");
  EXPECT_EQ(liq.Text(35, "DISPLAY_NA"), "Water");
  const auto& gas = Tables().GasDataSet;
  EXPECT_EQ(gas.Text(1, "DISPLAY_NA"), "Air @ Ambient Temp (40 - 100 deg F)");
  EXPECT_EQ(gas.Text(2, "DISPLAY_NA"), "Air @ Normal Temp (0 deg C)");
  EXPECT_EQ(gas.Text(3, "DISPLAY_NA"), "Unlisted Gas");
  EXPECT_EQ(gas.Text(4, "DISPLAY_NA"), "Air (Not at Ambient Temp)");
  const auto& onOff = Tables().OnOffDataSet;
  EXPECT_EQ(onOff.Text(1, "PORTSTYLE"), " Full Port");
  EXPECT_EQ(onOff.Text(2, "PORTSTYLE"), " Red. Port");
  EXPECT_EQ(onOff.Text(15, "SIZELABEL"), "FP 1.25 in");
  EXPECT_EQ(Tables().GasFlowDataSet.Text(14, "LABEL"), "Normal cubic centimeters per m");
  // The length check proves the label ends at the final "m", with nothing trimmed or padded around
  // its 30 characters.
  EXPECT_EQ(Tables().GasFlowDataSet.Text(14, "LABEL").size(), 30u);
}

TEST(ReferenceTables, TheTwoWaterRowsDifferOnlyInVapourPressure) {
  const auto& liq = Tables().LiqDataSet;
  // Rows 1 and 35 are both water; every numeric column must agree between them except VAP_PRES,
  // which is 0.26 in row 1 and 0 in row 35.
  for (const auto& column : liq.Columns()) {
    if (column.isText) continue;
    if (column.name == "VAP_PRES") {
      EXPECT_EQ(liq.Number(1, column.name), 0.26);
      EXPECT_EQ(liq.Number(35, column.name), 0);
    } else {
      EXPECT_EQ(liq.Number(1, column.name), liq.Number(35, column.name)) << column.name;
    }
  }
}

TEST(CharseatsDataSet, HasARoundPortForEachSizeWithItsFlXtSet) {
  const auto& seats = Tables().CharseatsDataSet;
  std::set<double> roundPortSizes;
  // Rows are one-based, so the loop runs from 1 to RowCount inclusive.
  for (int row = 1; row <= seats.RowCount(); ++row) {
    const bool roundPort = seats.Text(row, "DESCR") == "RND PORT";
    if (roundPort) roundPortSizes.insert(seats.Number(row, "SIZE"));
    // A row counts as a round port only if its DESCR is exactly "RND PORT"; every other row must
    // carry the other FL/XT triple (0.96, 0.75, 0.4).
    EXPECT_EQ(seats.Number(row, "FL10PCT"), roundPort ? 0.92 : 0.96) << row;
    EXPECT_EQ(seats.Number(row, "FL100PCT"), roundPort ? 0.5 : 0.75) << row;
    EXPECT_EQ(seats.Number(row, "XT100PCT"), roundPort ? 0.15 : 0.4) << row;
  }
  // The set drops repeated sizes, so this compares the 13 distinct sizes that have a round-port
  // row.
  EXPECT_EQ(roundPortSizes,
            (std::set<double>{0.25, 0.38, 0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3, 4, 6, 8}));
  for (int row : {1, 2, 6, 7}) EXPECT_EQ(seats.Number(row, "CV10PCT"), 0) << row;
  // The worked row: 2.50 in. "30 deg V".
  EXPECT_EQ(seats.Text(43, "DESCR"), "30 deg V");
  EXPECT_EQ(seats.Number(43, "CV80PCT"), 33.9);
  EXPECT_EQ(seats.Number(43, "CV90PCT"), 44.8);
  EXPECT_EQ(seats.Number(43, "MAXCV"), 54.2);
  EXPECT_EQ(seats.Number(66, "CV90PCT"), 7695.827);
}

TEST(ReferenceTable, ColumnsAreInTheirDeclaredOrder) {
  const auto& columns = Tables().CharseatsDataSet.Columns();
  // Three leading columns, nine CV columns at indexes 3 to 11, then two blocks of ten, ending with
  // XT100PCT at index 31: 32 in all.
  ASSERT_EQ(columns.size(), 3u + 9u + 10u + 10u);
  EXPECT_EQ(columns[0].name, "SIZE");
  EXPECT_EQ(columns[2].name, "DESCR");
  EXPECT_EQ(columns[3].name, "CV10PCT");
  EXPECT_EQ(columns[11].name, "CV90PCT");
  EXPECT_EQ(columns[12].name, "FL10PCT");
  EXPECT_EQ(columns[31].name, "XT100PCT");
}

TEST(ReferenceTable, RefusesRowsAndColumnsOutsideTheTable) {
  const auto& liq = Tables().LiqDataSet;
  EXPECT_THROW(liq.Number(0, "SG_LIQ"), std::out_of_range);
  // Row 38 is one past the 37 liquid rows.
  EXPECT_THROW(liq.Number(38, "SG_LIQ"), std::out_of_range);
  EXPECT_THROW(liq.Number(1, "SG_GAS"), std::out_of_range);
  // std::out_of_range derives from std::logic_error, so this check and the next only show that
  // some logic_error is thrown for a column of the wrong kind.
  EXPECT_THROW(liq.Number(1, "DISPLAY_NA"), std::logic_error);
  EXPECT_THROW(liq.Text(1, "SG_LIQ"), std::logic_error);
}

TEST(ReferenceTables, ASessionCopySharesTheRowsAndReadsTheSame) {
  const ReferenceTables copy = Tables();
  // Addresses are compared, not values: the copy must return the very string object of the shipped
  // table, showing that the rows are shared rather than duplicated.
  EXPECT_EQ(&copy.LiqDataSet.Text(1, "DISPLAY_NA"), &Tables().LiqDataSet.Text(1, "DISPLAY_NA"));
  EXPECT_EQ(copy.GasDataSet.Number(33, "SPEC_HEAT"), 1.66);
}

}  // namespace
}  // namespace kesu
