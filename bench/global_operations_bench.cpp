// The cost of expressing the largest worksheet the cell budget holds, 90 areas by 89
// characteristics, as percentages of one characteristic: a division per cell, row by row,
// with each row's divisor kept in column 0. After the first pass the base column holds 100
// everywhere, so every later pass does the same work on values that stay where they are.
#include <benchmark/benchmark.h>

#include "core/worksheet.h"
#include "worksheet/global_operations.h"
#include "worksheet/worksheet_builder.h"

namespace tbx {
namespace {

constexpr int kAreas = 90;
constexpr int kCharacteristics = 89;
static_assert((kAreas + 1) * (kCharacteristics + 1) <= kWorksheetCellBudget);

Worksheet FullWorksheet() {
  Worksheet sheet;
  AllocateWorksheet(sheet, kAreas, kCharacteristics);
  sheet.rowCount = kAreas;
  sheet.colCount = kCharacteristics;
  for (int r = 1; r <= kAreas; ++r)
    for (int c = 1; c <= kCharacteristics; ++c) SheetCell(sheet, r, c) = r * 1234.5 + c / 10.0;
  return sheet;
}

void BM_PercentOfCharacteristic(benchmark::State& state) {
  Worksheet sheet = FullWorksheet();
  for (auto _ : state) {
    ExpressAsPercentOfCharacteristic(sheet, 1);
    benchmark::DoNotOptimize(sheet.cells.data());
  }
}
BENCHMARK(BM_PercentOfCharacteristic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tbx
