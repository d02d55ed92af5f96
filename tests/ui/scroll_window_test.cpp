#include "ui/scroll_window.h"

#include <gtest/gtest.h>

#include <string>

namespace tbx {
namespace {

using enum ScrollAction;

struct Step {
  const char* name;
  ScrollAction (*apply)(ScrollWindow&);
};
const Step kUp{"Up", LineUp}, kDown{"Down", LineDown}, kPgUp{"PgUp", PageUp},
    kPgDn{"PgDn", PageDown}, kHome{"Home", Home}, kEnd{"End", End};
const Step kBy1{"ScrollBy 1", [](ScrollWindow&w) { return ScrollBy(w, 1); }},
    kBack1{"ScrollBy -1", [](ScrollWindow&w) { return ScrollBy(w, -1); }},
    kBy5{"ScrollBy 5", [](ScrollWindow&w) { return ScrollBy(w, 5); }},
    kBack5{"ScrollBy -5", [](ScrollWindow&w) { return ScrollBy(w, -5); }},
    kBy12{"ScrollBy 12", [](ScrollWindow&w) { return ScrollBy(w, 12); }};

std::string Describe(const ScrollWindow& w) {
  return std::to_string(w.count) + " entries in " + std::to_string(w.rows) + " rows, top " +
         std::to_string(w.top) + " cursor " + std::to_string(w.cursor);
}

// Each key from the start, the middle and the end of a list shorter than its window (3 in 5
// rows), as tall (5 in 5) and longer (12 in 5, whose last full window starts at entry 8).
TEST(ScrollWindow, KeysAtTheEdges) {
  struct Case {
    ScrollWindow before;
    Step key;
    int top, cursor;
    ScrollAction action;
  } cases[] = {
      // shorter: the rows after the third entry stay blank and the window never moves
      {{3, 5, 1, 0}, kUp, 1, 0, kNone},
      {{3, 5, 1, 1}, kUp, 1, 0, kCursor},
      {{3, 5, 1, 2}, kUp, 1, 1, kCursor},
      {{3, 5, 1, 0}, kDown, 1, 1, kCursor},
      {{3, 5, 1, 1}, kDown, 1, 2, kCursor},
      {{3, 5, 1, 2}, kDown, 1, 2, kNone},
      {{3, 5, 1, 0}, kPgUp, 1, 0, kNone},
      {{3, 5, 1, 1}, kPgUp, 1, 1, kRedraw},
      {{3, 5, 1, 2}, kPgUp, 1, 2, kRedraw},
      {{3, 5, 1, 0}, kPgDn, 1, 0, kRedraw},
      {{3, 5, 1, 1}, kPgDn, 1, 1, kRedraw},
      {{3, 5, 1, 2}, kPgDn, 1, 2, kNone},
      {{3, 5, 1, 0}, kHome, 1, 0, kNone},
      {{3, 5, 1, 1}, kHome, 1, 0, kRedraw},
      {{3, 5, 1, 2}, kHome, 1, 0, kRedraw},
      {{3, 5, 1, 0}, kEnd, 1, 2, kRedraw},
      {{3, 5, 1, 1}, kEnd, 1, 2, kRedraw},
      {{3, 5, 1, 2}, kEnd, 1, 2, kNone},
      // as tall as the window
      {{5, 5, 1, 0}, kUp, 1, 0, kNone},
      {{5, 5, 1, 2}, kUp, 1, 1, kCursor},
      {{5, 5, 1, 4}, kUp, 1, 3, kCursor},
      {{5, 5, 1, 0}, kDown, 1, 1, kCursor},
      {{5, 5, 1, 2}, kDown, 1, 3, kCursor},
      {{5, 5, 1, 4}, kDown, 1, 4, kNone},
      {{5, 5, 1, 0}, kPgUp, 1, 0, kNone},
      {{5, 5, 1, 2}, kPgUp, 1, 2, kRedraw},
      {{5, 5, 1, 4}, kPgUp, 1, 4, kRedraw},
      {{5, 5, 1, 0}, kPgDn, 1, 0, kRedraw},
      {{5, 5, 1, 2}, kPgDn, 1, 2, kRedraw},
      {{5, 5, 1, 4}, kPgDn, 1, 4, kNone},
      {{5, 5, 1, 0}, kHome, 1, 0, kNone},
      {{5, 5, 1, 2}, kHome, 1, 0, kRedraw},
      {{5, 5, 1, 4}, kHome, 1, 0, kRedraw},
      {{5, 5, 1, 0}, kEnd, 1, 4, kRedraw},
      {{5, 5, 1, 2}, kEnd, 1, 4, kRedraw},
      {{5, 5, 1, 4}, kEnd, 1, 4, kNone},
      // longer: lines scroll past the window's edges, pages stop at the first and last windows
      {{12, 5, 1, 0}, kUp, 1, 0, kNone},
      {{12, 5, 4, 2}, kUp, 4, 1, kCursor},
      {{12, 5, 4, 0}, kUp, 3, 0, kScrollDown},
      {{12, 5, 8, 4}, kUp, 8, 3, kCursor},
      {{12, 5, 1, 0}, kDown, 1, 1, kCursor},
      {{12, 5, 4, 2}, kDown, 4, 3, kCursor},
      {{12, 5, 4, 4}, kDown, 5, 4, kScrollUp},
      {{12, 5, 8, 4}, kDown, 8, 4, kNone},
      {{12, 5, 1, 0}, kPgUp, 1, 0, kNone},
      {{12, 5, 1, 3}, kPgUp, 1, 3, kRedraw},
      {{12, 5, 4, 2}, kPgUp, 1, 2, kRedraw},
      {{12, 5, 8, 4}, kPgUp, 3, 4, kRedraw},
      {{12, 5, 1, 0}, kPgDn, 6, 0, kRedraw},
      {{12, 5, 4, 2}, kPgDn, 8, 2, kRedraw},
      {{12, 5, 8, 1}, kPgDn, 8, 1, kRedraw},
      {{12, 5, 8, 4}, kPgDn, 8, 4, kNone},
      {{12, 5, 1, 0}, kHome, 1, 0, kNone},
      {{12, 5, 4, 2}, kHome, 1, 0, kRedraw},
      {{12, 5, 8, 4}, kHome, 1, 0, kRedraw},
      {{12, 5, 1, 0}, kEnd, 8, 4, kRedraw},
      {{12, 5, 4, 2}, kEnd, 8, 4, kRedraw},
      {{12, 5, 8, 4}, kEnd, 8, 4, kNone},
      // entry 10 put on the first row, past the last full window: lines stop at the last
      // entry, while pages and End go back to the last full window
      {{12, 5, 10, 2}, kDown, 10, 2, kNone},
      {{12, 5, 10, 2}, kUp, 10, 1, kCursor},
      {{12, 5, 10, 2}, kPgDn, 8, 2, kRedraw},
      {{12, 5, 10, 2}, kEnd, 8, 4, kRedraw},
      {{12, 5, 10, 0}, kPgUp, 5, 0, kRedraw},
      // the window moved under its cursor, which keeps its row (-1 for none, as a grid's
      // highlight); a step that the ends cut to one line still scrolls by a line
      {{12, 5, 1, 2}, kBy1, 2, 2, kScrollUp},
      {{12, 5, 8, 2}, kBy1, 8, 2, kNone},
      {{12, 5, 4, -1}, kBack1, 3, -1, kScrollDown},
      {{12, 5, 1, 0}, kBack1, 1, 0, kNone},
      {{12, 5, 1, 3}, kBy5, 6, 3, kRedraw},
      {{12, 5, 6, 3}, kBy5, 8, 3, kRedraw},
      {{12, 5, 7, 3}, kBy5, 8, 3, kScrollUp},
      {{12, 5, 6, 0}, kBack5, 1, 0, kRedraw},
      {{12, 5, 2, 0}, kBack5, 1, 0, kScrollDown},
      {{12, 5, 1, 4}, kBy12, 8, 4, kRedraw},
      {{3, 5, 1, 1}, kBy1, 1, 1, kNone},
      {{3, 5, 1, 1}, kBy12, 1, 1, kNone},
      {{5, 5, 1, 0}, kBy1, 1, 0, kNone},
      // empty, in one row or in a window of five: nothing moves
      {{0, 1, 1, 0}, kDown, 1, 0, kNone},
      {{0, 1, 1, 0}, kEnd, 1, 0, kNone},
      {{0, 5, 1, 0}, kPgDn, 1, 0, kNone},
      {{0, 5, 1, 0}, kEnd, 1, 0, kNone},
      {{0, 5, 1, 0}, kHome, 1, 0, kNone},
      {{0, 5, 1, -1}, kBy5, 1, -1, kNone},
  };
  for (const Case& c : cases) {
    ScrollWindow w = c.before;
    EXPECT_EQ(c.key.apply(w), c.action) << c.key.name << " from " << Describe(c.before);
    EXPECT_EQ(w.top, c.top) << c.key.name << " from " << Describe(c.before);
    EXPECT_EQ(w.cursor, c.cursor) << c.key.name << " from " << Describe(c.before);
    EXPECT_EQ(w.count, c.before.count);
    EXPECT_EQ(w.rows, c.before.rows);
  }
}

TEST(ScrollWindow, PlacingAnEntry) {
  struct Case {
    const char* rule;
    void (*place)(ScrollWindow&, int);
    ScrollWindow before;
    int entry;
    int top, cursor;
  } cases[] = {
      {"PlaceOn", PlaceOn, {12, 5, 1, 0}, 3, 3, 0},
      {"PlaceOn", PlaceOn, {12, 5, 1, 0}, 8, 8, 0},
      {"PlaceOn", PlaceOn, {12, 5, 1, 0}, 10, 8, 2},  // no blank rows after the last entry
      {"PlaceOn", PlaceOn, {12, 5, 1, 0}, 12, 8, 4},
      {"PlaceOn", PlaceOn, {12, 5, 1, 0}, 2, 2, 0},  // even when already in view
      {"PlaceOn", PlaceOn, {12, 5, 8, 4}, 1, 1, 0},
      {"PlaceOn", PlaceOn, {3, 5, 1, 0}, 2, 1, 1},  // a short list stays on its first entry
      {"PlaceOn", PlaceOn, {0, 5, 1, 0}, 1, 1, 0},
      {"GoTo", GoTo, {12, 5, 1, 0}, 5, 1, 4},  // in view: only the cursor moves
      {"GoTo", GoTo, {12, 5, 4, 2}, 4, 4, 0},
      {"GoTo", GoTo, {12, 5, 4, 2}, 8, 4, 4},
      {"GoTo", GoTo, {12, 5, 1, 0}, 6, 6, 0},  // out of view: as PlaceOn
      {"GoTo", GoTo, {12, 5, 4, 2}, 3, 3, 0},
      {"GoTo", GoTo, {12, 5, 1, 0}, 11, 8, 3},
      {"GoTo", GoTo, {3, 5, 1, 0}, 3, 1, 2},
  };
  for (const Case& c : cases) {
    ScrollWindow w = c.before;
    c.place(w, c.entry);
    EXPECT_EQ(w.top, c.top) << c.rule << " " << c.entry << " from " << Describe(c.before);
    EXPECT_EQ(w.cursor, c.cursor) << c.rule << " " << c.entry << " from " << Describe(c.before);
  }
}

}  // namespace
}  // namespace tbx
