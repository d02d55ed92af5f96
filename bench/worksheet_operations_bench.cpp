// The cost of the column list's operations on the largest worksheet the cell budget holds: 90
// areas by 89 characteristics. Each column holds the areas in another order, so every ranking
// reorders the rows, all 90 cells of each exchanged row moving with it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/program_state.h"
#include "support/largest_worksheet.h"
#include "worksheet/column_operations.h"

namespace tbx {
namespace {

// Values with negatives, zeros and repeats, so that ranking has ties to keep in order.
double MixedValue(int r, int c) {
  return (r * (2 * c + 1)) % 97 - 40;
}

// Ranks by the next column each time, so no ranking finds its rows in order already.
void BM_Rank(benchmark::State& state) {
  Worksheet sheet = LargestWorksheet(MixedValue);
  int column = 0;
  for (auto _ : state) {
    column = column % kLargestSheetCharacteristics + 1;
    RankRows(sheet, column);
    benchmark::DoNotOptimize(sheet.cells.data());
  }
}
BENCHMARK(BM_Rank)->Unit(benchmark::kMicrosecond);

void BM_SortByName(benchmark::State& state) {
  Worksheet sheet = LargestWorksheet(MixedValue);
  int column = 0;
  for (auto _ : state) {
    state.PauseTiming();
    column = column % kLargestSheetCharacteristics + 1;
    RankRows(sheet, column);
    state.ResumeTiming();
    SortRowsByName(sheet, 5);
    benchmark::DoNotOptimize(sheet.cells.data());
  }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMicrosecond);

// An expression of eight operands over every row.
void BM_ComputeColumn(benchmark::State& state) {
  const Worksheet sheet = LargestWorksheet(MixedValue);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeColumn(sheet, "(#1+#2)*#3-#4/(#5+#6)*(#7-#8)"));
  }
}
BENCHMARK(BM_ComputeColumn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tbx
