// The base of a test's own backend: it hands every call on to another backend, so the test
// overrides only the calls it watches or changes.
#pragma once
#include <cstdint>

#include "machine/machine.h"

namespace tbx {

class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(Backend& inner) : inner(inner) {}
  void Present(Machine& m) override { inner.Present(m); }
  void WaitForInput(Machine& m, int timeoutMs) override { inner.WaitForInput(m, timeoutMs); }
  void Pause(Machine& m, int milliseconds) override { inner.Pause(m, milliseconds); }
  void PollInput(Machine& m, int poll) override { inner.PollInput(m, poll); }
  int64_t NowMs() override { return inner.NowMs(); }
  bool SupportsMode(int mode) override { return inner.SupportsMode(mode); }
  bool HasMouse() override { return inner.HasMouse(); }
  bool HasTerminal() override { return inner.HasTerminal(); }
  void Suspend() override { inner.Suspend(); }
  void Resume() override { inner.Resume(); }

 protected:
  Backend& inner;
};

}  // namespace tbx
