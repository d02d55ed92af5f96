// The rows that tell the user which keys do what.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "machine/text_screen.h"

namespace tbx {

struct LegendPart {
  std::string text;  // CP437
  uint8_t attr;
};

// The parts one after another on a row, the first at col.
void DrawKeyLegend(TextScreen& screen, int row, int col, const std::vector<LegendPart>& parts);

// "F1 = Help" in the middle of a row, as every list screen shows it.
void DrawHelpKeyLine(TextScreen& screen, const ProgramState& state, int row);

}  // namespace tbx
