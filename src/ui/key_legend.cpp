/*
 * Writes key legends as coloured parts side by side on one row.
 */
#include "ui/key_legend.h"

#include "ui/palette.h"

namespace tbx {

namespace {

constexpr int kHelpKeyCol = 36;

}  // namespace

void DrawKeyLegend(TextScreen& screen, int row, int col, const std::vector<LegendPart>& parts) {
  for (const LegendPart& part : parts) {
    WriteAt(screen, row, col, part.text, part.attr);
    // CP437 text has one byte per character, so its size is the number of columns to advance.
    col += static_cast<int>(part.text.size());
  }
}

void DrawHelpKeyLine(TextScreen& screen, const ProgramState& state, int row) {
  DrawKeyLegend(
      screen, row, kHelpKeyCol,
      {{"F1", palette::kHelpKey}, {Tr(state, " = Help", " = Aide"), palette::kListTitle}});
}

}  // namespace tbx
