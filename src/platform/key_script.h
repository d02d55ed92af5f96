// Key scripts: a whole session's input written as text, for tests and automation.
//
// Printable text stands for itself (UTF-8, turned into CP437); line breaks are ignored, and a
// line starting with "#" is a comment. Special input goes in angle brackets:
//   <Enter> <Esc> <Tab> <BS> <Space> <lt> (a "<")
//   <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <F1> .. <F12>
//   <S-key> shifted, <C-key> with Ctrl, <A-key> with Alt (<A-s>, <C-Right>, <S-Tab>, <S-F1>)
//   <Wait 10s> or <Wait 250ms>   the clock moves on
//   <Mouse dx dy buttons>        the mouse moves by dx, dy driver units (8 per cell) and its
//                                buttons become 0 none, 1 left, 2 right, 3 both
//   <Click> <RClick> <BothClick> a press and a release
//   <Mode n>                     the display accepts graphics modes up to n (12, 9, 2 or 0)
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace tbx {

struct ScriptEvent {
  enum class Kind { Key, Mouse, Wait } kind = Kind::Key;
  KeyEvent key;
  int dx = 0, dy = 0, buttons = 0;  // Mouse
  int milliseconds = 0;             // Wait
};

struct KeyScript {
  std::vector<ScriptEvent> events;
  int bestMode = 12;
  std::string error;  // "" when the whole script was understood
};

KeyScript ParseKeyScript(std::string_view text);

// The token of a key in a script: a form ParseKeyScript reads back as the same key with the
// same modifiers, or as the same key when no form carries its modifiers.
std::string KeyScriptToken(const KeyEvent& key);

// A backend that hands everything to another and writes down the input it delivers as a key
// script: the keys and mouse reports in the order they came, the time a wait with a time-out
// let pass when nothing came (so that a replay times out where the session did), a wait of no
// length for each look that found nothing (a replay's look takes the next event), and first
// the best display mode, so that the headless backend replays the same screens.
class RecordingBackend : public Backend {
 public:
  explicit RecordingBackend(Backend& inner);
  void Present(Machine& machine) override { inner_.Present(machine); }
  void WaitForInput(Machine& machine, int timeoutMs) override;
  void Pause(Machine& machine, int milliseconds) override;
  int64_t NowMs() override { return inner_.NowMs(); }
  bool SupportsMode(int mode) override { return inner_.SupportsMode(mode); }
  bool HasMouse() override { return inner_.HasMouse(); }
  bool HasTerminal() override { return inner_.HasTerminal(); }
  void Suspend() override { inner_.Suspend(); }
  void Resume() override { inner_.Resume(); }

  // The script so far, ending with a line break.
  std::string script() const;

 private:
  struct Before {
    size_t keys;
    MouseDriver mouse;
  };
  static Before Snapshot(const Machine& machine) { return {machine.keys.size(), machine.mouse}; }
  // Writes what the call just made arrived; returns whether anything did.
  bool Note(const Machine& machine, const Before& before);
  void Emit(const std::string& token);

  Backend& inner_;
  std::string script_;
  bool lineEnded_ = true;
};

}  // namespace tbx
