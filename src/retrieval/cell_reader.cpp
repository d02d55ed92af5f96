#include "retrieval/cell_reader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "database/definition.h"
#include "machine/fatal.h"
#include "retrieval/cell_decoding.h"
#include "retrieval/data_file.h"

namespace tbx {
namespace {

constexpr size_t kWindowBytes = 16384;
constexpr int kMaxCellWidth = 8;  // a double
constexpr int kMaxIndexWidth = 4;
// An empty run group carries no cell. A few are passed over; a longer run of them is a zeroed
// stretch of the disc, not data, which would otherwise be read two bytes at a time to the end
// of the file for every area pointing into it.
constexpr int kMaxEmptyGroups = 64;

int64_t DataFileLength(CellReader& reader, DosFiles& files) {
  DataWindow& w = reader.window;
  if (w.fileLength < 0) w.fileLength = FileLength(files, kDataFile);
  return w.fileLength;
}

// Copies count bytes at a 1-based file position, refilling the window when they lie outside
// it. Bytes before the start or past the end of the file read as zeros.

void ReadData(CellReader& reader, DosFiles& files, int64_t position, char* dest, size_t count) {
  DataWindow& w = reader.window;
  std::memset(dest, 0, count);
  DataFileLength(reader, files);
  int64_t first = position - 1;
  int64_t begin = std::max<int64_t>(first, 0);
  int64_t end = std::min<int64_t>(first + static_cast<int64_t>(count), w.fileLength);
  if (begin >= end) return;
  int64_t windowEnd = w.start + static_cast<int64_t>(w.bytes.size());
  if (begin < w.start || end > windowEnd) {
    size_t size = std::max<size_t>(kWindowBytes, end - begin);
    size = static_cast<size_t>(std::min<int64_t>(size, w.fileLength - begin));
    w.bytes.resize(size);
    w.start = begin;
    ReadBytesAt(files, kDataFile, begin, w.bytes.data(), size);
  }
  std::memcpy(dest + (begin - first), w.bytes.data() + (begin - w.start), end - begin);
}

void ReadInto(CellReader& reader, DosFiles& files, int64_t position, std::string& bytes,
              int width) {
  bytes.resize(width);
  ReadData(reader, files, position, bytes.data(), width);
}

// An unsigned little-endian number of 1..4 bytes.
int64_t ReadUnsigned(CellReader& reader, DosFiles& files, int64_t position, int width) {
  unsigned char bytes[kMaxIndexWidth];
  ReadData(reader, files, position, reinterpret_cast<char*>(bytes), width);
  int64_t number = 0;
  for (int i = 0; i < width; ++i) number |= static_cast<int64_t>(bytes[i]) << (8 * i);
  return number;
}

int IndexWidth(const CellLayout& layout) {
  return std::min(std::abs(layout.widthCode), kMaxIndexWidth);
}

// Mode 0 takes every cell's type from widthCode; a positive one is a width of characters.
void SetMode0Format(CellReader& reader) {
  int code = reader.layout.widthCode;
  reader.textCells = code > 0;
  reader.width = Mode0CellWidth(code);
  reader.typeCode = reader.width == 0 ? 0 : code == 0 ? 4 : code < 0 && code >= -3 ? -code : code;
}

void SetStoredFormat(CellReader& reader, int cellType) {
  reader.textCells = false;
  reader.typeCode = cellType;
  reader.width = std::abs(cellType);
  if (reader.width > kMaxCellWidth) reader.typeCode = reader.width = 0;
}

// Back to the start of the area's block, as at its first cell.
void RewindArea(CellReader& reader, DosFiles& files) {
  reader.position = reader.areaPosition;
  reader.cellReached = 0;
  reader.zeroRun = reader.storedRun = 0;
  reader.entriesLeft = reader.entryIndex = 0;
  if (reader.layout.storageMode != 3 || reader.width == 0) return;
  int indexWidth = IndexWidth(reader.layout);
  if (indexWidth == 0) return;
  int64_t count = ReadUnsigned(reader, files, reader.position, indexWidth);
  reader.position += indexWidth;
  // A count cannot promise more entries than the rest of the file holds.
  int64_t bytesLeft = std::max<int64_t>(DataFileLength(reader, files) - reader.position + 1, 0);
  reader.entriesLeft = std::min(count, bytesLeft / (indexWidth + reader.width));
}

void ZeroCell(CellReader& reader) {
  reader.cell.assign(reader.width, '\0');
}

// Mode 2: the next group's zero-run and stored-run counts, past any empty groups. A block
// that runs off the end of the file, or into too many empty groups, has nothing but zero
// cells after it.
void NextRunGroup(CellReader& reader, DosFiles& files) {
  for (int empty = 0; empty <= kMaxEmptyGroups; ++empty) {
    if (reader.position > DataFileLength(reader, files)) break;
    unsigned char counts[2];
    ReadData(reader, files, reader.position, reinterpret_cast<char*>(counts), 2);
    reader.position += 2;
    reader.zeroRun = counts[0];
    reader.storedRun = counts[1];
    if (reader.zeroRun != 0 || reader.storedRun != 0) return;
  }
  reader.zeroRun = INT32_MAX;
}

// Mode 2: consumes cells up to k. On entry the cell buffer holds cell cellReached, so asking
// the same cell again gives it again. Runs are skipped whole rather than cell by cell.
void ReadRunCell(CellReader& reader, DosFiles& files, int32_t k) {
  while (reader.cellReached < k) {
    int32_t wanted = k - reader.cellReached;
    if (reader.zeroRun == 0 && reader.storedRun == 0) {
      NextRunGroup(reader, files);
    } else if (reader.zeroRun > 0) {
      int32_t n = std::min(reader.zeroRun, wanted);
      reader.zeroRun -= n;
      reader.cellReached += n;
      ZeroCell(reader);
    } else {
      int32_t skipped = std::min(reader.storedRun, wanted) - 1;
      reader.position += static_cast<int64_t>(skipped) * reader.width;
      ReadInto(reader, files, reader.position, reader.cell, reader.width);
      reader.position += reader.width;
      reader.storedRun -= skipped + 1;
      reader.cellReached += skipped + 1;
    }
  }
}

// Mode 3: takes entries while their index is below k; the last one taken is kept for a
// later, higher k. Entries come in ascending cell order: one that does not (a zeroed or
// overwritten stretch) ends the block, so an area never takes more entries than cells.
void ReadSparseCell(CellReader& reader, DosFiles& files, int32_t k) {
  int indexWidth = IndexWidth(reader.layout);
  while (reader.entriesLeft > 0 && reader.entryIndex < k) {
    const int64_t index = ReadUnsigned(reader, files, reader.position, indexWidth);
    if (index <= reader.entryIndex) {
      reader.entriesLeft = 0;
      break;
    }
    reader.entryIndex = index;
    reader.position += indexWidth;
    ReadInto(reader, files, reader.position, reader.entryBytes, reader.width);
    reader.position += reader.width;
    --reader.entriesLeft;
  }
  if (reader.entryIndex == k)
    reader.cell = reader.entryBytes;
  else
    ZeroCell(reader);
  reader.cellReached = k;
}

// Mode 0 blocks follow one another by ordinal. A block start beyond any position a file can
// have (only a nonsensical ordinal or cell count gives one) reads as zeros.
int64_t Mode0BlockStart(const CellReader& reader) {
  int64_t blockBytes = 0, offset = 0;
  if (__builtin_mul_overflow(int64_t{reader.width}, int64_t{reader.layout.cellsPerArea},
                             &blockBytes) ||
      __builtin_mul_overflow(int64_t{reader.areaPosition} - 1, blockBytes, &offset))
    return INT64_MAX / 2;
  return offset + 1;
}

int64_t FixedCellPosition(const CellReader& reader, int32_t k) {
  int64_t blockStart =
      reader.layout.storageMode == 0 ? Mode0BlockStart(reader) : reader.areaPosition;
  return blockStart + (int64_t{k} - 1) * reader.width;
}

// The count bytes at a 1-based file position when the window holds them all, as it does for
// most cells of a block read in order: they are read in place. Empty otherwise.
std::string_view WindowBytes(const DataWindow& w, int64_t position, int count) {
  const int64_t first = position - 1 - w.start;
  if (first < 0 || first + count > static_cast<int64_t>(w.bytes.size())) return {};
  return {w.bytes.data() + first, static_cast<size_t>(count)};
}

// Counts a cell asked for whose bytes, up to the 1-based lastByte, run past the end of the file.
void CountPastEnd(CellReader& reader, DosFiles& files, int64_t lastByte) {
  if (lastByte > DataFileLength(reader, files)) ++reader.cellsPastEnd;
}

// Modes 0 and 1: the bytes of cell k (from 1) of the current area. The window holds bytes of
// the file only, so a cell found there lies within it.
std::string_view FixedCellBytes(CellReader& reader, DosFiles& files, int32_t k) {
  const int64_t position = FixedCellPosition(reader, k);
  const std::string_view held = WindowBytes(reader.window, position, reader.width);
  if (!held.empty()) return held;
  CountPastEnd(reader, files, position + reader.width - 1);
  ReadInto(reader, files, position, reader.cell, reader.width);
  return reader.cell;
}

// Modes 0 and 1: the bytes of the cells that follow one another in the block from cells[0],
// as far as the window holds them, to be decoded in one go; empty when the window holds none
// or the cells are text.
std::string_view HeldCellRun(const CellReader& reader, const int32_t* cells, int count) {
  const int mode = reader.layout.storageMode;
  if ((mode != 0 && mode != 1) || reader.textCells || reader.width == 0 || cells[0] < 1) return {};
  int run = 1;
  while (run < count && cells[run] == cells[0] + run) ++run;
  const DataWindow& w = reader.window;
  const int64_t first = FixedCellPosition(reader, cells[0]) - 1 - w.start;
  const int64_t heldBytes = static_cast<int64_t>(w.bytes.size()) - first;
  if (first < 0 || heldBytes < reader.width) return {};
  run = static_cast<int>(std::min<int64_t>(run, heldBytes / reader.width));
  return {w.bytes.data() + first, static_cast<size_t>(run) * reader.width};
}

// The value of an area's stored cell bytes.
double CellValue(const CellReader& reader, std::string_view bytes) {
  if (reader.width == 0) return 0;
  if (reader.textCells) return TextCellValue(bytes);
  return DecodeCell(bytes, reader.typeCode, reader.layout.scaleFactor, reader.layout.signedValues);
}

}  // namespace

int Mode0CellWidth(int widthCode) {
  const int width = widthCode == 0 ? 4 : std::abs(widthCode);
  return widthCode < 0 && width > kMaxCellWidth ? 0 : width;
}

CellLayout TableCellLayout(const DatabaseDefinition& definition, int table, int32_t cellsPerArea) {
  if (table < 1 || table >= static_cast<int>(definition.tables.size()))
    Fatal(failure::kSubscriptOutOfRange);
  const TableDef& t = definition.tables[table];
  return CellLayout{definition.storageMode,
                    definition.widthCode,
                    definition.signedValues,
                    definition.combinedTables,
                    t.tableCellOffset,
                    t.scaleFactor,
                    cellsPerArea};
}

CellReader NewCellReader(const CellLayout& layout) {
  CellReader reader;
  reader.layout = layout;
  return reader;
}

void StartArea(CellReader& reader, DosFiles& files, int32_t areaPosition, int cellType) {
  reader.areaPosition = areaPosition;
  int mode = reader.layout.storageMode;
  if (mode == 0)
    SetMode0Format(reader);
  else if (mode >= 1 && mode <= 3)
    SetStoredFormat(reader, cellType);
  else
    SetStoredFormat(reader, 0);
  RewindArea(reader, files);
}

std::string_view ReadCellBytes(CellReader& reader, DosFiles& files, int32_t k) {
  // An area without data, or a cell before the block: nothing stored, and a forward reader
  // starts afresh.
  if (reader.width == 0 || k < 1) {
    RewindArea(reader, files);
    ZeroCell(reader);
    return reader.cell;
  }
  int mode = reader.layout.storageMode;
  if (mode == 0 || mode == 1) return FixedCellBytes(reader, files, k);
  CountPastEnd(reader, files, reader.areaPosition);  // a block that starts past the end
  if (k < reader.cellReached) RewindArea(reader, files);
  if (mode == 2)
    ReadRunCell(reader, files, k);
  else
    ReadSparseCell(reader, files, k);
  return reader.cell;
}

double ReadCellValue(CellReader& reader, DosFiles& files, int32_t k) {
  return CellValue(reader, ReadCellBytes(reader, files, k));
}

void ReadCellValues(CellReader& reader, DosFiles& files, const int32_t* cells, double* values,
                    int count) {
  for (int i = 0; i < count;) {
    const std::string_view held = HeldCellRun(reader, cells + i, count - i);
    if (held.empty()) {
      values[i] = ReadCellValue(reader, files, cells[i]);
      ++i;
      continue;
    }
    DecodeCells(held, reader.width, reader.typeCode, reader.layout.scaleFactor,
                reader.layout.signedValues, values + i);
    i += static_cast<int>(held.size()) / reader.width;
  }
}

double ReadNextCell(CellReader& reader, DosFiles& files, bool& restart, int32_t areaPosition,
                    int& typeCode, int32_t k, std::string* rawBytes) {
  if (restart) {
    StartArea(reader, files, areaPosition, typeCode);
    restart = false;
  }
  if (reader.layout.storageMode == 0) typeCode = reader.typeCode;
  if (!rawBytes) return ReadCellValue(reader, files, k);
  *rawBytes = ReadCellBytes(reader, files, k);
  return 0;
}

}  // namespace tbx
