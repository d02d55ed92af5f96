// The in-memory worksheet: areas as rows, characteristics as columns, one array of doubles
// with a spare row 0 and column 0 that the worksheet's operations use for bookkeeping.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tbx {

struct Worksheet {
  // (rowCapacity + 1) x (colCapacity + 1) values, row by row. During construction row 0 holds
  // each column's cell index within an area's block; cell (0, 0) is the undo code.
  std::vector<double> cells = std::vector<double>(1);
  std::vector<std::string> rowLabels = std::vector<std::string>(1);  // element 0 unused
  std::vector<std::string> colLabels = std::vector<std::string>(1);  // element 0 unused
  // Each column's cell number in the table (element 0 unused): 0 for a computed column.
  std::vector<int32_t> colCells = std::vector<int32_t>(1);
  int16_t rowCount = 0;
  int16_t colCount = 0;
  int16_t rowCapacity = 0;
  int16_t colCapacity = 0;
  bool justBuilt = false;
  // The longest row and column label, at least 10: measured each time the worksheet's menu is
  // shown, since the operations add and remove rows and columns.
  int16_t maxRowLabelLength = 10;
  int16_t maxColLabelLength = 10;
};

// Which way the worksheet's display draws it: the areas down the side and the characteristics
// across, or the other way round. The worksheet itself always has areas as rows.
enum class SheetOrientation : uint8_t { kGeographyAsRows, kGeographyAsColumns };

// What the worksheet's display keeps from one showing to the next.
struct WorksheetDisplayState {
  SheetOrientation orientation = SheetOrientation::kGeographyAsRows;
  int16_t autoStubWidth = 0;  // the stub width worked out from the labels
};

// The cell at row r and column c, both within the capacities.
double& SheetCell(Worksheet& sheet, int r, int c);
double SheetCell(const Worksheet& sheet, int r, int c);

// Sizes the arrays for the capacities: every cell 0, every label empty.
void AllocateWorksheet(Worksheet& sheet, int16_t rowCapacity, int16_t colCapacity);

// Sets maxRowLabelLength and maxColLabelLength from the labels in use.
void MeasureLabels(Worksheet& sheet);

// Back to the empty worksheet of bound 0.
void ReleaseWorksheet(Worksheet& sheet);

}  // namespace tbx
