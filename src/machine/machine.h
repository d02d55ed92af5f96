// The emulated PC every routine of the program works on: text video memory, the key
// stream with its flag byte, the mouse driver, the speaker and the file table. A backend
// presents it (a real terminal, or a script for tests) and feeds it input.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "machine/dos_files.h"
#include "machine/framebuffer.h"
#include "machine/keys.h"
#include "machine/text_screen.h"

namespace tbx {

struct Machine;

struct KeyEvent {
  Key key;
  uint8_t modifiers = 0;  // shift, ctrl and alt bits of the flag byte while the key was struck
};

struct MouseDriver {
  bool present = false;
  int buttons = 0;  // 1 left, 2 right, 3 both
  int x = 0;        // driver units, 8 per character cell
  int y = 0;
};

struct Tone {
  int frequency = 0;  // 0 is a rest
  double milliseconds = 0;
};

struct Speaker {
  std::vector<Tone> log;  // every tone played, in order
  size_t announced = 0;   // tones the backend has already made audible
};

// What a backend does for the machine. Input arrives only inside WaitForInput, Pause and
// PollInput, so every routine sees a stable machine between its own reads.
class Backend {
 public:
  virtual ~Backend() = default;
  // Show the screen as it stands; called whenever the program is about to wait for input.
  virtual void Present(Machine& machine) = 0;
  // Moves pending input into the machine: keys into the queue, at most one mouse report into
  // the driver state. Waits up to timeoutMs for input (negative: until some arrives).
  virtual void WaitForInput(Machine& machine, int timeoutMs) = 0;
  // Lets a moment pass while the mouse driver follows the pointer.
  virtual void Pause(Machine& machine, int milliseconds) { WaitForInput(machine, milliseconds); }
  // A run's poll for Esc before one of its steps, `poll` counting the polls since the program
  // last read a key (1 for the first): moves what was typed meanwhile into the machine, never
  // waiting. By default it shows the screen and takes input as a wait of no length and a pause
  // do, but after the first poll only every few milliseconds, as a look at a terminal costs
  // far more than a step of a run.
  virtual void PollInput(Machine& machine, int poll);
  // Milliseconds since midnight.
  virtual int64_t NowMs() = 0;
  // Whether the display can present a screen mode (0 text, 2, 9, 12 graphics).
  virtual bool SupportsMode(int mode) = 0;
  virtual bool HasMouse() = 0;
  // Whether a person's terminal stands behind the display, for a program run from here (the
  // shell) to take while the machine is suspended.
  virtual bool HasTerminal() { return false; }
  // Give the terminal back (shell, fatal error, exit) and take it again.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
};

struct Machine {
  TextScreen screen;
  std::deque<KeyEvent> keys;
  uint8_t keyFlags = 0;  // the keyboard flag byte
  MouseDriver mouse;
  int readKeyButtons = 0;  // button state each key reader saw last, so a held button
  int pollKeyButtons = 0;  // gives one key
  int runPolls = 0;        // the run's polls for Esc since a key was last read
  // The default look for Esc looks again from this time on: real time, as a key script moves
  // the machine's clock only when it says.
  std::chrono::steady_clock::time_point nextEscapeLook;
  Speaker speaker;
  DosFiles files;
  int videoMode = 0;     // the screen mode last set
  Framebuffer graphics;  // the graphics modes' pixels; kept after a return to text
  Framebuffer shownGraphics;  // the last graphics screen shown; mode 0 while none has been
  Backend* backend = nullptr;
  // Opens the help topic of the current screen; set once the help viewer exists.
  std::function<void(Machine&)> onHelp;
};

// Shows the screen and gathers input; see Backend::WaitForInput. A graphics screen is shown
// with the text printed on it since it was last shown drawn into its pixels.
void PumpInput(Machine& machine, int timeoutMs);
int64_t NowMs(Machine& machine);

}  // namespace tbx
