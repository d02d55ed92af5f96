/*
 * Makes a catalogue entry the active database and prepares the selection for it. OpenDatabase
 * reads the definition, clears the table in use, activates the table when there is just one, and
 * only then resets the selection, whose arrays are sized from the active table. Tables, dimensions
 * and levels are numbered from 1, so element 0 of their arrays is not a real one.
 */
#include "menus/open_database.h"

#include <algorithm>

namespace tbx {
namespace {

void ActivateSingleTable(Program& p) {
  ProgramState& s = p.state;
  const TableDef& table = p.definition.tables[1];
  s.activeTableCode = table.tableCode;
  s.activeTable = 1;
  s.activeTableTitle = table.tableTitle;
  s.activeAreaCount = p.definition.areaCount;
  s.activeCellsPerArea = table.cellsPerArea;
  // A transposed database swaps the two roles: 10 areas with 300 cells each become 300 areas with
  // 10 cells.
  if (p.definition.transposedDatabase) {
    s.activeAreaCount = table.cellsPerArea;
    s.activeCellsPerArea = static_cast<int16_t>(p.definition.areaCount);
  }
  ApplyTableRule(p, false);
}

void ResetSelection(Program& p) {
  DatabaseDefinition& d = p.definition;
  SelectionState& sel = p.selection;
  sel.areaMarks.assign(kAreaMarkWords + 1, 0);
  if (d.dimensionCount > 0) {
    int16_t largest = 0;
    // All levels share itemMarks, one bit per level, so it must hold the largest dimension: sizes
    // 4 and 12 give 13 elements. Element 0 is used too, by FirstUnmarkedLevel.
    for (int i = 1; i <= d.dimensionCount; ++i) largest = std::max(largest, d.dimensions[i].itemCount);
    d.maxItemCount = largest;
    sel.itemMarks.assign(d.maxItemCount + 1, 0);
  } else if (d.tableCount == 1) {
    // A negative cell count is treated as 0, leaving one element.
    sel.itemMarks.assign(std::max<int>(p.state.activeCellsPerArea, 0) + 1, 0);
  }
  p.state.charSelectedCount = 0;
  p.state.geoSelectedCount = 0;
  sel.firstMarkedArea = kNoFirstMarkedArea;
  sel.lastMarkedArea = 0;
  if (d.dimensionCount > 0)
    PrepareTableDimensions(p);
  else
    sel.levelCount = 0;
}

}  // namespace

void OpenDatabase(Program& p, int entry) {
  ProgramState& s = p.state;
  s.activeDatabase = CatalogueEntryName(p.catalogue.entries[entry]);
  s.activeDatabaseIndex = static_cast<int16_t>(entry);
  ReadDefinition(p.machine.files, s.dataPath + s.activeDatabase, s.textEnglish, p.definition);
  s.databaseTitle = p.definition.databaseTitle;
  // Must be set before ActivateSingleTable, which may widen it for a decimal.
  s.columnWidth = 10;
  s.stubWidth = 0;
  s.activeTable = 0;
  s.activeTableTitle.clear();
  s.activeTableCode.clear();
  if (p.definition.tableCount == 1) ActivateSingleTable(p);
  ResetSelection(p);
}

void PrepareTableDimensions(Program& p) {
  SelectionState& sel = p.selection;
  const int table = p.state.activeTable;
  // With no active table there are no levels, and the loop below does nothing.
  sel.levelCount =
      table > 0 ? static_cast<int16_t>(p.definition.tables[table].tableDimensions.size()) : 0;
  sel.levelDimension.assign(sel.levelCount + 1, 0);
  sel.levelSize.assign(sel.levelCount + 1, 0);
  sel.levelOrder.assign(sel.levelCount + 1, 0);
  for (int i = 1; i <= sel.levelCount; ++i) {
    // Levels count from 1 but tableDimensions from 0, hence i - 1; the number stored there indexes
    // dimensions directly.
    sel.levelDimension[i] = p.definition.tables[table].tableDimensions[i - 1];
    sel.levelSize[i] = p.definition.dimensions[sel.levelDimension[i]].itemCount;
  }
}

void ApplyTableRule(Program& p, bool tableChange) {
  ProgramState& s = p.state;
  const TableDef& table = p.definition.tables[s.activeTable];
  // Needs an active table. No decimals only if both conditions hold; a scale factor of 0.1 gives
  // one.
  s.decimals = table.scaleFactor >= 1.0 && p.definition.widthCode >= -3 ? 0 : 1;
  // A width of 10 with one decimal becomes 11. On a table change, other widths are left alone, so
  // that 11 does not grow again.
  if (!tableChange || s.columnWidth == 10) s.columnWidth = static_cast<int16_t>(s.columnWidth + s.decimals);
}

}  // namespace tbx
