/*
 * Checks how a database definition file is read in each of ten format versions. Most tests write a
 * definition to a temporary directory, from a sample database or as raw text, read it into a
 * DatabaseDefinition and compare the fields, including what a layout leaves out and the reader
 * must fill in. Further tests cover a re-read in the other language, which may change titles and
 * nothing else, and malformed files, which must end in a FatalError with the right code. The
 * number parser that decides between scale factor and title is tested last.
 */
#include "database/definition.h"

#include <gtest/gtest.h>

#include "machine/cp437.h"
#include "machine/fatal.h"
#include "support/fixture_builder.h"

namespace tbx {
namespace {

// The number under which ReadDefinition opens the file; it must be closed again when the read is
// over.
constexpr int kFile = 5;

// Two dimensions and two tables, the second one placed after the first in a shared block.
FixtureDatabase SampleDatabase(int version, int storageMode, int widthCode, double defaultScale) {
  FixtureDatabase db;
  db.formatVersion = version;
  db.storageMode = storageMode;
  db.widthCode = widthCode;
  db.defaultScaleFactor = defaultScale;
  // Tables refer to dimensions by number, counting from 1: SX is 1 and AG is 2.
  db.dimensions = {{"SX", 3, "Sex", "Sexe"}, {"AG", 12, "Age", Cp437("Âge")}};
  // T1 crosses both dimensions, 3 * 12 = 36 cells from offset 0, so T2 with its 12 ages starts at
  // offset 36.
  db.tables = {{"T1", 36, 0, {1, 2}, "Population", "Population", 1},
               {"T2", 12, 36, {2}, "Households", Cp437("Ménages"), 0.5}};
  return db;
}

DatabaseDefinition ReadFrom(const TempDir& dir, const std::string& name, bool textEnglish) {
  DosFiles files;
  DatabaseDefinition definition;
  // The name is passed without its .DEF extension.
  ReadDefinition(files, dir.path() + name, textEnglish, definition);
  EXPECT_FALSE(IsOpen(files, kFile));
  return definition;
}

// The first four fields go into the fixture; the others say what the reader should make of that
// version.
struct VersionCase {
  int version;
  int storageMode;
  int widthCode;
  // What a table's scale factor falls back on when the layout has none of its own.
  double defaultScale;
  bool dimensions;  // dimension records and table dimension lists
  bool tables;      // table records at all
  bool offsets;     // cell offsets, hence combined tables
  bool scalesRead;  // per-table scale factors
  // This flag and the next two cannot be derived from storage mode and width: 8601 and 9105 share
  // mode 1 and width 2, yet differ in all three.
  bool signedValues;
  bool textGeography;
  bool transposed;
};

// The defaults are chosen to differ from T2's own factor of 0.5, so that taking one for the other
// would show.
const VersionCase kVersions[] = {
    {9101, 0, 2, 0, true, true, false, true, true, true, false},
    {9102, 1, -2, 0, true, true, false, true, true, true, true},
    {9103, 2, 4, 0, true, true, false, true, false, false, false},
    {9104, 3, -4, 0, true, true, false, true, true, false, false},
    {9105, 1, 2, 0, true, true, true, true, false, false, false},
    {8601, 1, 2, 1.5, false, true, false, false, true, true, true},
    {8602, 0, 2, -1, false, false, false, false, false, true, false},
    {8603, 1, 2, 2, false, true, true, true, true, false, false},
    {8604, 0, 4, 0, false, false, false, false, false, false, false},
    {8605, 1, 2, 1, true, true, true, false, true, false, false},
};

TEST(DefinitionReader, ReadsEveryFormatVersion) {
  for (const VersionCase& c : kVersions) {
    SCOPED_TRACE(c.version);
    TempDir dir;
    FixtureDatabase db = SampleDatabase(c.version, c.storageMode, c.widthCode, c.defaultScale);
    WriteDefinitionFile(dir.path(), db);
    DatabaseDefinition def = ReadFrom(dir, db.defName, true);

    EXPECT_EQ(def.formatVersion, c.version);
    EXPECT_EQ(def.codeWidth, 5);
    if (c.version != 8601) {
      EXPECT_EQ(def.nameWidth, 30);
    }
    EXPECT_EQ(def.areaCount, 3);
    EXPECT_EQ(def.storageMode, c.storageMode);
    EXPECT_EQ(def.widthCode, c.widthCode);
    EXPECT_EQ(def.dbCode, "TS");
    EXPECT_EQ(def.databaseTitle, "Test database");
    // The count is 2 even for 8602 and 8604, which have no table records to go with it.
    EXPECT_EQ(def.tableCount, 2);
    EXPECT_EQ(def.dimensionCount, c.dimensions ? 2 : 0);
    // Entry 0 is a placeholder that lets numbers counting from 1 be used as indexes, hence 2 + 1
    // entries or just the one.
    ASSERT_EQ(def.dimensions.size(), c.dimensions ? 3u : 1u);
    ASSERT_EQ(def.tables.size(), 3u);
    if (c.dimensions) {
      EXPECT_EQ(def.dimensions[2].dimensionCode, "AG");
      EXPECT_EQ(def.dimensions[2].itemCount, 12);
      EXPECT_EQ(def.dimensions[2].dimensionTitle, "Age");
    }

    // The second table tells more than the first. Its offset is not 0 and its scale is not 1, and
    // it comes out right only if the first record was read to exactly its last item.
    const TableDef& second = def.tables[2];
    if (c.tables) {
      EXPECT_EQ(second.tableCode, "T2");
      // For 9105 the cell count stays 0, although the fixture says 12.
      EXPECT_EQ(second.cellsPerArea, c.version == 9105 ? 0 : 12);
      EXPECT_EQ(second.tableCellOffset, c.offsets ? 36 : 0);
      EXPECT_EQ(second.tableDimensions,
                c.dimensions ? std::vector<int16_t>{2} : std::vector<int16_t>{});
      EXPECT_EQ(second.tableTitle, "Households");
      // Where factors are not read, as in 8601, T2 gets the default of 1.5 and not the 0.5 of the
      // fixture.
      EXPECT_EQ(second.scaleFactor, c.scalesRead ? 0.5 : c.defaultScale);
      EXPECT_EQ(def.tables[1].tableDimensions.size(), c.dimensions ? 2u : 0u);
    } else {
      // Entries for tables without records still exist, but blank, so indexing by table number
      // stays valid.
      EXPECT_EQ(second.tableCode, "");
      EXPECT_EQ(second.cellsPerArea, 0);
      EXPECT_EQ(second.tableTitle, "");
    }
    EXPECT_EQ(def.signedValues, c.signedValues);
    // With T2 at offset 36, tables count as combined in just those versions that store offsets.
    EXPECT_EQ(def.combinedTables, c.offsets);
    EXPECT_EQ(def.textGeography, c.textGeography);
    EXPECT_EQ(def.transposedDatabase, c.transposed);
  }
}

TEST(DefinitionReader, LastTableDecidesWhetherTablesShareABlock) {
  TempDir dir;
  FixtureDatabase db = SampleDatabase(9105, 1, 2, 0);
  // An offset in an earlier table is kept as read but does not make the tables combined.
  db.tables[0].tableCellOffset = 7;
  db.tables[1].tableCellOffset = 0;
  WriteDefinitionFile(dir.path(), db);
  DatabaseDefinition def = ReadFrom(dir, db.defName, true);
  EXPECT_EQ(def.tables[1].tableCellOffset, 7);
  EXPECT_FALSE(def.combinedTables);
}

// In 8603 the item after the cell offset is a scale factor only when it begins with a nonzero
// number; the default scale factor here is 2.
TEST(DefinitionReader, Format8603ScaleFactorOrTitle) {
  struct Case {
    // The rest of the table record after the cell offset, quotes included.
    const char* items;
    double scale;
    const char* english;
    const char* french;
  } cases[] = {
      {"\"0\",\"Zero\"", 2, "0", "Zero"},
      {"\"Population\",\"Population totale\"", 2, "Population", "Population totale"},
      {"0.25,\"Census\",\"Recensement\"", 0.25, "Census", "Recensement"},
      {"\"3 persons\",\"Households\",\"Menages\"", 3, "Households", "Menages"},
      {"\" 12.5% sample\",\"Sample\",\"Echantillon\"", 12.5, "Sample", "Echantillon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    TempDir dir;
    // Raw text lets the item after the offset be anything, such as a quoted factor or none at all.
    WriteTextFile(dir.path(), "OLD.DEF",
                  "8603,2,3,0,3,1,1,2,2\r\n\"TS\",0,32,\"Test\",\"Essai\"\r\n\"T1\",20,0," +
                      std::string(c.items) + "\r\n");
    // Reading both titles shows whether the first item was used up as a factor. Had the quoted 0
    // been taken for one, the English title would be Zero instead of 0.
    for (bool english : {true, false}) {
      DatabaseDefinition def = ReadFrom(dir, "OLD", english);
      EXPECT_EQ(def.tables[1].scaleFactor, c.scale);
      EXPECT_EQ(def.tables[1].tableTitle, english ? c.english : c.french);
    }
  }
}

TEST(DefinitionReader, RereadInOtherLanguageChangesOnlyTitles) {
  TempDir dir;
  FixtureDatabase db = SampleDatabase(9101, 0, 2, 0);
  WriteDefinitionFile(dir.path(), db);
  WriteTextFile(dir.path(), "OTHER.TXT", "x\r\n");
  DosFiles files;
  DatabaseDefinition def;
  ReadDefinition(files, dir.path() + db.defName, true, def);
  // This field is not in the file, so a re-read that started from an empty definition would lose
  // it.
  def.maxItemCount = 12;  // worked out once the database is opened
  // A file left open under the same number must not stop the re-read.
  ASSERT_EQ(OpenChecked(files, dir.path() + "OTHER.TXT", kFile, 0), 0);
  ReadDefinition(files, dir.path() + db.defName, false, def);

  EXPECT_EQ(def.databaseTitle, "Base d'essai");
  EXPECT_EQ(def.dimensions[2].dimensionTitle, Cp437("Âge"));
  EXPECT_EQ(def.tables[2].tableTitle, Cp437("Ménages"));
  // Counts and lists must be neither doubled nor cleared by the second pass.
  EXPECT_EQ(def.tableCount, 2);
  EXPECT_EQ(def.dimensionCount, 2);
  EXPECT_EQ(def.dimensions[2].itemCount, 12);
  EXPECT_EQ(def.tables[1].cellsPerArea, 36);
  EXPECT_EQ(def.maxItemCount, 12);
  EXPECT_FALSE(IsOpen(files, kFile));
}

TEST(DefinitionReader, FileOutsideItsLayoutEndsTheProgram) {
  // Apart from the first, each text has one bad item: 9106 lies just past the versions tested
  // above, and the word wide stands where 9101 has its name width.
  struct Case {
    const char* what;
    // Dimension number 0 needs a refusal of its own: the list has an entry 0, so a check against
    // the size of the list alone would let it through.
    const char* text;
    int code;
  } cases[] = {
      {"truncated", "9101,5,30,3,1,0,0,2\r\n\"TS\",\"Title\"", failure::kInputPastEnd},
      {"text for a number", "9101,5,wide,3,1,0,0,2\r\n\"TS\",\"T\",\"T\"\r\n",
       failure::kTypeMismatch},
      {"unknown version", "9106,5,30,3,0,0,0,2\r\n\"TS\",\"T\",\"T\"\r\n",
       failure::kIllegalFunctionCall},
      {"negative table count", "9101,5,30,3,-1,0,0,2\r\n\"TS\",\"T\",\"T\"\r\n",
       failure::kSubscriptOutOfRange},
      {"negative dimension count", "9101,5,30,3,0,-4,0,2\r\n\"TS\",\"T\",\"T\"\r\n",
       failure::kSubscriptOutOfRange},
      {"negative area count", "8601,2,3,0,-3,0,1,2,1\r\n\"TS\",\"T\",\"T\"\r\n",
       failure::kSubscriptOutOfRange},
      {"negative item count",
       "9101,5,30,3,0,1,0,2\r\n\"TS\",\"T\",\"T\"\r\n\"D\",-2,\"D\",\"D\"\r\n",
       failure::kSubscriptOutOfRange},
      {"more table dimensions than the database has",
       "9101,5,30,3,1,1,0,2\r\n\"TS\",\"T\",\"T\"\r\n\"D\",2,\"D\",\"D\"\r\n"
       "\"T\",2,2,1,1,\"T\",\"T\",1\r\n",
       failure::kSubscriptOutOfRange},
      {"dimension number beyond the count",
       "9101,5,30,3,1,1,0,2\r\n\"TS\",\"T\",\"T\"\r\n\"D\",2,\"D\",\"D\"\r\n"
       "\"T\",2,1,2,\"T\",\"T\",1\r\n",
       failure::kSubscriptOutOfRange},
      {"dimension number 0",
       "8605,2,3,0,3,1,1,1,2,1\r\n\"TS\",0,32,\"T\",\"T\"\r\n\"D\",2,\"D\",\"D\"\r\n"
       "\"T\",2,0,1,0,\"T\",\"T\"\r\n",
       failure::kSubscriptOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteTextFile(dir.path(), "BAD.DEF", c.text);
    DosFiles files;
    DatabaseDefinition def;
    try {
      ReadDefinition(files, dir.path() + "BAD", true, def);
      // ADD_FAILURE records the failure without leaving the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "read without a failure";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code, c.code);
    }
  }
}

TEST(DefinitionReader, MissingFileEndsTheProgram) {
  TempDir dir;
  DosFiles files;
  DatabaseDefinition def;
  EXPECT_THROW(ReadDefinition(files, dir.path() + "NONE", true, def), FatalError);
}

// Reading stops at the first character that cannot continue the number, after skipping leading
// blanks. In 2D2 the D marks an exponent, 2 * 100 = 200; the E of 12E has no digits after it and
// is dropped.
TEST(LeadingNumber, ReadsTheNumberATextBeginsWith) {
  struct Case {
    const char* text;
    // Text without a number gives 0, just as a written 0 does. The 8603 rule asks for a nonzero
    // number and so takes both for titles.
    double value;
  } cases[] = {
      {"9101,5,30", 9101},
      {"  -1.5e1x", -15},
      {".5", 0.5},
      {"2D2", 200},
      {"12E", 12},
      {"Census", 0},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"+7 days", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace tbx
