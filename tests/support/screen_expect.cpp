/*
 * Compares a text screen with the rows and colours a test expects, and answers with a googletest
 * result. Text goes through ScreenRowsAre, which ScreenRowIs calls with a single row, and colours
 * go through AttrIs, which reads each cell with AttrAt. Failures are built by FailureWithScreen,
 * so the whole screen is printed after the message. Rows and columns count from 1.
 */
#include "support/screen_expect.h"

#include <sstream>

#include "machine/cp437.h"
#include "host/screen_dump.h"

namespace tbx {
namespace {

::testing::AssertionResult FailureWithScreen(const TextScreen& screen, const std::string& what) {
  return ::testing::AssertionFailure() << what << "\nscreen:\n" << ScreenDump(screen);
}

bool RowInside(const TextScreen& screen, int row) {
  return row >= 1 && row <= screen.rows;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const CellColour& colour) {
  out << "fg " << colour.foreground << " on bg " << colour.background;
  if (colour.blink) out << " blink";
  return out;
}

// The low four bits are the foreground, the next three the background and the top bit the blink:
// 0x9E gives 14 on 1, blinking. The position is not checked here; AttrIs checks it before calling.
CellColour AttrAt(const TextScreen& screen, int row, int col) {
  uint8_t attr = CellAt(screen, row, col).attr;
  return {attr & 15, (attr >> 4) & 7, (attr & 0x80) != 0};
}

::testing::AssertionResult ScreenRowIs(const TextScreen& screen, int row,
                                       std::string_view utf8Expected) {
  return ScreenRowsAre(screen, row, {std::string(utf8Expected)});
}

::testing::AssertionResult ScreenRowsAre(const TextScreen& screen, int firstRow,
                                         const std::vector<std::string>& utf8Expected) {
  // Differences are gathered over all the rows, so that one failure shows every row that is wrong.
  // An empty list of expected rows succeeds.
  std::string mismatches;
  for (size_t i = 0; i < utf8Expected.size(); ++i) {
    int row = firstRow + static_cast<int>(i);
    // A row off the screen ends the comparison at once, and its message replaces the differences
    // gathered so far.
    if (!RowInside(screen, row))
      return FailureWithScreen(screen, "row " + std::to_string(row) + " is off the screen");
    std::string actual = ScreenRowText(screen, row);
    // Only the expected text is trimmed here; the screen's row is compared just as ScreenRowText
    // gives it.
    std::string expected = WithoutTrailingBlanks(utf8Expected[i]);
    if (actual != expected)
      mismatches += "row " + std::to_string(row) + "\n  expected: \"" + expected +
                    "\"\n    actual: \"" + actual + "\"\n";
  }
  if (mismatches.empty()) return ::testing::AssertionSuccess();
  return FailureWithScreen(screen, mismatches);
}

::testing::AssertionResult AttrIs(const TextScreen& screen, int row, int firstCol, int lastCol,
                                  CellColour expected) {
  // A reversed range such as columns 5..4 has to fail here, since the loop below would compare
  // nothing and report success.
  if (!RowInside(screen, row) || firstCol < 1 || lastCol > kScreenColumns || firstCol > lastCol)
    return FailureWithScreen(screen, "no cells at row " + std::to_string(row) + " columns " +
                                         std::to_string(firstCol) + ".." + std::to_string(lastCol));
  for (int col = firstCol; col <= lastCol; ++col) {
    CellColour actual = AttrAt(screen, row, col);
    // Unlike the row comparison, this stops at the first cell that differs.
    if (actual != expected) {
      std::ostringstream what;
      what << "row " << row << " col " << col << "\n  expected: " << expected
           << "\n    actual: " << actual;
      return FailureWithScreen(screen, what.str());
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tbx
