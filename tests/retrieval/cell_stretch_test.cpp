// Cells taken a stretch at a time give exactly what the cell-by-cell calls give: the same
// indexes from the odometer, the same values and the same count of cells past the end of the
// file from the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/not_available.h"
#include "retrieval/cell_odometer.h"
#include "retrieval/cell_reader.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Dimensions A (4 items) and B (5 items): 20 cells.
FixtureDatabase TwoLevels() {
  FixtureDatabase db;
  db.dimensions = {{"A", 4, "Dimension A", "Dimension A"}, {"B", 5, "Dimension B", "Dimension B"}};
  db.tables = {{"T1", 20, 0, {1, 2}, "A by B", "A par B"}};
  return db;
}

std::vector<int32_t> OneByOne(CellOdometer o, int count) {
  std::vector<int32_t> indexes;
  for (int i = 0; i < count; ++i, AdvanceOdometer(o)) indexes.push_back(CurrentCellIndex(o));
  return indexes;
}

std::vector<int32_t> InStretches(CellOdometer o, int count, int stretch) {
  std::vector<int32_t> indexes(count);
  for (int done = 0; done < count; done += stretch)
    TakeCellIndexes(o, indexes.data() + done, std::min(stretch, count - done));
  return indexes;
}

// Three turns of the odometer, in stretches that end anywhere in an item run.
TEST(CellStretch, TheOdometerGivesTheSameIndexesInStretches) {
  const struct {
    std::vector<int> aItems, bItems;
    bool bFirst;
  } cases[] = {
      {{1, 3, 4}, {2, 5}, false},
      {{1, 3, 4}, {1, 2, 3, 4, 5}, true},
      {{2}, {5}, false},
      {{1, 2}, {}, false},  // a level without items: no cell answers
  };
  for (const auto& c : cases) {
    TempDir dir;
    TestProgram t("");
    OpenFixtureDatabase(t.program, dir, TwoLevels());
    if (c.bFirst) MarkLevelItems(t.program, 2, c.bItems);
    MarkLevelItems(t.program, 1, c.aItems);
    if (!c.bFirst && !c.bItems.empty()) MarkLevelItems(t.program, 2, c.bItems);
    const CellOdometer o = NewCellOdometer(t.program.selection, false);
    const int count = static_cast<int>(3 * c.aItems.size() * std::max<size_t>(c.bItems.size(), 1));
    const std::vector<int32_t> expected = OneByOne(o, count);
    for (int stretch : {1, 2, 3, 4, 7, 100}) EXPECT_EQ(InStretches(o, count, stretch), expected);
  }
}

TEST(CellStretch, AFlatTableGivesItsCharacteristicsInStretches) {
  TempDir dir;
  TestProgram t("");
  FixtureDatabase db;
  db.tables = {{"T1", 9, 0, {}, "Flat table", "Tableau plat"}};
  OpenFixtureDatabase(t.program, dir, db);
  MarkCharacteristics(t.program, {2, 3, 7, 9});
  const CellOdometer o = NewCellOdometer(t.program.selection, true);
  for (int stretch : {1, 3, 5}) EXPECT_EQ(InStretches(o, 12, stretch), OneByOne(o, 12));
}

struct ReadOut {
  std::vector<double> values;
  int64_t pastEnd = 0;
};

ReadOut ReadOneByOne(const CellLayout& layout, DosFiles& files, int32_t position, int type,
                     const std::vector<int32_t>& cells) {
  CellReader reader = NewCellReader(layout);
  StartArea(reader, files, position, type);
  ReadOut out;
  for (int32_t k : cells) out.values.push_back(ReadCellValue(reader, files, k));
  out.pastEnd = reader.cellsPastEnd;
  return out;
}

ReadOut ReadTogether(const CellLayout& layout, DosFiles& files, int32_t position, int type,
                     const std::vector<int32_t>& cells) {
  CellReader reader = NewCellReader(layout);
  StartArea(reader, files, position, type);
  ReadOut out;
  out.values.resize(cells.size());
  ReadCellValues(reader, files, cells.data(), out.values.data(), static_cast<int>(cells.size()));
  out.pastEnd = reader.cellsPastEnd;
  return out;
}

// A block of 3-byte cells wider than the reader's window, so that cells straddle the window's
// edges, and the file's end cutting its last cell in two.
TEST(CellStretch, TheReaderGivesTheSameValuesAndCountsInStretches) {
  std::vector<double> cells(3000);
  for (size_t i = 0; i < cells.size(); ++i)
    cells[i] = i % 7 == 0 ? 0 : i % 11 == 0 ? NA : static_cast<double>(i);
  std::vector<int32_t> requests = {0, 1, 2, 2, 1, 2047, 2048, 2049, 3000, 3001, 5000, -3};
  for (int32_t k = 1; k <= 3000; k += 13) requests.push_back(k);
  for (int32_t k = 3000; k >= 1; k -= 97) requests.push_back(k);
  for (int mode = 0; mode <= 4; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    DataFileBuilder file;
    const int32_t first = file.Append(AreaBlock(1, {1, 2, 3}, 1));
    const int32_t position = file.Append(AreaBlock(mode == 0 || mode == 4 ? 1 : mode, cells, 3));
    std::string bytes = file.bytes;
    bytes.resize(bytes.size() - 2);
    DataFileFixture data(bytes);
    const CellLayout layout{mode, mode == 0 ? -3 : 2, true, false, 0, 1, 3000};
    // In mode 0 the first block of 3000 cells starts at the file's first byte.
    const int32_t at = mode == 0 ? 1 : position;
    for (int32_t area : {at, first, 1 << 30}) {
      const ReadOut one = ReadOneByOne(layout, data.files, area, 3, requests);
      const ReadOut together = ReadTogether(layout, data.files, area, 3, requests);
      EXPECT_EQ(together.values, one.values) << "area at " << area;
      EXPECT_EQ(together.pastEnd, one.pastEnd) << "area at " << area;
      if (area != position || mode == 0 || mode == 4) continue;
      for (size_t i = 0; i < requests.size(); ++i) {  // every cell the file holds whole
        if (requests[i] < 1 || requests[i] >= 3000) continue;
        EXPECT_EQ(together.values[i], cells[requests[i] - 1]) << "cell " << requests[i];
      }
    }
  }
}

TEST(CellStretch, TextCellsAndAreasWithoutDataReadAsOneByOne) {
  DataFileFixture data(" 12.5 -3E2  7    ");
  const std::vector<int32_t> requests = {1, 2, 3, 4, 0, 2};
  const CellLayout text{0, 5, false, false, 0, 1, 3};
  for (int32_t area : {1, 2}) {
    EXPECT_EQ(ReadTogether(text, data.files, area, 0, requests).values,
              ReadOneByOne(text, data.files, area, 0, requests).values);
  }
  const CellLayout stored{1, 2, false, false, 0, 1, 3};
  EXPECT_EQ(ReadTogether(stored, data.files, 1, 0, requests).values,
            std::vector<double>(requests.size(), 0));
}

}  // namespace
}  // namespace tbx
