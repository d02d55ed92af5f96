// A backend with no terminal: input from a key script, a clock the script moves, and the
// screen kept only in the machine (tests read it, --dump-screen writes it; the graphics
// screens go to TBX_PICTURES as they do on a terminal).
#pragma once
#include <cstddef>

#include "host/key_script.h"
#include "machine/machine.h"
#include "host/png_picture.h"

namespace tbx {

// Thrown when the program waits for input after the script's last event.
struct ScriptEnded {};

class HeadlessBackend : public Backend {
 public:
  // Also makes a signal that ends the program remove its pending replacements first.
  explicit HeadlessBackend(KeyScript script);
  void Present(Machine& machine) override;
  void WaitForInput(Machine& machine, int timeoutMs) override;
  // A key reader's look (timeoutMs 0) takes the next key or clock step but leaves a mouse
  // report for the pause that follows it, as a real mouse moves while the program pauses; a
  // wait takes the next event of any kind, and one with a time-out lets that time pass once
  // the script has ended. One event per call either way; an <Interrupt> comes as Esc.
  void Pause(Machine& machine, int milliseconds) override;
  // Takes the next event only when it is an <Interrupt> for this poll or an earlier one.
  void PollInput(Machine& machine, int poll) override;
  int64_t NowMs() override { return clockMs_; }
  bool SupportsMode(int mode) override;
  bool HasMouse() override { return true; }
  void Suspend() override {}
  void Resume() override {}

  int presentCount() const { return presentCount_; }
  bool finished() const { return next_ >= script_.events.size(); }

 private:
  void Apply(Machine& machine, const ScriptEvent& event);
  bool NextIsMouse() const;

  KeyScript script_;
  size_t next_ = 0;
  int64_t clockMs_ = 12 * 3600 * 1000;  // the session starts at noon
  int presentCount_ = 0;
  PictureRecorder pictures_ = PictureRecorder::FromEnvironment();
};

}  // namespace tbx
