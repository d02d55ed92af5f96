/*
 * Finds, opens and measures the data file that cell reading draws on. Name lookup and opening
 * share slot kDataFile: the lookup probes with it and frees it again, then OpenDataFile takes it
 * and leaves it open. The check against the definition probes through a DosFiles of its own, so a
 * file open for retrieval keeps its slot. The short-file message takes its name from the slot, so
 * it must be built before the file is closed.
 */
#include "retrieval/data_file.h"

#include "core/database_records.h"
#include "core/program_state.h"
#include "machine/cp437.h"
#include "retrieval/cell_reader.h"

namespace tbx {

std::string DataFileName(DosFiles& files, const std::string& dataPath, const std::string& dbCode,
                         const std::string& tableCode) {
  std::string perTable = dataPath + dbCode + tableCode + ".DAT";
  if (OpenChecked(files, perTable, kDataFile, 0) == 0) {
    // The open was only a test; the caller needs the slot free to open the file in its own mode.
    CloseFile(files, kDataFile);
    return perTable;
  }
  return dataPath + dbCode + ".DAT";
}

Result<void> OpenDataFile(DosFiles& files, const ProgramState& state, const std::string& dbCode) {
  if (IsOpen(files, kDataFile)) return {};
  std::string name = DataFileName(files, state.dataPath, dbCode, state.activeTableCode);
  if (OpenFile(files, name, kDataFile, FileMode::Binary) == 0) return {};
  // On a read-only medium a missing data file cannot be mended; say which one and stop.
  return Failure(ErrorCode::kCannotOpenFile, "Unable to open data file ",
                 "Impossible d'ouvrir le fichier de données ", name);
}

namespace {

// The bytes of table t's mode-0 blocks: one per area, of the table's cells. A transposed
// database keeps its characteristics where others keep areas.
int64_t Mode0DataBytes(const DatabaseDefinition& d, int t) {
  const TableDef& table = d.tables[t];
  int64_t cells = d.transposedDatabase ? d.areaCount : table.cellsPerArea;
  // Dimensions of 3 and 4 items give 12 cells; with 10 areas and widthCode 0 (4 bytes a cell), 480
  // bytes.
  if (d.dimensionCount > 0) {
    cells = 1;
    for (int16_t dimension : table.tableDimensions) cells *= d.dimensions[dimension].itemCount;
  }
  const int64_t areas = d.transposedDatabase ? table.cellsPerArea : d.areaCount;
  return areas * cells * Mode0CellWidth(d.widthCode);
}

}  // namespace

bool DataFitsDefinition(const std::string& dataPath, const DatabaseDefinition& d) {
  // A width of 0 would make the expected size 0 and reject every file that is not empty.
  if (d.storageMode != 0 || d.combinedTables || Mode0CellWidth(d.widthCode) == 0) return true;
  DosFiles probe;
  for (int t = 1; t <= d.tableCount; ++t) {
    const std::string name = DataFileName(probe, dataPath, d.dbCode, d.tables[t].tableCode);
    const bool shared = name == dataPath + d.dbCode + ".DAT";
    // A file shared by several tables cannot be measured against one of them, and one that does
    // not open is no misfit.
    if ((shared && d.tableCount > 1) || OpenFile(probe, name, kDataFile, FileMode::Input) != 0)
      continue;
    const int64_t length = FileLength(probe, kDataFile);
    CloseFile(probe, kDataFile);
    if (length > Mode0DataBytes(d, t)) return false;
  }
  return true;
}

Error ShortDataFile(const DosFiles& files, int64_t cellsPastEnd) {
  const std::string path = IsOpen(files, kDataFile) ? files.slots[kDataFile]->name : "";
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, keeping the whole
  // string.
  const std::string name = path.substr(path.find_last_of("\\/:") + 1);
  const std::string cells = std::to_string(cellsPastEnd);
  return {ErrorCode::kShortDataFile,
          "Data file " + name + " is shorter than the table needs: " + cells + " cells read as 0",
          Cp437("Le fichier de données ") + name + Cp437(" est plus court que le tableau: ") +
              cells + Cp437(" cases lues comme 0")};
}

}  // namespace tbx
