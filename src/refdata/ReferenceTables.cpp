/*
 * Builds the shipped reference tables from typed struct rows by turning each row into a row of
 * variant cells. Each table is described by a list of column specs, each pairing a column name and
 * kind with a function that reads one field of a row. Build applies every spec to every row, so
 * column order follows the spec list and row order follows the source array. Shipped builds the
 * whole set on its first call and returns that one instance afterwards.
 */
#include "refdata/ReferenceTables.h"

#include <functional>
#include <span>
#include <string>

#include "calc/SteamTables.h"
#include "refdata/CatalogueRows.h"

namespace kesu {
namespace {

using Cell = ReferenceTable::Cell;

// One column of a table built from typed rows: its name, its kind and how to
// read it from a row.
template <class Row>
struct ColumnSpec {
  std::string name;
  bool isText;
  // Must return the variant alternative matching isText; a mismatch surfaces later as a
  // logic_error from Number or Text.
  std::function<Cell(const Row&)> read;
};

template <class Row>
ColumnSpec<Row> NumberColumn(std::string name, double Row::*member) {
  // The pointer to member is captured by value, and each call copies that field of the given row
  // into a double cell.
  return {std::move(name), false, [member](const Row& r) { return Cell{r.*member}; }};
}

template <class Row>
ColumnSpec<Row> TextColumn(std::string name, std::string_view Row::*member) {
  // The string_view field is copied into an owned std::string, so the table does not depend on how
  // long the source text lives.
  return {std::move(name), true, [member](const Row& r) { return Cell{std::string(r.*member)}; }};
}

template <class Row>
ReferenceTable Build(std::string name, std::span<const Row> rows,
                     const std::vector<ColumnSpec<Row>>& specs) {
  std::vector<ReferenceTable::Column> columns;
  columns.reserve(specs.size());
  // Columns are taken from the specs in the same order as the cells pushed below, so column i
  // names and types cell i of every row.
  for (const auto& spec : specs) columns.push_back({spec.name, spec.isText});
  std::vector<std::vector<Cell>> cells;
  cells.reserve(rows.size());
  for (const Row& row : rows) {
    // emplace_back returns the new empty row, which is then filled in place.
    std::vector<Cell>& out = cells.emplace_back();
    out.reserve(specs.size());
    for (const auto& spec : specs) out.push_back(spec.read(row));
  }
  // The constructor checks row widths again; here each row has exactly specs.size() cells by
  // construction.
  return ReferenceTable(std::move(name), std::move(columns), std::move(cells));
}

// Column name of a per-travel column: prefix + 10, 20 … + "PCT".
std::string TravelColumn(std::string_view prefix, std::size_t step) {
  // Example: prefix "CV" with step 0 gives "CV10PCT", and prefix "FL" with step 9 gives
  // "FL100PCT".
  return std::string(prefix) + std::to_string((step + 1) * 10) + "PCT";
}

ReferenceTable BuildCharseats() {
  // The final column order is SIZE, MAXCV, DESCR, CV10PCT to CV90PCT, FL10PCT to FL100PCT, then
  // XT10PCT to XT100PCT, for 32 columns.
  std::vector<ColumnSpec<CharseatRow>> specs{
      NumberColumn("SIZE", &CharseatRow::SIZE),
      NumberColumn("MAXCV", &CharseatRow::MAXCV),
      TextColumn("DESCR", &CharseatRow::DESCR),
  };
  // CV holds only 10 % to 90 % travel, so i runs from 0 to 8; the 100 % value is the MAXCV column.
  for (std::size_t i = 0; i + 1 < kTravelSteps; ++i) {
    specs.push_back(
        {TravelColumn("CV", i), false, [i](const CharseatRow& r) { return Cell{r.CV[i]}; }});
  }
  for (std::size_t i = 0; i < kTravelSteps; ++i) {
    // FL and XT have all ten steps, read from whichever shared set the row's set field selects
    // through FlXt.
    specs.push_back(
        {TravelColumn("FL", i), false, [i](const CharseatRow& r) { return Cell{r.FlXt().FL[i]}; }});
  }
  for (std::size_t i = 0; i < kTravelSteps; ++i) {
    specs.push_back(
        {TravelColumn("XT", i), false, [i](const CharseatRow& r) { return Cell{r.FlXt().XT[i]}; }});
  }
  // The row type is given explicitly because template deduction does not convert the std::array to
  // std::span<const Row>.
  return Build<CharseatRow>("CharseatsDataSet", kCharseatRows, specs);
}

// Both flow unit tables get the same three columns, whose names FlowUnitAt in Units.cpp reads.
ReferenceTable BuildFlowUnits(std::string name, std::span<const FlowUnitRow> rows) {
  return Build<FlowUnitRow>(
      std::move(name), rows,
      {TextColumn("LABEL", &FlowUnitRow::LABEL), NumberColumn("FMF", &FlowUnitRow::FMF),
       TextColumn("SHLABEL", &FlowUnitRow::SHLABEL)});
}

ReferenceTables BuildShipped() {
  ReferenceTables t;
  t.LiqDataSet = Build<LiquidRow>(
      "LiqDataSet", kLiquidRows,
      {TextColumn("DISPLAY_NA", &LiquidRow::DISPLAY_NA), NumberColumn("SG_LIQ", &LiquidRow::SG_LIQ),
       NumberColumn("CRIT_PRES", &LiquidRow::CRIT_PRES),
       NumberColumn("CRIT_TEMP", &LiquidRow::CRIT_TEMP), NumberColumn("VISC", &LiquidRow::VISC),
       NumberColumn("SPEC_HEAT", &LiquidRow::SPEC_HEAT),
       NumberColumn("VAP_PRES", &LiquidRow::VAP_PRES),
       NumberColumn("AMB_TEMP", &LiquidRow::AMB_TEMP)});
  t.GasDataSet = Build<GasRow>(
      "GasDataSet", kGasRows,
      {TextColumn("DISPLAY_NA", &GasRow::DISPLAY_NA), NumberColumn("SG_GAS", &GasRow::SG_GAS),
       NumberColumn("CRIT_PRES", &GasRow::CRIT_PRES), NumberColumn("CRIT_TEMP", &GasRow::CRIT_TEMP),
       NumberColumn("DENSITY", &GasRow::DENSITY), NumberColumn("MPA_S", &GasRow::MPA_S),
       NumberColumn("VISC", &GasRow::VISC), NumberColumn("SPEC_HEAT", &GasRow::SPEC_HEAT),
       NumberColumn("VAP_PRES", &GasRow::VAP_PRES), NumberColumn("AMB_TEMP", &GasRow::AMB_TEMP),
       NumberColumn("COMPRESS", &GasRow::COMPRESS)});
  t.SteamDataSet =
      Build<SteamSaturationRow>("SteamDataSet", kSteamSaturationTable,
                                {NumberColumn("ASTPABS", &SteamSaturationRow::ASTPABS),
                                 NumberColumn("ASTPGAUGE", &SteamSaturationRow::ASTPGAUGE),
                                 NumberColumn("ASTTEMP", &SteamSaturationRow::ASTTEMP)});
  t.WaterPropsDataSet = Build<WaterPropsRow>(
      "WaterPropsDataSet", kWaterPropsRows,
      {NumberColumn("DEGREESF", &WaterPropsRow::DEGREESF), NumberColumn("VP", &WaterPropsRow::VP),
       NumberColumn("VISC", &WaterPropsRow::VISC), NumberColumn("SG", &WaterPropsRow::SG)});
  t.AirPropsDataSet = Build<AirPropsRow>(
      "AirPropsDataSet", kAirPropsRows,
      {NumberColumn("DEGREESF", &AirPropsRow::DEGREESF), NumberColumn("VISC", &AirPropsRow::VISC)});
  t.OnOffDataSet = Build<OnOffRow>(
      "OnOffDataSet", kOnOffRows,
      {NumberColumn("SIZE", &OnOffRow::SIZE), TextColumn("SIZELABEL", &OnOffRow::SIZELABEL),
       NumberColumn("CV", &OnOffRow::CV), TextColumn("PORTSTYLE", &OnOffRow::PORTSTYLE)});
  t.CharseatsDataSet = BuildCharseats();
  t.PressureDataSet = Build<PressureUnitRow>(
      "PressureDataSet", kPressureUnitRows,
      {TextColumn("LABEL", &PressureUnitRow::LABEL), NumberColumn("PMF", &PressureUnitRow::PMF),
       TextColumn("UNITS", &PressureUnitRow::UNITS)});
  t.LiqFlowDataSet = BuildFlowUnits("LiqFlowDataSet", kLiquidFlowUnitRows);
  t.GasFlowDataSet = BuildFlowUnits("GasFlowDataSet", kGasFlowUnitRows);
  return t;
}

}  // namespace

const ReferenceTables& ReferenceTables::Shipped() {
  // A function-local static is initialised once, even under concurrent first calls; if
  // BuildShipped throws, the next call tries again.
  static const ReferenceTables shipped = BuildShipped();
  return shipped;
}

}  // namespace kesu
