#include "platform/machine.h"

namespace tbx {

void PumpInput(Machine& m, int timeoutMs) {
  if (!m.backend) return;
  m.backend->Present(m);
  m.backend->WaitForInput(m, timeoutMs);
}

int64_t NowMs(Machine& m) { return m.backend ? m.backend->NowMs() : 0; }

}  // namespace tbx
