/*
 * Works percentages in place and keeps just enough to reverse the last one. ExpressAsPercent saves
 * each line's divisor in place 0 and, in cell (0, 0), a code for the direction used;
 * UndoLastOperation reads that code, takes the same walk and multiplies back. LineWalk and Place
 * let one loop serve both directions. Whatever makes the divisors useless has to reset the code
 * through WithdrawUndo.
 */
#include "worksheet/global_operations.h"

#include <charconv>
#include <cmath>

#include "core/not_available.h"

namespace tbx {
namespace {

constexpr double kPercent = 100;

// Both percentages walk the worksheet by lines that share one divisor: the columns for an
// area, the rows for a characteristic. Place 0 of a line is the spare slot of its divisor.
struct LineWalk {
  bool byColumn = true;
  int lines = 0;   // columns, or rows
  int length = 0;  // rows, or columns
};

LineWalk ByColumns(const Worksheet& sheet) {
  return {true, sheet.colCount, sheet.rowCount};
}
LineWalk ByRows(const Worksheet& sheet) {
  return {false, sheet.rowCount, sheet.colCount};
}

double& Place(Worksheet& sheet, const LineWalk& walk, int line, int place) {
  return walk.byColumn ? SheetCell(sheet, place, line) : SheetCell(sheet, line, place);
}

double& UndoCode(Worksheet& sheet) {
  return SheetCell(sheet, 0, 0);
}

void ExpressAsPercent(Worksheet& sheet, const LineWalk& walk, int base, double undoCode) {
  // Set before the loop, since a single line with an unusable divisor resets it and ends the undo
  // for the whole worksheet.
  UndoCode(sheet) = undoCode;
  for (int line = 1; line <= walk.lines; ++line) {
    // Saved before the cells change, because the base cell itself becomes 100: with base 50, a 20
    // becomes 40.
    const double divisor = Place(sheet, walk, line, 0) = Place(sheet, walk, line, base);
    const bool usable = divisor != 0 && divisor != NA;
    if (!usable) WithdrawUndo(sheet);
    for (int place = 1; place <= walk.length; ++place) {
      double& cell = Place(sheet, walk, line, place);
      if (!usable)
        cell = NA;
      else if (cell != NA)
        cell = CellValue(cell / divisor * kPercent);
    }
  }
}

void MultiplyBack(Worksheet& sheet, const LineWalk& walk) {
  for (int line = 1; line <= walk.lines; ++line) {
    const double divisor = Place(sheet, walk, line, 0);
    for (int place = 1; place <= walk.length; ++place) {
      double& cell = Place(sheet, walk, line, place);
      // 40 with divisor 50 gives 40 * 50 / 100 = 20 again.
      if (cell != NA) cell = CellValue(cell * divisor / kPercent);
    }
  }
}

}  // namespace

// Both undo codes are negative.
bool CanUndo(const Worksheet& sheet) {
  return SheetCell(sheet, 0, 0) < 0;
}

void ExpressAsPercentOfArea(Worksheet& sheet, int baseRow) {
  ExpressAsPercent(sheet, ByColumns(sheet), baseRow, kUndoAreaPercent);
}

void ExpressAsPercentOfCharacteristic(Worksheet& sheet, int baseColumn) {
  ExpressAsPercent(sheet, ByRows(sheet), baseColumn, kUndoCharacteristicPercent);
}

void WithdrawUndo(Worksheet& sheet) {
  UndoCode(sheet) = kNothingToUndo;
}

void ReplaceNotAvailable(Worksheet& sheet, double value) {
  // An undo skips N/A cells but would multiply the numbers put in their place.
  WithdrawUndo(sheet);
  for (int r = 1; r <= sheet.rowCount; ++r)
    for (int c = 1; c <= sheet.colCount; ++c)
      if (SheetCell(sheet, r, c) == NA) SheetCell(sheet, r, c) = value;
}

void UndoLastOperation(Worksheet& sheet) {
  const double code = UndoCode(sheet);
  if (code == kUndoAreaPercent) MultiplyBack(sheet, ByColumns(sheet));
  if (code == kUndoCharacteristicPercent) MultiplyBack(sheet, ByRows(sheet));
  // Keeps a second undo from multiplying again.
  WithdrawUndo(sheet);
}

double ReplacementValue(const std::string& answer) {
  size_t first = answer.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  // from_chars takes neither leading blanks nor a "+", so both are passed over first: " +12abc"
  // gives 12.
  if (answer[first] == '+') ++first;
  double value = 0;
  const std::errc error =
      std::from_chars(answer.data() + first, answer.data() + answer.size(), value).ec;
  // An infinity or NaN spelt out is no number a cell can hold.
  return error == std::errc{} && std::isfinite(value) ? value : 0;
}

}  // namespace tbx
