// Loading the current selection into the worksheet: the active table's selected cells of
// every selected area, with their labels, read from the data file.
#pragma once
#include <cstdint>
#include <optional>

namespace tbx {

struct Program;

// What BuildWorksheet reports; every result but kWorksheetBuilt leaves the worksheet empty
// and its reason on the message line.
constexpr int kWorksheetBuilt = 0;
constexpr int kTooManyCells = 1;
constexpr int kNoDescriptorSpace = 2;
constexpr int kNoWorksheetData = 3;  // the data file cannot be opened

// The worksheet's cells take at most 65,528 bytes: 8,191 doubles, row 0 and column 0 included.
constexpr int32_t kWorksheetCellBudget = 8191;

// Labels share a fixed string space; the builder keeps room free in it for what the
// worksheet's operations add later.
constexpr int32_t kWorksheetStringSpace = 65536;

struct WorksheetBounds {
  int16_t rowCapacity = 0;
  int16_t colCapacity = 0;
};

// The capacities for a areas and k characteristics within a budget of cells: none when the
// (a + 1) x (k + 1) cells do not fit; otherwise the spare room of the budget is handed out a
// row and a column in turn until neither can grow.
std::optional<WorksheetBounds> FitWorksheet(int32_t a, int32_t k, int32_t cellBudget);

// Builds program.worksheet from the selection (geoSelectedCount areas, charSelectedCount
// characteristics) under a "Working..." notice. A warning that area names are cut or missing
// is left on the message line with kWorksheetBuilt.
int BuildWorksheet(Program& program);

}  // namespace tbx
