/*
 * Opens a database's definition, geography and data file, then looks up areas and cells in them.
 * Areas are addressed by their 1-based ordinal in the code file, which Ordinal finds from a code.
 * Names, cell types and cell values are all reached from that code record. The constructor must
 * succeed first, because the lookups use the open files and the active table it sets.
 */
#include "support/database_probe.h"

#include <gtest/gtest.h>

#include "database/definition.h"
#include "database/geography_files.h"
#include "machine/cp437.h"
#include "retrieval/cell_reader.h"
#include "retrieval/data_file.h"

namespace tbx {
DatabaseProbe::DatabaseProbe(const std::string& dir, const std::string& defName, int table) {
  Program& program = p();
  program.state.dataPath = dir;
  ReadDefinition(program.machine.files, dir + defName, true, program.definition);
  program.state.activeTable = static_cast<int16_t>(table);
  program.state.activeTableCode = program.definition.tables[table].tableCode;
  EXPECT_TRUE(
      OpenGeography(DataOf(program), dir + program.definition.dbCode, program.state.activeTableCode)
          .ok());
  EXPECT_EQ(OpenFile(program.machine.files,
                     DataFileName(program.machine.files, dir, program.definition.dbCode,
                                  program.state.activeTableCode),
                     kDataFile, FileMode::Binary),
            0);
}

int32_t DatabaseProbe::Ordinal(const std::string& code) {
  // Binary search over the code file, which is in code order.
  int32_t lo = 1, hi = p().definition.areaCount;
  // Both bounds are inclusive, so the search ends with lo above hi when the code is absent; with
  // no areas hi is 0 and the loop never runs.
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    std::string probe = WithoutTrailingBlanks(ReadCodeRecord(DataOf(p()), mid).code);
    if (probe == code) return mid;
    if (probe < code)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return 0;
}

std::string DatabaseProbe::Code(int32_t ordinal) {
  return WithoutTrailingBlanks(ReadCodeRecord(DataOf(p()), ordinal).code);
}

std::string DatabaseProbe::Name(int32_t ordinal) {
  // The name is found through the code record's nameLink, not at the same ordinal.
  return WithoutTrailingBlanks(
      ReadNameRecord(DataOf(p()), ReadCodeRecord(DataOf(p()), ordinal).nameLink).name);
}

int DatabaseProbe::CellType(int32_t ordinal) {
  return TableAreaPointer(ReadCodeRecord(DataOf(p()), ordinal), p().state.activeTable).cellType;
}

double DatabaseProbe::Cell(int32_t ordinal, const std::vector<int>& items) {
  const DatabaseDefinition& d = p().definition;
  const TableDef& table = d.tables[p().state.activeTable];
  int32_t k = 0;
  for (size_t level = 0; level < items.size(); ++level) {
    // A table without dimensions is treated as one list of cellsPerArea characteristics.
    int size = table.tableDimensions.empty() ? table.cellsPerArea
                                             : d.dimensions[table.tableDimensions[level]].itemCount;
    // The last item varies fastest: for sizes 3 and 4, items {2, 3} give k = 1, then 1 * 4 + 2 =
    // 6, passed on below as cell 7.
    k = k * size + (items[level] - 1);
  }
  AreaPointer pointer =
      TableAreaPointer(ReadCodeRecord(DataOf(p()), ordinal), p().state.activeTable);
  CellReader reader = NewCellReader(TableCellLayout(d, p().state.activeTable, table.cellsPerArea));
  StartArea(reader, p().machine.files, pointer.position, pointer.cellType);
  return ReadCellValue(reader, p().machine.files,
                       BlockCellIndex(d.combinedTables, table.tableCellOffset, k + 1));
}

}  // namespace tbx
