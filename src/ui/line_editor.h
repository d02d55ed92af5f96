// The one-line editor behind every typed answer.
#pragma once
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace tbx {

// Writes the prompt at the cursor and edits a line in the field that follows it, maxWidth
// columns wide (0 or less: to the end of the line). The text holds at most maxLength
// characters, or as many as the field shows when maxLength is smaller; a longer text scrolls
// within the field, the cursor always in view. Enter ends the line; Esc clears a typed text,
// and on an empty one ends with the single character 27 as the result. Typing inserts or
// overtypes by the keyboard's insert state (the Ins key).
std::string EditLine(Machine& machine, std::string_view prompt, int maxWidth, int maxLength = 0);

}  // namespace tbx
