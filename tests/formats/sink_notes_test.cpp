// The pieces today's formats share: an area label taken apart into its code and name, names
// made unique, the order their runs read the areas in, and the notes of a selection with the
// keys of its characteristics in the table.
#include "formats/sink_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "host/run_clock.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

TEST(SinkNotes, AnAreaLabelGivesItsCodeAndName) {
  const struct {
    const char* label;
    int codeWidth;
    const char* code;
    const char* name;
  } cases[] = {
      {"0022- Ottawa", 4, "0022", "Ottawa"},             // code order with names, or name order
      {"35  - Tor Bay", 4, "35", "Tor Bay"},             // a short code, padded
      {"0022", 4, "0022", ""},                           // codes only
      {"3501 Toronto area", 4, "3501", "Toronto area"},  // a text geography's line
      {"A1- B- C", 0, "A1", "B- C"},                     // no width: up to the first join
  };
  for (const auto& c : cases) {
    const AreaParts parts = SplitAreaLabel(c.label, c.codeWidth);
    EXPECT_EQ(parts.code, c.code) << c.label;
    EXPECT_EQ(parts.name, c.name) << c.label;
  }
}

TEST(SinkNotes, NamesTakenAreNumbered) {
  std::unordered_set<std::string> taken{"area"};
  EXPECT_EQ(UniqueName("Age", taken), "Age");
  EXPECT_EQ(UniqueName("age", taken), "age 2");
  EXPECT_EQ(UniqueName("AREA", taken), "AREA 2");
  EXPECT_EQ(UniqueName("Age", taken), "Age 3");
}

// The dimensions in the order the cells run, the one taken up first slowest; the product
// description's first line with text, in the text language.
TEST(SinkNotes, ASelectionsNotes) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteWriterDatabase(p, dir,
                      WriterDatabase({{"A", 2, "Dimension A", "Dimension A"},
                                      {"B", 2, "Dimension B", "Dimension B"}}),
                      {{"0022", "Ottawa", {}, {}}, {"A002", "Hull", {}, {}}}, {{1, 2, 3, 4}, {}});
  WriteTextFile(dir.path(), "PRODUCT.E", "\r\n  Test product  \r\nMore\r\n");
  MarkLevelItems(p, 2, {2});
  MarkLevelItems(p, 1, {1, 2});
  MarkAllAreas(p, 2);
  ExtractionRun run;
  ASSERT_TRUE(StartExtraction(DataOf(p), kCodesOnly, true, run).ok());
  const SinkNotes notes = SelectionNotes(DataOf(p), run, true, kWriterRunTime);
  EXPECT_EQ(notes.databaseCode, "TS");
  EXPECT_EQ(notes.tableCode, "T1");
  EXPECT_EQ(notes.productTitle, "Test product");
  EXPECT_EQ(notes.order, NotesOrder::Names);
  EXPECT_EQ(notes.areaCount, 2);
  EXPECT_EQ(notes.date, LocalDay(kWriterRunTime));
  ASSERT_EQ(notes.dimensions.size(), 2u);
  EXPECT_EQ(notes.dimensions[0].code, "B");
  EXPECT_EQ(notes.dimensions[0].itemNumbers, std::vector<int>{2});
  EXPECT_EQ(notes.dimensions[0].itemLabels, std::vector<std::string>{"TSB item 2"});
  EXPECT_EQ(notes.dimensions[1].name, "Dimension A");
  EXPECT_EQ(notes.dimensions[1].itemNumbers, (std::vector<int>{1, 2}));

  // The keys in the table's own terms: A before B, and the cells of B2 x A1 and B2 x A2 as the
  // table numbers them, whatever order they were taken up in; every item's line in both
  // languages, whichever the text language.
  const CellKeys& keys = notes.keys;
  ASSERT_EQ(keys.dimensions.size(), 2u);
  EXPECT_EQ(keys.dimensions[0].code, "A");
  EXPECT_EQ(keys.dimensions[0].english, (std::vector<std::string>{"TSA item 1", "TSA item 2"}));
  EXPECT_EQ(keys.dimensions[1].french,
            (std::vector<std::string>{Cp437("TSB élément 1"), Cp437("TSB élément 2")}));
  EXPECT_EQ(keys.cells, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(keys.items, (std::vector<int32_t>{1, 2, 2, 2}));
  EXPECT_EQ(KeysOfCells(DataOf(p), {3, 0}).items, (std::vector<int32_t>{2, 1, 0, 0}))
      << "a column of the worksheet's, which has no cell, has no items";
}

// A flat table's characteristics are its one dimension, their numbers their cells.
TEST(SinkNotes, AFlatTablesKeys) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteWriterDatabase(p, dir, WriterDatabase({}, 3), {{"0022", "Ottawa", {}, {}}}, {{1, 2, 3}});
  p.state.textEnglish = false;
  MarkCharacteristics(p, {1, 3});
  MarkAllAreas(p, 1);
  ExtractionRun run;
  ASSERT_TRUE(StartExtraction(DataOf(p), kCodesOnly, true, run).ok());
  const CellKeys keys = SelectionNotes(DataOf(p), run, false, kWriterRunTime).keys;
  ASSERT_EQ(keys.dimensions.size(), 1u);
  EXPECT_EQ(keys.dimensions[0].code, "characteristic");
  EXPECT_EQ(keys.dimensions[0].english,
            (std::vector<std::string>{"TS item 1", "TS item 2", "TS item 3"}));
  EXPECT_EQ(keys.dimensions[0].french[2], Cp437("TS élément 3"));
  EXPECT_EQ(keys.cells, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(keys.items, (std::vector<int32_t>{1, 3}));
}

// The product description of the text language, else of the other one, else PRODUCT as it
// stands (a data path whose folder's name holds a point); a disc of none: the database's title.
TEST(SinkNotes, TheProductIsTheDescriptionsFirstLineOrTheDatabase) {
  const struct {
    std::vector<std::string> files;
    const char* product;
  } cases[] = {{{"PRODUCT.E", "PRODUCT.F", "PRODUCT"}, "PRODUCT.E"},
               {{"PRODUCT.F", "PRODUCT"}, "PRODUCT.F"},
               {{"PRODUCT"}, "PRODUCT"},
               {{}, "Test database"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    TempDir dir;
    TestProgram t("");
    Program& p = t.program;
    WriteWriterDatabase(p, dir, WriterDatabase({}, 1), {{"0022", "Ottawa", {}, {}}}, {{1}});
    for (const std::string& file : c.files) WriteTextFile(dir.path(), file, "\r\n" + file + "\r\n");
    ExtractionRun run;
    ASSERT_TRUE(StartExtraction(DataOf(p), kCodesOnly, true, run).ok());
    EXPECT_EQ(SelectionNotes(DataOf(p), run, false, kWriterRunTime).productTitle, c.product);
  }
}

}  // namespace
}  // namespace tbx
