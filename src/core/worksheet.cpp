/*
 * Keeps the worksheet's cells in one array laid out by capacity, while labels are measured only up
 * to the counts in use.
 */
#include "core/worksheet.h"

#include <algorithm>

namespace tbx {

double& SheetCell(Worksheet& sheet, int r, int c) {
  // A row takes colCapacity + 1 places, counting column 0: with colCapacity 4, cell (2, 3) is at 2
  // * 5 + 3 = 13. A larger colCapacity moves every row after row 0.
  return sheet.cells[static_cast<size_t>(r) * (sheet.colCapacity + 1) + c];
}

double SheetCell(const Worksheet& sheet, int r, int c) {
  return sheet.cells[static_cast<size_t>(r) * (sheet.colCapacity + 1) + c];
}

void AllocateWorksheet(Worksheet& sheet, int16_t rowCapacity, int16_t colCapacity) {
  sheet.rowCapacity = rowCapacity;
  sheet.colCapacity = colCapacity;
  // assign replaces what the sheet held, so no earlier value survives a new size.
  sheet.cells.assign(static_cast<size_t>(rowCapacity + 1) * (colCapacity + 1), 0.0);
  sheet.rowLabels.assign(rowCapacity + 1, "");
  sheet.colLabels.assign(colCapacity + 1, "");
  sheet.colCells.assign(colCapacity + 1, 0);
}

namespace {

int16_t LongestLabel(const std::vector<std::string>& labels, int count) {
  size_t longest = 10;
  for (int i = 1; i <= count; ++i) longest = std::max(longest, labels[i].size());
  return static_cast<int16_t>(longest);
}

}  // namespace

void MeasureLabels(Worksheet& sheet) {
  sheet.maxRowLabelLength = LongestLabel(sheet.rowLabels, sheet.rowCount);
  sheet.maxColLabelLength = LongestLabel(sheet.colLabels, sheet.colCount);
}

void ReleaseWorksheet(Worksheet& sheet) {
  sheet = Worksheet{};
}

}  // namespace tbx
