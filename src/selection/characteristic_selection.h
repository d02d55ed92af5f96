// The lists through which the characteristics of the active table are marked: one per level of
// a table with dimensions, one for a flat table (the marks' rules: session/characteristic_marks.h).
#pragma once
#include <string_view>

#include "core/program.h"

namespace tbx {

// Marks items of one level of the active table in the pick list, headed by the level's
// dimension title (already in the text language).
void SelectLevelItems(Program& program, int level, std::string_view heading);

// Marks characteristics of a flat table and sets charSelectedCount to the number marked. With
// no descriptor file no list is shown (the message line says so) and the marks already there
// are counted.
void SelectFlatCharacteristics(Program& program);

}  // namespace tbx
