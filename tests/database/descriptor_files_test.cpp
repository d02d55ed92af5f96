/*
 * Checks how the text files that describe table items are found, read and swapped between
 * languages. A table without dimensions uses one flat file, looked for under four names in turn; a
 * table with dimensions uses one file per level, named after the level's dimension. LoadTable must
 * run first, because file names are built from the definition, the data path and the active table
 * it sets. Lines are then read by item number from an open file, or a whole file at once, and the
 * two ways must agree. The language tests switch the state's language with files open and expect
 * them reopened.
 */
#include "database/descriptor_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/program.h"
#include "machine/fatal.h"
#include "support/fixture_builder.h"

namespace tbx {
namespace {

// Reads the definition of db from dir and makes table `table` active with its levels.
void LoadTable(Program& p, const TempDir& dir, const FixtureDatabase& db, int table) {
  // The state's language has to be set before this call, since the definition is read in it.
  WriteDefinitionFile(dir.path(), db);
  p.state.dataPath = dir.path();
  ReadDefinition(p.machine.files, dir.path() + db.defName, p.state.textEnglish, p.definition);
  p.state.activeTable = static_cast<int16_t>(table);
  p.state.activeTableCode = p.definition.tables[table].tableCode;
  const std::vector<int16_t>& dimensions = p.definition.tables[table].tableDimensions;
  p.selection.levelCount = static_cast<int16_t>(dimensions.size());
  // Entry 0 is a filler so that levels count from 1. For a table with dimensions 2 and 1 the list
  // becomes 0, 2, 1, and level 1 is dimension 2.
  p.selection.levelDimension.assign(1, 0);
  p.selection.levelDimension.insert(p.selection.levelDimension.end(), dimensions.begin(),
                                    dimensions.end());
}

// The table has no dimensions, which is what makes it use the flat file.
FixtureDatabase FlatDatabase(int version) {
  FixtureDatabase db;
  db.formatVersion = version;
  db.tables = {{"TST1", 4, 0, {}, "Table", "Tableau", 1}};
  return db;
}

// The table lists dimension 2 before 1, so level 1 is AG with 5 items and level 2 is SX with 3.
// Confusing a level with a dimension number would open the wrong file.
FixtureDatabase DimensionDatabase() {
  FixtureDatabase db;
  db.dimensions = {{"SX", 3, "Sex", "Sexe"}, {"AG", 5, "Age", "Age"}};
  db.tables = {{"T1", 15, 0, {2, 1}, "Population", "Population", 1}};
  return db;
}

// The marker keeps a line that is not there apart from one that is empty.
std::string LineOf(Program& p, int file, int item) {
  return ReadDescriptorLine(DataOf(p), file, item).value_or("<none>");
}

struct FlatCase {
  const char* what;
  int version;
  bool textEnglish;
  // Set after loading, so it can be 12 although the definition holds a single table; it supplies
  // the number in a name such as TS12.
  int activeTable;
  std::vector<std::string> present;  // name parts written, in both languages
  std::string expected;              // name part opened; "" when none opens
};

TEST(FlatDescriptorFile, TriesTheFourNamesInOrder) {
  // With database code TS, table code TST1 and table 1 the names are tried as TS, TSTST1, TS1 and
  // TST1. Each of the first cases leaves out the name that won before it.
  const FlatCase cases[] = {
      {"database-wide name first", 9101, true, 1, {"TS", "TSTST1", "TST1"}, "TS"},
      {"then with the table code", 9101, true, 1, {"TSTST1", "TS1", "TST1"}, "TSTST1"},
      {"then with the table number", 9101, true, 12, {"TS12", "TST1"}, "TS12"},
      {"last the table code alone", 9101, true, 1, {"TST1"}, "TST1"},
      {"French text", 9101, false, 1, {"TST1"}, "TST1"},
      {"86xx English", 8601, true, 1, {"TST1"}, "TST1"},
      {"86xx French", 8603, false, 1, {"TS"}, "TS"},
      {"none", 9101, true, 1, {"XX"}, ""},
  };
  for (const FlatCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Program p;
    p.state.textEnglish = c.textEnglish;
    FixtureDatabase db = FlatDatabase(c.version);
    LoadTable(p, dir, db, 1);
    p.state.activeTable = static_cast<int16_t>(c.activeTable);
    for (const std::string& part : c.present) WriteDescriptorFiles(dir.path(), db, part, 4);
    // A file of the other format family must never be taken.
    FixtureDatabase otherFamily = FlatDatabase(c.version < 9100 ? 9101 : 8601);
    WriteDescriptorFiles(dir.path(), otherFamily, "TS", 4);

    // The whole file, in either language, is the same one.
    for (const bool english : {true, false}) {
      // Level 0 asks for the flat file. This comes before OpenFlatFile, so it also shows that
      // reading a file whole needs none to be open.
      const std::vector<std::string> lines = DescriptorFileLines(DataOf(p), 0, english);
      EXPECT_EQ(lines.empty() ? "" : lines[0],
                c.expected.empty() ? "" : FixtureItemText(c.expected, 1, english));
    }
    const Result<void> opened = OpenFlatFile(DataOf(p), false);
    EXPECT_EQ(opened.ok(), !c.expected.empty());
    // After a failed search the file number must not be left in use.
    EXPECT_EQ(IsOpen(p.machine.files, kFlatDescriptorFile), opened.ok());
    if (opened.ok()) {
      EXPECT_EQ(LineOf(p, kFlatDescriptorFile, 1), FixtureItemText(c.expected, 1, c.textEnglish));
    } else {
      EXPECT_EQ(opened.error().code, ErrorCode::kCannotOpenFile);
      EXPECT_EQ(opened.error().In(c.textEnglish), "SYST.ERR");
    }
  }
}

TEST(FlatDescriptorFile, IsRewoundWhenOpenAndOnlyReopenedWhenAsked) {
  TempDir dir;
  Program p;
  FixtureDatabase db = FlatDatabase(9101);
  LoadTable(p, dir, db, 1);
  WriteDescriptorFiles(dir.path(), db, "TS", 4);
  ASSERT_TRUE(OpenFlatFile(DataOf(p), false).ok());
  // Moves the file past its first lines, so that the second open has something to rewind.
  EXPECT_EQ(LineOf(p, kFlatDescriptorFile, 3), FixtureItemText("TS", 3, true));
  // With the file gone from the disc only the open file can still be read.
  std::filesystem::remove(dir.path() + "TS.EC");
  EXPECT_TRUE(OpenFlatFile(DataOf(p), false).ok());
  EXPECT_EQ(LineOf(p, kFlatDescriptorFile, 4), FixtureItemText("TS", 4, true));
  // Asked to reopen, it must look for the file by name again, and now fails.
  const Result<void> reopened = OpenFlatFile(DataOf(p), true);
  ASSERT_FALSE(reopened.ok());
  EXPECT_EQ(reopened.error().english, "SYST.ERR");
}

TEST(DescriptorLines, ReadForwardAndRewindToGoBack) {
  TempDir dir;
  Program p;
  FixtureDatabase db = FlatDatabase(9101);
  LoadTable(p, dir, db, 1);
  WriteDescriptorFiles(dir.path(), db, "TS", 5);
  ASSERT_TRUE(OpenFlatFile(DataOf(p), false).ok());
  // Covers skipping forward, going back and asking for the same item twice. The last needs a
  // rewind as well, because reading a line moves past it.
  const int items[] = {2, 5, 3, 3, 1, 4};
  for (int item : items) EXPECT_EQ(LineOf(p, 1, item), FixtureItemText("TS", item, true));
  // Past the end there is no line, whether by one or by several, and item 0 is no line either.
  // None of these may spoil the file for the valid read that follows.
  EXPECT_EQ(LineOf(p, 1, 6), "<none>");
  EXPECT_EQ(LineOf(p, 1, 9), "<none>");
  EXPECT_EQ(LineOf(p, 1, 0), "<none>");
  EXPECT_EQ(LineOf(p, 1, 5), FixtureItemText("TS", 5, true));
  // Opening again starts over even though the file stays open.
  ASSERT_TRUE(OpenFlatFile(DataOf(p), false).ok());
  EXPECT_EQ(LineOf(p, 1, 1), FixtureItemText("TS", 1, true));
}

// Read whole, a file gives the lines read one by one give: each ended by CR LF, CR or LF, the
// text ended by Ctrl+Z; a level's file by its dimension's code in the language asked for.
TEST(DescriptorLines, ReadWholeAsTheyAreReadOneByOne) {
  TempDir dir;
  Program p;
  FixtureDatabase db = DimensionDatabase();
  LoadTable(p, dir, db, 1);
  // One sample of each line ending, with an empty line from the doubled LF. The part after Ctrl+Z
  // must not appear.
  WriteTextFile(dir.path(), "TSAG.FC", "un\r\ndeux\rtrois\n\ncinq\x1Asix\r\n");
  // The language comes from the argument here, while the state is still English; OpenLevelFile
  // below goes by the state, which is why that is changed first.
  const std::vector<std::string> lines = DescriptorFileLines(DataOf(p), 1, false);
  EXPECT_EQ(lines, (std::vector<std::string>{"un", "deux", "trois", "", "cinq"}));
  p.state.textEnglish = false;
  OpenLevelFile(DataOf(p), 1, false);
  for (int item = 1; item <= 6; ++item)
    EXPECT_EQ(LineOf(p, LevelFileNumber(1), item),
              item <= 5 ? lines[item - 1] : std::string("<none>"));
  EXPECT_TRUE(DescriptorFileLines(DataOf(p), 1, true).empty()) << "no English file";
  WriteTextFile(dir.path(), "TSSX.EC", "one\r\n");
  EXPECT_EQ(DescriptorFileLines(DataOf(p), 2, true), std::vector<std::string>{"one"});
}

TEST(LevelDescriptorFile, OpensTheFileOfEachLevelsDimension) {
  TempDir dir;
  Program p;
  FixtureDatabase db = DimensionDatabase();
  LoadTable(p, dir, db, 1);
  WriteDimensionDescriptorFiles(dir.path(), db);
  // Both levels are open at once, each under its own file number, so reading one does not move the
  // other.
  OpenLevelFile(DataOf(p), 1, false);
  OpenLevelFile(DataOf(p), 2, false);
  // The name is the database code followed by the dimension code, with an extension for the
  // language.
  EXPECT_EQ(LineOf(p, LevelFileNumber(1), 5), FixtureItemText("TSAG", 5, true));
  EXPECT_EQ(LineOf(p, LevelFileNumber(2), 3), FixtureItemText("TSSX", 3, true));
  EXPECT_EQ(LineOf(p, LevelFileNumber(2), 4), "<none>");
  // Open already: rewound, not looked for again.
  std::filesystem::remove(dir.path() + "TSAG.EC");
  OpenLevelFile(DataOf(p), 1, false);
  EXPECT_EQ(LineOf(p, LevelFileNumber(1), 1), FixtureItemText("TSAG", 1, true));
}

TEST(LevelDescriptorFile, MissingFileEndsTheProgramNamingIt) {
  TempDir dir;
  Program p;
  // No descriptor files are written, so the first attempt to open one has to fail.
  LoadTable(p, dir, DimensionDatabase(), 1);
  try {
    OpenLevelFile(DataOf(p), 2, false);
    FAIL() << "a missing level file was opened";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code, failure::kFileNotFound);
    // The name shows that level 2 was resolved to its dimension, SX, and to the English file.
    EXPECT_EQ(error.message, "Cannot open " + dir.path() + "TSSX.EC");
  }
  EXPECT_THROW(OpenLevelFile(DataOf(p), 3, false), FatalError);  // the table has two levels
}

TEST(LanguageSwitch, ReopensOpenFilesInTheOtherLanguageAndKeepsTheMarks) {
  struct Case {
    const char* what;
    // The levels whose files are open before the switch. The same ones, and no others, should be
    // open after it.
    std::vector<int> levelsOpen;
  };
  const Case cases[] = {{"every level", {1, 2}},
                        // levels are taken up in any order; level 1's file may be closed
                        {"only the second", {2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Program p;
    FixtureDatabase db = DimensionDatabase();
    LoadTable(p, dir, db, 1);
    WriteDimensionDescriptorFiles(dir.path(), db);
    for (int level : c.levelsOpen) OpenLevelFile(DataOf(p), level, false);
    // Leaves the file at its second item, so that reading item 1 afterwards shows the new file is
    // read from its start.
    ReadDescriptorLine(DataOf(p), LevelFileNumber(2), 2);
    // Marks belong to items and not to the text shown for them, so the switch must leave them
    // alone.
    p.selection.itemMarks = {6, 2, 4, 0, 2, 0};
    const std::vector<int16_t> marks = p.selection.itemMarks;

    p.state.textEnglish = false;
    EXPECT_TRUE(ReopenDescriptorFiles(DataOf(p)).ok());

    EXPECT_EQ(p.selection.itemMarks, marks);
    EXPECT_EQ(LineOf(p, LevelFileNumber(2), 1), FixtureItemText("TSSX", 1, false));
    // Two open levels means that level 1 was among them; otherwise its file must stay closed.
    EXPECT_EQ(IsOpen(p.machine.files, LevelFileNumber(1)), c.levelsOpen.size() == 2);
    EXPECT_FALSE(IsOpen(p.machine.files, kFlatDescriptorFile));
  }
}

TEST(LanguageSwitch, ReopensTheFlatFile) {
  TempDir dir;
  Program p;
  FixtureDatabase db = FlatDatabase(8603);
  LoadTable(p, dir, db, 1);
  // Uses the second name in the search order, so the reopening has to go through the search again
  // in French.
  WriteDescriptorFiles(dir.path(), db, "TSTST1", 4);
  ASSERT_TRUE(OpenFlatFile(DataOf(p), false).ok());
  ReadDescriptorLine(DataOf(p), kFlatDescriptorFile, 3);
  p.state.textEnglish = false;
  EXPECT_TRUE(ReopenDescriptorFiles(DataOf(p)).ok());
  EXPECT_EQ(LineOf(p, kFlatDescriptorFile, 1), FixtureItemText("TSTST1", 1, false));
  EXPECT_FALSE(IsOpen(p.machine.files, LevelFileNumber(1)));
}

}  // namespace
}  // namespace tbx
