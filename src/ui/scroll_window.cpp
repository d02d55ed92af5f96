/*
 * Moves a window over a numbered list by arithmetic alone and reports what has to be redrawn.
 * Small helpers work out where the list starts and ends, and the paging and placing steps clamp
 * the top entry to those limits. The caller keeps the ScrollWindow between steps and does the
 * drawing.
 */
#include "ui/scroll_window.h"

#include <algorithm>

#include "machine/keys.h"

namespace tbx {
namespace {

// The top of the last full window; 1 when the whole list fits.
int LastTop(const ScrollWindow& w) {
  // 100 entries in 20 rows give 81, so entries 81 to 100 fill the window; 5 entries give -14,
  // raised to 1.
  return std::max(w.count - w.rows + 1, 1);
}
// The row of the last entry once the window is at its last top.
int LastCursor(const ScrollWindow& w) {
  return std::max(std::min(w.rows, w.count) - 1, 0);
}
int TopWithin(const ScrollWindow& w, int top) {
  return std::clamp(top, 1, LastTop(w));
}
bool AtStart(const ScrollWindow& w) {
  return w.top <= 1 && w.cursor <= 0;
}
bool AtEnd(const ScrollWindow& w) {
  return w.top >= LastTop(w) && w.cursor >= LastCursor(w);
}

}  // namespace

ScrollStep MovementStep(uint8_t scanCode) {
  switch (scanCode) {
    case scan::kUp:
      return LineUp;
    case scan::kDown:
      return LineDown;
    case scan::kPgUp:
      return PageUp;
    case scan::kPgDn:
      return PageDown;
    case scan::kHome:
      return Home;
    case scan::kEnd:
      return End;
    default:
      return nullptr;
  }
}

int CursorEntry(const ScrollWindow& w) {
  return w.top + w.cursor;
}

ScrollAction LineUp(ScrollWindow& w) {
  if (AtStart(w)) return ScrollAction::kNone;
  if (w.cursor > 0) {
    --w.cursor;
    return ScrollAction::kCursor;
  }
  --w.top;
  return ScrollAction::kScrollDown;
}

ScrollAction LineDown(ScrollWindow& w) {
  // This also stops an empty list, where entry 1 is already past a count of 0.
  if (CursorEntry(w) >= w.count) return ScrollAction::kNone;
  if (w.cursor < w.rows - 1) {
    ++w.cursor;
    return ScrollAction::kCursor;
  }
  ++w.top;
  return ScrollAction::kScrollUp;
}

ScrollAction PageUp(ScrollWindow& w) {
  if (AtStart(w)) return ScrollAction::kNone;
  w.top = TopWithin(w, w.top - w.rows);
  return ScrollAction::kRedraw;
}

ScrollAction PageDown(ScrollWindow& w) {
  if (AtEnd(w)) return ScrollAction::kNone;
  w.top = TopWithin(w, w.top + w.rows);
  return ScrollAction::kRedraw;
}

ScrollAction Home(ScrollWindow& w) {
  if (AtStart(w)) return ScrollAction::kNone;
  w.top = 1;
  w.cursor = 0;
  return ScrollAction::kRedraw;
}

ScrollAction End(ScrollWindow& w) {
  if (AtEnd(w)) return ScrollAction::kNone;
  w.top = LastTop(w);
  w.cursor = LastCursor(w);
  return ScrollAction::kRedraw;
}

ScrollAction ScrollBy(ScrollWindow& w, int step) {
  const int before = w.top;
  w.top = TopWithin(w, w.top + step);
  // The move made counts, not the one asked for: from top 80 with a last top of 81, a step of 5
  // moves one line and reports kScrollUp.
  switch (w.top - before) {
    case 0:
      return ScrollAction::kNone;
    case 1:
      return ScrollAction::kScrollUp;
    case -1:
      return ScrollAction::kScrollDown;
    default:
      return ScrollAction::kRedraw;
  }
}

void PlaceOn(ScrollWindow& w, int entry) {
  w.top = TopWithin(w, entry);
  // Entry 95 of 100 in 20 rows gets top 81 and cursor 14; entry 0 would give -1, hence the floor.
  w.cursor = std::max(entry - w.top, 0);
}

void GoTo(ScrollWindow& w, int entry) {
  if (entry >= w.top && entry < w.top + w.rows)
    w.cursor = entry - w.top;
  else
    PlaceOn(w, entry);
}

}  // namespace tbx
