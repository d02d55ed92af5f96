/*
 * Merges the queue of typed keys and the state of the mouse into single key reads. The readers
 * take a typed key before a mouse one and go through PumpInput for new input. ReadKey remembers
 * the buttons in readKeyButtons and the other readers in pollKeyButtons, so a held button gives
 * one key. Reading keys also resets runPolls, which PollEscape counts up during a run.
 */
#include "machine/keyboard.h"

namespace tbx {
namespace {

constexpr int kMouseHome = 64;
constexpr int kPollPauseMs = 20;
constexpr int64_t kDayMs = 86400 * 1000;

// The key a change of buttons gives, or "".
Key ButtonKey(int buttons, int clickKey) {
  switch (buttons) {
    case 1: return CharKey(static_cast<uint8_t>(clickKey));
    case 2: return CharKey(kEsc);
    case 3: return ExtendedKey(scan::kF10);
    default: return "";
  }
}

// The arrow key a movement from the home position gives, or "".
Key MovementKey(const MouseState& m, int vertical, int horizontal) {
  // The comparison is strict and the vertical one comes first: with a limit of 16, y = 80 gives
  // nothing, y = 81 gives Down, and a diagonal movement gives Up or Down.
  if (m.y - kMouseHome > vertical) return ExtendedKey(scan::kDown);
  if (kMouseHome - m.y > vertical) return ExtendedKey(scan::kUp);
  if (m.x - kMouseHome > horizontal) return ExtendedKey(scan::kRight);
  if (kMouseHome - m.x > horizontal) return ExtendedKey(scan::kLeft);
  return "";
}

// The key the mouse gives a poll: a new press (waiting for its release), else a movement
// from the home position, where the mouse is put back.
KeyRead PolledMouseKey(Machine& m, int clickKey) {
  MouseState mouse = GetMouseState(m);
  KeyRead result;
  if (mouse.buttons != 0 && mouse.buttons != m.pollKeyButtons) {
    // The key is made from the buttons as first seen, before the wait below empties them.
    result = {ButtonKey(mouse.buttons, clickKey), mouse.buttons};
    while (m.mouse.buttons != 0) PumpInput(m, -1);
  } else {
    result = {MovementKey(mouse, 16, 16), mouse.buttons};
  }
  m.pollKeyButtons = mouse.buttons;
  SetMousePosition(m, kMouseHome, kMouseHome);
  return result;
}

// Milliseconds of the machine's clock since start; the clock starts again at midnight.
int64_t MsSince(Machine& m, int64_t start) {
  // Adding a day keeps the difference positive past midnight: from 86399000 to 500 is 1500 ms.
  return (NowMs(m) - start + kDayMs) % kDayMs;
}

}  // namespace

bool ResetMouse(Machine& m) {
  m.mouse = MouseDriver{};
  m.mouse.present = m.backend && m.backend->HasMouse();
  return m.mouse.present;
}

MouseState GetMouseState(const Machine& m) { return {m.mouse.buttons, m.mouse.x, m.mouse.y}; }

void SetMousePosition(Machine& m, int x, int y) {
  m.mouse.x = x;
  m.mouse.y = y;
}

KeyRead TakeKeyboardKey(Machine& m) {
  if (m.keys.empty()) return {};
  KeyEvent event = m.keys.front();
  m.keys.pop_front();
  // The insert state lives in the machine and only Ins flips it; the other bits come from the key.
  // With flags 128, Ins struck with left shift leaves 2.
  uint8_t insert = m.keyFlags & kFlagInsert;
  if (event.key == ExtendedKey(scan::kIns)) insert ^= kFlagInsert;
  m.keyFlags = static_cast<uint8_t>(insert | (event.modifiers & ~kFlagInsert));
  return {event.key, m.keyFlags};
}

KeyRead ReadKey(Machine& m, int clickKey) {
  m.runPolls = 0;
  SetMousePosition(m, kMouseHome, kMouseHome);
  // A button already down on entry counts as seen and gives no key.
  m.readKeyButtons = m.mouse.buttons;
  while (true) {
    if (KeyRead k = TakeKeyboardKey(m); !k.key.empty()) return k;
    if (m.mouse.present) {
      MouseState mouse = GetMouseState(m);
      if (mouse.buttons != m.readKeyButtons) {
        // Noted even when the change gives no key: a release stores 0, so the next press counts as
        // a change again.
        m.readKeyButtons = mouse.buttons;
        if (Key key = ButtonKey(mouse.buttons, clickKey); !key.empty()) return {key, mouse.buttons};
      } else if (Key key = MovementKey(mouse, 28, 48); !key.empty()) {
        return {key, mouse.buttons};
      }
    }
    PumpInput(m, -1);
  }
}

KeyRead PollKey(Machine& m, int clickKey) {
  m.runPolls = 0;
  if (clickKey < 0) {
    if (m.backend) m.backend->Pause(m, kPollPauseMs);
    // Noting the buttons here keeps a press seen by this call from giving a key later while it is
    // held.
    m.pollKeyButtons = m.mouse.buttons;
    return {"", m.mouse.buttons};
  }
  PumpInput(m, 0);
  if (KeyRead k = TakeKeyboardKey(m); !k.key.empty() || !m.mouse.present) return k;
  // Put home before the pause, so that the movement measured is the one made during it.
  SetMousePosition(m, kMouseHome, kMouseHome);
  if (m.backend) m.backend->Pause(m, kPollPauseMs);
  return PolledMouseKey(m, clickKey);
}

KeyRead WaitForKey(Machine& m, int clickKey, int timeoutMs) {
  m.runPolls = 0;
  const int64_t start = NowMs(m);
  SetMousePosition(m, kMouseHome, kMouseHome);
  while (true) {
    if (KeyRead k = TakeKeyboardKey(m); !k.key.empty()) return k;
    if (m.mouse.present) {
      if (KeyRead k = PolledMouseKey(m, clickKey); !k.key.empty()) return k;
    }
    if (timeoutMs == kNoTimeLimit) {
      PumpInput(m, -1);
      continue;
    }
    // Worked out afresh each round, as input may arrive that gives no key, such as a small mouse
    // movement.
    const int64_t left = timeoutMs - MsSince(m, start);
    if (left <= 0) return {};
    PumpInput(m, static_cast<int>(left));
  }
}

size_t EscapeTypedSince(const Machine& m, size_t from) {
  for (size_t k = from; k < m.keys.size(); ++k)
    if (m.keys[k].key == CharKey(kEsc)) return k;
  return kNoEscape;
}

// A run does not wait for the button's release: the next screen's key reader takes no key
// from a button held.
bool EscapeButtonPressed(const Machine& m) {
  // The left button is given Enter here, so it cannot be taken for Esc.
  return m.mouse.present && m.mouse.buttons != m.pollKeyButtons &&
         ButtonKey(m.mouse.buttons, kEnter) == CharKey(kEsc);
}

bool PollEscape(Machine& m) {
  // Keys from this place on came with this look. With three waiting, an Esc found at place 3 or
  // later stops the run, while an older one stays queued.
  const size_t waiting = m.keys.size();
  if (m.backend) m.backend->PollInput(m, ++m.runPolls);
  if (const size_t esc = EscapeTypedSince(m, waiting); esc != kNoEscape) {
    m.keys.erase(m.keys.begin() + static_cast<std::ptrdiff_t>(esc));
    return true;
  }
  // Compared before the next line stores the new state; after it the two would be equal and no
  // press would show.
  const bool pressed = EscapeButtonPressed(m);
  m.pollKeyButtons = m.mouse.buttons;
  return pressed;
}

}  // namespace tbx
