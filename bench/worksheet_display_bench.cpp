// The cost of one key of the worksheet's grid, from the key to the text screen updated, on the
// largest worksheet the cell budget holds: 90 areas by 89 characteristics, (90 + 1) x (89 + 1)
// = 8,190 cells. Down scrolls the rows a line and draws the one coming in, Right shifts the
// values a column and draws the one coming in with the headings and the legend, PgDn draws
// every value again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/program.h"
#include "support/largest_worksheet.h"
#include "worksheet/worksheet_display.h"
#include "worksheet/worksheet_grid.h"
#include "worksheet/worksheet_view.h"

namespace tbx {
namespace {

// The worksheet with the areas as rows, drawn from its first row and column.
struct Grid {
  std::unique_ptr<Program> program = std::make_unique<Program>();
  WorksheetView view;
};

std::unique_ptr<Grid> OpenFullGrid() {
  auto grid = std::make_unique<Grid>();
  Program& p = *grid->program;
  Worksheet& sheet = p.worksheet;
  sheet = LargestWorksheet(GrowingValue);
  MeasureLabels(sheet);
  sheet.justBuilt = true;
  p.state.screenMode = 9;
  p.state.columnWidth = 10;
  p.state.decimals = 1;
  p.state.activeTableTitle = "Population by age group";
  p.definition.codeWidth = 5;
  SettleStubWidth(p.state, p.worksheetDisplay, sheet, SheetOrientation::kGeographyAsRows);
  grid->view = OpenView(p.state, p.worksheetDisplay, sheet, p.definition.codeWidth);
  DrawGrid(p.machine.screen, {p.state, sheet, grid->view});
  return grid;
}

KeyRead Extended(uint8_t scanCode) {
  return {ExtendedKey(scanCode), 0};
}

// Presses a key per iteration; once the grid can go no further that way, Home and Home put it
// back at its first row and column, untimed.
void RunKey(benchmark::State& state, uint8_t scanCode, const ScrollWindow WorksheetView::*axis) {
  std::unique_ptr<Grid> grid = OpenFullGrid();
  Program& p = *grid->program;
  WorksheetView& v = grid->view;
  for (auto _ : state) {
    HandleGridKey(p, v, Extended(scanCode));
    benchmark::DoNotOptimize(p.machine.screen.cells.data());
    if (!CanScroll(v.*axis, 1)) {
      state.PauseTiming();
      HandleGridKey(p, v, Extended(scan::kHome));
      HandleGridKey(p, v, Extended(scan::kHome));
      state.ResumeTiming();
    }
  }
}

void BM_Down(benchmark::State& state) {
  RunKey(state, scan::kDown, &WorksheetView::rows);
}
BENCHMARK(BM_Down)->Unit(benchmark::kMicrosecond);

void BM_Right(benchmark::State& state) {
  RunKey(state, scan::kRight, &WorksheetView::cols);
}
BENCHMARK(BM_Right)->Unit(benchmark::kMicrosecond);

void BM_PageDown(benchmark::State& state) {
  RunKey(state, scan::kPgDn, &WorksheetView::rows);
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tbx
