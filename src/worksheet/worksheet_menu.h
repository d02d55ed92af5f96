// The menus of the worksheet: the Worksheet Menu the user stays in until the worksheet is
// given up, its Manipulation Menu and the display options.
#pragma once
#include <optional>
#include <string>

#include "core/program.h"

namespace tbx {

// Runs the Worksheet Menu over the worksheet just built; returns once the user has confirmed
// that it may be erased (the caller then releases it).
void WorksheetMenu(Program& program);

// The display options: 1 the number of decimals, 2 the column width, 3 the stub width.
constexpr int kDecimalsOption = 1, kColumnWidthOption = 2, kStubWidthOption = 3;

// What an answer to the prompt of an option sets it to: nothing for an empty answer or Esc,
// the number otherwise (rounded); a number outside the option's bounds, or an answer that is
// not a number, leaves "Incorrect value" on the message line and changes nothing.
std::optional<int> OptionAnswer(ProgramState& state, int option, const std::string& answer);

// Sets an option to an accepted value. A change of decimals moves columnWidth one step with
// it, up while below 16 or down while above 8, so the whole part keeps its room.
void ApplyOption(ProgramState& state, int option, int value);

}  // namespace tbx
