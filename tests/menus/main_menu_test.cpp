/*
 * Exercises the menu bar, the status panel, the main menu loop and the steps that make a database
 * or table active. The menu tests hand a script of keys to a TestProgram, set up its state, call
 * RunMenus and then read the result from the state, the file slots and the text screen as last
 * drawn. RunMenus gives true when the script ended the program and false when the keys ran out
 * first. Some tests put counts and titles straight into the state, while others write definition
 * files to a temporary folder, scan them into the catalogue and open them from there. In the
 * second kind the order matters: catalogue, then database, then table, then selections, since a
 * change of table or database can clear what was selected before it.
 */
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "database/catalogue.h"
#include "menus/menu_bar.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "session/open_database.h"
#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// The item highlighted in a pop-up hanging from the bar at column col, or -1. The third
// character of an item is never one of these menus' hot letters.
int HighlightedItem(const TextScreen& screen, int col) {
  // Row 2 is the pop-up's top border, so item 0 lies on row 3. Column col holds the side border
  // and col + 1 the item's first character, which makes col + 3 the third. A hot letter in the
  // highlighted item is coloured {14, 0} instead of {15, 0}, so testing a column that held one
  // would miss the item.
  for (int item = 0; item < 6; ++item)
    if (AttrAt(screen, 3 + item, col + 3) == (CellColour{15, 0})) return item;
  return -1;
}

// Sets the names and counts alone: no definition is loaded and no file is opened. That is enough
// for drawing the panel, for choosing which item to highlight and for retrievals that are refused,
// but not for one that must reach the data. Table 0 stands for a database with no table chosen yet
// and so gets an empty title.
void PretendDatabase(Program& p, int table, int characteristics, int areas) {
  ProgramState& s = p.state;
  s.activeDatabase = "TEST";
  s.databaseTitle = "Test database";
  s.activeTable = static_cast<int16_t>(table);
  s.activeTableTitle = table ? "Age by sex" : "";
  p.selection.charSelectedCount = characteristics;
  p.selection.geoSelectedCount = areas;
}

// Two dimensions shared by tables 1 and 3; table 2 has other levels and one decimal.
FixtureDatabase ThreeTables(int formatVersion) {
  FixtureDatabase db;
  db.formatVersion = formatVersion;
  db.dimensions = {
      {"AG", 3, "Age", "Âge"}, {"SX", 2, "Sex", "Sexe"}, {"ED", 4, "Schooling", "Scolarité"}};
  // The numbers in braces count the dimensions from 1, and the cell count must be the product of
  // their sizes: {1, 2} is 3 x 2 = 6 and {3, 2} is 4 x 2 = 8.
  db.tables = {{"T1", 6, 0, {1, 2}, "Age by sex", "Âge selon le sexe"},
               {"T2", 8, 0, {3, 2}, "Schooling by sex", "Scolarité selon le sexe", 0.1},
               {"T3", 6, 0, {1, 2}, "Age by sex, 1991", "Âge selon le sexe, 1991"}};
  return db;
}

// The definition files must be written before this runs, as the scan finds what is in the folder
// at that moment. ASSERT_TRUE needs a function returning void, and a failure leaves this helper
// without ending the test that called it.
void LoadCatalogue(Program& p, const TempDir& dir) {
  p.state.dataPath = dir.path();
  ASSERT_TRUE(ScanDataPath(p.machine.files, p.state.dataPath, true, p.catalogue).ok());
}

// Opens the same TEST.DEF under each number. The contents don't matter, because the tests look at
// which numbers are still open after a change of table or database. TEST.DEF must already be in
// the folder.
void OpenAs(Program& p, const TempDir& dir, std::initializer_list<int> numbers) {
  for (int n : numbers)
    ASSERT_EQ(OpenFile(p.machine.files, dir.path() + "TEST.DEF", n, FileMode::Input), 0);
}

TEST(MenuBar, BarInBothLanguages) {
  struct Case {
    bool english;
    int entry;
    // Counted from 1, with a blank on either side of the word: Select fills columns 4 to 9, so its
    // entry runs from 3 to 10.
    int firstCol, lastCol;  // of the entry picked out
    const char* text;
  } cases[] = {
      {true, 1, 3, 10, "   Select    Retrieve    Exit    Configure"},
      {true, 4, 33, 43, "   Select    Retrieve    Exit    Configure"},
      {false, 2, 16, 27, "   Sélection    Extraction    Quitter    Configuration"},
  };
  for (const Case& c : cases) {
    TestProgram t("");
    t.program.state.uiEnglish = c.english;
    DrawMenuBar(t.screen(), t.program.state, MakeMenuBar(t.program.state), c.entry);
    std::string row = c.text;
    // The text is UTF-8, where an accented letter takes two bytes but one column. The difference
    // between the two sizes is added so that the padding ends at column 72: the French bar is 55
    // bytes for 54 columns, so it is resized to 73 bytes. The help reminder then fills columns 73
    // to 79.
    row.resize(72 + row.size() - Cp437(c.text).size(), ' ');
    EXPECT_TRUE(ScreenRowIs(t.screen(), 1, row + (c.english ? "F1=HELP" : "F1=AIDE")));
    EXPECT_TRUE(AttrIs(t.screen(), 1, 1, c.firstCol - 1, {0, 7}));
    EXPECT_TRUE(AttrIs(t.screen(), 1, c.firstCol, c.lastCol, {14, 0}));
    // Together the three ranges cover the row from 1 to 80, so a highlight one column too wide or
    // too narrow fails.
    EXPECT_TRUE(AttrIs(t.screen(), 1, c.lastCol + 1, 80, {0, 7}));
  }
}

TEST(MenuBar, MovesRoundTheBar) {
  ProgramState english, french;
  french.uiEnglish = false;
  const MenuBar e = MakeMenuBar(english), f = MakeMenuBar(french);
  EXPECT_EQ(MoveAlongMenuBar(e, 4, ExtendedKey(scan::kRight)), 1);
  EXPECT_EQ(MoveAlongMenuBar(e, 1, ExtendedKey(scan::kLeft)), 4);
  EXPECT_EQ(MoveAlongMenuBar(e, 2, ExtendedKey(scan::kLeft)), 1);
  EXPECT_EQ(MoveAlongMenuBar(e, 1, ExtendedKey(scan::kAltR)), 2);
  EXPECT_EQ(MoveAlongMenuBar(e, 1, ExtendedKey(scan::kAltE)), 3);
  // Alt+E depends on the language: it is Exit, entry 3, in the English bar but Extraction, entry
  // 2, in the French one.
  EXPECT_EQ(MoveAlongMenuBar(f, 1, ExtendedKey(scan::kAltE)), 2);
  EXPECT_EQ(MoveAlongMenuBar(f, 1, ExtendedKey(scan::kAltQ)), 3);
  EXPECT_EQ(MoveAlongMenuBar(e, 1, ExtendedKey(scan::kAltQ)), 1);  // not a bar key in English
  EXPECT_EQ(MoveAlongMenuBar(e, 3, ExtendedKey(scan::kAltC)), 4);
}

TEST(StatusPanel, ShowsTheActiveDatabaseAndCounts) {
  TestProgram t("");
  ProgramState& s = t.program.state;
  PretendDatabase(t.program, 2, 12, 345);
  // Five characters longer than the space from column 40 to 79, so the rows below expect 40 of
  // them.
  s.databaseTitle = std::string(45, 'D');
  DrawStatusPanel(t.screen(), s, t.program.selection);
  EXPECT_TRUE(
      ScreenRowsAre(t.screen(), 20,
                    {" Active database:            TEST      " + std::string(40, 'D'),
                     " Active table:                #2       Age by sex",
                     " Characteristics selected:    12", " Geographic areas selected:   345"}));
  EXPECT_TRUE(AttrIs(t.screen(), 20, 1, 17, {2, 1}));
  EXPECT_TRUE(AttrIs(t.screen(), 20, 30, 33, {11, 1}));
  EXPECT_TRUE(AttrIs(t.screen(), 20, 40, 79, {3, 1}));
  // The panel's colours stop at column 79, even on a row whose title has been cut to fit.
  EXPECT_EQ(AttrAt(t.screen(), 20, 80), (CellColour{7, 0}));
  EXPECT_TRUE(AttrIs(t.screen(), 21, 31, 32, {11, 1}));
  EXPECT_TRUE(AttrIs(t.screen(), 21, 40, 49, {3, 1}));
  EXPECT_TRUE(AttrIs(t.screen(), 22, 30, 32, {10, 1}));
  EXPECT_TRUE(AttrIs(t.screen(), 23, 28, 29, {7, 1}));

  s.uiEnglish = false;
  // The title is left in the state on purpose: with table number 0 the panel must show -- and no
  // title.
  s.activeTable = 0;
  DrawStatusPanel(t.screen(), s, t.program.selection);
  EXPECT_TRUE(ScreenRowsAre(t.screen(), 20,
                            {" Base de données active:     TEST      " + std::string(40, 'D'),
                             " Tableau actif:               --", " Caractéristiques choisies:   12",
                             " Lieux géographiques choisis: 345"}));

  // An empty database name blanks the whole panel, though both counts are still set. The rows
  // drawn above must be erased too, in colour as well as in text.
  s.activeDatabase.clear();
  DrawStatusPanel(t.screen(), s, t.program.selection);
  for (int row = 20; row <= 23; ++row) {
    EXPECT_TRUE(ScreenRowIs(t.screen(), row, ""));
    EXPECT_TRUE(AttrIs(t.screen(), row, 1, 80, {7, 0}));
  }
}

struct PreconditionCase {
  bool english;
  int table, characteristics, areas;  // table -1: no database
  const char* keys;
  const char* message;
};

TEST(MainMenu, RefusesStepsTakenOutOfOrder) {
  const PreconditionCase cases[] = {
      {true, -1, 0, 0, "T", "You must first choose a database"},
      {true, -1, 0, 0, "C", "You must first choose a database"},
      {true, -1, 0, 0, "g", "You must first choose a database"},
      {true, -1, 0, 0, "<Right>F", "You must first choose a database"},
      {true, -1, 0, 0, "<A-r>W", "You must first choose a database"},
      {true, 0, 0, 0, "C", "You must first choose a Table"},
      {true, 0, 0, 0, "<A-r><Down><Enter>", "You must first choose a Table"},
      {true, 1, 0, 0, "<A-r>F", "You must first select characteristics and geographic areas"},
      {true, 1, 4, 0, "<A-r>F", "You must first select geographic areas"},
      {true, 1, 0, 5, "<A-r>W", "You must first select characteristics"},
      {false, -1, 0, 0, "s", "Vous devez d'abord choisir une base de données"},
      {false, -1, 0, 0, "<A-e>f", "Vous devez d'abord choisir une base de données"},
      {false, 0, 0, 0, "g", "Vous devez d'abord choisir un tableau"},
      {false, 1, 0, 0, "<A-e>t", "Il faut d'abord choisir des caractéristiques et des lieux"},
      {false, 1, 3, 0, "<A-e>t", "Il faut d'abord choisir des lieux"},
      {false, 1, 0, 3, "<A-e>t", "Il faut d'abord choisir des caractéristiques"},
  };
  // The cases fix the order of the checks: database first, then table, then the two selections.
  // When both selections are missing, one message names them together.
  for (const PreconditionCase& c : cases) {
    TestProgram t(c.keys);
    ProgramState& s = t.program.state;
    s.uiEnglish = c.english;
    // With table -1 the state stays as TestProgram made it, with no active database.
    if (c.table >= 0) PretendDatabase(t.program, c.table, c.characteristics, c.areas);
    EXPECT_FALSE(RunMenus(t));
    // The state holds its message in code page 437, one byte to a column, so the UTF-8 text must
    // be converted before it is compared. It also makes size() below a count of columns.
    const std::string expected = Cp437(c.message);
    EXPECT_EQ(s.messageLine, expected) << c.keys;
    // the Selection menu opens again, with the message on row 25
    EXPECT_TRUE(AttrIs(t.screen(), 1, 3, 10, {14, 0})) << c.keys;
    EXPECT_NE(RowText(t.screen(), 2).find(Tr(s, "Selection Menu", "Menu des choix")),
              std::string::npos);
    // Centres the message on the row: "You must first choose a database" has 32 characters, so it
    // runs from column 40 - 16 = 24 to 55.
    const int col = 40 - static_cast<int>(expected.size()) / 2;
    EXPECT_EQ(RowText(t.screen(), 25, col, col + static_cast<int>(expected.size()) - 1), expected);
    // Without a database the menu opens on its first item whatever was asked for. For the other
    // cases the item depends on what is missing, which SelectionMenuOpensOnTheStepStillMissing
    // covers.
    if (c.table < 0) {
      EXPECT_EQ(HighlightedItem(t.screen(), 3), 0) << c.keys;
    }
  }
}

TEST(MainMenu, ChartAndMapNeedTheCallingProgram) {
  TestProgram offered("<A-r>C");
  // This flag is what puts the item in the menu. The refusal message shows that the key C was
  // accepted; without the flag the same key leaves the message empty.
  offered.program.state.languageOnCommandLine = true;
  EXPECT_FALSE(RunMenus(offered));
  EXPECT_EQ(offered.program.state.messageLine, "You must first choose a database");

  TestProgram absent("<A-r>C");
  EXPECT_FALSE(RunMenus(absent));
  EXPECT_EQ(absent.program.state.messageLine, "");
  // The border on row 5 shows that two items are left, on rows 3 and 4. The 12 blanks put the
  // corner in column 13, where the Retrieve pop-up starts.
  std::string bottom = std::string(12, ' ') + "└";
  // The line character takes several bytes in UTF-8, so it is appended 37 times instead of using
  // the string constructor that repeats a single char.
  for (int i = 0; i < 37; ++i) bottom += "─";  // as wide as "Retrieve selected data into Worksheet"
  EXPECT_TRUE(ScreenRowIs(absent.screen(), 5, bottom + "┘"));
}

TEST(MainMenu, SelectionMenuOpensOnTheStepStillMissing) {
  struct Case {
    int table, characteristics, areas;  // table -1: no database
    // Counts from 0 like expected, and matters just when nothing is missing: {1, 7, 7, 1, 1}
    // reopens on item 1. In the first case the 3 is ignored, because there is no database and item
    // 0 comes first. With both selections missing, the areas, item 3, come before the
    // characteristics, item 2.
    int lastItem;
    int expected;
  } cases[] = {
      {-1, 0, 0, 3, 0}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 3}, {1, 0, 7, 0, 2},
      {1, 7, 0, 0, 3},  {1, 7, 7, 1, 1}, {1, 7, 7, 3, 3},
  };
  for (const Case& c : cases) {
    TestProgram t("");
    if (c.table >= 0) PretendDatabase(t.program, c.table, c.characteristics, c.areas);
    t.program.state.menuBarLastItem[1] = static_cast<int16_t>(c.lastItem);
    EXPECT_FALSE(RunMenus(t));
    EXPECT_EQ(HighlightedItem(t.screen(), 3), c.expected)
        << c.table << " " << c.characteristics << " " << c.areas;
  }
}

TEST(MainMenu, EscTwiceEndsTheProgram) {
  const char* scripts[] = {"<Esc><Esc>", "<Right><Esc><Esc>", "<A-c><Esc><Esc>", "<A-e><Esc><Esc>",
                           "<A-e>E",     "<A-e><Down><Space>"};
  for (const char* script : scripts) {
    TestProgram t(script);
    EXPECT_TRUE(RunMenus(t)) << script;
    // The keys must all have been used. Otherwise a program that ended on the first Esc would pass
    // as well.
    EXPECT_TRUE(t.backend.finished()) << script;
    // The pointer is back at 0 once the screens saved under the pop-ups have been taken off the
    // stack.
    EXPECT_EQ(t.program.screenStack.pointer, 0) << script;
  }
}

TEST(MainMenu, EscOpensTheExitMenuOnExitThisProgram) {
  TestProgram t("<Down><Esc>");
  EXPECT_FALSE(RunMenus(t));
  EXPECT_TRUE(AttrIs(t.screen(), 1, 25, 30, {14, 0}));
  EXPECT_NE(RowText(t.screen(), 2).find("Exit Menu"), std::string::npos);
  EXPECT_EQ(HighlightedItem(t.screen(), 23), 1);
}

TEST(MainMenu, EscOnShellToDosDoesNotShell) {
  TestProgram esc("<A-e><Down><Down><Esc>");
  EXPECT_FALSE(RunMenus(esc));
  EXPECT_EQ(esc.program.state.messageLine, "");
  // Esc moves the highlight from item 2 to item 1, Exit this program, instead of carrying out the
  // item it was on.
  EXPECT_EQ(HighlightedItem(esc.screen(), 23), 1);

  TempDir dir;  // the shell, for contrast, leaves a file to say that it ran
  // $0 is the path the script was started by, so touch leaves shell.ran beside it, which is the
  // file looked for below.
  WriteTextFile(dir.path(), "shell", "#!/bin/sh\ntouch \"$0.ran\"\n");
  std::filesystem::permissions(dir.path() + "shell", std::filesystem::perms::owner_all);
  setenv("COMSPEC", (dir.path() + "shell").c_str(), 1);
  TestProgram enter("<A-e>S");
  EXPECT_FALSE(RunMenus(enter));
  // The environment belongs to the whole test process, so the variable is removed before later
  // tests can pick it up.
  unsetenv("COMSPEC");
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "shell.ran"));
  EXPECT_EQ(HighlightedItem(enter.screen(), 23), 2);
}

TEST(MainMenu, StayingInTheProgramReopensTheExitMenuOnItsFirstItem) {
  TestProgram t("<Esc>N");
  EXPECT_FALSE(RunMenus(t));
  EXPECT_TRUE(AttrIs(t.screen(), 1, 25, 30, {14, 0}));
  EXPECT_EQ(HighlightedItem(t.screen(), 23), 0);
}

TEST(MainMenu, ArrowsAndAltKeysMoveAlongTheBar) {
  struct Case {
    const char* keys;
    int firstCol, lastCol;  // of the bar entry picked out
    // Need not equal firstCol: Configure starts at column 33 of the bar, but its pop-up starts at
    // 25.
    int popupCol;
  } cases[] = {
      {"<Left>", 33, 43, 25},       {"<Right><Right><Right><Right>", 3, 10, 3},
      {"<A-e><Right>", 33, 43, 25}, {"<A-c><A-z>", 33, 43, 25},  // not a bar key: same pop-up
      {"<A-r>", 13, 22, 13},
  };
  for (const Case& c : cases) {
    TestProgram t(c.keys);
    EXPECT_FALSE(RunMenus(t));
    EXPECT_TRUE(AttrIs(t.screen(), 1, c.firstCol, c.lastCol, {14, 0})) << c.keys;
    // 218 is the top left corner of a single-line box in code page 437.
    EXPECT_EQ(CellAt(t.screen(), 2, c.popupCol).ch, 218) << c.keys;
    // One saved screen, however many pop-ups the keys went through: moving along the bar must take
    // the old one off before the next is put on.
    EXPECT_EQ(t.program.screenStack.pointer, 1 * kScreenWords) << c.keys;
  }
}

TEST(MainMenu, MenusInFrench) {
  TestProgram t("<A-q>");
  t.program.state.uiEnglish = false;
  t.program.state.screenMode = 9;
  EXPECT_FALSE(RunMenus(t));
  EXPECT_TRUE(ScreenRowsAre(t.screen(), 2,
                            {"                      ┌─────╢Menu de sortie╟─────┐",
                             "                      │Ne PAS sortir du logiciel │",
                             "                      │Arrêt (sortir du logiciel)│",
                             "                      │Sortie à Dos              │",
                             "                      │Information sur le produit│",
                             "                      └──────────────────────────┘"}));
  EXPECT_EQ(AttrAt(t.screen(), 3, 24), (CellColour{14, 0}));  // N, highlighted
  EXPECT_EQ(AttrAt(t.screen(), 4, 24), (CellColour{14, 3}));  // A
}

TEST(MainMenu, DataFileUnderTheTableNameElseTheDatabaseName) {
  struct Case {
    bool tableFile, databaseFile;
    const char* opened;
  } cases[] = {{true, true, "TST1.DAT"}, {false, true, "TS.DAT"}};
  for (const Case& c : cases) {
    TempDir dir;
    WriteDefinitionFile(dir.path(), ThreeTables(9101));
    if (c.tableFile) WriteTextFile(dir.path(), "TST1.DAT", "table");
    if (c.databaseFile) WriteTextFile(dir.path(), "TS.DAT", "database");
    TestProgram t("<A-r>F");
    LoadCatalogue(t.program, dir);
    OpenDatabase(SessionOf(t.program), 1);
    ChooseTable(SessionOf(t.program), 1);
    // Set after ChooseTable, which can reset the counts. Any count above 0 gets past the check for
    // missing selections.
    t.program.selection.charSelectedCount = 6;
    t.program.selection.geoSelectedCount = 3;
    EXPECT_FALSE(RunMenus(t));
    // Fatal on failure, because the next lines reach through slot 4.
    ASSERT_TRUE(IsOpen(t.machine().files, 4)) << c.opened;
    EXPECT_EQ(t.machine().files.slots[4]->name, dir.path() + c.opened);
    EXPECT_EQ(t.machine().files.slots[4]->mode, FileMode::Binary);
    EXPECT_FALSE(IsOpen(t.machine().files, 5));
  }
}

// A missing data file abandons the retrieval with a message naming it; the program goes on.
TEST(MainMenu, MissingDataFileAbandonsTheRetrieval) {
  TempDir dir;
  WriteDefinitionFile(dir.path(), ThreeTables(9101));
  TestProgram t("<A-r>F");
  LoadCatalogue(t.program, dir);
  OpenDatabase(SessionOf(t.program), 1);
  ChooseTable(SessionOf(t.program), 1);
  t.program.selection.charSelectedCount = 6;
  t.program.selection.geoSelectedCount = 3;
  EXPECT_FALSE(RunMenus(t));
  EXPECT_FALSE(IsOpen(t.machine().files, 4));
  // No data file was written at all, so both names fail and the message gives the second one
  // tried, TS.DAT, not TST1.DAT.
  EXPECT_NE(RowText(t.screen(), 25).find("Unable to open data file " + dir.path() + "TS.DAT"),
            std::string::npos)
      << RowText(t.screen(), 25);
}

// The selections and open files a user has built up on table 1.
void SelectOnTableOne(Program& p, const TempDir& dir) {
  // Must come first: choosing the table would clear marks and counts set before it.
  ChooseTable(SessionOf(p), 1);
  ProgramState& s = p.state;
  p.selection.charSelectedCount = 6;
  p.selection.geoSelectedCount = 2;
  s.stubWidth = 5;
  p.selection.itemMarks[1] = 6;
  p.selection.areaMarks[1] = 1;
  p.selection.firstMarkedArea = 1;
  p.selection.lastMarkedArea = 2;
  // The tests below tie these numbers to what they check: 4 is the data file, 9 the help file, 2
  // and 3 go with the chosen areas, and 11 and 12 with the chosen characteristics.
  OpenAs(p, dir, {1, 2, 3, 4, 9, 11, 12});
}

struct TableChange {
  int formatVersion;
  int table;
  // Covers the area count, the marks, the first marked area and files 2 and 3, which must be kept
  // or dropped together.
  bool areasKept;
  bool characteristicsKept;
};

TEST(ChooseTable, ClearsWhatTheNewTableMakesStale) {
  const TableChange cases[] = {
      {9101, 2, true, false},  // ordinary: the areas stay
      {9101, 3, true, false},
      {9102, 3, false, true},   // transposed: the characteristics stay
      {9102, 2, false, false},  // ...unless the levels differ, when their marks mean nothing
  };
  for (const TableChange& c : cases) {
    TempDir dir;
    WriteDefinitionFile(dir.path(), ThreeTables(c.formatVersion));
    TestProgram t("");
    Program& p = t.program;
    LoadCatalogue(p, dir);
    OpenDatabase(SessionOf(p), 1);
    SelectOnTableOne(p, dir);
    ChooseTable(SessionOf(p), c.table);
    const ProgramState& s = p.state;
    const DosFiles& files = p.machine.files;
    SCOPED_TRACE(std::to_string(c.formatVersion) + " table " + std::to_string(c.table));
    EXPECT_EQ(s.activeTable, c.table);
    EXPECT_EQ(s.activeTableCode, "T" + std::to_string(c.table));
    EXPECT_EQ(s.activeTableTitle, p.definition.tables[c.table].tableTitle);
    EXPECT_EQ(s.stubWidth, 0);
    // Closed whichever table comes next, since a table can have a data file under its own name.
    EXPECT_FALSE(IsOpen(files, 4));
    EXPECT_TRUE(IsOpen(files, 9));  // the help file
    EXPECT_EQ(p.selection.geoSelectedCount, c.areasKept ? 2 : 0);
    EXPECT_EQ(p.selection.areaMarks[1], c.areasKept ? 1 : 0);
    // Dropping the marks sets them to 0 but keeps the array at full length. Marks count from 1,
    // hence the extra element.
    EXPECT_EQ(p.selection.areaMarks.size(), kAreaMarkWords + 1u);
    EXPECT_EQ(p.selection.firstMarkedArea, c.areasKept ? 1 : kNoFirstMarkedArea);
    EXPECT_EQ(IsOpen(files, 2) && IsOpen(files, 3), c.areasKept);
    EXPECT_EQ(p.selection.charSelectedCount, c.characteristicsKept ? 6 : 0);
    EXPECT_EQ(p.selection.itemMarks[1], c.characteristicsKept ? 6 : 0);
    EXPECT_EQ(p.selection.itemMarks.size(), 5u);  // 0..the largest item count
    EXPECT_EQ(IsOpen(files, 11) && IsOpen(files, 12), c.characteristicsKept);
    // Tables and levels are numbered from 1, but tableDimensions from 0. For table 2 the first
    // level is dimension 3, Schooling, with 4 items; for table 3 it is dimension 1, Age, with 3.
    const int first = p.definition.tables[c.table].tableDimensions[0];
    EXPECT_EQ(p.selection.levelCount, 2);
    EXPECT_EQ(p.selection.levelDimension[1], first);
    EXPECT_EQ(p.selection.levelSize[1], p.definition.dimensions[first].itemCount);
  }
}

TEST(ChooseTable, TransposedDatabaseExchangesAreasAndCells) {
  TempDir dir;
  WriteDefinitionFile(dir.path(), ThreeTables(9102));
  TestProgram t("");
  LoadCatalogue(t.program, dir);
  OpenDatabase(SessionOf(t.program), 1);
  ChooseTable(SessionOf(t.program), 2);
  // Table 2 is defined with 4 x 2 = 8 cells. In a transposed database these are the areas, and the
  // fixture's 3 areas become the cells.
  EXPECT_EQ(t.program.state.activeAreaCount, 8);
  EXPECT_EQ(t.program.state.activeCellsPerArea, 3);
}

TEST(ChooseTable, DecimalsAndWidthFollowTheTable) {
  TempDir dir;
  WriteDefinitionFile(dir.path(), ThreeTables(9101));
  TestProgram t("");
  ProgramState& s = t.program.state;
  LoadCatalogue(t.program, dir);
  OpenDatabase(SessionOf(t.program), 1);
  EXPECT_EQ(s.columnWidth, 10);
  ChooseTable(SessionOf(t.program), 1);
  EXPECT_EQ(s.decimals, 0);
  EXPECT_EQ(s.columnWidth, 10);
  ChooseTable(SessionOf(t.program), 2);  // scale 0.1
  // One decimal place widens the default column by one, from 10 to 11.
  EXPECT_EQ(s.decimals, 1);
  EXPECT_EQ(s.columnWidth, 11);
  ChooseTable(SessionOf(t.program), 1);
  EXPECT_EQ(s.decimals, 0);
  EXPECT_EQ(s.columnWidth, 11);  // a width the user no longer has at its default stays
}

TEST(ChooseTable, TheActiveTableAgainChangesNothing) {
  TempDir dir;
  WriteDefinitionFile(dir.path(), ThreeTables(9101));
  TestProgram t("");
  Program& p = t.program;
  LoadCatalogue(p, dir);
  OpenDatabase(SessionOf(p), 1);
  SelectOnTableOne(p, dir);
  ChooseTable(SessionOf(p), 1);
  // Neither call may cost the user a selection: the first names the table already active and the
  // second stands for no choice. Even the data file under 4 stays open.
  ChooseTable(SessionOf(p), 0);  // Esc in the list
  EXPECT_EQ(p.selection.charSelectedCount, 6);
  EXPECT_EQ(p.selection.geoSelectedCount, 2);
  EXPECT_EQ(p.state.stubWidth, 5);
  EXPECT_EQ(p.selection.itemMarks[1], 6);
  for (int n : {1, 2, 3, 4, 11}) EXPECT_TRUE(IsOpen(p.machine.files, n)) << n;
}

TEST(ChooseDatabase, AnotherDatabaseStartsAfresh) {
  TempDir dir;
  WriteDefinitionFile(dir.path(), ThreeTables(9101));
  FixtureDatabase other;
  other.defName = "OTHER";
  other.tables = {{"T1", 4, 0, {}, "Only table", "Seul tableau", 0.5}};
  WriteDefinitionFile(dir.path(), other);
  TestProgram t("");
  Program& p = t.program;
  LoadCatalogue(p, dir);
  // The calls below pass entry numbers, so the order is settled first: OTHER is entry 1 although
  // it was written second.
  ASSERT_EQ(CatalogueEntryName(p.catalogue.entries[2]), "TEST");
  OpenDatabase(SessionOf(p), 2);
  SelectOnTableOne(p, dir);
  ChooseDatabase(SessionOf(p), 2);  // the active one again
  EXPECT_EQ(p.selection.charSelectedCount, 6);

  ChooseDatabase(SessionOf(p), 1);
  const ProgramState& s = p.state;
  EXPECT_EQ(s.activeDatabase, "OTHER");
  EXPECT_EQ(s.activeDatabaseIndex, 1);
  EXPECT_EQ(s.activeTable, 1);  // its only table
  EXPECT_EQ(s.activeTableTitle, "Only table");
  // A scale of 0.5 needs one decimal just as 0.1 does, so the width again goes from 10 to 11.
  EXPECT_EQ(s.decimals, 1);
  EXPECT_EQ(s.columnWidth, 11);
  EXPECT_EQ(s.stubWidth, 0);
  EXPECT_EQ(p.selection.charSelectedCount, 0);
  EXPECT_EQ(p.selection.geoSelectedCount, 0);
  EXPECT_EQ(p.selection.areaMarks[1], 0);
  // This constant together with a last area of 0 is how the selection says that no area is marked.
  EXPECT_EQ(p.selection.firstMarkedArea, kNoFirstMarkedArea);
  EXPECT_EQ(p.selection.lastMarkedArea, 0);
  EXPECT_EQ(p.selection.itemMarks, std::vector<int16_t>(5, 0));  // 0..its 4 cells
  // The table was defined without dimensions, so there are no levels and the marks above run over
  // its cells directly.
  EXPECT_EQ(p.selection.levelCount, 0);
  // Files 2 and 3 outlive a change of table in an ordinary database, but the areas belong to the
  // database and go with it.
  for (int n : {1, 2, 3, 4, 11, 12}) EXPECT_FALSE(IsOpen(p.machine.files, n)) << n;
  EXPECT_TRUE(IsOpen(p.machine.files, 9));
}

// Through the pick lists: choose the second database, then its second table.
TEST(MainMenu, PicksADatabaseAndATableFromLists) {
  TempDir dir;
  FixtureDatabase first;
  first.defName = "AAA";
  first.tables = {{"T1", 4, 0, {}, "First", "Premier"}};
  WriteDefinitionFile(dir.path(), first);
  WriteDefinitionFile(dir.path(), ThreeTables(9101));
  // Relies on the Selection menu opening on the step still missing: first the database, then the
  // table. After T, a single Enter must leave table 2 active, so the list has to open on the
  // current table and not on its first line.
  TestProgram t(
      "<Enter><Down><Enter>"  // Select a Database: the second entry
      "<Enter><Down><Enter>"  // Select a Table, where the menu now opens: table 2
      "T<Enter>"              // the same table again
      "<Esc><Esc>");
  LoadCatalogue(t.program, dir);
  EXPECT_TRUE(RunMenus(t));
  const ProgramState& s = t.program.state;
  EXPECT_EQ(s.activeDatabase, "TEST");
  EXPECT_EQ(s.activeTable, 2);
  EXPECT_EQ(s.helpContext, 1);
  EXPECT_TRUE(
      ScreenRowIs(t.screen(), 21, " Active table:                #2       Schooling by sex"));
}

}  // namespace
}  // namespace tbx
