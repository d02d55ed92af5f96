#include "machine/machine.h"

#include "machine/graphics_text.h"

namespace tbx {

// Every few milliseconds still answers Esc at once.
constexpr auto kEscapeLookInterval = std::chrono::milliseconds(5);

void Backend::PollInput(Machine& m, int poll) {
  const auto now = std::chrono::steady_clock::now();
  if (poll > 1 && now < m.nextEscapeLook) return;
  m.nextEscapeLook = now + kEscapeLookInterval;
  Present(m);
  WaitForInput(m, 0);
  if (m.mouse.present) Pause(m, 0);  // a pause of no length takes one more mouse report
}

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
