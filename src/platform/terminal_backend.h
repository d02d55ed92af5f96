// The machine presented on a real terminal through ncursesw: video memory drawn as Unicode
// cells in the terminal's colours, keys and mouse reports decoded from the raw bytes the
// terminal sends. The terminal is given back on every way out of the program and while the
// program is stopped (Ctrl+Z).
#pragma once
#include <array>
#include <deque>

#include "platform/machine.h"
#include "platform/terminal_input.h"

namespace tbx {

// Thrown when ncurses cannot drive the terminal that TERM names, or TERM is unset; nothing on
// the terminal has been changed.
struct UnusableTerminal {};

class TerminalBackend : public Backend {
 public:
  // Takes the terminal on stdin/stdout; throws UnusableTerminal when it cannot.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(Machine& machine) override;
  void WaitForInput(Machine& machine, int timeoutMs) override;
  void Pause(Machine& machine, int milliseconds) override;
  int64_t NowMs() override;
  bool SupportsMode(int mode) override;
  bool HasMouse() override;
  void Suspend() override;
  void Resume() override;

 private:
  void FollowSignals();
  void FollowJobControl();
  void FollowTerminalSize();
  void WaitForBiggerTerminal(int rows);
  void DrawScreen(const TextScreen& screen);
  void ReadInput();
  void ApplyQueuedInput(Machine& machine);
  void ApplyMouseReport(Machine& machine, const MouseReport& report);

  bool active = false;  // the terminal is ours (not suspended)
  bool askedToGrow = false;
  std::array<Cell, kMaxScreenRows * kScreenColumns> shadow{};  // what the terminal shows
  int shadowRows = 0;                                          // 0: nothing drawn yet
  TerminalDecoder decoder;
  std::deque<TerminalEvent> queued;  // decoded, not yet handed to the machine
  bool haveMousePosition = false;
  int lastMouseCol = 0;
  int lastMouseRow = 0;
};

}  // namespace tbx
