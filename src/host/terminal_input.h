// Turns the bytes a terminal sends (UTF-8 text, xterm/rxvt/Linux console key sequences and
// mouse reports) into the program's keys and mouse states. No terminal is needed, so every
// sequence can be tested from a byte string.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace tbx {

// How long a lone ESC waits for the rest of a sequence, or for a key that makes it Alt+key.
constexpr int kEscapeDelayMs = 100;

struct MouseReport {
  int buttons = 0;  // held after the report: 1 left, 2 right
  int col = 1;      // 1-based cell under the pointer
  int row = 1;
  int wheel = 0;  // -1 up, +1 down, 0 no wheel step
};

struct TerminalEvent {
  bool isMouse = false;
  KeyEvent key;       // when !isMouse
  MouseReport mouse;  // when isMouse
};

struct TerminalDecoder {
  std::string pending;   // the start of a sequence still waiting for its bytes
  int mouseButtons = 0;  // the old mouse encoding reports a release without its button
};

// Decodes the bytes of one read after those still pending. An incomplete sequence stays
// pending; unknown sequences are dropped whole.
std::vector<TerminalEvent> DecodeTerminalInput(TerminalDecoder& decoder, std::string_view bytes);

// Whether the decoder holds the start of a sequence and wants more bytes.
inline bool NeedsMoreInput(const TerminalDecoder& decoder) {
  return !decoder.pending.empty();
}

// Settles what is pending once no byte has followed within kEscapeDelayMs: a lone ESC is the
// Esc key, ESC + letter/digit is Alt+that key, anything else is dropped.
std::vector<TerminalEvent> FlushTerminalInput(TerminalDecoder& decoder);

}  // namespace tbx
