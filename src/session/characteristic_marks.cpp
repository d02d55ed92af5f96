#include "session/characteristic_marks.h"

#include <algorithm>
#include <limits>

#include "database/descriptor_files.h"
#include "machine/fatal.h"

namespace tbx {
namespace {

int MarkedIn(const std::vector<int16_t>& marks, int first, int last, int16_t bit) {
  int marked = 0;
  for (int e = first; e <= last; ++e)
    if ((marks[e] & bit) != 0) ++marked;
  return marked;
}

}  // namespace

int UpperMarkIndex(const SelectionState& sel) {
  return static_cast<int>(sel.itemMarks.size()) - 1;
}

// A descriptor file can run past its dimension's item count (a stray last line, a file of
// another edition); an item beyond it is not a cell of the table, so a mark on it would be
// shown as selected and counted nowhere. itemMarks has no room past maxItemCount either.
int LevelItemLimit(const SelectionState& sel, int level) {
  return std::min<int>(sel.levelSize[level], UpperMarkIndex(sel));
}

void RecordLevelOrder(SelectionState& sel, int level) {
  for (int slot = 1; slot <= sel.levelCount; ++slot) {
    if (sel.levelOrder[slot] == level) return;
    if (sel.levelOrder[slot] == 0) {
      sel.levelOrder[slot] = static_cast<int16_t>(level);
      return;
    }
  }
}

void MarkLevelItem(SelectionState& sel, int level, int item) {
  sel.itemMarks[item] = static_cast<int16_t>(sel.itemMarks[item] | LevelBit(level));
  sel.itemMarks[0] = static_cast<int16_t>(sel.itemMarks[0] | LevelBit(level));
}

std::vector<std::string> ReadLevelItems(const DataContext& data, int level) {
  OpenLevelFile(data, level, false);
  std::vector<std::string> items(1);
  for (int k = 1; k <= LevelItemLimit(data.selection, level); ++k) {
    std::optional<std::string> line = ReadDescriptorLine(data, LevelFileNumber(level), k);
    if (!line) break;
    items.push_back(std::move(*line));
  }
  return items;
}

Result<std::vector<std::string>> ReadFlatDescriptions(const DataContext& data) {
  if (Result<void> opened = OpenFlatFile(data, false); !opened.ok()) return opened.error();
  const int n = UpperMarkIndex(data.selection);
  std::vector<std::string> items(n + 1);
  size_t longest = 0;
  for (int k = 1; k <= n; ++k) {
    std::optional<std::string> line = ReadDescriptorLine(data, kFlatDescriptorFile, k);
    // the file must describe every characteristic of the table
    if (!line) Fatal(failure::kInputPastEnd);
    longest = std::max(longest, line->size());
    items[k] = std::move(*line);
  }
  data.selection.longestDescription = static_cast<int16_t>(longest);
  return items;
}

void CountFlatSelections(const DataContext& data) {
  const SelectionState& sel = data.selection;
  data.selection.charSelectedCount = MarkedIn(sel.itemMarks, 1, UpperMarkIndex(sel), kWholeElement);
}

void CountLevelSelections(const DataContext& data) {
  SelectionState& sel = data.selection;
  // a table without levels has no cells to retrieve, not one
  int64_t product = sel.levelCount > 0 ? 1 : 0;
  int total = 0;
  for (int level = 1; level <= sel.levelCount; ++level) {
    const int marked = MarkedIn(sel.itemMarks, 1, LevelItemLimit(sel, level), LevelBit(level));
    sel.levelSelectedCount[level] = static_cast<int16_t>(marked);
    product = std::min<int64_t>(product * marked, std::numeric_limits<int32_t>::max());
    total += marked;
  }
  data.selection.charSelectedCount = static_cast<int32_t>(product);
  sel.charItemsSelectedTotal = static_cast<int16_t>(total);
}

}  // namespace tbx
