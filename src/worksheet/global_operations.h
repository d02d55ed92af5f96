// The operations that change every cell of the worksheet at once: percentages of one area or
// of one characteristic, N/A cells replaced by a number, and the undo of the last percentage.
// The undo keeps no copy of the worksheet, only the divisors, in the spare row 0 (one per
// column) or column 0 (one per row), and multiplies back.
#pragma once
#include <string>

#include "core/worksheet.h"

namespace tbx {

// What cells[0][0] says can be undone.
constexpr double kNothingToUndo = 0;
constexpr double kUndoAreaPercent = -1;
constexpr double kUndoCharacteristicPercent = -2;

// True while the last operation can be reversed.
bool CanUndo(const Worksheet& sheet);

// Nothing can be undone any more: once rows or columns move, or cells change, the divisors kept
// in row 0 or column 0 no longer belong to the lines they were taken for.
void WithdrawUndo(Worksheet& sheet);

// Every column as a percentage of the base row's value in it, that value kept in row 0. A
// column whose base value is 0 or N/A becomes N/A throughout, and the undo is withdrawn.
void ExpressAsPercentOfArea(Worksheet& sheet, int baseRow);

// Every row as a percentage of its value in the base column, that value kept in column 0. A
// row whose base value is 0 or N/A becomes N/A throughout, and the undo is withdrawn.
void ExpressAsPercentOfCharacteristic(Worksheet& sheet, int baseColumn);

// Every N/A cell becomes the value; nothing can be undone afterwards.
void ReplaceNotAvailable(Worksheet& sheet, double value);

// Multiplies the last percentages back by their divisors; afterwards nothing can be undone.
// Does nothing when nothing can be undone.
void UndoLastOperation(Worksheet& sheet);

// The number an answer to the replacement prompt begins with, blanks before it allowed, read
// as a constant of an expression is (LeadingNumber): 0 when it begins with none.
double ReplacementValue(const std::string& answer);

}  // namespace tbx
