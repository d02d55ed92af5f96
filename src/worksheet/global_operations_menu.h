// The Global Operations menu of the Worksheet Manipulation Menu.
#pragma once
#include "core/program.h"

namespace tbx {

// Runs the menu until its first item or Esc: percentages of an area or of a characteristic
// chosen from a pick list, N/A cells replaced by a typed number, and, while it is possible,
// the undo of the last percentages. Messages are left on the message line.
void GlobalOperations(Program& program);

}  // namespace tbx
