/*
 * Shows the machine's current picture on its backend before waiting there for input, and does
 * nothing when no backend is set.
 */
#include "platform/machine.h"

#include "platform/graphics_text.h"

namespace tbx {

void PumpInput(Machine& m, int timeoutMs) {
  if (!m.backend) return;
  if (m.videoMode != 0) {
    DrawPrintedText(m.graphics, m.screen);
    m.shownGraphics = m.graphics;
  }
  m.backend->Present(m);
  m.backend->WaitForInput(m, timeoutMs);
}

int64_t NowMs(Machine& m) { return m.backend ? m.backend->NowMs() : 0; }

}  // namespace tbx
