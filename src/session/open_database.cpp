#include "session/open_database.h"

#include <algorithm>
#include <utility>

#include "core/file_numbers.h"
#include "database/catalogue.h"
#include "database/definition.h"
#include "database/descriptor_files.h"
#include "database/geography_files.h"
#include "machine/fatal.h"
#include "retrieval/data_file.h"
#include "session/area_marking.h"

namespace tbx {
namespace {

// Makes table t active. A transposed database stores its areas the other way round, so the
// area and cell counts change places.
void ActivateTable(const SessionContext& p, int t) {
  ProgramState& s = p.state;
  const TableDef& table = p.definition.tables[t];
  s.activeTableCode = table.tableCode;
  s.activeTable = static_cast<int16_t>(t);
  s.activeTableTitle = table.tableTitle;
  s.activeAreaCount = p.definition.areaCount;
  s.activeCellsPerArea = table.cellsPerArea;
  if (p.definition.transposedDatabase) {
    s.activeAreaCount = table.cellsPerArea;
    s.activeCellsPerArea = p.definition.areaCount;
  }
}

void ClearAreas(const SessionContext& p) {
  SelectionState& sel = p.selection;
  sel.areaMarks.assign(kAreaMarkWords + 1, 0);
  sel.firstMarkedArea = kNoFirstMarkedArea;
  sel.lastMarkedArea = 0;
  p.selection.geoSelectedCount = 0;
}

void SizeItemMarks(const SessionContext& p) {
  const DatabaseDefinition& d = p.definition;
  const int upper =
      d.dimensionCount > 0 ? d.maxItemCount : std::max<int>(p.state.activeCellsPerArea, 0);
  p.selection.itemMarks.assign(upper + 1, 0);
}

void ClearCharacteristics(const SessionContext& p) {
  SizeItemMarks(p);
  if (p.definition.dimensionCount > 0) {
    CloseFiles(p.files, kFirstLevelFile, kLastLevelFile);
    PrepareTableDimensions(p);
  } else {
    CloseFile(p.files, kFlatDescriptorFile);
  }
  p.selection.charSelectedCount = 0;
  p.selection.charItemsSelectedTotal = 0;
}

// The marks of a database just opened, where CloseDatabase has left nothing marked: sized for
// its dimensions, or for its one flat table.
void SizeSelection(const SessionContext& p) {
  DatabaseDefinition& d = p.definition;
  if (d.dimensionCount > 0) {
    int16_t largest = 0;
    for (int i = 1; i <= d.dimensionCount; ++i)
      largest = std::max(largest, d.dimensions[i].itemCount);
    d.maxItemCount = largest;
  }
  if (d.dimensionCount > 0 || d.tableCount == 1) SizeItemMarks(p);
  if (d.dimensionCount > 0)
    PrepareTableDimensions(p);
  else
    p.selection.levelCount = 0;
}

// Item marks are kept per level of the table, so they mean the same on another table only
// when its levels are the same dimensions in the same order.
bool SameLevels(const DatabaseDefinition& d, int table, int other) {
  return table > 0 && d.tables[table].tableDimensions == d.tables[other].tableDimensions;
}

}  // namespace

void CloseDataFiles(const SessionContext& p) {
  for (int n = 1; n <= 19; ++n)
    if (n != kHelpFile) CloseFile(p.files, n);
}

void ReadActiveDefinition(const SessionContext& p) {
  ProgramState& s = p.state;
  const std::string name = s.dataPath + s.activeDatabase;
  try {
    ReadDefinition(p.files, name, s.textEnglish, p.definition);
    // Files of another writing beside the definition (a subset whose files were being replaced
    // when its run was killed) are told by their sizes, before anything is read from them.
    if (!GeographyFitsDefinition(s.dataPath + p.definition.dbCode, p.definition) ||
        !DataFitsDefinition(s.dataPath, p.definition))
      Fatal(failure::kBadRecordLength);
  } catch (FatalError& error) {
    error.message = name + ".DEF" +
                    Tr(s, " is damaged or is not a database definition",
                       " est endommagé ou n'est pas une définition de base de données");
    throw;
  }
  s.databaseTitle = p.definition.databaseTitle;
}

Result<void> RereadTexts(const SessionContext& p) {
  ProgramState& s = p.state;
  if (s.activeDatabase.empty()) return {};
  ReadActiveDefinition(p);
  const Result<void> reopened = ReopenDescriptorFiles(DataOf(p));
  // the active table's title, whichever table of the database it is, for the status panel
  if (s.activeTable > 0) {
    const TableDef& table = p.definition.tables[s.activeTable];
    s.activeTableCode = table.tableCode;
    s.activeTableTitle = table.tableTitle;
  }
  return reopened;
}

void OpenDatabase(const SessionContext& p, int entry) {
  ProgramState& s = p.state;
  CloseDatabase(p);
  s.activeDatabase = CatalogueEntryName(p.catalogue.entries[entry]);
  s.activeDatabaseIndex = static_cast<int16_t>(entry);
  ReadActiveDefinition(p);
  s.columnWidth = 10;
  s.stubWidth = 0;
  if (p.definition.tableCount == 1) {
    ActivateTable(p, 1);
    ApplyTableRule(p, false);
  }
  SizeSelection(p);
}

void CloseDatabase(const SessionContext& p) {
  ProgramState& s = p.state;
  CloseDataFiles(p);
  ClearAreas(p);
  p.selection.itemMarks.clear();
  p.selection.charSelectedCount = 0;
  p.selection.charItemsSelectedTotal = 0;
  s.activeDatabase.clear();
  s.databaseTitle.clear();
  s.activeDatabaseIndex = 0;
  s.activeTable = 0;
  s.activeTableTitle.clear();
  s.activeTableCode.clear();
}

Result<void> OpenDataPath(const SessionContext& p) {
  ProgramState& s = p.state;
  // Scanned aside, so that a path without databases leaves the catalogue in force as it was.
  DatabaseCatalogue found;
  if (Result<void> scanned = ScanDataPath(p.files, s.dataPath, s.uiEnglish, found); !scanned.ok())
    return scanned;
  p.catalogue = std::move(found);
  if (p.catalogue.count == 1)
    OpenDatabase(p, 1);
  else
    CloseDatabase(p);
  return {};
}

void ChooseDatabase(const SessionContext& p, int entry) {
  if (entry > 0 && entry != p.state.activeDatabaseIndex) OpenDatabase(p, entry);
}

// In an ordinary database every table covers the same areas, so the areas stay and the
// characteristics go; a transposed database keeps its characteristics and drops the areas,
// and so does a geography of the old table's own.
void ChooseTable(const SessionContext& p, int table) {
  ProgramState& s = p.state;
  const DatabaseDefinition& d = p.definition;
  if (table <= 0 || table == s.activeTable) return;
  const bool keepCharacteristics =
      d.transposedDatabase && p.selection.charSelectedCount != 0 && SameLevels(d, s.activeTable, table);
  // Geography found under the table's own name numbers that table's areas only.
  const bool areasBelongToTable = GeographyBelongsToTable(DataOf(p));
  ActivateTable(p, table);
  ApplyTableRule(p, true);
  CloseFile(p.files, kDataFile);
  s.stubWidth = 0;
  if (p.selection.geoSelectedCount == 0 || d.transposedDatabase || areasBelongToTable) {
    ClearAreas(p);
    CloseFiles(p.files, kCodeFile, kNameFile);
  }
  if (!keepCharacteristics) ClearCharacteristics(p);
}

void PrepareTableDimensions(const SessionContext& p) {
  SelectionState& sel = p.selection;
  const int table = p.state.activeTable;
  sel.levelCount =
      table > 0 ? static_cast<int16_t>(p.definition.tables[table].tableDimensions.size()) : 0;
  sel.levelDimension.assign(sel.levelCount + 1, 0);
  sel.levelSize.assign(sel.levelCount + 1, 0);
  sel.levelOrder.assign(sel.levelCount + 1, 0);
  sel.levelSelectedCount.assign(sel.levelCount + 1, 0);
  for (int i = 1; i <= sel.levelCount; ++i) {
    sel.levelDimension[i] = p.definition.tables[table].tableDimensions[i - 1];
    sel.levelSize[i] = p.definition.dimensions[sel.levelDimension[i]].itemCount;
  }
}

void ApplyTableRule(const SessionContext& p, bool tableChange) {
  ProgramState& s = p.state;
  const TableDef& table = p.definition.tables[s.activeTable];
  s.decimals = table.scaleFactor >= 1.0 && p.definition.widthCode >= -3 ? 0 : 1;
  if (!tableChange || s.columnWidth == 10)
    s.columnWidth = static_cast<int16_t>(s.columnWidth + s.decimals);
}

}  // namespace tbx
