// The named colours of the screens, and the one rule for displays that show no colours.
#pragma once
#include <cstdint>

#include "machine/text_screen.h"

namespace tbx::palette {

constexpr uint8_t kPlain = MakeAttr(7, 0);       // grey on black
constexpr uint8_t kCursorBar = MakeAttr(0, 7);   // black on grey: the cursor bar, the menu bar
constexpr uint8_t kHighlight = MakeAttr(15, 0);  // white: a chosen item, the "==>" prompt
constexpr uint8_t kMark = MakeAttr(14, 0);       // yellow: marks, typed text, key names
constexpr uint8_t kListTitle = MakeAttr(3, 0);   // cyan: titles and hints of the lists
constexpr uint8_t kListEntry = MakeAttr(2, 0);   // green: entries of the lists
constexpr uint8_t kHelpKey = MakeAttr(11, 0);    // light cyan: "F1"
constexpr uint8_t kCount = MakeAttr(6, 0);       // brown: the "# Selected" figure

// Colours are set on EGA and VGA displays only (screen modes above 2); the others keep the
// colour in force.
constexpr bool ShowsColours(int screenMode) {
  return screenMode > 2;
}

// attr on a display that shows colours, else the colour in force.
inline uint8_t DisplayAttr(int screenMode, const TextScreen& screen, uint8_t attr) {
  return ShowsColours(screenMode) ? attr : CurrentAttr(screen);
}

// A display with no graphics mode at all is monochrome: a coloured background shows as grey.
constexpr bool IsMonochrome(int screenMode) {
  return screenMode == 0;
}

}  // namespace tbx::palette
