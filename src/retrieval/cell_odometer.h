// The order in which the selected cells of an area come out: an odometer over the positions
// the user took the table's dimensions up in, the first one taken up turning slowest. The
// cell reader and the characteristic labels each run one, in step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tbx {

struct SelectionState;

struct CellOdometer {
  bool flat = false;  // a table without dimensions: one position, the characteristics
  // Per position 1..L (element 0 unused): the level it turns, its selected items in ascending
  // item number, and which of them is current.
  std::vector<int> level;
  std::vector<std::vector<int16_t>> items;
  std::vector<size_t> current;
  // Per level 1..L in the table's own order: the step of the cell index for one item.
  std::vector<int64_t> stride;
  int32_t cellsPerArea = 0;  // the product of the level sizes (flat tables: 0, left as it is)
  // Kept as the odometer turns, so that no cell sums over the positions: per position the
  // stride of its level (0 in a flat table), the sum of (item - 1) x stride over the positions,
  // and whether some position has no selected item.
  std::vector<int64_t> positionStride;
  int64_t indexOffset = 0;
  bool emptyPosition = false;
};

// The odometer of the active table's selection, at its first cell. A level missing from
// levelOrder (never taken up) follows the ones taken up, in table order, so that every level
// has a position.
CellOdometer NewCellOdometer(const SelectionState& selection, bool flatTable);

// Number of positions, L.
int PositionCount(const CellOdometer& odometer);

// Back to the first cell: every position at its lowest selected item.
void RestartOdometer(CellOdometer& odometer);

// The table cell index (from 1) of the current cell: 1 + the sum over the levels of
// (item - 1) x stride, or the characteristic's ordinal in a flat table. 0 when some position
// has no selected item, which no cell answers to.
int32_t CurrentCellIndex(const CellOdometer& odometer);

// The current item of position k (1..L); 0 when the position has none.
int16_t CurrentItem(const CellOdometer& odometer, int k);

// Moves to the next cell: the innermost position steps to its next selected item, running
// back to its first and carrying outward when it passes its last. Returns the outermost
// position that changed (1 after the last cell, where every position starts over).
int AdvanceOdometer(CellOdometer& odometer);

// The cell indexes of the next count cells, the current one first, into indexes (as many
// CurrentCellIndex and AdvanceOdometer calls would give them), moving past them.
void TakeCellIndexes(CellOdometer& odometer, int32_t* indexes, int count);

}  // namespace tbx
