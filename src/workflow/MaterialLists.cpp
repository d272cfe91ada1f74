/*
 * Fills a session's four fluid lists (liquids, gases, steam, MK) as parallel text columns, one row
 * per fluid, and keeps fluid names and the number of applied rows in bounds. When the session's
 * liquid and gas tables have the same rows as the shipped ones, each list's twelve built columns
 * share one process-wide copy that SharedLists builds once. Otherwise BuildLists writes the
 * session's own columns. Insert writes the same position in every column, and CountInsertedFluid
 * relies on that to drop the oldest applied row. PopulateProperties copies the water and air
 * property tables into fixed arrays.
 */
#include "workflow/MaterialLists.h"

#include <string>

#include "calc/NumberFormat.h"
#include "ui/Controls.h"
#include "ui/UserError.h"

namespace kesu {
namespace {

// The columns that the build fills; Fluid belongs to the user-fluid code.
constexpr std::size_t kBuiltColumns = 12;
// SharedLists stores columns by their index here, and PopulateMaterialDataStringlists assigns them
// back by the same index, so this one order ties the two together.
std::array<StringList*, kBuiltColumns> BuiltColumns(TMatData& m) {
  return {&m.Name,     &m.SG,         &m.CritPress,       &m.CritTemp,
          &m.Visc,     &m.SpecHeat,   &m.VapPress,        &m.Temperature,
          &m.Compress, &m.NonAmbient, &m.Superheatfactor, &m.Scale};
}

void ClearBuiltColumns(TMatData& m) {
  for (StringList* column : BuiltColumns(m)) column->Clear();
}

// A row as the list stores it: every value already text.
struct MatRow {
  std::string Name, SG, CritPress, CritTemp, Visc, SpecHeat, VapPress, Temperature, Scale;
  std::string Compress;  // empty: no entry (liquids)
  std::string NonAmbient, Superheatfactor;
};

void Insert(TMatData& m, int at, const MatRow& r) {
  m.Name.Insert(at, r.Name);
  m.SG.Insert(at, r.SG);
  m.CritPress.Insert(at, r.CritPress);
  m.CritTemp.Insert(at, r.CritTemp);
  m.Visc.Insert(at, r.Visc);
  m.SpecHeat.Insert(at, r.SpecHeat);
  m.VapPress.Insert(at, r.VapPress);
  m.Temperature.Insert(at, r.Temperature);
  m.Scale.Insert(at, r.Scale);
  // An empty Compress adds nothing. The liquids' Compress column therefore stays shorter than
  // Name, and its positions do not line up with the other columns.
  if (!r.Compress.empty()) m.Compress.Insert(at, r.Compress);
  m.NonAmbient.Insert(at, r.NonAmbient);
  m.Superheatfactor.Insert(at, r.Superheatfactor);
}

void AppendRow(TMatData& m, const MatRow& r) {
  Insert(m, m.Name.Count(), r);
}

// Builds the four lists' built-in rows from the tables.
void BuildLists(const ReferenceTables& tables, const FluidLists& lists) {
  const auto text = [](double v) { return FormatGeneral(v); };

  ClearBuiltColumns(lists.liquids);
  const ReferenceTable& liq = tables.LiqDataSet;
  // ReferenceTable rows are numbered from 1, so the loop runs from 1 to RowCount inclusive.
  for (int row = 1; row <= liq.RowCount(); ++row) {
    // The braced values fill MatRow in member order: the ninth goes to Scale, the tenth to
    // Compress (empty here), then NonAmbient and Superheatfactor.
    AppendRow(lists.liquids, {liq.Text(row, "DISPLAY_NA"), text(liq.Number(row, "SG_LIQ")),
                              text(liq.Number(row, "CRIT_PRES")),
                              text(liq.Number(row, "CRIT_TEMP")), text(liq.Number(row, "VISC")),
                              text(liq.Number(row, "SPEC_HEAT")), text(liq.Number(row, "VAP_PRES")),
                              text(liq.Number(row, "AMB_TEMP")), kTrueText, "", kFalseText, "1"});
  }

  ClearBuiltColumns(lists.gases);
  const ReferenceTable& gas = tables.GasDataSet;
  for (int row = 1; row <= gas.RowCount(); ++row) {
    AppendRow(lists.gases, {gas.Text(row, "DISPLAY_NA"), text(gas.Number(row, "SG_GAS")),
                            text(gas.Number(row, "CRIT_PRES")), text(gas.Number(row, "CRIT_TEMP")),
                            text(gas.Number(row, "VISC")), text(gas.Number(row, "SPEC_HEAT")),
                            text(gas.Number(row, "VAP_PRES")), text(gas.Number(row, "AMB_TEMP")),
                            kTrueText, text(gas.Number(row, "COMPRESS")), kFalseText, "1"});
  }

  ClearBuiltColumns(lists.steam);
  AppendRow(lists.steam,
            {"Steam", "1", "1", "1", "1", "1", "1", "212", kTrueText, "1", kFalseText, "1"});

  ClearBuiltColumns(lists.mk);
  // The columns were just cleared, so inserting at 0 and then at 1 leaves Natural Gas first and
  // Nitrogen second.
  Insert(lists.mk, 0,
         {"Natural Gas", "0.6", "493", "297", "0.012", "1.31", "7499", "60", kTrueText, "1",
          kFalseText, "1"});
  Insert(lists.mk, 1,
         {"Nitrogen", "0.97", "493", "297", "0.017", "1.407", "7499", "60", kTrueText, "1",
          kFalseText, "1"});
}

// The built-in rows of the shipped tables, built once per process. Every
// session's lists start from these shared, immutable columns and copy a
// column only when they change it (inserting a user fluid, say).
struct SharedLists {
  std::array<std::array<StringList::SharedEntries, kBuiltColumns>, 4> columns;

  explicit SharedLists(const ReferenceTables& tables) {
    TMatData liq, gas, steam, mk;
    BuildLists(tables, {liq, gas, steam, mk});
    TMatData* built[] = {&liq, &gas, &steam, &mk};
    for (std::size_t list = 0; list < 4; ++list) {
      const auto source = BuiltColumns(*built[list]);
      for (std::size_t c = 0; c < kBuiltColumns; ++c) {
        // Each built column is copied once into an immutable shared vector. The temporary TMatData
        // objects end with the constructor.
        columns[list][c] = std::make_shared<const std::vector<std::string>>(source[c]->Strings());
      }
    }
  }
};

}  // namespace

std::string_view FluidBaseName(std::string_view text) {
  constexpr std::string_view kUserPrefix = "(USR) ";
  if (text.starts_with(kUserPrefix)) text.remove_prefix(kUserPrefix.size());
  if (const std::size_t at = text.find('@'); at != std::string_view::npos) {
    // The character before '@' is cut as well. "(USR) Brine @ 70" loses its prefix to give "Brine
    // @ 70"; '@' sits at 6, so substr(0, 5) gives "Brine". A leading '@' gives an empty name.
    text = text.substr(0, at >= 1 ? at - 1 : 0);
  }
  return text;
}

void CheckFluidName(std::string_view text) {
  // The length is taken with ui::CharacterCount on the base name, not with the byte size of the
  // whole entry.
  const std::size_t length = ui::CharacterCount(FluidBaseName(text));
  if (length > kMaxFluidNameChars) {
    throw ui::TUserError("A fluid's name must be at most " + std::to_string(kMaxFluidNameChars) +
                         " characters long; this one has " + std::to_string(length) + ".");
  }
}

void CountInsertedFluid(TMatData& list) {
  ++list.InsertedFluids;
  // Counts up to kMaxInsertedFluids drop nothing. On the 51st insert, rows 0 to 49 hold the newest
  // fifty, so index 50 holds the oldest applied row.
  if (list.InsertedFluids <= kMaxInsertedFluids) return;
  // Every column got the new row at position 0, so the oldest applied row is
  // at the same position in each (a column shorter than that, Compress of
  // the liquids, say, has none to drop).
  const int oldest = kMaxInsertedFluids;
  for (StringList* column : BuiltColumns(list)) {
    if (column->Count() > oldest) column->Delete(oldest);
  }
  // Fluid is not among the built columns, so its row is dropped separately here.
  if (list.Fluid.Count() > oldest) list.Fluid.Delete(oldest);
  // After the drop, exactly kMaxInsertedFluids applied rows remain, so the count is set back to
  // the limit.
  list.InsertedFluids = kMaxInsertedFluids;
}

void PopulateMaterialDataStringlists(const ReferenceTables& tables, const FluidLists& lists) {
  for (TMatData* list : {&lists.liquids, &lists.gases, &lists.steam, &lists.mk}) {
    // Rebuilding discards any applied rows from the built columns, so the counts restart at zero.
    list->InsertedFluids = 0;
  }
  const ReferenceTables& shipped = ReferenceTables::Shipped();
  // Rows that differ from the shipped liquid or gas tables cannot use the shared copy, so this
  // session builds its own columns.
  if (!tables.LiqDataSet.SameRows(shipped.LiqDataSet) ||
      !tables.GasDataSet.SameRows(shipped.GasDataSet)) {
    BuildLists(tables, lists);
    return;
  }
  // The function-local static is built from the shipped tables on the first call that reaches
  // here. C++ makes that initialisation thread-safe.
  static const SharedLists shared(shipped);
  TMatData* targets[] = {&lists.liquids, &lists.gases, &lists.steam, &lists.mk};
  for (std::size_t list = 0; list < 4; ++list) {
    const auto columns = BuiltColumns(*targets[list]);
    for (std::size_t c = 0; c < kBuiltColumns; ++c)
      columns[c]->AssignShared(shared.columns[list][c]);
  }
}

void PopulateProperties(const ReferenceTables& tables, TWaterPropTable& water, TAirPropTable& air) {
  const ReferenceTable& w = tables.WaterPropsDataSet;
  const ReferenceTable& a = tables.AirPropsDataSet;
  for (int i = 0; i < kPropertyRows; ++i) {
    // Array index i takes table row i + 1, so i 0 reads row 1 and i 32 reads row 33.
    const int row = i + 1;
    water[static_cast<std::size_t>(i)] = {w.Number(row, "DEGREESF"), w.Number(row, "VP"),
                                          w.Number(row, "VISC"), w.Number(row, "SG")};
    air[static_cast<std::size_t>(i)] = {a.Number(row, "DEGREESF"), a.Number(row, "VISC")};
  }
}

}  // namespace kesu
