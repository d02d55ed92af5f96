#include "selection/characteristic_selection.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "database/descriptor_files.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "ui/pick_list.h"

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

void SelectLevelItems(Program& p, int level, std::string_view heading) {
  OpenLevelFile(DataOf(p), level, false);
  const int file = LevelFileNumber(level);
  const int limit = LevelItemLimit(p.selection, level);
  std::vector<std::string> items(1);
  for (int k = 1; k <= limit; ++k) {
    std::optional<std::string> line = ReadDescriptorLine(DataOf(p), file, k);
    if (!line) break;
    items.push_back(std::move(*line));
  }
  PickList(UiOf(p), {.items = &items,
                     .marks = &p.selection.itemMarks,
                     .count = static_cast<int16_t>(items.size() - 1),
                     .markBit = LevelBit(level),
                     .titleEnglish = heading,
                     .titleFrench = heading});
}

void SelectFlatCharacteristics(Program& p) {
  SelectionState& sel = p.selection;
  const int n = UpperMarkIndex(sel);
  if (OpenFlatFile(DataOf(p), false)) {
    std::vector<std::string> items(n + 1);
    size_t longest = 0;
    for (int k = 1; k <= n; ++k) {
      std::optional<std::string> line = ReadDescriptorLine(DataOf(p), kFlatDescriptorFile, k);
      // the file must describe every characteristic of the table
      if (!line) Fatal(failure::kInputPastEnd);
      longest = std::max(longest, line->size());
      items[k] = std::move(*line);
    }
    sel.longestDescription = static_cast<int16_t>(longest);
    const std::string english = Cp437("Select Characteristics"),
                      french = Cp437("Choix des caractéristiques");
    PickList(UiOf(p), {.items = &items,
                       .marks = &sel.itemMarks,
                       .count = static_cast<int16_t>(n),
                       .markBit = kWholeElement,
                       .titleEnglish = english,
                       .titleFrench = french});
  }
  p.state.charSelectedCount = MarkedIn(sel.itemMarks, 1, n, kWholeElement);
}

void CountLevelSelections(Program& p) {
  SelectionState& sel = p.selection;
  // a table without levels has no cells to retrieve, not one
  int64_t product = sel.levelCount > 0 ? 1 : 0;
  int total = 0;
  for (int level = 1; level <= sel.levelCount; ++level) {
    const int marked = MarkedIn(sel.itemMarks, 1, LevelItemLimit(sel, level), LevelBit(level));
    sel.levelSelectedCount[level] = static_cast<int16_t>(marked);
    product = std::min<int64_t>(product * marked, std::numeric_limits<int32_t>::max());
    total += marked;
  }
  p.state.charSelectedCount = static_cast<int32_t>(product);
  sel.charItemsSelectedTotal = static_cast<int16_t>(total);
}

}  // namespace tbx
