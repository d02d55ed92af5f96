// The cells of one area at a time, read from the data file (file 4) in the four storage
// modes: 0 fixed blocks by area ordinal, 1 fixed blocks at the area's pointer, 2 runs of zero
// and stored cells, 3 sparse entries. Cells are named by their index in the area's block.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos_files.h"

namespace tbx {

struct DatabaseDefinition;

// What the reader needs of the database and of the active table.
struct CellLayout {
  int storageMode = 0;  // 0..3; any other mode has no cells the reader can find: all read 0
  int widthCode = 0;    // mode 0: the cells' type; mode 3: |widthCode| bytes per count and index
  bool signedValues = false;
  bool combinedTables = false;
  int tableCellOffset = 0;
  double scaleFactor = 1;
  int32_t cellsPerArea = 0;  // the table's cells per area: the size of a mode-0 block
};

// The bytes of each cell of a mode-0 block, by the definition's widthCode (a positive one is
// a width of characters); 0 for a code that gives no cell a width.
int Mode0CellWidth(int widthCode);

// The layout of table `table` (1-based) of a definition.
CellLayout TableCellLayout(const DatabaseDefinition& definition, int table, int32_t cellsPerArea);

// The index within an area's block of a table's cell (1-based within the table): the cells of
// the tables before it come first only when the tables share one block. Everyone who turns a
// table cell into a block cell goes through here, since a stray offset in a database whose
// tables have blocks of their own reads the wrong cells.
inline int32_t BlockCellIndex(bool combinedTables, int tableCellOffset, int32_t tableCellIndex) {
  return combinedTables ? tableCellIndex + tableCellOffset : tableCellIndex;
}

// The part of the data file last read, kept so that cells come from memory and the file is
// read a window at a time.
struct DataWindow {
  int64_t start = 0;  // file offset (0-based) of bytes[0]
  std::vector<char> bytes;
  int64_t fileLength = -1;  // learnt on the first read
};

// The reader's state: the layout, the window, and for the current area only where it stands.
// One reader serves one retrieval run over an open data file.
struct CellReader {
  CellLayout layout;
  DataWindow window;
  int32_t areaPosition = 0;  // the block position (modes 1-3) or the area's ordinal (mode 0)
  int typeCode = 0;
  int width = 0;            // bytes per cell; 0 for an area without data
  bool textCells = false;   // mode 0 with a positive widthCode
  int64_t position = 0;     // modes 2 and 3: the next byte of the block to read (1-based)
  int32_t cellReached = 0;  // modes 2 and 3: the highest cell index asked so far
  int32_t zeroRun = 0;      // mode 2: cells left in the current group's runs
  int32_t storedRun = 0;
  int64_t entriesLeft = 0;  // mode 3: entries not yet taken, and the last one taken
  int64_t entryIndex = 0;
  std::string entryBytes;
  std::string cell;  // the bytes of the cell last read, unless they were read in the window
  // Cells asked for whose bytes lie past the end of the data file (a fixed cell, or any cell
  // of a block that starts there): they read as 0, and a file cut short says so by this count.
  int64_t cellsPastEnd = 0;
};

// A reader for a retrieval run over the open data file.
CellReader NewCellReader(const CellLayout& layout);

// Readies the reader for an area: its block position (modes 1-3) or ordinal (mode 0) and its
// cell type (modes 1-3; mode 0 takes the type from widthCode). A cell type of 0, or one wider
// than the 8 bytes of a double, gives an area without data: every cell is 0.
void StartArea(CellReader& reader, DosFiles& files, int32_t areaPosition, int cellType);

// The stored bytes of block cell k of the current area: `width` bytes, zeros for a cell the
// block does not store and for bytes beyond the end of the file, nothing for an area without
// data. Cells may be asked in any order, but modes 2 and 3 read forward: a lower index than
// the last one asked rescans the block from its start. The text stays valid until the next
// read.
std::string_view ReadCellBytes(CellReader& reader, DosFiles& files, int32_t k);

// The value of block cell k: text cells read as decimal numbers, the others decoded with the
// table's scale factor (NA for a cell that is not available); 0 for an area without data.
double ReadCellValue(CellReader& reader, DosFiles& files, int32_t k);

// The values of block cells cells[0..count-1] of the current area into values, as ReadCellValue
// reads them one after the other.
void ReadCellValues(CellReader& reader, DosFiles& files, const int32_t* cells, double* values,
                    int count);

// The reader as extraction drives it, one cell per call. restart is set by the caller on the
// first cell of each area and cleared here; areaPosition and typeCode are the area's (in mode
// 0, typeCode is overwritten with the type widthCode gives, text cells giving their width).
// With rawBytes given, the cell's stored bytes go there and the value is not decoded (0 is
// returned); otherwise the cell's value is returned.
double ReadNextCell(CellReader& reader, DosFiles& files, bool& restart, int32_t areaPosition,
                    int& typeCode, int32_t k, std::string* rawBytes);

}  // namespace tbx
