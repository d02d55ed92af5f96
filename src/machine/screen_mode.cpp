#include "machine/screen_mode.h"

#include "machine/fatal.h"

namespace tbx {

// A mode set starts afresh: the text screen is cleared, and a graphics mode starts with its
// pixels, palette and text cleared too. The text screen printed on in a graphics mode shows
// over the picture.
int SetScreenModeChecked(Machine& m, int mode) {
  bool known = mode == 0 || mode == 2 || mode == 9 || mode == 12;
  bool shown = mode == 0 || (m.backend && m.backend->SupportsMode(mode));
  m.files.errorCode = known && shown ? 0 : failure::kIllegalFunctionCall;
  if (m.files.errorCode == 0) {
    m.videoMode = mode;
    if (mode != 0) SetGraphicsMode(m.graphics, mode);
    SetTextRows(m.screen, 25);
  }
  return m.files.errorCode;
}

}  // namespace tbx
