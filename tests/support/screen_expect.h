// Assertions on the text screen. Each failure message carries the whole screen dump, so a
// failing test shows what was on the screen rather than one row out of context.
//
//   EXPECT_TRUE(ScreenRowIs(m.screen, 25, "Output completed"));
//   EXPECT_TRUE(ScreenRowsAre(m.screen, 3, {"┌──────┐", "│ Exit │", "└──────┘"}));
//   EXPECT_TRUE(AttrIs(m.screen, 3, 1, 8, {15, 1}));
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "machine/text_screen.h"

namespace tbx {

// The colour of a cell: foreground 0..15, background 0..7 and the blink bit.
struct CellColour {
  int foreground = 7;
  int background = 0;
  bool blink = false;
  bool operator==(const CellColour&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CellColour& colour);

CellColour AttrAt(const TextScreen& screen, int row, int col);

// Row text (UTF-8) against the expected text; trailing blanks count on neither side.
::testing::AssertionResult ScreenRowIs(const TextScreen& screen, int row,
                                       std::string_view utf8Expected);
// Consecutive rows from firstRow, one expected text each.
::testing::AssertionResult ScreenRowsAre(const TextScreen& screen, int firstRow,
                                         const std::vector<std::string>& utf8Expected);
// Every cell of columns firstCol..lastCol of a row in the expected colour.
::testing::AssertionResult AttrIs(const TextScreen& screen, int row, int firstCol, int lastCol,
                                  CellColour expected);

}  // namespace tbx
