#include "selection/geography_selection.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "database/area_marks.h"
#include "database/definition.h"
#include "database/geography_files.h"
#include "menus/menu_actions.h"
#include "machine/fatal.h"
#include "session/area_marking.h"
#include "session/open_database.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"

namespace tbx {
namespace {

const std::vector<FixtureArea> kThreeAreas = {
    {"10000", "Ontario", {}, {}}, {"20000", "Alberta", {}, {}}, {"30000", "Manitoba", {}, {}}};

// Version 9101 keeps its geography as a text list, 9103 as indexed files.
FixtureDatabase TwoTables(int version, int areaCount = 3) {
  FixtureDatabase db;
  db.formatVersion = version;
  db.areaCount = areaCount;
  db.tables = {{"T1", 4, 0, {}, "One", "Un"}, {"T2", 4, 0, {}, "Two", "Deux"}};
  return db;
}

void MakeActive(Program& p, const TempDir& dir, const FixtureDatabase& db) {
  WriteDefinitionFile(dir.path(), db);
  p.state.dataPath = dir.path();
  ReadDefinition(p.machine.files, dir.path() + db.defName, true, p.definition);
  p.state.activeDatabase = db.defName;
  p.state.activeTable = 1;
  p.state.activeTableCode = "T1";
  p.state.activeAreaCount = p.definition.areaCount;
}

TEST(GeographySelection, TextFormMarksThroughThePickList) {
  TempDir dir;
  TestProgram t("<Down><Space><Space><Enter>");
  Program& p = t.program;
  const FixtureDatabase db = TwoTables(9101);
  MakeActive(p, dir, db);
  WriteGeoListFile(dir.path(), db, kThreeAreas);
  SelectGeography(p);
  EXPECT_EQ(p.state.helpContext, 6);
  EXPECT_EQ(p.selection.geoSelectedCount, 2);
  EXPECT_EQ(p.selection.areaMarks[2], -1);
  EXPECT_EQ(p.selection.areaMarks[3], -1);
  EXPECT_EQ(p.selection.firstMarkedArea, 2);
  EXPECT_EQ(p.selection.lastMarkedArea, 3);
  EXPECT_EQ(t.screen().rows, 25);
  EXPECT_EQ(p.screenStack.pointer, 0);
}

TEST(GeographySelection, TextListLongerThanTheMarksEndsNamingTheFile) {
  // Read literally, the list of 8193 lines would go to the pick list with one word of marks
  // per area, one more word than areaMarks holds: the last area's mark would be written past
  // the end of the array.
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  const FixtureDatabase db = TwoTables(9101, 8193);
  MakeActive(p, dir, db);
  std::vector<FixtureArea> areas(8193, FixtureArea{"10000", "Somewhere", {}, {}});
  WriteGeoListFile(dir.path(), db, areas);
  try {
    SelectGeography(p);
    ADD_FAILURE() << "the selection went on";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code, failure::kSubscriptOutOfRange);
    EXPECT_EQ(e.message, dir.path() + "TS.GEO has too many areas");
  }
}

TEST(GeographySelection, MissingTextListEndsNamingBothNames) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  MakeActive(p, dir, TwoTables(9101));
  try {
    SelectGeography(p);
    ADD_FAILURE() << "the selection went on";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message, "Cannot open " + dir.path() + "TS.GEO or " + dir.path() + "TST1.GEO");
  }
}

// A code file cut mid-record is refused before any list shows, as a missing data file is:
// the message says which file, for the next menu, and the selection is left as it was.
TEST(GeographySelection, ADamagedCodeFileIsSaidAndNoListShows) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  const FixtureDatabase db = TwoTables(9103);
  MakeActive(p, dir, db);
  WriteIndexedGeography(dir.path(), db, kThreeAreas);
  std::filesystem::resize_file(dir.path() + "TS.LOC", 7);
  SelectGeography(p);
  EXPECT_EQ(p.state.messageLine, "Geography file TS.LOC is damaged");
  EXPECT_EQ(p.selection.geoSelectedCount, 0);
  EXPECT_FALSE(IsOpen(p.machine.files, kCodeFile));
  EXPECT_EQ(p.screenStack.pointer, 0);
}

struct TableChangeCase {
  const char* what;
  int version;
  bool perTableFiles;
};

TEST(GeographySelection, TableChangeDropsAreasOfAPerTableGeography) {
  // Read literally, a change of table keeps the marks and the open files whenever an area is
  // marked, so the next visit would show the first table's own list again and the marks
  // (ordinals of that list) would select other areas of the new table.
  const TableChangeCase cases[] = {
      {"text list for all tables", 9101, false},
      {"text list of the table", 9101, true},
      {"code file for all tables", 9103, false},
      {"code file of the table", 9103, true},
  };
  for (const TableChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Program p;
    const FixtureDatabase db = TwoTables(c.version);
    MakeActive(p, dir, db);
    const std::string tableCode = c.perTableFiles ? "T1" : "";
    if (c.version == 9101)
      WriteGeoListFile(dir.path(), db, kThreeAreas, tableCode);
    else
      WriteIndexedGeography(dir.path(), db, kThreeAreas, tableCode);
    EXPECT_TRUE(OpenGeography(DataOf(p), dir.path() + db.dbCode, "T1").ok());
    ASSERT_TRUE(IsOpen(p.machine.files, kCodeFile));
    EXPECT_EQ(GeographyBelongsToTable(DataOf(p)), c.perTableFiles);
    if (c.version == 9101) {
      p.selection.areaMarks[2] = -1;
      p.selection.areaMarks[0] = 1;
      p.selection.geoSelectedCount = 1;
    } else {
      MarkArea(DataOf(p), 2);
    }
    ChooseTable(SessionOf(p), 2);
    EXPECT_EQ(p.selection.geoSelectedCount, c.perTableFiles ? 0 : 1);
    EXPECT_EQ(IsOpen(p.machine.files, kCodeFile), !c.perTableFiles);
    EXPECT_EQ(p.selection.areaMarks[2] != 0, !c.perTableFiles);
  }
}

TEST(GeographySelection, UnmarkableAreaIsNotCounted) {
  Program p;
  EXPECT_FALSE(MarkArea(DataOf(p), kLastMarkableArea + 1));
  EXPECT_TRUE(MarkArea(DataOf(p), 8192));
  EXPECT_FALSE(MarkArea(DataOf(p), 8192));
  EXPECT_EQ(p.selection.geoSelectedCount, 1);
  EXPECT_TRUE(UnmarkArea(DataOf(p), 8192));
  EXPECT_FALSE(UnmarkArea(DataOf(p), 8192));
  EXPECT_EQ(p.selection.geoSelectedCount, 0);
  EXPECT_EQ(p.selection.firstMarkedArea, 8192);
}

TEST(GeographySelection, WholeRunMarksByPatternAndFromAFileOfCodes) {
  TempDir dir;
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.codeWidthParts = {2, 4, 0};
  db.nameWidth = 12;
  db.areaCount = 10;
  db.tables = {{"T1", 4, 0, {}, "Persons", "Personnes"}};
  WriteDefinitionFile(dir.path(), db);
  const std::vector<FixtureArea> areas = {
      {"3501", "Toronto", {}, {}},       {"350101", "Tor Bay", {}, {}},
      {"350102", "Ottawa", {}, {}},      {"3502", "Hamilton", {}, {}},
      {"350201", "Torbay East", {}, {}}, {"351101", "Kingston", {}, {}},
      {"359901", "London", {}, {}},      {"360101", "Winnipeg", {}, {}},
      {"ABC12", "Abbotsford", {}, {}},   {"K0A001", "Kanata", {}, {}}};
  WriteIndexedGeography(dir.path(), db, areas);
  // Started by the mapping program (a language switch), the screen opens on its region list.
  WriteTextFile(dir.path(), "MVWGEO.E", "*Regions\r\n@CODES.TXT My areas\r\n");
  WriteTextFile(dir.path(), "CODES.TXT", "3501\r\nABC12\r\nK0A001\r\n");
  WriteTextFile(dir.path(), "keys.txt",
                "<Enter>"      // the data are in the current directory
                "<Enter>"      // Select Geography, the step still missing
                "<Enter>"      // the file of codes from the region list: 3 areas
                "tor*<Enter>"  // names beginning with Tor: 2 more
                "<Enter>"      // back to the menus
                "<Esc><Esc>");
  const std::string command = "cd '" + dir.path() +
                              "' && '" TBX_BINARY
                              "' --keys keys.txt --dump-screen screen.txt LAN=E > output.txt 2>&1";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << ReadWholeFile(dir.path() + "output.txt");
  const std::string screen = ReadWholeFile(dir.path() + "screen.txt");
  EXPECT_NE(screen.find(" Geographic areas selected:   5"), std::string::npos) << screen;
}

}  // namespace
}  // namespace tbx
