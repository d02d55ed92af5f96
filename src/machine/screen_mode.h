// Setting a screen mode the display may refuse.
#pragma once
#include "machine/machine.h"

namespace tbx {

// Sets screen mode 0 (80-column text) or a graphics mode (2, 9, 12). Returns 0 when the
// display can present the mode, else a failure number, and the mode is left as it was.
int SetScreenModeChecked(Machine& machine, int mode);

}  // namespace tbx
