// The main loop: the menu bar with its four menus, the order in which the steps must be
// taken, and the dispatch of every menu action.
#pragma once
#include "core/program.h"

namespace tbx {

// Runs the menus until the user chooses "Exit this program".
void RunMainMenu(Program& program);

}  // namespace tbx
