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
//   <Interrupt> <Interrupt n>    an Esc typed during a run: the run's first poll for Esc
//                                sees it, or its nth since a key was last read
// Every other key and mouse action is taken by the program's next wait for input (a run's
// polls for Esc see none of them), one per wait; an <Interrupt> that no poll of the run sees
// comes to the next wait as Esc.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace tbx {

struct ScriptEvent {
  enum class Kind { Key, Mouse, Wait, Interrupt } kind = Kind::Key;
  KeyEvent key;
  int dx = 0, dy = 0, buttons = 0;  // Mouse
  int milliseconds = 0;             // Wait
  int poll = 1;                     // Interrupt: the poll of the run that sees it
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

// The token of an Esc that a run's poll number `poll` took.
std::string InterruptToken(int poll);

}  // namespace tbx
