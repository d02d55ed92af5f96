/*
 * Checks how the files that list a database's areas are opened and their records read. Load writes
 * and reads a definition, and OpenGeography then picks the layout from it: a text list, or a code
 * file and a name file of fixed-length records that refer to each other. Each code record ends in
 * a tail that may hold pointers to the area's data, and its length depends on the format version,
 * the storage mode and which code file was found. The tests also cover missing, damaged and
 * shrunken files, and what a second visit keeps.
 */
#include "database/geography_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/program.h"
#include "database/definition.h"
#include "support/fixture_builder.h"

namespace tbx {
namespace {

// Three tables; every area has a pointer per table. Listed in code order, names not.
const std::vector<FixtureArea> kAreas = {
    {"10000", "Ontario", {{1, 2}, {1001, -3}, {70000, 127}}, {}},
    {"20000", "alberta", {{201, -128}, {2001, 4}, {-5, -1}}, {}},
    {"30000", "Manitoba", {{301, 0}, {3001, 1}, {8, 2}}, {}},
};

// The tables have four cells each. In 9105 they lie one after another at offsets 0, 4 and 8, which
// makes them combined, so one pointer per area serves all three.
FixtureDatabase ThreeTableDatabase(int version, int storageMode) {
  FixtureDatabase db;
  db.formatVersion = version;
  db.storageMode = storageMode;
  db.nameWidth = 12;
  db.tables = {{"T1", 4, 0, {}, "One", "Un", 1},
               {"T2", 4, version == 9105 ? 4 : 0, {}, "Two", "Deux", 1},
               {"T3", 4, version == 9105 ? 8 : 0, {}, "Three", "Trois", 1}};
  return db;
}

// The active table matters to the search, because its code is part of the per-table file name.
void Load(Program& p, const TempDir& dir, const FixtureDatabase& db, int table) {
  WriteDefinitionFile(dir.path(), db);
  p.state.dataPath = dir.path();
  ReadDefinition(p.machine.files, dir.path() + db.defName, true, p.definition);
  p.state.activeTable = static_cast<int16_t>(table);
  p.state.activeTableCode = p.definition.tables[table].tableCode;
}

// Success is expected even where no file exists: a missing geography is not an error, it just
// leaves the files closed.
void Open(Program& p) {
  EXPECT_TRUE(
      OpenGeography(DataOf(p), p.state.dataPath + p.definition.dbCode, p.state.activeTableCode)
          .ok());
}

// Names are stored at a fixed width, filled up with blanks.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

AreaPointer Expected(const FixturePointer& pointer) {
  return {pointer.position, pointer.cellType};
}

struct IndexedCase {
  const char* what;
  int version;
  int storageMode;
  bool perTableFile;  // only dbCode + table code + ".LOC" exists
  // Five bytes for each pointer kept: 15 for three tables, 5 for one. Without pointers a tail of 2
  // bytes remains.
  int tailLength;
  // A per-table file for T2 holds T2's pointer alone, and combined tables share the first table's.
  int pointerTable;  // the fixture pointer every table reads; 0 = its own
};

TEST(IndexedGeography, OpensBothFilesAndReadsTheRecordsBack) {
  const IndexedCase cases[] = {
      {"a group per table", 9103, 1, false, 15, 0},
      {"per-table code file", 9103, 1, true, 5, 2},
      {"no pointers kept", 9104, 0, false, 2, 0},
      {"combined tables", 9105, 1, false, 5, 1},
      {"86xx per-table code file", 8603, 1, true, 5, 2},
  };
  for (const IndexedCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Program p;
    FixtureDatabase db = ThreeTableDatabase(c.version, c.storageMode);
    Load(p, dir, db, 2);
    WriteIndexedGeography(dir.path(), db, kAreas, c.perTableFile ? "T2" : "");
    Open(p);

    ASSERT_TRUE(IsOpen(p.machine.files, kCodeFile));
    ASSERT_TRUE(IsOpen(p.machine.files, kNameFile));
    EXPECT_EQ(CodeTailLength(DataOf(p)), c.tailLength);
    EXPECT_EQ(p.geography.listOrder, kCodeOrder);
    // The base tells which code file was found: TST2 for the per-table one, TS for the one of the
    // whole database.
    EXPECT_EQ(p.geography.codeFileBase, dir.path() + (c.perTableFile ? "TST2" : "TS"));
    const std::vector<int> byName = NameFileOrdinals(kAreas);
    for (int ordinal = 1; ordinal <= 3; ++ordinal) {
      SCOPED_TRACE(ordinal);
      const FixtureArea& area = kAreas[ordinal - 1];
      CodeRecord code = ReadCodeRecord(DataOf(p), ordinal);
      EXPECT_EQ(code.code, area.code);
      // Follows the link from code to name record and checks that the name record leads back.
      // Ontario is area 1 but third by name, so its link is 3 and name record 3 holds ordinal 1.
      NameRecord name = ReadNameRecord(DataOf(p), code.nameLink);
      EXPECT_EQ(name.name, Padded(area.name, 12));
      EXPECT_EQ(name.ordinal, ordinal);
      EXPECT_EQ(ReadNameRecord(DataOf(p), ordinal).ordinal, byName[ordinal - 1]);
      ASSERT_EQ(code.tail.size(), static_cast<size_t>(c.tailLength));
      // The tail is still there in storage mode 0, but there is nothing in it to decode as
      // pointers.
      if (c.storageMode == 0) {
        EXPECT_TRUE(code.pointers.empty());
        continue;
      }
      for (int table = 1; table <= 3; ++table)
        EXPECT_EQ(TableAreaPointer(code, table),
                  Expected(area.pointers[(c.pointerTable ? c.pointerTable : table) - 1]));
    }
  }
}

TEST(IndexedGeography, NameFileIsInOrderOfTheUpperCasedName) {
  TempDir dir;
  Program p;
  FixtureDatabase db = ThreeTableDatabase(9103, 1);
  Load(p, dir, db, 1);
  WriteIndexedGeography(dir.path(), db, kAreas);
  Open(p);
  // Compared without upper-casing, alberta would come last, since its first letter has a higher
  // byte value than M or O.
  EXPECT_EQ(ReadNameRecord(DataOf(p), 1).name, Padded("alberta", 12));
  EXPECT_EQ(ReadNameRecord(DataOf(p), 2).name, Padded("Manitoba", 12));
  EXPECT_EQ(ReadNameRecord(DataOf(p), 3).name, Padded("Ontario", 12));
}

// A code or name file of no whole number of records, or of fewer records than areas, would
// give areas of blank codes and zero pointers: it is damaged, and both files stay closed.
// Extra whole records are no harm.
TEST(IndexedGeography, AFileCutShortIsDamaged) {
  // Code width, link and three pointers of five bytes make 22; name width and ordinal make 14.
  const int codeRecord = 5 + 2 + 15, nameRecord = 12 + 2;
  const struct {
    const char* file;
    int length;
    bool damaged;
  } cases[] = {
      {"TS.LOC", 2 * codeRecord + 2, true},  // mid-record
      {"TS.LOC", 2 * codeRecord, true},      // whole records, one area short
      {"TS.LOC", 0, true},
      {"TS.LOC", 4 * codeRecord, false},
      {"TS.GEO", 3 * nameRecord - 1, true},
      {"TS.GEO", 4 * nameRecord, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.length));
    TempDir dir;
    Program p;
    FixtureDatabase db = ThreeTableDatabase(9103, 1);
    Load(p, dir, db, 1);
    WriteIndexedGeography(dir.path(), db, kAreas);
    // resize_file can also lengthen a file, filling with zero bytes, which is how the cases with a
    // fourth record are made.
    std::filesystem::resize_file(dir.path() + c.file, c.length);
    // Called directly because the Open helper would report the expected failures as errors.
    const Result<void> opened = OpenGeography(DataOf(p), dir.path() + "TS", "T1");
    EXPECT_EQ(opened.ok(), !c.damaged);
    if (c.damaged) {
      EXPECT_EQ(opened.error().code, ErrorCode::kDamagedDatabase);
      EXPECT_EQ(opened.error().english, std::string("Geography file ") + c.file + " is damaged");
      // \x82 is é in code page 437, the encoding of the messages.
      EXPECT_EQ(opened.error().french,
                std::string("Le fichier g\x82ographique ") + c.file + " est endommag\x82");
    }
    // One damaged file closes both, so there is never a code file open without its name file.
    EXPECT_EQ(IsOpen(p.machine.files, kCodeFile), !c.damaged);
    EXPECT_EQ(IsOpen(p.machine.files, kNameFile), !c.damaged);
  }
}

// Records a file does not hold, should it shrink once open, read blank.
TEST(IndexedGeography, RecordsOutsideTheFilesReadBlank) {
  TempDir dir;
  Program p;
  FixtureDatabase db = ThreeTableDatabase(9103, 1);
  Load(p, dir, db, 1);
  WriteIndexedGeography(dir.path(), db, kAreas);
  Open(p);
  // The last code record is cut inside its code, the last name record inside its link.
  const int codeRecord = 5 + 2 + 15;
  // 2 * 22 + 2 = 46 bytes leave the third record with the first two characters of its code.
  std::filesystem::resize_file(dir.path() + "TS.LOC", 2 * codeRecord + 2);
  // 3 * 14 - 1 = 41 bytes take away the last byte of the third record.
  std::filesystem::resize_file(dir.path() + "TS.GEO", 3 * 14 - 1);
  // Zero, a negative number, one past the last area, and one so large that its byte position,
  // about 2^30 * 22, does not fit 32 bits.
  for (int n : {0, -1, 4, 1 << 30}) {
    SCOPED_TRACE(n);
    CodeRecord code = ReadCodeRecord(DataOf(p), n);
    EXPECT_EQ(code.code, "     ");
    EXPECT_EQ(code.nameLink, 0);
    // A record wholly outside the file has no pointers at all, whereas the cut one below keeps its
    // three, set to zero.
    EXPECT_TRUE(code.pointers.empty());
    NameRecord name = ReadNameRecord(DataOf(p), n);
    EXPECT_EQ(name.name, Padded("", 12));
    EXPECT_EQ(name.ordinal, 0);
  }
  CodeRecord cut = ReadCodeRecord(DataOf(p), 3);
  // The two characters that were read are kept, and the rest of the code is blank.
  EXPECT_EQ(cut.code, "30   ");
  EXPECT_EQ(cut.nameLink, 0);
  ASSERT_EQ(cut.pointers.size(), 3u);
  EXPECT_EQ(cut.pointers[2], AreaPointer{});
  NameRecord cutName = ReadNameRecord(DataOf(p), 3);
  EXPECT_EQ(cutName.name, Padded("Ontario", 12));
  EXPECT_EQ(cutName.ordinal, 1);  // the low byte was read, the high one is missing
}

TEST(IndexedGeography, MissingCodeFileIsLookedForAgainNextVisit) {
  TempDir dir;
  Program p;
  FixtureDatabase db = ThreeTableDatabase(9103, 1);
  Load(p, dir, db, 1);
  // Nothing has been written yet, so this visit finds no files and reading gives blank records.
  Open(p);
  EXPECT_FALSE(IsOpen(p.machine.files, kCodeFile));
  EXPECT_EQ(ReadCodeRecord(DataOf(p), 1).code, "     ");
  EXPECT_EQ(ReadNameRecord(DataOf(p), 1).name, Padded("", 12));

  WriteIndexedGeography(dir.path(), db, kAreas);
  // The failed first visit must not be remembered, or files that turn up later would not be found.
  Open(p);
  EXPECT_TRUE(IsOpen(p.machine.files, kCodeFile));
  EXPECT_EQ(ReadCodeRecord(DataOf(p), 1).code, "10000");
}

TEST(IndexedGeography, LaterVisitsKeepTheOpenFilesTheirBaseAndTheListOrder) {
  TempDir dir;
  Program p;
  FixtureDatabase db = ThreeTableDatabase(9103, 1);
  Load(p, dir, db, 2);
  WriteIndexedGeography(dir.path(), db, kAreas, "T2");
  Open(p);
  // The first visit set code order; a later one must not undo a choice made in between.
  p.geography.listOrder = kNameOrder;
  // With the file gone from the disc, a second search would fail or settle on another base, so the
  // open file has to be kept.
  std::filesystem::remove(dir.path() + "TST2.LOC");
  Open(p);
  EXPECT_EQ(p.geography.listOrder, kNameOrder);
  // The hierarchy files still go with the per-table code file.
  EXPECT_EQ(p.geography.codeFileBase, dir.path() + "TST2");
  // The tail must stay at the 5 bytes of a per-table file. Taken as 15, records would be 22 bytes
  // long instead of 12, and area 2 would be read from the wrong place.
  EXPECT_EQ(CodeTailLength(DataOf(p)), 5);
  EXPECT_EQ(ReadCodeRecord(DataOf(p), 2).code, "20000");
}

TEST(TextGeography, OpensTheListUnderEitherName) {
  struct Case {
    const char* what;
    // Empty stands for the database-wide list, TS; T2 gives TST2.
    std::string tableCode;  // the list's name part after dbCode
    bool written;
  };
  const Case cases[] = {
      {"database-wide", "", true}, {"per table", "T2", true}, {"none", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Program p;
    FixtureDatabase db = ThreeTableDatabase(9101, 1);
    Load(p, dir, db, 2);
    if (c.written) WriteGeoListFile(dir.path(), db, kAreas, c.tableCode);
    Open(p);
    ASSERT_EQ(IsOpen(p.machine.files, kCodeFile), c.written);
    // The text list has no name file beside it, as each line holds both code and name.
    EXPECT_FALSE(IsOpen(p.machine.files, kNameFile));
    EXPECT_EQ(p.geography.codeFileBase, c.written ? dir.path() + "TS" + c.tableCode : "");
    if (!c.written) continue;
    // The code fills its five characters and the name follows directly. Getting the first area
    // here also shows that opening left the file at its start.
    EXPECT_EQ(LineInput(p.machine.files, kCodeFile), "10000Ontario");
    EXPECT_EQ(LineInput(p.machine.files, kCodeFile), "20000alberta");
  }
}

TEST(AreaPointerDecoding, ReadsSignedPositionAndCellType) {
  struct Case {
    // Four bytes of position, low byte first, then one of cell type, both signed: 10 27 00 00 in
    // hex is 0x2710 = 10000, and a type byte of 80 is -128. With fewer than five bytes nothing is
    // decoded in part; the result is all zero.
    std::string bytes;
    AreaPointer expected;
  };
  const Case cases[] = {
      {{'\x10', '\x27', 0, 0, 0}, {10000, 0}},
      {{'\x01', 0, 0, 0, '\x7F'}, {1, 127}},
      {{'\xFF', '\xFF', '\xFF', '\x7F', '\x80'}, {2147483647, -128}},
      {{'\xFF', '\xFF', '\xFF', '\xFF', '\xFF'}, {-1, -1}},
      {{'\x01', 0, 0}, {0, 0}},  // too short to hold a pointer
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAreaPointer(c.bytes), c.expected);
}

}  // namespace
}  // namespace tbx
