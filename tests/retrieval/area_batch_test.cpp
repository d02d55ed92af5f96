/*
 * Checks how the marked areas of a geography become batches of labelled entries, for its indexed
 * and its text form. A test writes a small database, opens it with its geography, marks areas by
 * ordinal and calls LoadAreaBatch, which fills up to the number of entries asked for and returns
 * how many it took. The caller's flag carries the run: true starts at the first marked area, the
 * call clears it, and later calls go on from where the last one stopped until 0 says that none are
 * left.
 */
#include "retrieval/area_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/geography_files.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Two tables over an indexed geography (code width 5, name width 12).
FixtureDatabase Indexed(int storageMode) {
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.storageMode = storageMode;
  db.nameWidth = 12;
  db.areaCount = 4;
  db.tables = {{"T1", 3, 0, {}, "One", "Un"}, {"T2", 3, 0, {}, "Two", "Deux"}};
  return db;
}

// Code order is not name order here: by name the areas come 3, 1, 4, 2.
const std::vector<FixtureArea> kAreas = {
    {"10000", "Ontario", {{11, 1}, {12, 2}}, {}},
    {"20000", "Yukon", {{21, 2}, {22, -4}}, {}},
    {"30000", "Alberta", {{31, 4}, {32, -128}}, {}},
    {"40000", "Quebec", {{41, -8}, {42, 1}}, {}},
};

// The database has to be opened first, because the path, the database code and the table code for
// OpenGeography are taken from the program's state.
void OpenIndexed(Program& p, const TempDir& dir, const FixtureDatabase& db,
                 const std::vector<FixtureArea>& areas, int table) {
  OpenFixtureDatabase(p, dir, db, table);
  WriteIndexedGeography(dir.path(), db, areas);
  EXPECT_TRUE(
      OpenGeography(DataOf(p), p.state.dataPath + p.definition.dbCode, p.state.activeTableCode)
          .ok());
}

std::vector<std::string> LabelsOf(const AreaBatch& batch) {
  std::vector<std::string> labels;
  for (const AreaEntry& e : batch.entries) labels.push_back(e.areaLabel);
  return labels;
}

TEST(AreaBatch, FetchOrderSortsRecordNumbersCarryingPositions) {
  // Element i of the result is the zero-based position of the i-th smallest record number: 10
  // stands at position 1, 20 at 3, 30 at 2, 40 at 0 and 50 at 4.
  EXPECT_EQ(FetchOrder({40, 10, 30, 20, 50}), (std::vector<int>{1, 3, 2, 0, 4}));
  EXPECT_EQ(FetchOrder({7}), (std::vector<int>{0}));
  EXPECT_TRUE(FetchOrder({}).empty());
}

TEST(AreaBatch, OrderValuesGiveTheirOrderAndLabels) {
  const struct {
    const char* what;
    int order;
    std::vector<std::string> labels;
    std::vector<int32_t> ordinals;
  } cases[] = {
      {"codes only", kCodesOnly, {"10000", "30000", "40000"}, {1, 3, 4}},
      {"codes with names",
       kCodesWithNames,
       {"10000- Ontario", "30000- Alberta", "40000- Quebec"},
       {1, 3, 4}},
      {"names", kNames, {"30000- Alberta", "10000- Ontario", "40000- Quebec"}, {3, 1, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TestProgram t("");
    OpenIndexed(t.program, dir, Indexed(1), kAreas, 2);
    MarkAreas(t.program, {1, 3, 4});
    AreaBatch batch;
    bool first = true;
    ASSERT_EQ(LoadAreaBatch(DataOf(t.program), first, c.order, 50, batch), 3);
    EXPECT_FALSE(first);
    EXPECT_EQ(LabelsOf(batch), c.labels);
    for (size_t i = 0; i < batch.entries.size(); ++i) {
      const AreaEntry& e = batch.entries[i];
      // Ordinals count from 1 in code order, hence the - 1. Table 2 is the open one, so an entry
      // must carry the area's second pointer even after sorting by name: Alberta, ordinal 3, has
      // position 32 and cell type -128.
      const FixturePointer& table2 = kAreas[e.ordinal - 1].pointers[1];
      EXPECT_EQ(e.ordinal, c.ordinals[i]);
      EXPECT_EQ(e.areaPosition, table2.position);
      EXPECT_EQ(e.areaCellType, table2.cellType);
    }
    EXPECT_EQ(LoadAreaBatch(DataOf(t.program), first, c.order, 50, batch), 0) << "all taken";
  }
}

TEST(AreaBatch, StorageModeZeroFindsBlocksByOrdinal) {
  TempDir dir;
  TestProgram t("");
  OpenIndexed(t.program, dir, Indexed(0), kAreas, 1);
  MarkAreas(t.program, {2, 4});
  AreaBatch batch;
  bool first = true;
  LoadAreaBatch(DataOf(t.program), first, kNames, 50, batch);
  ASSERT_EQ(batch.entries.size(), 2u);
  EXPECT_EQ(batch.entries[0].areaLabel, "40000- Quebec");
  // In this mode the position is the ordinal itself; the pointer written for Quebec's first table,
  // 41, is not used.
  EXPECT_EQ(batch.entries[0].areaPosition, 4);
  EXPECT_EQ(batch.entries[1].areaPosition, 2);
}

TEST(AreaBatch, FiftyOneAreasComeInBatchesOfFiftyAndOne) {
  TempDir dir;
  TestProgram t("");
  FixtureDatabase db = Indexed(0);
  db.areaCount = 60;
  // SequentialAreas makes codes such as A005, four characters long, so the default width does not
  // fit.
  db.codeWidthParts = {4, 0, 0};
  const std::vector<FixtureArea> areas = SequentialAreas(60);
  OpenIndexed(t.program, dir, db, areas, 1);
  std::vector<int32_t> marked;
  // 5 to 55 makes 51 areas, one more than the first call may take.
  for (int32_t n = 5; n <= 55; ++n) marked.push_back(n);
  MarkAreas(t.program, marked);
  AreaBatch batch;
  bool first = true;
  ASSERT_EQ(LoadAreaBatch(DataOf(t.program), first, kCodesWithNames, 50, batch), 50);
  EXPECT_EQ(batch.entries.front().areaLabel, "A005- Name 005");
  EXPECT_EQ(batch.entries.back().areaLabel, "A054- Name 054");
  ASSERT_EQ(LoadAreaBatch(DataOf(t.program), first, kCodesWithNames, 1, batch), 1);
  // The batch is refilled, not added to: entry 0 is now the 51st marked area.
  EXPECT_EQ(batch.entries[0].areaLabel, "A055- Name 055");
  // A new run starts over from the first selected area.
  first = true;
  ASSERT_EQ(LoadAreaBatch(DataOf(t.program), first, kCodesWithNames, 1, batch), 1);
  EXPECT_EQ(batch.entries[0].ordinal, 5);
}

// The text form keeps its lines in file order whatever the order value; a line is its label.
TEST(AreaBatch, TextGeographyComesInFileOrder) {
  TempDir dir;
  TestProgram t("");
  FixtureDatabase db = Indexed(0);
  db.formatVersion = 9101;
  OpenFixtureDatabase(t.program, dir, db);
  WriteGeoListFile(dir.path(), db, kAreas);
  EXPECT_TRUE(OpenGeography(DataOf(t.program), t.program.state.dataPath + "TS", "T1").ok());
  // Marked as 4 and then 2, yet 2 has to come first for all three order values.
  MarkAreas(t.program, {4, 2});
  for (int order : {kCodesOnly, kCodesWithNames, kNames}) {
    AreaBatch batch;
    bool first = true;
    ASSERT_EQ(LoadAreaBatch(DataOf(t.program), first, order, 50, batch), 2);
    EXPECT_EQ(LabelsOf(batch), (std::vector<std::string>{"20000Yukon", "40000Quebec"}));
    EXPECT_EQ(batch.entries[0].ordinal, 2);
    // Storage mode is 0 here as well, so the position is again the ordinal.
    EXPECT_EQ(batch.entries[1].areaPosition, 4);
  }
}

}  // namespace
}  // namespace tbx
