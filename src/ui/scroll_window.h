// A window of rows over a list of entries, and how the movement keys move it, for the lists and
// the help text alike. It knows nothing of a screen or of what the entries are, so a grid can
// take one for its rows and one for its columns; each step says what the screen must do.
#pragma once
#include <cstdint>

namespace tbx {

struct ScrollWindow {
  int count = 0;   // entries, numbered from 1
  int rows = 1;    // rows visible
  int top = 1;     // entry on the first row
  int cursor = 0;  // row of the cursor, from 0
};

// What the screen must do after a step.
enum class ScrollAction {
  kNone,        // at an edge: nothing moved
  kCursor,      // only the cursor moved, to another row in view
  kScrollUp,    // the rows move up a line; the cursor row, the last, is the one to draw
  kScrollDown,  // the rows move down a line; the cursor row, the first, is the one to draw
  kRedraw,      // the window is to be drawn again
};

int CursorEntry(const ScrollWindow& w);

// Past an edge of the window a line step scrolls it by that line; a line step stops on the
// first and the last entry.
ScrollAction LineUp(ScrollWindow& w);
ScrollAction LineDown(ScrollWindow& w);
// A page moves the window by its rows, the cursor keeping its row, but never past either end
// of the list: a window already at that end stays where it is, though still drawn again.
ScrollAction PageUp(ScrollWindow& w);
ScrollAction PageDown(ScrollWindow& w);
// The first entry on the first row; the last entry with the window in its last full place (a
// list shorter than the window keeps its first entry on the first row).
ScrollAction Home(ScrollWindow& w);
ScrollAction End(ScrollWindow& w);
// PageUp and Home do nothing on the first entry; PageDown and End, with the window in its last
// full place and the cursor on the last entry. A caller may set top past that place (the rows
// after the last entry then stay blank): there PageDown and End bring the window back to it.

// Moves the window by step entries, the cursor keeping its row, but never past either end of
// the list (a list shorter than the window stays on its first entry): a grid scrolled under its
// highlight. A move of one line says which way the rows go, the row that comes into view being
// the last (kScrollUp) or the first (kScrollDown); a longer move asks for a redraw.
ScrollAction ScrollBy(ScrollWindow& w, int step);

using ScrollStep = ScrollAction (*)(ScrollWindow& w);

// The step of a list's movement keys by their scan codes: the arrows, PgUp, PgDn, Home and End;
// nullptr for any other key.
ScrollStep MovementStep(uint8_t scanCode);

// The two ways of putting an entry in the window, the cursor on it. PlaceOn moves the window
// whatever it showed: the entry on the first row, unless that would leave rows blank near the
// end of the list, where the window takes its last full place (a found or typed entry). GoTo
// only moves the cursor when the entry is already in view, and else places it as PlaceOn does
// (a list opened on an entry that its first window shows keeps that window).
void PlaceOn(ScrollWindow& w, int entry);
void GoTo(ScrollWindow& w, int entry);

}  // namespace tbx
