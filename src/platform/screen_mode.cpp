/*
 * Changes the video mode only when the number is known and the backend can show it; a refusal
 * leaves the old mode standing.
 */
#include "platform/screen_mode.h"

#include "platform/fatal.h"

namespace tbx {

int SetScreenModeChecked(Machine& m, int mode) {
  bool known = mode == 0 || mode == 2 || mode == 9 || mode == 12;
  bool shown = mode == 0 || (m.backend && m.backend->SupportsMode(mode));
  m.files.errorCode = known && shown ? 0 : failure::kIllegalFunctionCall;
  if (m.files.errorCode == 0) {
    m.videoMode = mode;
    if (mode == 0) SetTextRows(m.screen, 25);
  }
  return m.files.errorCode;
}

}  // namespace tbx
