/*
 * Fills one worksheet near the edge of the cell budget, its values taken from a function the
 * caller passes, such as GrowingValue.
 */
#include "support/largest_worksheet.h"

#include <string>

#include "worksheet/worksheet_builder.h"

namespace tbx {

// The budget is tested with one more row and column, 91 * 90 = 8190 cells, so raising a constant
// too far stops the build.
static_assert((kLargestSheetAreas + 1) * (kLargestSheetCharacteristics + 1) <=
              kWorksheetCellBudget);

// The column adds at most 8.9, less than the row step of 1234.5: (1, 89) gives 1243.4 and (2, 1)
// gives 2469.1.
double GrowingValue(int r, int c) {
  return r * 1234.5 + c / 10.0;
}

Worksheet LargestWorksheet(double (*value)(int r, int c)) {
  Worksheet sheet;
  AllocateWorksheet(sheet, kLargestSheetAreas, kLargestSheetCharacteristics);
  sheet.rowCount = kLargestSheetAreas;
  sheet.colCount = kLargestSheetCharacteristics;
  for (int r = 1; r <= kLargestSheetAreas; ++r)
    sheet.rowLabels[r] = std::to_string(35000 + r) + "- Census subdivision " + std::to_string(r);
  for (int c = 1; c <= kLargestSheetCharacteristics; ++c)
    sheet.colLabels[c] = "Population by age group " + std::to_string(c);
  for (int r = 1; r <= kLargestSheetAreas; ++r)
    for (int c = 1; c <= kLargestSheetCharacteristics; ++c) SheetCell(sheet, r, c) = value(r, c);
  return sheet;
}

}  // namespace tbx
