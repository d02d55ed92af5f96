/*
 * Drives the menu actions for the data path, printer port, text language, shell and exit with
 * scripted keys, then checks the program's state and its text screen. Tests of a session already
 * under way start from Configured, which opens a database in a temporary folder and marks a
 * selection; ExpectSelectionsKept then tells whether an action left that session alone. When a
 * script runs out while the program waits for a key, ScriptEnded is thrown, and Runs turns it into
 * false, so a test can stop at a prompt and read the screen. An action called without Runs needs a
 * script that answers each of its waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "database/catalogue.h"
#include "database/descriptor_files.h"
#include "menus/data_path_prompt.h"
#include "menus/main_menu.h"
#include "menus/menu_actions.h"
#include "menus/menu_bar.h"
#include "machine/cp437.h"
#include "session/open_database.h"
#include "startup/startup.h"
#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"
#include "support/working_directory.h"
#include "ui/help_source.h"

namespace tbx {
namespace {

// Two tables over the same two dimensions, so the second can be the active one.
FixtureDatabase TwoTables(const char* name) {
  FixtureDatabase db;
  db.defName = name;
  db.dimensions = {{"AG", 3, "Age", "Age"}, {"SX", 2, "Sex", "Sexe"}};
  // The French titles are written without accents, so their bytes are the same in UTF-8 and in
  // code page 437 and tests can compare them directly.
  db.tables = {{"T1", 6, 0, {1, 2}, "Age by sex", "Groupes d'age selon le sexe"},
               {"T2", 6, 0, {1, 2}, "Age by sex, 1991", "Groupes d'age selon le sexe, 1991"}};
  return db;
}

// Alone on a data path, this database is opened together with its only table. Next to a second
// database it is only listed, and nothing is opened.
FixtureDatabase OneTable(const char* name) {
  FixtureDatabase db;
  db.defName = name;
  db.tables = {{"T1", 4, 0, {}, "Only table", "Seul tableau"}};
  return db;
}

// May be called more than once on the same folder with different names, which gives a data path
// with several databases.
void WriteDatabase(const TempDir& dir, const FixtureDatabase& db) {
  WriteDefinitionFile(dir.path(), db);
  WriteDimensionDescriptorFiles(dir.path(), db);
}

// Drops the last character whatever it is, so the path must end in its slash, as TempDir's does.
std::string WithoutSlash(const std::string& path) {
  return path.substr(0, path.size() - 1);
}

// The data path in force holds TEST, of two tables; table 2 is active with one item of each
// level and one area marked, and its level files are open.
struct Configured {
  // Declared before t, so it is destroyed after it: the program has files of this folder open.
  TempDir dir;
  TestProgram t;
  // The order matters: the files must be there before the path is opened, and a database must be
  // open before one of its tables can be chosen.
  explicit Configured(std::string_view script = "") : t(script) {
    WriteDatabase(dir, TwoTables("TEST"));
    Program& p = t.program;
    p.state.dataPath = dir.path();
    // TEST is the only database on the path, so opening the path also makes it the active one.
    EXPECT_TRUE(OpenDataPath(SessionOf(p)).ok());
    ChooseTable(SessionOf(p), 2);
    // The index is the item and each bit a level, so item 1 is marked both for age and for sex.
    // That is 1 x 1 = 1 characteristic, the count set by hand below; marks and counts have to
    // agree.
    p.selection.itemMarks[1] = LevelBit(1) | LevelBit(2);
    p.selection.areaMarks[0] = 1;
    p.selection.charSelectedCount = 1;
    p.selection.geoSelectedCount = 1;
    // The file of level n is open under number 10 + n, hence the 11 and 12 that the tests look at.
    OpenLevelFile(DataOf(p), 1, false);
    OpenLevelFile(DataOf(p), 2, false);
  }
  Program& p() { return t.program; }
  ProgramState& s() { return t.program.state; }
  // The keys from here on.
  void Type(std::string_view script) {
    // The machine only gets a pointer, so the new backend is owned by this fixture. From then on
    // t.backend is no longer read, and its finished() says nothing about these keys.
    keys = std::make_unique<HeadlessBackend>(ParseKeyScript(script));
    t.program.machine.backend = keys.get();
  }
  std::unique_ptr<HeadlessBackend> keys;
  // The catalogue must still list one database, TEST, and a level file must still be open: a
  // change that was tried and undone has to restore these as well as the path.
  void ExpectSelectionsKept() {
    EXPECT_EQ(s().dataPath, dir.path());
    EXPECT_EQ(s().activeDatabase, "TEST");
    EXPECT_EQ(s().activeTable, 2);
    EXPECT_EQ(p().selection.charSelectedCount, 1);
    EXPECT_EQ(p().selection.geoSelectedCount, 1);
    EXPECT_EQ(p().selection.itemMarks[1], LevelBit(1) | LevelBit(2));
    EXPECT_TRUE(IsOpen(p().machine.files, 11));
    EXPECT_EQ(p().catalogue.count, 1);
  }
};

// false when the script ran out while the program waited for a key
template <typename Action>
bool Runs(Action action) {
  // Only the end of the script is caught; any other exception goes on and fails the test. The
  // screen stays as it was when the program began to wait.
  try {
    action();
    return true;
  } catch (const ScriptEnded&) {
    return false;
  }
}

TEST(ChangeDataPath, ANewPathStartsOverWithNoDatabase) {
  TempDir other;
  WriteDatabase(other, TwoTables("AAA"));
  WriteDatabase(other, OneTable("BBB"));
  // Gives the folder a DOS spelling: /tmp/x/ becomes C:\tmp\x. The third case expects that
  // spelling to be kept, with a backslash added, and still to lead to the two databases.
  std::string dosPath = "C:" + WithoutSlash(other.path());
  std::replace(dosPath.begin(), dosPath.end(), '/', '\\');
  struct Case {
    std::string answer;
    std::string dataPath;
  } cases[] = {{other.path(), other.path()},
               {WithoutSlash(other.path()), other.path()},
               {dosPath, dosPath + "\\"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Configured config(c.answer + "<Enter>");
    ChangeDataPath(config.p());
    const ProgramState& s = config.s();
    // All keys are used up and none was missing, so the path was the only question asked.
    EXPECT_TRUE(config.t.backend.finished());
    EXPECT_EQ(s.dataPath, c.dataPath);
    EXPECT_EQ(s.messageLine, "");
    // With two databases found, neither is chosen for the user, so the database, table and marks
    // below must all be empty.
    EXPECT_EQ(config.p().catalogue.count, 2);
    EXPECT_EQ(s.activeDatabase, "");
    EXPECT_EQ(s.databaseTitle, "");
    EXPECT_EQ(s.activeDatabaseIndex, 0);
    EXPECT_EQ(s.activeTable, 0);
    EXPECT_EQ(config.p().selection.charSelectedCount, 0);
    EXPECT_EQ(config.p().selection.geoSelectedCount, 0);
    EXPECT_EQ(config.p().selection.areaMarks[0], 0);
    EXPECT_EQ(config.p().selection.firstMarkedArea, kNoFirstMarkedArea);
    // The level files belong to the old path's table, so they must be closed with it.
    for (int n : {11, 12}) EXPECT_FALSE(IsOpen(config.p().machine.files, n)) << n;
  }
}

TEST(ChangeDataPath, ALoneDatabaseOnTheNewPathIsOpened) {
  TempDir other;
  WriteDatabase(other, OneTable("OTHER"));
  Configured config(other.path() + "<Enter>");
  ChangeDataPath(config.p());
  EXPECT_EQ(config.s().activeDatabase, "OTHER");
  // Catalogue entries count from 1; 0 stands for no active database, as in the test above.
  EXPECT_EQ(config.s().activeDatabaseIndex, 1);
  EXPECT_EQ(config.s().activeTable, 1);
  EXPECT_EQ(config.s().activeTableTitle, "Only table");
}

TEST(ChangeDataPath, TheNewPathsProductDescriptionWaitsForAKey) {
  TempDir other;
  WriteDatabase(other, OneTable("OTHER"));
  WriteTextFile(other.path(), "PRODUCT.E", "The other disc\r\n");
  Configured waiting(other.path() + "<Enter>");
  // The keys end after the path, so false means that the description is on the screen and waiting.
  EXPECT_FALSE(Runs([&] { ChangeDataPath(waiting.p()); }));
  EXPECT_TRUE(ScreenRowIs(waiting.t.screen(), 2, "  The other disc"));

  // The same keys with one more, which ends the wait and lets the change finish.
  Configured done(other.path() + "<Enter>x");
  EXPECT_TRUE(Runs([&] { ChangeDataPath(done.p()); }));
  EXPECT_EQ(done.s().dataPath, other.path());
}

// The same directory, however typed, changes nothing; nor does Esc. The old path's product
// description is not shown again.
TEST(ChangeDataPath, TheSamePathKeepsTheDatabaseAndSelections) {
  Configured config;
  // Written after the path was opened. If it were shown now it would wait for a key that no script
  // here has, and Runs would give false.
  WriteTextFile(config.dir.path(), "PRODUCT.E", "Shown at start-up only\r\n");
  for (const std::string& keys :
       {config.dir.path() + "<Enter>", WithoutSlash(config.dir.path()) + "<Enter>",
        std::string("<Esc>")}) {
    SCOPED_TRACE(keys);
    // One session serves all three answers, so a change made by an earlier one would also show up
    // in the later checks.
    config.Type(keys);
    EXPECT_TRUE(Runs([&] { ChangeDataPath(config.p()); }));
    config.ExpectSelectionsKept();
    EXPECT_EQ(config.s().messageLine, "");
  }
}

TEST(ChangeDataPath, AFailedChangeKeepsTheOldPathAndSaysWhy) {
  TempDir empty;
  Configured config(empty.path() + "<Enter>");
  ChangeDataPath(config.p());
  // The message names the path that was refused, while dataPath is the old one again.
  EXPECT_EQ(config.s().messageLine, "No data on specified path " + empty.path());
  config.ExpectSelectionsKept();
  EXPECT_EQ(CatalogueEntryName(config.p().catalogue.entries[1]), "TEST");
}

// From the menu: the prompt on row 10, then the Selection menu opens next.
TEST(ChangeDataPath, TheMenuGoesOnToTheSelectionMenu) {
  TempDir other;
  WriteDatabase(other, TwoTables("AAA"));
  WriteDatabase(other, OneTable("BBB"));
  Configured prompt("<A-c>D");
  // The keys open the Configuration menu and choose its data path item, then end at the prompt.
  EXPECT_FALSE(Runs([&] { RunMainMenu(prompt.p()); }));
  EXPECT_TRUE(ScreenRowIs(prompt.t.screen(), 10, "Drive and Path for data?"));

  Configured config("<A-c>D" + other.path() + "<Enter>");
  // Two databases on the new path leave none active, so the run ends with the menu waiting at
  // "Select a Database".
  EXPECT_FALSE(Runs([&] { RunMainMenu(config.p()); }));
  EXPECT_TRUE(AttrIs(config.t.screen(), 1, 3, 10, {14, 0}));  // " Select " picked out
  EXPECT_TRUE(ScreenRowIs(config.t.screen(), 3, "  │Select a Database     │"));
  EXPECT_TRUE(ScreenRowIs(config.t.screen(), 20, ""));  // no database: no status panel
}

// An installation with a fixed data directory asks only for the drive; a disc found is the
// default, and a calling program's run takes it without asking.
TEST(DataPathPreset, TheDriveOfTheFixedDirectory) {
  // Lines as in /proc/mounts: device, mount point, file system type, options. The iso9660 one
  // makes /media/cd the disc found; the ext4 one offers no default.
  const std::string disc = "/dev/sr0 /media/cd iso9660 ro 0 0\n";
  const std::string noDisc = "/dev/sda1 / ext4 rw 0 0\n";
  struct Case {
    const std::string& mounts;
    const char* keys;
    bool calledWithLanguage;
    const char* dataPath;
  } cases[] = {
      {noDisc, "<Enter>", false, "\\DATA\\"},        {noDisc, "F<Enter>", false, "F:\\DATA\\"},
      {disc, "<Enter>", false, "/media/cd\\DATA\\"}, {disc, "F<Enter>", false, "F:\\DATA\\"},
      {disc, "", true, "/media/cd\\DATA\\"},
  };
  // The answer goes in front of the preset directory: F gives F:\DATA\, Enter gives the disc's
  // mount point, and Enter with no disc leaves the directory without a drive. The last case has no
  // keys, so a question would end the script and fail the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestProgram t(c.keys);
    t.program.state.presetDataDir = "\\DATA\\";
    t.program.state.languageOnCommandLine = c.calledWithLanguage;
    Locate(t.screen(), 21, 12);
    AskDataPath(t.program, c.mounts);
    EXPECT_EQ(t.program.state.dataPath, c.dataPath);
  }
  struct Prompt {
    const std::string& mounts;
    bool english;
    const char* shown;
  } prompts[] = {
      {noDisc, true, "Letter of drive where data is located?"},
      {disc, true, "Letter of drive where data is located? (Default=/media/cd)?"},
      {disc, false, "(p.déf=/media/cd)?"},
  };
  for (const Prompt& c : prompts) {
    TestProgram t("");
    t.program.state.presetDataDir = "\\DATA\\";
    t.program.state.uiEnglish = c.english;
    // From column 1 the prompt starts the row, so the row can be compared with the prompt alone.
    Locate(t.screen(), 21, 1);
    EXPECT_FALSE(Runs([&] { AskDataPath(t.program, c.mounts); }));
    EXPECT_TRUE(ScreenRowIs(t.screen(), 21, c.shown));
  }
}

// The first item keeps the port and the second switches to the other one. A digit picks the item
// that names it: with port 2 in force, "1" changes and "2" keeps.
TEST(PrinterPort, ChangesOnlyOnTheSecondItem) {
  struct Case {
    int port;
    const char* keys;
    int after;
  } cases[] = {{1, "<Enter>", 1}, {1, "<Down><Enter>", 2},
               {1, "2", 2},       {1, "<Down><Esc>", 1},
               {2, "1", 1},       {2, "2", 2}};
  for (const Case& c : cases) {
    TestProgram t(c.keys);
    t.program.state.printerPort = static_cast<int16_t>(c.port);
    ChoosePrinterPort(t.program);
    EXPECT_EQ(t.program.state.printerPort, c.after) << c.port << c.keys;
  }
}

TEST(PrinterPort, TheMenuNamesThePortInForce) {
  TestProgram t("<Down><Enter>");
  ChoosePrinterPort(t.program);
  // The rest starts from a new program with port 2 set by hand, which only makes sense if the menu
  // can really set it.
  ASSERT_EQ(t.program.state.printerPort, 2);
  TestProgram again("");
  again.program.state.printerPort = 2;
  again.program.state.screenMode = 12;
  EXPECT_FALSE(Runs([&] { ChoosePrinterPort(again.program); }));
  const TextScreen& screen = again.screen();
  EXPECT_NE(RowText(screen, 6).find("Printer Port"), std::string::npos);
  // The text has 22 characters, columns 31 to 52. Its digit is the 21st, so the hot letter is at
  // 31 + 20 = 51.
  EXPECT_EQ(RowText(screen, 7, 31, 52), "Leave unchanged (LPT2)");
  EXPECT_EQ(RowText(screen, 8, 31, 44), "Change to LPT1");
  EXPECT_EQ(AttrAt(screen, 7, 51), (CellColour{14, 0}));  // the hot letters: the digits
  // The background tells the items apart: 0 on row 7, picked out when the menu opens, and 2 on row
  // 8.
  EXPECT_EQ(AttrAt(screen, 8, 44), (CellColour{14, 2}));
  EXPECT_EQ(AttrAt(screen, 8, 31), (CellColour{0, 2}));
}

TEST(PrinterPort, TheMenuInFrench) {
  TestProgram t("");
  t.program.state.uiEnglish = false;
  t.program.state.printerPort = 1;
  EXPECT_FALSE(Runs([&] { ChoosePrinterPort(t.program); }));
  EXPECT_NE(RowText(t.screen(), 6).find("Port pour l'imprimante"), std::string::npos);
  EXPECT_EQ(RowText(t.screen(), 7, 31, 53), "Laisser tel quel (LPT1)");
  // Converted because the screen holds one byte for each column: 14 in code page 437, where the
  // UTF-8 text has 15.
  EXPECT_EQ(RowText(t.screen(), 8, 31, 44), Cp437("Changer à LPT2"));
}

TEST(TextLanguage, TheMenuOffersTheOtherLanguage) {
  struct Case {
    bool uiEnglish, textEnglish;
    const char* first;
    const char* second;
  } cases[] = {
      {true, true, "Leave unchanged (English)", "Change to French"},
      {true, false, "Leave unchanged (French)", "Change to English"},
      {false, true, "Laisser tel quel (anglais)", "Utiliser le français"},
      {false, false, "Laisser tel quel (français)", "Utiliser l'anglais"},
  };
  for (const Case& c : cases) {
    TestProgram t("");
    t.program.state.uiEnglish = c.uiEnglish;
    t.program.state.textEnglish = c.textEnglish;
    EXPECT_FALSE(Runs([&] { ChooseTextLanguage(t.program); }));
    // The title and wording follow the interface language, while the language named in the first
    // item is that of the texts. The four cases cover each pairing.
    const std::string title = c.uiEnglish ? "Language for text" : "Langue du texte";
    const std::string row6 = RowText(t.screen(), 6);
    EXPECT_NE(row6.find(title), std::string::npos) << row6;
    // Converted before the size is taken, so that bytes count columns: "Utiliser le français" has
    // 20, and ends at column 30 + 20 = 50.
    const std::string first = Cp437(c.first), second = Cp437(c.second);
    EXPECT_EQ(RowText(t.screen(), 7, 31, 30 + static_cast<int>(first.size())), first);
    EXPECT_EQ(RowText(t.screen(), 8, 31, 30 + static_cast<int>(second.size())), second);
  }
}

// Every text already read comes again in the other language; the marks stay, and the status
// panel names the database and the active table (the second of two) in that language.
TEST(TextLanguage, SwitchingRereadsTheTextsAndKeepsTheMarks) {
  // F is the hot letter of "Change to French". Only the texts change language; the interface stays
  // English.
  Configured config("F");
  ChooseTextLanguage(config.p());
  const ProgramState& s = config.s();
  EXPECT_FALSE(s.textEnglish);
  EXPECT_TRUE(s.uiEnglish);
  EXPECT_EQ(s.databaseTitle, Cp437("Base d'essai"));
  EXPECT_EQ(s.activeTableTitle, "Groupes d'age selon le sexe, 1991");
  // Both level files can still be read under their old numbers, 11 and 12, but now give the French
  // items.
  EXPECT_EQ(ReadDescriptorLine(DataOf(config.p()), 11, 1), FixtureItemText("TSAG", 1, false));
  EXPECT_EQ(ReadDescriptorLine(DataOf(config.p()), 12, 2), FixtureItemText("TSSX", 2, false));
  config.ExpectSelectionsKept();
  DrawStatusPanel(config.t.screen(), s, config.p().selection);
  EXPECT_TRUE(
      ScreenRowIs(config.t.screen(), 20, " Active database:            TEST      Base d'essai"));
  EXPECT_TRUE(
      ScreenRowIs(config.t.screen(), 21,
                  " Active table:                #2       Groupes d'age selon le sexe, 1991"));

  // through the menus, the panel drawn again in the new language
  Configured menus("<A-c>LF");
  // L opens the language menu and F switches; the script then ends with the main menu waiting, so
  // the panel on the screen is the one the menus drew.
  EXPECT_FALSE(Runs([&] { RunMainMenu(menus.p()); }));
  EXPECT_TRUE(
      ScreenRowIs(menus.t.screen(), 21,
                  " Active table:                #2       Groupes d'age selon le sexe, 1991"));
}

// E is the hot letter of "Leave unchanged (English)". In the last case the second item is picked
// out but Esc still leaves the language alone.
TEST(TextLanguage, LeavingItUnchangedRereadsNothing) {
  for (const char* keys : {"E", "<Esc>", "<Down><Esc>"}) {
    Configured config(keys);
    ChooseTextLanguage(config.p());
    EXPECT_TRUE(config.s().textEnglish) << keys;
    EXPECT_EQ(config.s().activeTableTitle, "Age by sex, 1991");
  }
}

// Back from the shell, the main menu is where it was: the same database, table and marks.
TEST(ShellToDos, ComesBackToTheSameSelections) {
  Configured config("<A-e>S");
  // COMSPEC names the command interpreter. The command true ends at once, so the shell returns
  // without anyone typing EXIT.
  setenv("COMSPEC", "true", 1);
  // False is the wanted result: control came back from the shell and the menu is waiting for the
  // next key.
  EXPECT_FALSE(Runs([&] { RunMainMenu(config.p()); }));
  unsetenv("COMSPEC");
  config.ExpectSelectionsKept();
  EXPECT_TRUE(
      ScreenRowsAre(config.t.screen(), 21,
                    {" Active table:                #2       Age by sex, 1991",
                     " Characteristics selected:    1", " Geographic areas selected:   1"}));
  // The Exit menu, from which the shell was started, is still open.
  EXPECT_TRUE(ScreenRowIs(config.t.screen(), 2, "                      ┌────╢Exit Menu╟────┐"));
}

// The banner above the shell, across the whole first row, in the interface language.
TEST(ShellToDos, TheBannerSaysHowToComeBack) {
  for (bool english : {true, false}) {
    TestProgram t("");
    t.program.state.uiEnglish = english;
    setenv("COMSPEC", "true", 1);
    ShellToDos(t.program);
    unsetenv("COMSPEC");
    EXPECT_TRUE(ScreenRowIs(t.screen(), 1,
                            english ? "Shelling to DOS - type EXIT to return to TBX"
                                    : "Sortie à DOS - taper EXIT pour retourner à TBX"));
    // The colours are checked over the full width, so the blank part after the text must belong to
    // the banner too.
    EXPECT_TRUE(AttrIs(t.screen(), 1, 1, kScreenColumns, {15, 1}));
    EXPECT_TRUE(ScreenRowIs(t.screen(), 2, ""));
  }
}

// Start-up runs in the data directory, which also holds the help file.
class StartUpWithHelp : public InTempDir {
 protected:
  void SetUp() override {
    // The only topic is the main menu's. The help file itself is there, so a refusal at a prompt
    // comes from the missing topic.
    WriteTextFile(dir.path(), "TBX.HLP",
                  BuildHelpFile({{"Main Menu", "Menu principal", {"text"}, {"texte"}}}));
    WriteDatabase(dir, OneTable("TEST"));
  }
};

// The prompts before the first menu have no help topic: F1 says so on the prompt's line, which
// gets its prompt back at the next key.
TEST_F(StartUpWithHelp, HelpKeyAtTheDataPathPromptAnswersOnItsLine) {
  // E answers the question asked before the data path, so F1 arrives at the path prompt.
  TestProgram t("E<F1>");
  EXPECT_FALSE(Runs([&] { StartUp(t.program, ""); }));
  // The row is taken from the cursor, which stays on the prompt's line while the message is there.
  const int row = t.screen().cursorRow;
  EXPECT_NE(RowText(t.screen(), row).find("Help not available here."), std::string::npos)
      << RowText(t.screen(), row);

  TestProgram typed("E<F1>x");
  EXPECT_FALSE(Runs([&] { StartUp(typed.program, ""); }));
  // The x both removes the message and counts as the first character of the answer.
  EXPECT_TRUE(ScreenRowIs(typed.screen(), typed.screen().cursorRow,
                          "           Drive and Path for data? x"));
}

// Exit leaves the product description on the screen, the cursor below it; with none the
// menus stay as they were.
TEST(ExitThisProgram, ShowsTheProductDescriptionOnceMore) {
  Configured config("<A-e>E");
  WriteTextFile(config.dir.path(), "PRODUCT.E", "About this disc\r\n");
  // True although no key is left: unlike after a change of path, the description does not wait for
  // one, and the main menu returns.
  EXPECT_TRUE(Runs([&] { RunMainMenu(config.p()); }));
  EXPECT_TRUE(ScreenRowIs(config.t.screen(), 2, "  About this disc"));
  EXPECT_EQ(config.t.screen().cursorRow, 24);

  Configured none("<A-e>E");
  EXPECT_TRUE(Runs([&] { RunMainMenu(none.p()); }));
  // The status panel is still there, so without a description leaving does not clear the screen.
  EXPECT_TRUE(
      ScreenRowIs(none.t.screen(), 20, " Active database:            TEST      Test database"));
}

}  // namespace
}  // namespace tbx
