// The cost of expressing the largest worksheet the cell budget holds, 90 areas by 89
// characteristics, as percentages of one characteristic: a division per cell, row by row,
// with each row's divisor kept in column 0. After the first pass the base column holds 100
// everywhere, so every later pass does the same work on values that stay where they are.
#include <benchmark/benchmark.h>

#include "core/worksheet.h"
#include "support/largest_worksheet.h"
#include "worksheet/global_operations.h"

namespace tbx {
namespace {

void BM_PercentOfCharacteristic(benchmark::State& state) {
  Worksheet sheet = LargestWorksheet(GrowingValue);
  for (auto _ : state) {
    ExpressAsPercentOfCharacteristic(sheet, 1);
    benchmark::DoNotOptimize(sheet.cells.data());
  }
}
BENCHMARK(BM_PercentOfCharacteristic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tbx
