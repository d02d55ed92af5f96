// Keys and mouse as one key stream: a button press becomes the caller's key, the right button
// Esc, both buttons F10, and moving the mouse far enough an arrow key.
#pragma once
#include <cstddef>
#include <string>

#include "machine/machine.h"

namespace tbx {

struct KeyRead {
  Key key;        // "" when no key came (PollKey)
  int flags = 0;  // keyboard flag byte for a key, or the button bits when the mouse made it
};

struct MouseState {
  int buttons = 0;
  int x = 0;
  int y = 0;
};

bool ResetMouse(Machine& machine);
MouseState GetMouseState(const Machine& machine);
void SetMousePosition(Machine& machine, int x, int y);

// Waits for a key; the left button gives clickKey.
KeyRead ReadKey(Machine& machine, int clickKey);
// Returns at once with a key or ""; a negative clickKey only reads the buttons (in flags).
KeyRead PollKey(Machine& machine, int clickKey);
// Waits up to timeoutMs of the machine's clock for a key, the mouse giving keys as it does to
// PollKey; "" when none came in time. kNoTimeLimit waits as long as it takes.
constexpr int kNoTimeLimit = -1;
KeyRead WaitForKey(Machine& machine, int clickKey, int timeoutMs);

// Whether the user asked a long run to stop: Esc typed (or the right button pressed) since
// the run's last look. Never waits; the backend decides how often it looks (a terminal only
// every few milliseconds). Every other key, and a key typed before the run, stays waiting
// for the next prompt.
bool PollEscape(Machine& machine);

// What a run's poll makes of the input its look just brought, for a recorder of the session:
// the place in the key queue of the Esc it takes, the first from `from` on (where the keys
// of the look begin), or kNoEscape; and, when it takes none, whether the right button stops
// the run.
constexpr size_t kNoEscape = static_cast<size_t>(-1);
size_t EscapeTypedSince(const Machine& machine, size_t from);
bool EscapeButtonPressed(const Machine& machine);

// Takes the next key waiting on the keyboard, updating the flag byte (Ins toggles the
// insert state); "" when none is waiting.
KeyRead TakeKeyboardKey(Machine& machine);

}  // namespace tbx
