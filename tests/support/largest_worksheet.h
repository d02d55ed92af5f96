// The largest worksheet the cell budget holds, 90 areas by 89 characteristics, labelled as a
// census table would be: for the benchmarks of the worksheet's screens and operations.
#pragma once
#include "core/worksheet.h"

namespace tbx {

constexpr int kLargestSheetAreas = 90;
constexpr int kLargestSheetCharacteristics = 89;

// Values that grow along the rows, with a fraction from the column.
double GrowingValue(int r, int c);

// The sheet, filled: cell (r, c) holds value(r, c).
Worksheet LargestWorksheet(double (*value)(int r, int c));

}  // namespace tbx
