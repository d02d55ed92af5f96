// Databases from damaged discs and from other tools: counts past any real database, files cut
// short, pointers that lead nowhere. Each either ends with the fatal report (and, where it
// helps, a last line naming the file) or reads zeros and blanks, never allocating or looping
// by what the file claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/area_hierarchy.h"
#include "database/catalogue.h"
#include "database/descriptor_files.h"
#include "menus/menu_actions.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "retrieval/extraction.h"
#include "session/open_database.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"
#include "ui/hierarchy_popup.h"

namespace tbx {
namespace {

using namespace std::string_literals;

constexpr int kOpened = 0;

// A 91xx definition: the eight header numbers, then the records, "TS" as dbCode.
std::string Definition(const std::string& header, const std::string& records) {
  return header + "\r\n\"TS\",\"Test\",\"Essai\"\r\n" + records;
}

std::string Dimensions(int count, int items) {
  std::string text;
  for (int k = 1; k <= count; ++k)
    text += "\"D" + std::to_string(k) + "\"," + std::to_string(items) + ",\"Dim\",\"Dim\"\r\n";
  return text;
}

// A table of `levels` dimensions numbered 1..levels.
std::string TableOf(int levels) {
  std::string text = "\"T1\",0," + std::to_string(levels);
  for (int k = 1; k <= levels; ++k) text += "," + std::to_string(k);
  return text + ",\"Table\",\"Tableau\",1\r\n";
}

const std::string kFlatTable = "\"T1\",4,\"Table\",\"Tableau\",1\r\n";

// Opens the definition as "Select a database" does; the failure (its number and line), or
// kOpened and no line.
FatalError OpenDefinitionText(Program& p, const TempDir& dir, const std::string& text) {
  WriteTextFile(dir.path(), "TEST.DEF", text);
  p.state.dataPath = dir.path();
  if (!ScanDataPath(p.machine.files, p.state.dataPath, true, p.catalogue).ok()) return {-1, ""};
  try {
    OpenDatabase(SessionOf(p), 1);
  } catch (const FatalError& e) {
    return e;
  }
  return {kOpened, ""};
}

// Codes become parts of file names: one that leads off the data path makes the definition
// damaged, whichever record holds it.
TEST(HostileDatabase, DefinitionsNamingFilesOffTheDataPathAreDamaged) {
  const std::string header = "9103,5,30,3,1,1,1,-2\r\n";
  auto withCodes = [&](const std::string& db, const std::string& dimension,
                       const std::string& table) {
    return header + "\"" + db + "\",\"Test\",\"Essai\"\r\n\"" + dimension +
           "\",2,\"Dim\",\"Dim\"\r\n\"" + table + "\",0,1,1,\"Table\",\"Tableau\",1\r\n";
  };
  const struct {
    const char* what;
    std::string text;
    int code;
  } cases[] = {
      {"plain codes", withCodes("TS", "D1", "T1"), kOpened},
      {"a database one folder up", withCodes("../TS", "D1", "T1"), failure::kBadFileName},
      {"a database in a subfolder", withCodes("sub\\TS", "D1", "T1"), failure::kBadFileName},
      {"a database on a drive", withCodes("C:TS", "D1", "T1"), failure::kBadFileName},
      {"a dimension one folder up", withCodes("TS", "..D1", "T1"), failure::kBadFileName},
      {"a table in another folder", withCodes("TS", "D1", "/etc/T1"), failure::kBadFileName},
  };
  for (const auto& c : cases) {
    TestProgram t("");
    TempDir dir;
    const FatalError opened = OpenDefinitionText(t.program, dir, c.text);
    EXPECT_EQ(opened.code, c.code) << c.what;
    if (c.code != kOpened) {
      EXPECT_NE(opened.message.find("is damaged"), std::string::npos) << c.what;
    }
  }
}

TEST(HostileDatabase, DefinitionsAskingForTooMuchEndBeforeAnythingIsAllocated) {
  const struct {
    const char* what;
    std::string text;
    int code;
  } cases[] = {
      {"two billion areas", Definition("9103,5,30,2000000000,1,0,1,-2", kFlatTable),
       failure::kSubscriptOutOfRange},
      {"one area more than a mark can hold", Definition("9103,5,30,122880,1,0,1,-2", kFlatTable),
       failure::kSubscriptOutOfRange},
      {"as many areas as marks can hold", Definition("9103,5,30,122879,1,0,1,-2", kFlatTable),
       kOpened},
      {"a negative area count", Definition("9103,5,30,-5,1,0,1,-2", kFlatTable),
       failure::kSubscriptOutOfRange},
      {"a negative table count", Definition("9103,5,30,3,-1,0,1,-2", ""),
       failure::kSubscriptOutOfRange},
      {"40,000 dimensions", Definition("9103,5,30,3,1,40000,1,-2", Dimensions(2, 2)),
       failure::kOverflow},
      {"30,000 dimensions in a file that holds two",
       Definition("9103,5,30,3,1,30000,1,-2", Dimensions(2, 2) + TableOf(2)),
       failure::kInputPastEnd},
      {"32,767 tables in a file that holds one", Definition("9103,5,30,3,32767,0,1,-2", kFlatTable),
       failure::kInputPastEnd},
      {"a table of ten dimensions",
       Definition("9103,5,30,3,1,10,1,-2", Dimensions(10, 2) + TableOf(10)),
       failure::kSubscriptOutOfRange},
      {"a table of nine dimensions",
       Definition("9103,5,30,3,1,9,1,-2", Dimensions(9, 2) + TableOf(9)), kOpened},
      {"levels of 2^32 cells",
       Definition("9103,5,30,3,1,2,1,-2", Dimensions(2, 32767) + TableOf(2)),
       failure::kSubscriptOutOfRange},
      {"levels of 4096 x 4096 cells, the most a table may have",
       Definition("9103,5,30,3,1,2,1,-2", Dimensions(2, 4096) + TableOf(2)), kOpened},
      {"a negative item count", Definition("9103,5,30,3,1,1,1,-2", Dimensions(1, -3) + TableOf(1)),
       failure::kSubscriptOutOfRange},
      {"a table dimension the database does not have",
       Definition("9103,5,30,3,1,1,1,-2", Dimensions(1, 2) + TableOf(2)),
       failure::kSubscriptOutOfRange},
      {"negative cells per area", Definition("9103,5,30,3,1,0,1,-2", "\"T1\",-4,\"T\",\"T\",1\r\n"),
       failure::kSubscriptOutOfRange},
      {"a transposed table of two billion characteristics",
       Definition("9102,5,30,2000000000,1,0,1,-2", kFlatTable), failure::kSubscriptOutOfRange},
      {"a transposed table of 32,767 characteristics",
       Definition("9102,5,30,32767,1,0,1,-2", kFlatTable), kOpened},
      {"a definition cut inside its table record",
       Definition("9103,5,30,3,1,0,1,-2", "\"T1\",4,\"Table\""), failure::kInputPastEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Program p;
    const FatalError opened = OpenDefinitionText(p, dir, c.text);
    EXPECT_EQ(opened.code, c.code);
    if (c.code == kOpened) {
      EXPECT_EQ(opened.message, "");
      // The marks are sized from what was accepted, never from a count past the limits.
      EXPECT_LE(p.selection.itemMarks.size(), size_t{32768});
    } else {
      EXPECT_EQ(opened.message, dir.path() + "TEST.DEF is damaged or is not a database definition");
    }
  }
  TempDir dir;
  Program french;
  french.state.uiEnglish = false;
  EXPECT_EQ(
      OpenDefinitionText(french, dir, Definition("9103,5,30,-5,1,0,1,-2", kFlatTable)).message,
      dir.path() + Cp437("TEST.DEF est endommagé ou n'est pas une "
                         "définition de base de données"));
}

// Definition files cut short by a copy are left out of the list; the sound ones stay.
TEST(HostileDatabase, EmptyOrOneLineDefinitionsAreLeftOutOfTheCatalogue) {
  TempDir dir;
  WriteTextFile(dir.path(), "EMPTY.DEF", "");
  WriteTextFile(dir.path(), "FIRST.DEF", "9103,5,30,3,1,0,1,-2\r\n");
  FixtureDatabase db;
  db.defName = "SOUND";
  db.tables = {{"T1", 4, 0, {}, "Table", "Tableau"}};
  WriteDefinitionFile(dir.path(), db);
  DosFiles files;
  DatabaseCatalogue catalogue;
  ASSERT_TRUE(ScanDataPath(files, dir.path(), true, catalogue).ok());
  ASSERT_EQ(catalogue.count, 1);
  EXPECT_EQ(CatalogueEntryName(catalogue.entries[1]), "SOUND");
}

// A table of two levels of 3 and 2 items over three areas of a storage mode.
FixtureDatabase SmallDatabase(int storageMode, int widthCode) {
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.codeWidthParts = {2, 2, 0};
  db.nameWidth = 8;
  db.areaCount = 3;
  db.storageMode = storageMode;
  db.widthCode = widthCode;
  db.dimensions = {{"AA", 3, "A", "A"}, {"BB", 2, "B", "B"}};
  db.tables = {{"T1", 6, 0, {1, 2}, "T", "T"}};
  return db;
}

// Geography or data files of another definition beside this one (a subset whose files were
// being replaced when its run was killed) make it damaged: a code or name file of a whole
// number of records other than its areas, a data file of fixed blocks longer than they are. A
// file cut inside a record or a data file cut short still opens: what is missing reads blank
// or 0, and the run that reads it says so.
TEST(HostileDatabase, FilesOfAnotherDefinitionMakeItDamaged) {
  const int64_t codeRecord = 4 + 2 + 2, nameRecord = 8 + 2, block = 6 * 2;
  const struct {
    const char* what;
    const char* file;
    int64_t change;  // of its size
    int code;
  } cases[] = {
      {"files as described", "TS.LOC", 0, kOpened},
      {"a code file of one area more", "TS.LOC", codeRecord, failure::kBadRecordLength},
      {"a code file of one area fewer", "TS.LOC", -codeRecord, failure::kBadRecordLength},
      {"a code file cut inside a record", "TS.LOC", -3, kOpened},
      {"a name file of one area fewer", "TS.GEO", -nameRecord, failure::kBadRecordLength},
      {"a name file cut inside a record", "TS.GEO", 1, kOpened},
      {"a data file of one area more", "TS.DAT", block, failure::kBadRecordLength},
      {"a data file one byte longer", "TS.DAT", 1, failure::kBadRecordLength},
      {"a data file cut short", "TS.DAT", -block - 1, kOpened},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Program p;
    const FixtureDatabase db = SmallDatabase(0, -2);
    WriteIndexedGeography(
        dir.path(), db,
        {{"0001", "One", {}, {}}, {"0002", "Two", {}, {}}, {"0003", "Three", {}, {}}});
    WriteTextFile(dir.path(), "TS.DAT", std::string(3 * block, '\0'));
    const std::string file = dir.path() + c.file;
    std::filesystem::resize_file(file, std::filesystem::file_size(file) + c.change);
    const FatalError opened = OpenDefinitionText(p, dir, DefinitionText(db));
    EXPECT_EQ(opened.code, c.code);
    EXPECT_EQ(opened.message,
              c.code == kOpened
                  ? ""
                  : dir.path() + "TEST.DEF is damaged or is not a database definition");
  }
}

struct Written {
  std::vector<std::string> labels;
  std::vector<double> values;
};

// Every cell of every marked area, in code order.
Written ExtractAll(Program& p, const std::vector<int32_t>& areas) {
  MarkLevelItems(p, 1, {1, 2, 3});
  MarkLevelItems(p, 2, {1, 2});
  MarkAreas(p, areas);
  Written w;
  ExtractionRequest r;
  r.writer.areaLabel = [&](const AreaEntry& a) { w.labels.push_back(a.areaLabel); };
  r.writer.cellValue = [&](double v, const std::string&) { w.values.push_back(v); };
  EXPECT_EQ(ExtractSelection(DataOf(p), r), ExtractionOutcome::Completed) << p.state.messageLine;
  return w;
}

// Pointers before the start or past the end of the data file, and a code file that ends
// before its last area: what is not there reads as zeros and blanks.
TEST(HostileDatabase, DataThatIsNotThereReadsAsZeros) {
  const std::vector<double> block = {1, 2, 3, 4, 5, 6};
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    Program p;
    const FixtureDatabase db = SmallDatabase(mode, -2);
    const std::string data = AreaBlock(mode, block, 2);
    std::vector<FixtureArea> areas = {{"0001", "One", {{1, 2}}, {}},
                                      {"0002", "Two", {{INT32_MAX, 2}}, {}},
                                      {"0003", "Three", {{-70000, 2}}, {}}};
    WriteIndexedGeography(dir.path(), db, areas);
    WriteTextFile(dir.path(), "TST1.DAT", data);
    OpenFixtureDatabase(p, dir, db);
    Written w = ExtractAll(p, {1, 2, 3});
    std::vector<double> expected = block;
    expected.resize(18, 0);
    EXPECT_EQ(w.values, expected);
  }
}

// A code file cut inside its second record is damaged: the extraction refuses it as it
// refuses a missing data file, and writes nothing.
TEST(HostileDatabase, ACodeFileCutShortIsRefused) {
  TempDir dir;
  Program p;
  const FixtureDatabase db = SmallDatabase(1, -2);
  WriteIndexedGeography(dir.path(), db,
                        {{"0001", "One", {{1, 2}}, {}},
                         {"0002", "Two", {{1, 2}}, {}},
                         {"0003", "Three", {{1, 2}}, {}}});
  WriteTextFile(dir.path(), "TST1.DAT", AreaBlock(1, {1, 2, 3, 4, 5, 6}, 2));
  OpenFixtureDatabase(p, dir, db);
  MarkLevelItems(p, 1, {1, 2, 3});
  MarkLevelItems(p, 2, {1, 2});
  MarkAreas(p, {1, 3});
  const int record = 4 + 2 + 5;
  std::filesystem::resize_file(dir.path() + "TS.LOC", record + 3);
  CloseFiles(p.machine.files, kCodeFile, kNameFile);
  Written w;
  ExtractionRequest r;
  r.writer.areaLabel = [&](const AreaEntry& a) { w.labels.push_back(a.areaLabel); };
  EXPECT_EQ(ExtractSelection(DataOf(p), r), ExtractionOutcome::Refused);
  EXPECT_EQ(p.state.messageLine, "Geography file TS.LOC is damaged");
  EXPECT_TRUE(w.labels.empty());
}

// Blocks whose counts promise more than they hold stop where the file stops making sense,
// not after reading the rest of a disc two bytes at a time.
TEST(HostileDatabase, ZeroedBlocksEndWithoutWalkingTheFile) {
  const std::string zeros(1 << 20, '\0');
  const struct {
    const char* what;
    int mode;
    std::string bytes;
    std::vector<double> cells;  // cells 1.. of the area
  } cases[] = {
      {"a mode-2 block of empty groups", 2, zeros, {0, 0, 0}},
      {"a mode-2 group, then empty ones", 2, "\x01\x01\x09\x00"s + zeros, {0, 9, 0}},
      {"a mode-3 count of 65535 over zeros", 3, "\xFF\xFF"s + zeros, {0, 0, 0}},
      {"a mode-3 entry, then zeros", 3, "\xFF\xFF\x02\x00\x07\x00"s + zeros, {0, 7, 0}},
      {"mode-3 entries going back", 3, "\x03\x00\x02\x00\x07\x00\x01\x00\x05\x00"s, {0, 7, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFileFixture data(c.bytes);
    CellLayout layout{.storageMode = c.mode, .widthCode = -2, .cellsPerArea = 3};
    CellReader reader = NewCellReader(layout);
    StartArea(reader, data.files, 1, 2);
    std::vector<double> cells;
    for (int32_t k = 1; k <= 3; ++k) cells.push_back(ReadCellValue(reader, data.files, k));
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(ReadCellValue(reader, data.files, 1000000), 0);
    EXPECT_LT(reader.position, 200) << "read on into the zeros";
  }
}

// A text list of fewer lines than its areas ends naming the list, before it is shown.
TEST(HostileDatabase, TextListShorterThanItsAreasEndsNamingTheFile) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  FixtureDatabase db;
  db.formatVersion = 9101;
  db.areaCount = 5;
  db.tables = {{"T1", 4, 0, {}, "One", "Un"}};
  OpenFixtureDatabase(p, dir, db);
  WriteGeoListFile(dir.path(), db, {{"10000", "Ontario", {}, {}}, {"20000", "Alberta", {}, {}}});
  try {
    SelectGeography(p);
    ADD_FAILURE() << "the selection went on";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code, failure::kInputPastEnd);
    EXPECT_EQ(e.message, dir.path() + "TS.GEO holds fewer lines than its 5 areas");
  }
}

// A descriptor file of fewer lines than its items: the missing items have no text.
TEST(HostileDatabase, DescriptorFileShorterThanItsItemsGivesNoText) {
  TempDir dir;
  Program p;
  const FixtureDatabase db = SmallDatabase(1, -2);
  OpenFixtureDatabase(p, dir, db);
  WriteTextFile(dir.path(), "TSAA.EC", "First\r\n");
  OpenLevelFile(DataOf(p), 1, true);
  EXPECT_EQ(ReadDescriptorLine(DataOf(p), kFirstLevelFile, 1), "First");
  EXPECT_EQ(ReadDescriptorLine(DataOf(p), kFirstLevelFile, 3), std::nullopt);
  EXPECT_EQ(ReadDescriptorLine(DataOf(p), kFirstLevelFile, 32767), std::nullopt);
  EXPECT_EQ(ReadDescriptorLine(DataOf(p), kFirstLevelFile, 1), "First");
}

// Hierarchy label files whose level count or name width no screen could show.
TEST(HostileDatabase, HierarchyOfImpossibleSizeEnds) {
  for (const char* text : {"30000,12\r\n", "2,30000\r\n\"A\",\"A\",\"B\",\"B\"\r\n", "-2,12\r\n"}) {
    SCOPED_TRACE(text);
    TempDir dir;
    TestProgram t("");
    WriteTextFile(dir.path(), "TS.GT", text);
    WriteTextFile(dir.path(), "TS.GI", std::string(8, '\x01'));
    WriteTextFile(dir.path(), "TS.GN", "Somewhere");
    try {
      ShowAreaHierarchy(UiOf(t.program), t.program.geography, dir.path() + "TS", 1918, 1);
      ADD_FAILURE() << "the pop-up was shown";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.code, failure::kSubscriptOutOfRange);
    }
  }
}

}  // namespace
}  // namespace tbx
