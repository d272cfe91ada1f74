// Reference table access as the sizing page uses it: by row and column name,
// and the cost of giving a session its own copy of the tables.
#include <benchmark/benchmark.h>

#include "refdata/ReferenceTables.h"

namespace kesu {
namespace {

void BM_TableLookupByName(benchmark::State& state) {
  const auto& seats = ReferenceTables::Shipped().CharseatsDataSet;
  int row = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(seats.Number(row, "XT100PCT"));
    row = row % seats.RowCount() + 1;
  }
}
BENCHMARK(BM_TableLookupByName);

void BM_TableLookupByIndex(benchmark::State& state) {
  const auto& seats = ReferenceTables::Shipped().CharseatsDataSet;
  const int column = seats.ColumnIndex("XT100PCT");
  int row = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(seats.Number(row, column));
    row = row % seats.RowCount() + 1;
  }
}
BENCHMARK(BM_TableLookupByIndex);

void BM_SessionCopyOfTables(benchmark::State& state) {
  const auto& shipped = ReferenceTables::Shipped();
  for (auto _ : state) {
    ReferenceTables copy = shipped;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_SessionCopyOfTables);

}  // namespace
}  // namespace kesu
