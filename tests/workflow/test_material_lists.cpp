/*
 * Builds the shipped reference tables into per-session fluid lists and property tables, then
 * checks row counts, sample cells, and how rebuilds and copies behave.
 * PopulateMaterialDataStringlists fills four TMatData records (liquid, gas, steam and one named
 * mk) through a FluidLists of references, and PopulateProperties fills fixed water and air tables.
 * A rebuild resets the built-in columns but leaves the Fluid column as it was. Two sessions built
 * from the same tables keep separate lists.
 */
#include <gtest/gtest.h>

#include "workflow/MaterialLists.h"

namespace kesu {
namespace {

struct Lists {
  TMatData liq, gas, steam, mk;
  // refs is declared last so that the four records it refers to are already constructed when it
  // is.
  FluidLists refs{liq, gas, steam, mk};
};

TEST(PopulateMaterialDataStringlists, BuildsTheBuiltInRowsAsText) {
  Lists l;
  PopulateMaterialDataStringlists(ReferenceTables::Shipped(), l.refs);
  ASSERT_EQ(l.liq.Name.Count(), 37);
  EXPECT_EQ(l.liq.Name.Get(0), "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(l.liq.VapPress.Get(0), "0.26");
  EXPECT_EQ(l.liq.CritTemp.Get(16), "1.161");  // Glycol
  EXPECT_EQ(l.liq.Temperature.Get(0), "60");
  EXPECT_EQ(l.liq.Scale.Get(0), "-1");
  EXPECT_EQ(l.liq.NonAmbient.Get(0), "0");
  EXPECT_EQ(l.liq.Compress.Count(), 0);  // liquids get no Compress entry
  ASSERT_EQ(l.gas.Name.Count(), 33);
  EXPECT_EQ(l.gas.SG.Get(16), "0.0695");  // Hydrogen
  EXPECT_EQ(l.gas.Compress.Count(), 33);
  ASSERT_EQ(l.steam.Name.Count(), 1);
  EXPECT_EQ(l.steam.Name.Get(0), "Steam");
  EXPECT_EQ(l.steam.Temperature.Get(0), "212");
  ASSERT_EQ(l.mk.Name.Count(), 2);
  EXPECT_EQ(l.mk.Name.Get(1), "Nitrogen");
  EXPECT_EQ(l.mk.SpecHeat.Get(1), "1.407");
}

TEST(PopulateMaterialDataStringlists, ARebuildGivesTheSameRowsAndLeavesFluidAlone) {
  Lists l;
  l.gas.Fluid.Add("2");
  PopulateMaterialDataStringlists(ReferenceTables::Shipped(), l.refs);
  // The inserted row would make the gas Name column 34 rows long; after the two rebuilds it is 33
  // again, so a rebuild replaces the rows rather than appending to them.
  l.gas.Name.Insert(0, "(USR) Air @ 150°F");
  PopulateMaterialDataStringlists(ReferenceTables::Shipped(), l.refs);
  PopulateMaterialDataStringlists(ReferenceTables::Shipped(), l.refs);
  for (const StringList* column :
       {&l.gas.Name, &l.gas.SG, &l.gas.Compress, &l.gas.Scale, &l.gas.Superheatfactor}) {
    EXPECT_EQ(column->Count(), 33);
  }
  EXPECT_EQ(l.gas.Name.Get(0), "Air @ Ambient Temp (40 - 100 deg F)");
  // Fluid held one entry before the first build and still holds one afterwards, so the build does
  // not touch that column.
  EXPECT_EQ(l.gas.Fluid.Count(), 1);
  EXPECT_EQ(l.liq.Name.Count(), 37);
  EXPECT_EQ(l.steam.Name.Count(), 1);
  EXPECT_EQ(l.mk.Name.Count(), 2);
}

TEST(PopulateProperties, CopiesTheThirtyThreeRows) {
  TWaterPropTable water{};
  TAirPropTable air{};
  PopulateProperties(ReferenceTables::Shipped(), water, air);
  EXPECT_EQ(water[0].DegreesF, 32);
  EXPECT_EQ(water[19].DegreesF, 212);
  EXPECT_EQ(water[19].VP, 14.7);
  EXPECT_EQ(water[32].SG, 0.44);
  EXPECT_EQ(air[32].DegreesF, 700);
  EXPECT_EQ(air[32].Visc, 0.031);
}

}  // namespace
}  // namespace kesu

namespace kesu {
namespace {

TEST(PopulateMaterialDataStringlists, ListsOfTwoSessionsStayApartWhenOneChanges) {
  TMatData aLiq, aGas, aSteam, aMk, bLiq, bGas, bSteam, bMk;
  PopulateMaterialDataStringlists(ReferenceTables::Shipped(), {aLiq, aGas, aSteam, aMk});
  PopulateMaterialDataStringlists(ReferenceTables::Shipped(), {bLiq, bGas, bSteam, bMk});
  aLiq.Name.Insert(0, "(USR) Water @ 150°F");
  aLiq.SG.Put(0, "0.98");
  aGas.Name.Clear();
  // The second session keeps its 37 rows and a first SG of "1" after the first session's insert,
  // put and clear.
  EXPECT_EQ(bLiq.Name.Count(), 37);
  EXPECT_EQ(bLiq.Name.Get(0), "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(bLiq.SG.Get(0), "1");
  EXPECT_EQ(bGas.Name.Count(), 33);
  // A copy inside the session still shares the changed list.
  const StringList copy = aLiq.Name;
  aLiq.Name.Add("Brine");
  // The copy was made before "Brine" was added and still sees it: 37 built-in rows, plus the
  // inserted "(USR) Water @ 150°F", plus "Brine" makes 39.
  EXPECT_EQ(copy.Count(), 39);
  // A rebuild brings the built-in rows back.
  PopulateMaterialDataStringlists(ReferenceTables::Shipped(), {aLiq, aGas, aSteam, aMk});
  EXPECT_EQ(aLiq.Name.Get(0), "Water @ Ambient Temp (60-85 Deg. F)");
  EXPECT_EQ(aGas.Name.Count(), 33);
}

}  // namespace
}  // namespace kesu
