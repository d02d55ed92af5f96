#include "core/worksheet.h"

namespace tbx {

double& SheetCell(Worksheet& sheet, int r, int c) {
  return sheet.cells[static_cast<size_t>(r) * (sheet.colCapacity + 1) + c];
}

double SheetCell(const Worksheet& sheet, int r, int c) {
  return sheet.cells[static_cast<size_t>(r) * (sheet.colCapacity + 1) + c];
}

void AllocateWorksheet(Worksheet& sheet, int16_t rowCapacity, int16_t colCapacity) {
  sheet.rowCapacity = rowCapacity;
  sheet.colCapacity = colCapacity;
  sheet.cells.assign(static_cast<size_t>(rowCapacity + 1) * (colCapacity + 1), 0.0);
  sheet.rowLabels.assign(rowCapacity + 1, "");
  sheet.colLabels.assign(colCapacity + 1, "");
}

void ReleaseWorksheet(Worksheet& sheet) {
  sheet = Worksheet{};
}

}  // namespace tbx
