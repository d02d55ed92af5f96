// The opening screen in a graphics mode: the maker's emblem in the top-left corner and its
// wordmark near the bottom, on the background colour; start-up writes the banner and the
// language prompt over it.
#pragma once
#include "machine/machine.h"

namespace tbx {

// The maker's name, on the wordmark's first text row.
inline constexpr const char* kMakerName = "Meridane";

// Sets graphics mode 12, 9 or 2 and draws the title: the name in the foreground colour, the
// emblem in the symbol colour and grey, on the background colour given by its index (modes 9
// and 12; mode 2 has no colours). Draws nothing when the display refuses the mode.
void TitleScreen(Machine& machine, int mode, int foreground, int symbolColour, int background);

}  // namespace tbx
