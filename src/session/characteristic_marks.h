// The marks on the characteristics of the active table. A table with dimensions is marked one
// level at a time, each level owning one bit of every element of itemMarks; a flat table is
// marked in one list, one whole element per characteristic. The rules here are those of the
// screens' lists and of the session alike.
#pragma once
#include <string>
#include <vector>

#include "core/contexts.h"
#include "core/result.h"

namespace tbx {

// The last index of itemMarks: the most characteristics a flat table's list may mark.
int UpperMarkIndex(const SelectionState& sel);

// The items a level's list may show and mark: the level's size, within itemMarks.
int LevelItemLimit(const SelectionState& sel, int level);

// Remembers a level in levelOrder the first time it is taken up; the cells follow that order.
void RecordLevelOrder(SelectionState& sel, int level);

// Marks item k of a level, and the level in the summary element 0.
void MarkLevelItem(SelectionState& sel, int level, int item);

// The items a level's list shows: the lines of its descriptor file (opened, or rewound when
// open) for elements 1..LevelItemLimit, fewer when the file ends before; element 0 unused.
std::vector<std::string> ReadLevelItems(const DataContext& data, int level);

// The descriptions of a flat table's characteristics (elements 1..UpperMarkIndex), read from
// the start of its descriptor file, the longest line's length kept for the print image. With
// no descriptor file there are none: OpenFlatFile's error. A file shorter than the table ends
// the work.
Result<std::vector<std::string>> ReadFlatDescriptions(const DataContext& data);

// charSelectedCount of a flat table: the characteristics marked.
void CountFlatSelections(const DataContext& data);

// The counts of a table with dimensions, from itemMarks: levelSelectedCount per level,
// charSelectedCount their product (the cells per area retrieved) and charItemsSelectedTotal
// their sum (the labels needed).
void CountLevelSelections(const DataContext& data);

}  // namespace tbx
