#include "retrieval/cell_odometer.h"

#include <algorithm>
#include <climits>

#include "core/selection_state.h"

namespace tbx {
namespace {

int16_t ElementAt(const std::vector<int16_t>& v, size_t i) {
  return i < v.size() ? v[i] : 0;
}

// The levels in the order they turn, outermost first: as the user took them up, then any
// never taken up. Zeros and repeats in levelOrder stand for no level.
std::vector<int> TurningOrder(const SelectionState& sel) {
  std::vector<int> order;
  auto add = [&](int level) {
    if (level >= 1 && level <= sel.levelCount &&
        std::find(order.begin(), order.end(), level) == order.end())
      order.push_back(level);
  };
  for (int k = 1; k <= sel.levelCount; ++k) add(ElementAt(sel.levelOrder, k));
  for (int level = 1; level <= sel.levelCount; ++level) add(level);
  return order;
}

std::vector<int16_t> SelectedItems(const SelectionState& sel, int level) {
  const int size = ElementAt(sel.levelSize, level);
  const int last = std::min<int>(size, static_cast<int>(sel.itemMarks.size()) - 1);
  std::vector<int16_t> items;
  for (int e = 1; e <= last; ++e)
    if ((sel.itemMarks[e] & LevelBit(level)) != 0) items.push_back(static_cast<int16_t>(e));
  return items;
}

std::vector<int16_t> SelectedCharacteristics(const SelectionState& sel) {
  std::vector<int16_t> items;
  for (size_t e = 1; e < sel.itemMarks.size(); ++e)
    if (sel.itemMarks[e] != 0) items.push_back(static_cast<int16_t>(e));
  return items;
}

// stride(L) = 1, stride(i - 1) = stride(i) x size(i): the last dimension of the table
// varies fastest within an area's block.
void SetStrides(CellOdometer& o, const SelectionState& sel) {
  o.stride.assign(sel.levelCount + 1, 0);
  int64_t step = 1;
  for (int level = sel.levelCount; level >= 1; --level) {
    o.stride[level] = step;
    step =
        std::min<int64_t>(step * std::max<int16_t>(ElementAt(sel.levelSize, level), 0), INT32_MAX);
  }
  o.cellsPerArea = static_cast<int32_t>(step);
}

// Position k steps to its next selected item; false, leaving it, when it is at its last.
bool StepPosition(CellOdometer& o, int k) {
  const std::vector<int16_t>& items = o.items[k];
  size_t& at = o.current[k];
  if (at + 1 >= items.size()) return false;
  o.indexOffset += (items[at + 1] - items[at]) * o.positionStride[k];
  ++at;
  return true;
}

int32_t ClampedIndex(int64_t indexOffset) {
  return static_cast<int32_t>(std::min<int64_t>(1 + indexOffset, INT32_MAX));
}

// Steps position k, of a table with dimensions, along its items at most room times, the index
// of each cell reached into indexes; returns how many it took.
int TakeItemRun(CellOdometer& o, int k, int32_t* indexes, int room) {
  const std::vector<int16_t>& items = o.items[k];
  size_t& at = o.current[k];
  const int64_t stride = o.positionStride[k];
  const int64_t others = o.indexOffset - (items[at] - 1) * stride;
  int taken = 0;
  for (; taken < room && at + 1 < items.size(); ++taken)
    indexes[taken] = ClampedIndex(others + (items[++at] - 1) * stride);
  o.indexOffset = others + (items[at] - 1) * stride;
  return taken;
}

}  // namespace

CellOdometer NewCellOdometer(const SelectionState& sel, bool flatTable) {
  CellOdometer o;
  o.flat = flatTable;
  o.level.push_back(0);
  o.items.emplace_back();
  if (flatTable) {
    o.level.push_back(0);
    o.items.push_back(SelectedCharacteristics(sel));
  } else {
    for (int level : TurningOrder(sel)) {
      o.level.push_back(level);
      o.items.push_back(SelectedItems(sel, level));
    }
    SetStrides(o, sel);
  }
  o.positionStride.assign(o.items.size(), 0);
  if (!flatTable)
    for (int k = 1; k <= PositionCount(o); ++k) o.positionStride[k] = o.stride[o.level[k]];
  RestartOdometer(o);
  return o;
}

int PositionCount(const CellOdometer& o) {
  return static_cast<int>(o.items.size()) - 1;
}

void RestartOdometer(CellOdometer& o) {
  o.current.assign(o.items.size(), 0);
  o.indexOffset = 0;
  o.emptyPosition = false;
  for (int k = 1; k <= PositionCount(o); ++k) {
    if (o.items[k].empty())
      o.emptyPosition = true;
    else
      o.indexOffset += (o.items[k][0] - 1) * o.positionStride[k];
  }
}

int16_t CurrentItem(const CellOdometer& o, int k) {
  if (k < 1 || k > PositionCount(o) || o.items[k].empty()) return 0;
  return o.items[k][o.current[k]];
}

int32_t CurrentCellIndex(const CellOdometer& o) {
  if (o.flat || PositionCount(o) == 0) return CurrentItem(o, 1);
  return o.emptyPosition ? 0 : ClampedIndex(o.indexOffset);
}

int AdvanceOdometer(CellOdometer& o) {
  for (int k = PositionCount(o); k >= 1; --k) {
    if (StepPosition(o, k)) return k;
    const std::vector<int16_t>& items = o.items[k];
    if (!items.empty()) o.indexOffset -= (items[o.current[k]] - items[0]) * o.positionStride[k];
    o.current[k] = 0;
  }
  return 1;
}

void TakeCellIndexes(CellOdometer& o, int32_t* indexes, int count) {
  const int innermost = PositionCount(o);
  const bool itemRuns = !o.flat && innermost > 0 && !o.emptyPosition;
  int i = 0;
  while (i < count) {
    indexes[i++] = CurrentCellIndex(o);
    // Along the innermost position's items in one loop, until it carries outward.
    if (itemRuns) i += TakeItemRun(o, innermost, indexes + i, count - i);
    AdvanceOdometer(o);
  }
}

}  // namespace tbx
