/*
 * Checks reading cells from a data file, and the choice and opening of that file. A CellLayout
 * says how a table is stored; NewCellReader makes a reader from it, StartArea sets it on one area,
 * and ReadCellValue or ReadCellBytes then gives cells counted from 1. The reader keeps its place
 * between calls, so an earlier cell sends it back to the start of the block. Damaged input, such
 * as a position outside the file or an unknown cell type, has to read as zeros instead of failing.
 */
#include "retrieval/cell_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program_state.h"
#include "database/definition.h"
#include "machine/cp437.h"
#include "retrieval/data_file.h"
#include "support/data_file_builder.h"
#include "support/fixture_builder.h"

namespace tbx {
namespace {

using namespace std::string_literals;

const double kNA = NA;

// Signed values, no shared block and a scale of 1, so cells read back just as they were encoded.
// cellsPerArea matters in mode 0, where an area's place is worked out from it; the tests of the
// other modes leave it at 0.
CellLayout Layout(int storageMode, int widthCode, int32_t cellsPerArea = 0) {
  return CellLayout{storageMode, widthCode, true, false, 0, 1, cellsPerArea};
}

std::vector<double> ReadArea(CellReader& reader, DosFiles& files, int32_t position, int cellType,
                             int32_t count) {
  StartArea(reader, files, position, cellType);
  std::vector<double> values;
  for (int32_t k = 1; k <= count; ++k) values.push_back(ReadCellValue(reader, files, k));
  return values;
}

// Three areas per file, in every storage mode and cell type: each reads back as encoded.
TEST(CellReader, EveryModeAndTypeReadsBackItsAreas) {
  // The three shapes try the packing of zeros: a few values among long runs of zeros, no zeros at
  // all, and nothing but zeros.
  const std::vector<std::vector<double>> areas = {
      {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7},
      {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
       14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  std::vector<double> withNA = areas[1];
  withNA[4] = kNA;
  // A negative value shows whether the sign survives in cells shorter than four bytes.
  withNA[0] = -12;
  // Type -1 could not pass: one byte of a single holds its sign and seven exponent bits, too
  // little for a value such as 3.
  const std::vector<int> types = {1, 2, 3, 4, -2, -3, -4, -5, -6, -7, -8};
  for (int mode = 1; mode <= 3; ++mode) {
    for (int type : types) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type);
      std::vector<std::vector<double>> stored = areas;
      if (type != 1) stored[1] = withNA;  // a byte cell cannot hold NA
      DataFileBuilder file;
      // In modes 1 to 3 an area is found by the position of its block, counted from 1, which
      // Append returns.
      std::vector<int32_t> positions;
      for (const auto& cells : stored)
        positions.push_back(file.Append(AreaBlock(mode, cells, type)));
      DataFileFixture data(file.bytes);
      // One reader goes through all three areas, so anything left over from one would show in the
      // next.
      CellReader reader = NewCellReader(Layout(mode, 2));
      for (size_t a = 0; a < stored.size(); ++a)
        EXPECT_EQ(ReadArea(reader, data.files, positions[a], type, 26), stored[a]) << "area " << a;
    }
  }
}

TEST(CellReader, ModeZeroFindsTheAreaByOrdinal) {
  const std::vector<std::vector<double>> areas = {{1, 2, 3}, {4, kNA, 6}, {-7, 8, 9}};
  for (int widthCode : {0, -1, -2, -3, -4, -5, -8}) {
    SCOPED_TRACE(widthCode);
    // Mode 0 has its cell type in the width code: 0 is a four-byte whole number, -1 to -3 are
    // whole numbers of one to three bytes, and from -4 on the code is the floating-point type
    // itself.
    int type = widthCode == 0 ? 4 : widthCode >= -3 ? -widthCode : widthCode;
    std::string bytes;
    for (const auto& cells : areas) bytes += AreaBlock(0, cells, type);
    DataFileFixture data(bytes);
    CellReader reader = NewCellReader(Layout(0, widthCode, 3));
    // The cell type 99 must be ignored in this mode. The third area begins after two areas of
    // three cells, so with two-byte cells it starts 12 bytes into the file.
    EXPECT_EQ(ReadArea(reader, data.files, 3, 99, 3), areas[2]);
    if (type != 1) {
      EXPECT_EQ(ReadArea(reader, data.files, 2, 99, 3), areas[1]);
    }
  }
  // Width code 6 cuts the text into cells of six characters. The second area is "7.25  ", "  x  3"
  // and "1 2 3 ": the middle cell is 0 because reading stops at the x, and the last is 123 because
  // blanks are skipped.
  DataFileFixture text(
      "   1.5  -2E1 12   "
      "7.25    x  31 2 3 ");
  CellReader reader = NewCellReader(Layout(0, 6, 3));
  EXPECT_EQ(ReadArea(reader, text.files, 2, 0, 3), (std::vector<double>{7.25, 0, 123}));
  EXPECT_EQ(ReadArea(reader, text.files, 1, 0, 3), (std::vector<double>{1.5, -20, 12}));
}

TEST(CellReader, ReadNextCellRestartsEachAreaAndGivesRawBytes) {
  DataFileBuilder file;
  int32_t first = file.Append(AreaBlock(2, {0, 0, 0x0102, 0, 5}, 2));
  int32_t second = file.Append(AreaBlock(2, {9, 0, 0, 0, 8}, 2));
  DataFileFixture data(file.bytes);
  CellReader reader = NewCellReader(Layout(2, 2));
  // While true, the call starts the block at the given position, then clears the flag. It has to
  // be set again before moving to another block.
  bool restart = true;
  int type = 2;
  std::string raw;
  // Given a string to fill, the call returns 0 and hands over the bytes as stored, low byte first,
  // so 0x0102 comes as 02 01. With nullptr it returns the number instead.
  EXPECT_EQ(ReadNextCell(reader, data.files, restart, first, type, 3, &raw), 0);
  EXPECT_FALSE(restart);
  EXPECT_EQ(raw, "\x02\x01");
  EXPECT_EQ(ReadNextCell(reader, data.files, restart, first, type, 4, &raw), 0);
  EXPECT_EQ(raw, "\x00\x00"s);
  EXPECT_EQ(ReadNextCell(reader, data.files, restart, first, type, 5, nullptr), 5);
  restart = true;
  EXPECT_EQ(ReadNextCell(reader, data.files, restart, second, type, 1, nullptr), 9);
  EXPECT_EQ(ReadNextCell(reader, data.files, restart, second, type, 5, nullptr), 8);

  // Mode 0 says which type its cells have; an area without data gives no bytes at all.
  DataFileFixture text("  12.5");
  CellReader textReader = NewCellReader(Layout(0, 6, 1));
  restart = true;
  type = 0;
  EXPECT_EQ(ReadNextCell(textReader, text.files, restart, 1, type, 1, &raw), 0);
  EXPECT_EQ(raw, "  12.5");
  EXPECT_EQ(type, 6);
  CellReader empty = NewCellReader(Layout(1, 2));
  restart = true;
  type = 0;
  EXPECT_EQ(ReadNextCell(empty, text.files, restart, 1, type, 1, &raw), 0);
  EXPECT_EQ(raw, "");
}

// Asking a lower cell than the last one rescans from the block start; asking the same cell
// again gives it again.
TEST(CellReader, BackwardAndRepeatedRequests) {
  // The 298 zeros between cells 1 and 300 are more than a one-byte run count can hold, so mode 2
  // needs more than one group for them.
  std::vector<double> cells(600, 0);
  cells[0] = 11;
  cells[299] = 300;
  cells[300] = 301;
  cells[599] = 600;
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    DataFileBuilder file;
    // A block in front keeps the tested one away from position 1, so a return to the start of the
    // file instead of the block would give wrong values.
    file.Append(AreaBlock(mode, {1, 2, 3}, 2));
    int32_t position = file.Append(AreaBlock(mode, cells, 2));
    DataFileFixture data(file.bytes);
    CellReader reader = NewCellReader(Layout(mode, 2));
    StartArea(reader, data.files, position, 2);
    const std::vector<std::pair<int32_t, double>> requests = {
        {301, 301}, {301, 301}, {300, 300}, {1, 11}, {600, 600},
        {2, 0},     {599, 0},   {1, 11},    {1, 11}, {300, 300}};
    for (const auto& [k, expected] : requests)
      EXPECT_EQ(ReadCellValue(reader, data.files, k), expected) << "cell " << k;
  }
}

TEST(CellReader, PositionsOutsideTheFileReadAsZeros) {
  std::string block = AreaBlock(1, {1, 0x0302}, 2);
  DataFileFixture data(block);
  for (int mode : {1, 2, 3}) {
    CellReader reader = NewCellReader(Layout(mode, 2));
    EXPECT_EQ(ReadArea(reader, data.files, 100000, 2, 3), (std::vector<double>{0, 0, 0})) << mode;
    EXPECT_EQ(ReadArea(reader, data.files, -5, 2, 2), (std::vector<double>{0, 0})) << mode;
  }
  // A mode-1 block cut short by the end of the file: its second cell is half there.
  CellReader reader = NewCellReader(Layout(1, 2));
  // The file holds 01 00 02 03. From position 2 the first cell is 00 02, or 0x0200; the second is
  // 03 with its missing high byte taken as zero; the third has no bytes at all.
  EXPECT_EQ(ReadArea(reader, data.files, 2, 2, 3), (std::vector<double>{0x0200, 3, 0}));
  CellReader mode0 = NewCellReader(Layout(0, -2, 2));
  // The second area would start 4 bytes in, which is just where the file ends.
  EXPECT_EQ(ReadArea(mode0, data.files, 2, 0, 2), (std::vector<double>{0, 0}));
}

// Cells the file ends before are counted, so that a run can say the file was cut short.
TEST(CellReader, CellsPastTheEndOfTheFileAreCounted) {
  DataFileFixture data(AreaBlock(1, {1, 2}, 2));  // 4 bytes: two 2-byte cells
  const struct {
    int mode;
    int32_t position;
    int32_t cells;
    int64_t pastEnd;
  } cases[] = {
      {1, 1, 2, 0},       // the whole block is there
      {1, 2, 3, 2},       // the second cell is half there, the third missing
      {1, 100000, 3, 3},  // a block wholly past the end
      {2, 100000, 3, 3},
      {3, 100000, 3, 3},
  };
  for (const auto& c : cases) {
    // The count is kept in the reader, so a new one is made for each case.
    CellReader reader = NewCellReader(Layout(c.mode, 2));
    ReadArea(reader, data.files, c.position, 2, c.cells);
    EXPECT_EQ(reader.cellsPastEnd, c.pastEnd) << c.mode << " at " << c.position;
  }
  CellReader mode0 = NewCellReader(Layout(0, -2, 2));
  ReadArea(mode0, data.files, 2, 0, 2);  // the second area of two 2-cell blocks
  EXPECT_EQ(mode0.cellsPastEnd, 2);
}

TEST(CellReader, HostileBlocksEndWithoutHanging) {
  // A mode-3 count far beyond the entries the file holds: only the entries there are taken.
  DataFileFixture sparse("\xFF\xFF\xFF\x7F\x02\x00\x00\x00\x07\x00"s);
  CellReader reader = NewCellReader(Layout(3, -4));
  EXPECT_EQ(ReadArea(reader, sparse.files, 1, 2, 3), (std::vector<double>{0, 7, 0}));
  EXPECT_EQ(ReadCellValue(reader, sparse.files, 2000000000), 0);
  // Meeting the end of the file drops the rest of the claimed count, so later requests have
  // nothing left to step through.
  EXPECT_EQ(reader.entriesLeft, 0);

  // Empty run groups, and a block that runs off the end of the file.
  DataFileFixture runs("\x00\x00\x00\x00\x01\x01\x05\x00\x00"s);
  CellReader runReader = NewCellReader(Layout(2, 2));
  EXPECT_EQ(ReadArea(runReader, runs.files, 1, 2, 4), (std::vector<double>{0, 5, 0, 0}));
  EXPECT_EQ(ReadCellValue(runReader, runs.files, 2000000000), 0);
  // Having run off the end, the reader must still be able to go back and find cell 2.
  EXPECT_EQ(ReadCellValue(runReader, runs.files, 2), 5);

  // Cell types no cell can have: the area has no data.
  for (int type : {9, -9, 127, -128}) {
    EXPECT_EQ(ReadArea(runReader, runs.files, 1, type, 2), (std::vector<double>{0, 0})) << type;
    // No data shows as an empty string, which tells it apart from a stored zero.
    EXPECT_EQ(ReadCellBytes(runReader, runs.files, 1), "");
  }
  // The offset would be near INT32_MAX x INT32_MAX x 6, about 2.8 x 10^19, which is more than a
  // signed 64-bit integer holds.
  CellReader farBlock = NewCellReader(Layout(0, 6, INT32_MAX));
  EXPECT_EQ(ReadArea(farBlock, runs.files, INT32_MAX, 0, 2), (std::vector<double>{0, 0}));
  CellReader badMode = NewCellReader(Layout(7, 2));
  EXPECT_EQ(ReadArea(badMode, runs.files, 1, 2, 2), (std::vector<double>{0, 0}));
}

// Tables sharing one block: the second table's cells follow the first table's.
TEST(CellReader, CombinedTablesOffsetTheirCells) {
  // The offset is added only when the tables share a block: 4 + 1 = 5, otherwise the cell stays 1.
  EXPECT_EQ(BlockCellIndex(true, 4, 1), 5);
  EXPECT_EQ(BlockCellIndex(false, 4, 1), 1);

  DatabaseDefinition definition;
  definition.storageMode = 1;
  definition.widthCode = -2;
  definition.signedValues = true;
  definition.combinedTables = true;
  // Table number 2 is used directly as the index, so three elements are needed to reach it.
  definition.tables.resize(3);
  definition.tables[2].tableCellOffset = 4;
  definition.tables[2].scaleFactor = 10;
  CellLayout layout = TableCellLayout(definition, 2, 3);
  EXPECT_EQ(layout.tableCellOffset, 4);
  EXPECT_EQ(layout.cellsPerArea, 3);

  DataFileFixture data(AreaBlock(1, {1, 2, 3, 4, 5, 6, 7}, 2));
  CellReader reader = NewCellReader(layout);
  StartArea(reader, data.files, 1, 2);
  std::vector<double> values;
  for (int32_t k = 1; k <= 3; ++k)
    values.push_back(ReadCellValue(
        reader, data.files, BlockCellIndex(layout.combinedTables, layout.tableCellOffset, k)));
  // Cells 1 to 3 of this table are cells 5 to 7 of the block, times the scale of 10.
  EXPECT_EQ(values, (std::vector<double>{50, 60, 70}));
}

TEST(DataFile, PerTableNameFirstThenTheDatabaseWideOne) {
  TempDir dir;
  DosFiles files;
  ProgramState state;
  state.dataPath = dir.path();
  state.activeTableCode = "T1";
  WriteTextFile(dir.path(), "TS.DAT", "wide");
  EXPECT_EQ(DataFileName(files, dir.path(), "TS", "T1"), dir.path() + "TS.DAT");
  // Finding the name must leave the file number free for OpenDataFile.
  EXPECT_FALSE(IsOpen(files, kDataFile));
  WriteTextFile(dir.path(), "TST1.DAT", "table");
  EXPECT_EQ(DataFileName(files, dir.path(), "TS", "T1"), dir.path() + "TST1.DAT");

  ASSERT_TRUE(OpenDataFile(files, state, "TS").ok());
  char bytes[5];
  ReadBytesAt(files, kDataFile, 0, bytes, 5);
  EXPECT_EQ(std::string(bytes, 5), "table");
  // No file exists for XX; the call succeeds because the data file is already open and is not
  // looked for again.
  EXPECT_TRUE(OpenDataFile(files, state, "XX").ok());  // stays open for later retrievals
}

TEST(DataFile, AMissingFileIsReportedAndTheRetrievalAbandoned) {
  TempDir dir;
  DosFiles files;
  ProgramState state;
  state.dataPath = dir.path();
  state.activeTableCode = "T1";
  const Result<void> opened = OpenDataFile(files, state, "TS");
  ASSERT_FALSE(opened.ok());
  EXPECT_FALSE(IsOpen(files, kDataFile));
  EXPECT_EQ(opened.error().code, ErrorCode::kCannotOpenFile);
  // With neither file there, the message names the database-wide one, the last choice.
  EXPECT_EQ(opened.error().english, "Unable to open data file " + dir.path() + "TS.DAT");
  // Only the fixed text goes through Cp437, because of its accented letter; the path is added as
  // it is.
  EXPECT_EQ(opened.error().french,
            Cp437("Impossible d'ouvrir le fichier de données ") + dir.path() + "TS.DAT");
}

}  // namespace
}  // namespace tbx
