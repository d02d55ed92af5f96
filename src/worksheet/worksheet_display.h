// "Display Worksheet": the worksheet as a grid the user scrolls, after a choice of orientation.
#pragma once
#include "core/program.h"
#include "machine/keyboard.h"
#include "worksheet/worksheet_view.h"

namespace tbx {

// Asks for the orientation, then shows the grid until Esc or Enter; the screen is back as it
// was when it returns.
void DisplayWorksheet(Program& program);

// The grid's keys but Esc and Enter, which end a showing: each moves the view and draws what
// it changed. For a screen that shows the grid under a key loop of its own.
void HandleGridKey(Program& program, WorksheetView& view, const KeyRead& key);

}  // namespace tbx
