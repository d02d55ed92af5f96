// Whole text screens saved and restored as menus and dialogs open over each other.
#pragma once
#include "core/ui_state.h"
#include "machine/machine.h"

namespace tbx {

// Saves rows 1 to 25; with four screens saved already, plays the warning tune instead.
void PushScreen(Machine& machine, ScreenStack& stack);
// Restores the last saved screen; with none saved, plays the warning tune instead.
void PopScreen(Machine& machine, ScreenStack& stack);

// Whether a screen mode has the 28-row text screen for its long lists: only VGA (mode 12).
bool HasTallText(int screenMode);

// Switches the text screen to 28 rows (the tall lists of a VGA display).
void SetTallTextMode(Machine& machine);

}  // namespace tbx
