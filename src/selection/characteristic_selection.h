// Marking the characteristics of the active table. A table with dimensions is marked one level
// at a time, each level owning one bit of every element of itemMarks; a flat table is marked in
// one list, one whole element per characteristic.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/program.h"

namespace tbx {

// The last index of itemMarks: the most characteristics a flat table's list may mark.
int UpperMarkIndex(const SelectionState& sel);

// The items a level's list may show and mark: the level's size, within itemMarks.
int LevelItemLimit(const SelectionState& sel, int level);

// Remembers a level in levelOrder the first time it is taken up; the cells follow that order.
void RecordLevelOrder(SelectionState& sel, int level);

// Marks items of one level of the active table in the pick list, headed by the level's
// dimension title (already in the text language).
void SelectLevelItems(Program& program, int level, std::string_view heading);

// Marks characteristics of a flat table and sets charSelectedCount to the number marked. With
// no descriptor file no list is shown ("SYST.ERR" is on the message line) and the marks
// already there are counted.
void SelectFlatCharacteristics(Program& program);

// The counts of a table with dimensions, from itemMarks: levelSelectedCount per level,
// charSelectedCount their product (the cells per area retrieved) and charItemsSelectedTotal
// their sum (the labels needed).
void CountLevelSelections(Program& program);

}  // namespace tbx
