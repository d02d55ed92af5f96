// The cost of the column list's operations on the largest worksheet the cell budget holds: 90
// areas by 89 characteristics. Each column holds the areas in another order, so every ranking
// reorders the rows, all 90 cells of each exchanged row moving with it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/program_state.h"
#include "worksheet/column_operations.h"
#include "worksheet/worksheet_builder.h"

namespace tbx {
namespace {

constexpr int kAreas = 90;
constexpr int kCharacteristics = 89;
static_assert((kAreas + 1) * (kCharacteristics + 1) <= kWorksheetCellBudget);

Worksheet FullSheet() {
  Worksheet sheet;
  AllocateWorksheet(sheet, kAreas, kCharacteristics);
  sheet.rowCount = kAreas;
  sheet.colCount = kCharacteristics;
  for (int r = 1; r <= kAreas; ++r)
    sheet.rowLabels[r] = std::to_string(35000 + r) + "- Census subdivision " + std::to_string(r);
  for (int c = 1; c <= kCharacteristics; ++c)
    sheet.colLabels[c] = "Population by age group " + std::to_string(c);
  for (int r = 1; r <= kAreas; ++r)
    for (int c = 1; c <= kCharacteristics; ++c)
      SheetCell(sheet, r, c) = (r * (2 * c + 1)) % 97 - 40;
  return sheet;
}

// Ranks by the next column each time, so no ranking finds its rows in order already.
void BM_Rank(benchmark::State& state) {
  Worksheet sheet = FullSheet();
  int column = 0;
  for (auto _ : state) {
    column = column % kCharacteristics + 1;
    RankRows(sheet, column);
    benchmark::DoNotOptimize(sheet.cells.data());
  }
}
BENCHMARK(BM_Rank)->Unit(benchmark::kMicrosecond);

void BM_SortByName(benchmark::State& state) {
  Worksheet sheet = FullSheet();
  int column = 0;
  for (auto _ : state) {
    state.PauseTiming();
    column = column % kCharacteristics + 1;
    RankRows(sheet, column);
    state.ResumeTiming();
    SortRowsByName(sheet, 5);
    benchmark::DoNotOptimize(sheet.cells.data());
  }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMicrosecond);

// An expression of eight operands over every row.
void BM_ComputeColumn(benchmark::State& state) {
  const Worksheet sheet = FullSheet();
  ProgramState programState;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeColumn(programState, sheet, "(#1+#2)*#3-#4/(#5+#6)*(#7-#8)"));
  }
}
BENCHMARK(BM_ComputeColumn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tbx
