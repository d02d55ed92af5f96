#include "selection/characteristic_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/catalogue.h"
#include "database/descriptor_files.h"
#include "menus/main_menu.h"
#include "menus/menu_actions.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "host/screen_dump.h"
#include "session/open_database.h"
#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Levels 1..3 of the one table are Age (6 items), Sex (3) and Schooling (4).
FixtureDatabase ThreeLevels() {
  FixtureDatabase db;
  db.dimensions = {
      {"AG", 6, "Age", "Âge"}, {"SX", 3, "Sex", "Sexe"}, {"ED", 4, "Schooling", "Scolarité"}};
  db.tables = {{"T1", 72, 0, {1, 2, 3}, "Age, sex, schooling", "Âge, sexe, scolarité"}};
  return db;
}

// One table of 12 characteristics and no dimensions.
FixtureDatabase Flat() {
  FixtureDatabase db;
  db.tables = {{"T1", 12, 0, {}, "Flat table", "Tableau plat"}};
  return db;
}

// Writes db (with the descriptor files of its dimensions) and makes it the active database,
// its one table active, as the Select a Database step leaves it.
void Load(Program& p, const TempDir& dir, const FixtureDatabase& db) {
  WriteDefinitionFile(dir.path(), db);
  WriteDimensionDescriptorFiles(dir.path(), db);
  p.state.dataPath = dir.path();
  ASSERT_TRUE(ScanDataPath(p.machine.files, p.state.dataPath, true, p.catalogue).ok());
  OpenDatabase(SessionOf(p), 1);
}

// A pick-list window row as it reads on the screen (UTF-8, padded to the 78 cells inside).
std::string WindowRow(const std::string& mark, const std::string& entry) {
  const std::string inside = mark + entry;
  return "│" + inside + std::string(78 - Cp437(inside).size(), ' ') + "│";
}

bool OnScreen(const TextScreen& screen, const std::string& utf8) {
  return ScreenText(screen).find(utf8) != std::string::npos;
}

TEST(LevelSelection, EachLevelOwnsOneBitOfTheMarks) {
  struct Step {
    const char* what;
    int level;
    const char* keys;
    std::vector<int16_t> marks;  // elements 0..6 after the step
  } steps[] = {
      {"items 2 and 5 of level 1",
       1,
       "<Down><Space><Down><Down><Space><Enter>",
       {2, 0, 2, 0, 0, 2, 0}},
      {"item 3 of level 2", 2, "<Down><Down><Space><Enter>", {6, 0, 2, 4, 0, 2, 0}},
      {"Del in level 2 clears only its bit", 2, "<Del><Enter>", {2, 0, 2, 0, 0, 2, 0}},
      {"level 3 beside level 1", 3, "<Down><Space><Esc>", {10, 0, 10, 0, 0, 2, 0}},
  };
  std::string script;
  for (const Step& s : steps) script += s.keys;
  TempDir dir;
  TestProgram t(script);
  Load(t.program, dir, ThreeLevels());
  for (const Step& s : steps) {
    SelectLevelItems(t.program, s.level, "Heading");
    EXPECT_EQ(t.program.selection.itemMarks, s.marks) << s.what;
  }
}

TEST(LevelSelection, ListShowsTheLevelFileUnderItsHeading) {
  TempDir dir;
  TestProgram t("<Down><Space>");
  Load(t.program, dir, ThreeLevels());
  EXPECT_THROW(SelectLevelItems(t.program, 3, "Schooling"), ScriptEnded);
  const TextScreen& screen = t.screen();
  EXPECT_TRUE(OnScreen(screen, "┤Schooling├")) << ScreenText(screen);
  EXPECT_TRUE(ScreenRowsAre(screen, 2,
                            {WindowRow("  ", "TSED item 1"), WindowRow("# ", "TSED item 2"),
                             WindowRow("  ", "TSED item 3"), WindowRow("  ", "TSED item 4")}));
}

// Extra lines past the dimension's item count are no cells of the table: they are not shown,
// so a mark cannot land where no count sees it.
TEST(LevelSelection, FileLongerThanTheDimensionShowsItsItemsOnly) {
  TempDir dir;
  TestProgram t("<Ins><Enter>");
  FixtureDatabase db = ThreeLevels();
  Load(t.program, dir, db);
  WriteDescriptorFiles(dir.path(), db, "TSSX", 5);
  SelectLevelItems(t.program, 2, "Sex");
  EXPECT_EQ(t.program.selection.itemMarks, (std::vector<int16_t>{4, 4, 4, 4, 0, 0, 0}));
}

TEST(LevelSelection, LanguageSwitchShowsTheOtherTextsWithTheSameMarks) {
  TempDir dir;
  TestProgram t("<Space><Enter>");
  Program& p = t.program;
  Load(p, dir, ThreeLevels());
  SelectLevelItems(p, 2, "Sex");
  p.state.textEnglish = false;
  ReadDefinition(p.machine.files, dir.path() + "TEST", false, p.definition);
  ASSERT_TRUE(ReopenDescriptorFiles(DataOf(p)).ok());
  EXPECT_THROW(SelectLevelItems(p, 2, p.definition.dimensions[2].dimensionTitle), ScriptEnded);
  EXPECT_TRUE(OnScreen(t.screen(), "┤Sexe├")) << ScreenText(t.screen());
  EXPECT_TRUE(ScreenRowsAre(t.screen(), 2,
                            {WindowRow("# ", "TSSX élément 1"), WindowRow("  ", "TSSX élément 2"),
                             WindowRow("  ", "TSSX élément 3")}));
  EXPECT_EQ(p.selection.itemMarks[0], 4);
}

// The item of the dimension menu that carries the highlight, or -1. The menu's box starts on
// row 8 at column 15, item k on row 9 + k.
int HighlightedDimension(const TextScreen& screen) {
  for (int item = 0; item <= 3; ++item)
    if (AttrAt(screen, 9 + item, 17) == (CellColour{15, 0})) return item;
  return -1;
}

TEST(DimensionMenu, StartsOnTheFirstLevelWithoutMarks) {
  struct Case {
    int16_t summary;  // element 0 of itemMarks: bit 2^L for each level L with marks
    int start;
  } cases[] = {{0, 1}, {2, 2}, {2 | 8, 2}, {4 | 8, 1}, {2 | 4, 3}, {2 | 4 | 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    TempDir dir;
    TestProgram t("");
    Load(t.program, dir, ThreeLevels());
    t.program.selection.itemMarks[0] = c.summary;
    EXPECT_THROW(SelectCharacteristics(t.program), ScriptEnded);
    EXPECT_EQ(HighlightedDimension(t.screen()), c.start) << ScreenText(t.screen());
    EXPECT_EQ(t.program.state.helpContext, 4);
  }
}

TEST(DimensionMenu, ListsTheLevelsUnderItsTitle) {
  TempDir dir;
  TestProgram t("");
  Load(t.program, dir, ThreeLevels());
  EXPECT_THROW(SelectCharacteristics(t.program), ScriptEnded);
  const std::string text = ScreenText(t.screen());
  for (const char* line : {"Select a Dimension", "Selection complete - go back to Main Menu",
                           "│Age ", "│Sex ", "│Schooling "})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(DimensionMenu, CountsTheMarksOfEveryLevelWhenDone) {
  const char* keys =
      "<Enter><Space><Space><Enter>"  // level 1, first on offer: items 1 and 2
      "<Down><Enter><Ins><Enter>"     // level 3: all 4
      "<Up><Enter><Enter>"            // level 1 again, nothing changed
      "<Enter><Down><Space><Enter>";  // level 2: item 2; the menu now starts on "complete"
  for (const char* ending : {"<Enter>", "<Esc>"}) {
    SCOPED_TRACE(ending);
    TempDir dir;
    TestProgram t(std::string(keys) + ending);
    Load(t.program, dir, ThreeLevels());
    SelectCharacteristics(t.program);
    const SelectionState& sel = t.program.selection;
    EXPECT_TRUE(t.backend.finished());
    EXPECT_EQ(sel.levelOrder, (std::vector<int16_t>{0, 1, 3, 2}));
    EXPECT_EQ(sel.levelSelectedCount, (std::vector<int16_t>{0, 2, 1, 4}));
    EXPECT_EQ(t.program.selection.charSelectedCount, 8);
    EXPECT_EQ(sel.charItemsSelectedTotal, 7);
  }
}

TEST(DimensionMenu, LevelLeftEmptyGivesNoCells) {
  TempDir dir;
  TestProgram t("<Enter><Space><Enter><Enter><Enter><Esc>");  // level 1 marked, level 2 not
  Load(t.program, dir, ThreeLevels());
  SelectCharacteristics(t.program);
  EXPECT_EQ(t.program.selection.charSelectedCount, 0);
  EXPECT_EQ(t.program.selection.charItemsSelectedTotal, 1);
}

// From the Selection menu: with areas already chosen the Retrieval menu opens next.
TEST(DimensionMenu, RetrievalFollowsOnceBothSelectionsExist) {
  struct Case {
    int32_t areas;
    const char* nextMenu;
  } cases[] = {{3, "Retrieval Menu"}, {0, "Selection Menu"}};
  const char* keys =
      "C"                             // Select Characteristics
      "<Enter><Space><Enter>"         // level 1
      "<Enter><Down><Space><Enter>"   // level 2
      "<Enter><Space><Space><Enter>"  // level 3
      "<Enter>";                      // selection complete
  for (const Case& c : cases) {
    SCOPED_TRACE(c.areas);
    TempDir dir;
    TestProgram t(keys);
    Load(t.program, dir, ThreeLevels());
    t.program.selection.geoSelectedCount = c.areas;
    EXPECT_THROW(RunMainMenu(t.program), ScriptEnded);
    const std::string text = ScreenText(t.screen());
    EXPECT_NE(text.find(c.nextMenu), std::string::npos) << text;
    EXPECT_NE(text.find(" Characteristics selected:    2"), std::string::npos) << text;
  }
}

// Lines of different lengths; line 13 is past the table's 12 and longest of all.
std::string FlatFileText() {
  std::string text;
  for (int k = 1; k <= 13; ++k)
    text += "Characteristic " + std::string(k == 13 ? 40 : k % 5, '*') + "\r\n";
  return text;
}

TEST(FlatSelection, MarksAreWholeElementsAndCounted) {
  TempDir dir;
  TestProgram t("<Space><Space><Down><Space><End><Space><Enter>");
  WriteTextFile(dir.path(), "TS.EC", FlatFileText());
  Load(t.program, dir, Flat());
  SelectCharacteristics(t.program);
  const std::vector<int16_t> expected{4, -1, -1, 0, -1, 0, 0, 0, 0, 0, 0, 0, -1};
  EXPECT_EQ(t.program.selection.itemMarks, expected);
  EXPECT_EQ(t.program.selection.charSelectedCount, 4);
  EXPECT_EQ(t.program.selection.longestDescription, 19);  // line 4: 15 + 4 stars
  EXPECT_EQ(t.program.state.helpContext, 5);
}

TEST(FlatSelection, ListIsHeadedInTheInterfaceLanguage) {
  TempDir dir;
  TestProgram t("");
  WriteTextFile(dir.path(), "TS.EC", FlatFileText());
  Load(t.program, dir, Flat());
  t.program.state.uiEnglish = false;
  EXPECT_THROW(SelectCharacteristics(t.program), ScriptEnded);
  EXPECT_TRUE(OnScreen(t.screen(), "┤Choix des caractéristiques├")) << ScreenText(t.screen());
}

TEST(FlatSelection, WithoutADescriptorFileNoListShowsAndMarksAreRecounted) {
  TempDir dir;
  TestProgram t("");  // a list would wait for a key the script does not have
  Load(t.program, dir, Flat());
  std::vector<int16_t>& marks = t.program.selection.itemMarks;
  marks[3] = -1;
  marks[12] = -1;
  EXPECT_NO_THROW(SelectCharacteristics(t.program));
  EXPECT_EQ(t.program.state.messageLine, "SYST.ERR");
  EXPECT_EQ(t.program.selection.charSelectedCount, 2);
}

TEST(FlatSelection, FileShorterThanTheTableEndsTheProgram) {
  TempDir dir;
  TestProgram t("<Enter>");
  FixtureDatabase db = Flat();
  WriteDescriptorFiles(dir.path(), db, "TS", 11);
  Load(t.program, dir, db);
  try {
    SelectCharacteristics(t.program);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code, failure::kInputPastEnd);
  }
}

}  // namespace
}  // namespace tbx
