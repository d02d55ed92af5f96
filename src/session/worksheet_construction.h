// The current selection loaded into a worksheet record: the active table's selected cells of
// every selected area, with their labels, read from the data file. The worksheet's screens
// build theirs through it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "core/contexts.h"
#include "core/result.h"
#include "core/worksheet.h"

namespace tbx {

// The worksheet's cells take at most 65,528 bytes: 8,191 doubles, row 0 and column 0 included.
constexpr int32_t kWorksheetCellBudget = 8191;

// Labels share a fixed string space; the construction keeps room free in it for what the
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

// What is said of a worksheet built all the same: area names cut or left out for want of
// string space, a flat table's list of labels missing, cells a short data file gave as 0.
using WorksheetNote = std::optional<Error>;

// Builds sheet from the selection (geoSelectedCount areas, charSelectedCount
// characteristics), progress given per area read; the run-long decimals and column width
// widened for the values read. Fails, the sheet left empty, with kSelectionTooLarge ("Too many
// cells for worksheet"), kOutOfLabelSpace ("Not enough space for descriptors") or the data
// file's error.
Result<WorksheetNote> ConstructWorksheet(const SessionContext& records, Worksheet& sheet,
                                         const std::function<void(int)>& progress);

}  // namespace tbx
