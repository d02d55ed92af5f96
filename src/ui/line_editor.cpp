/*
 * Edits one line of text on the screen until Enter, or Esc on an empty text, ends it. EditLine
 * holds the field and places the cursor before each key; extended keys and characters go to
 * separate handlers, which change the text or position, scroll the field to the cursor and redraw
 * it where needed.
 */
#include "ui/line_editor.h"

#include <algorithm>

#include "machine/keyboard.h"

namespace tbx {
namespace {

// A text that may grow longer than its field scrolls within it: `first` is the character in
// the field's first column, moved only as far as keeps the cursor inside the field.
struct Field {
  int row;
  int col;
  int width;
  size_t capacity;  // characters the text may hold
  std::string text;
  size_t pos = 0;
  size_t first = 0;
};

bool Scrolls(const Field& f) {
  return f.capacity > static_cast<size_t>(f.width);
}

// Keeps first <= pos < first + width in a field that scrolls. With 10 columns, position 12 moves
// first from 0 to 3, putting the cursor in the last column. Without scrolling first stays 0, and
// the cursor can stand just past a full field.
void FollowCursor(Field& f) {
  const size_t width = static_cast<size_t>(f.width);
  if (!Scrolls(f)) return;
  if (f.pos < f.first) f.first = f.pos;
  if (f.pos >= f.first + width) f.first = f.pos - width + 1;
}

void RewriteField(Machine& m, const Field& f) {
  std::string shown = f.text.substr(std::min(f.first, f.text.size()), f.width);
  shown.resize(f.width, ' ');
  WriteAt(m.screen, f.row, f.col, shown, CurrentAttr(m.screen));
}

void PlaceCursor(Machine& m, const Field& f) {
  TextScreen& s = m.screen;
  Locate(s, f.row, f.col + static_cast<int>(f.pos - f.first));
  ShowCursor(s, true);
  s.cursorStart = 8;
  s.cursorStop = (m.keyFlags & kFlagInsert) ? 9 : 8;
}

// Overtyping applies only inside the text; at its end a character is appended in either mode and
// needs room. In a full ABCDE overtyping still replaces C, but an insertion is dropped.
void TypeCharacter(Machine& m, Field& f, char ch) {
  const bool overtype = !(m.keyFlags & kFlagInsert) && f.pos < f.text.size();
  if (!overtype && f.text.size() >= f.capacity) return;
  if (overtype)
    f.text[f.pos] = ch;
  else
    f.text.insert(f.pos, 1, ch);
  ++f.pos;
}

// Returns false when the key ends the editing.
bool OrdinaryKey(Machine& m, Field& f, uint8_t ch) {
  if (ch == kEnter) return false;
  if (ch == kEsc) {
    if (f.text.empty()) {
      f.text = CharKey(kEsc);
      return false;
    }
    f.text.clear();
    f.pos = 0;
  } else if (ch == kBackspace) {
    if (f.pos > 0) f.text.erase(--f.pos, 1);
  } else if (ch >= 32) {
    TypeCharacter(m, f, static_cast<char>(ch));
  }
  FollowCursor(f);
  RewriteField(m, f);
  return true;
}

void ExtendedKeyInField(Machine& m, Field& f, uint8_t code) {
  switch (code) {
    case scan::kLeft:
      if (f.pos > 0) --f.pos;
      break;
    case scan::kRight:
      if (f.pos < f.text.size()) ++f.pos;
      break;
    case scan::kDel:
      if (f.pos < f.text.size()) f.text.erase(f.pos, 1);
      RewriteField(m, f);
      break;
    case scan::kEnd:
      f.pos = f.text.size();
      break;
    case scan::kHome:
      f.pos = 0;
      break;
    case scan::kF1:
    case scan::kF10:
      if (m.onHelp) m.onHelp(m);
      break;
    default:
      break;
  }
  // A cursor move needs a redraw only when the field scrolled; Del has already drawn its change.
  const size_t first = f.first;
  FollowCursor(f);
  if (f.first != first) RewriteField(m, f);
}

}  // namespace

std::string EditLine(Machine& m, std::string_view prompt, int maxWidth, int maxLength) {
  Print(m.screen, prompt);
  Field f{m.screen.cursorRow, m.screen.cursorCol, maxWidth > 0 ? maxWidth : 80, 0, ""};
  // the field stays off column 80, where a character would wrap the screen
  if (kScreenColumns - f.col < f.width) f.width = kScreenColumns - f.col;
  // Set after the width is cut to the screen: from column 60 with both limits 0, the text holds 20
  // characters.
  f.capacity = static_cast<size_t>(std::max(maxLength, f.width));
  while (true) {
    PlaceCursor(m, f);
    KeyRead k = ReadKey(m, kEnter);
    if (IsExtended(k.key)) {
      ExtendedKeyInField(m, f, ScanCode(k.key));
    } else if (!OrdinaryKey(m, f, static_cast<uint8_t>(k.key[0]))) {
      break;
    }
  }
  WriteAt(m.screen, f.row, f.col + f.width, " ", CurrentAttr(m.screen));
  return f.text;
}

}  // namespace tbx
