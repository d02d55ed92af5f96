/*
 * Runs the characteristics list from key scripts and checks both the worksheet it leaves and what
 * stands on the screen. Sheet builds cells whose values tell their row and column, so a moved
 * column can be recognised by its content. ListRun hands the worksheet to the program and runs the
 * script in its constructor, so tests only look at the final state. To inspect a screen halfway
 * through, a script simply stops there; to check a normal exit it ends with Esc.
 */
#include "worksheet/characteristic_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/not_available.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Four areas by `columns` characteristics with room for `spare` more: cell (r, c) holds
// r * 10 + c.
Worksheet Sheet(int columns, int spare = 1) {
  Worksheet sheet;
  // With `spare` at 0 the worksheet is full and an insertion must be refused.
  AllocateWorksheet(sheet, 4, static_cast<int16_t>(columns + spare));
  sheet.rowCount = 4;
  sheet.colCount = static_cast<int16_t>(columns);
  // The five digits before the dash fit the codeWidth of 5 that ListRun sets.
  for (int r = 1; r <= 4; ++r) sheet.rowLabels[r] = std::to_string(10000 + r) + "- Area";
  for (int c = 1; c <= columns; ++c) sheet.colLabels[c] = "Item " + std::to_string(c);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= columns; ++c) SheetCell(sheet, r, c) = r * 10 + c;
  return sheet;
}

// The screen on a key script over a worksheet; a script that ends without leaving the screen
// leaves it as it waits for the next key.
struct ListRun {
  TestProgram t;
  ListRun(const std::string& script, Worksheet sheet, bool english = true) : t(script) {
    t.program.state.screenMode = 9;
    t.program.state.uiEnglish = english;
    t.program.definition.codeWidth = 5;
    t.program.worksheet = std::move(sheet);
    try {
      ManipulateCharacteristics(t.program);
    } catch (const ScriptEnded&) {
      waiting = true;
    }
  }
  const Worksheet& sheet() { return t.program.worksheet; }
  const TextScreen& screen() { return t.screen(); }
  // Counts log entries of exactly this frequency; the tests tell a refused insertion (200) from a
  // refused ranking (50) by it.
  int Tones(int frequency) {
    int count = 0;
    for (const Tone& tone : t.machine().speaker.log) count += tone.frequency == frequency ? 1 : 0;
    return count;
  }
  // Stays false when the screen returned by itself, which shows that the last Esc left it.
  bool waiting = false;
};

// Builds a full 80-column row: border, 4 columns of tag, 73 of label, a blank and the border.
// Padding counts bytes, so tag and label must be plain ASCII.
std::string Entry(const std::string& tag, const std::string& label) {
  std::string row = "│" + tag;
  // The border character takes several bytes in UTF-8 but one column, so its size is added to the
  // four tag columns.
  row.resize(std::string("│").size() + 4, ' ');
  std::string padded = label;
  padded.resize(73, ' ');
  return row + padded + " │";
}

std::vector<double> Column(const Worksheet& sheet, int c) {
  std::vector<double> values;
  for (int r = 1; r <= sheet.rowCount; ++r) values.push_back(SheetCell(sheet, r, c));
  return values;
}

// An empty script stops at the first key wait, so this is the screen as opened: the highlight on
// the first entry and an untagged empty entry after the last column.
TEST(CharacteristicScreen, Layout) {
  ListRun run("", Sheet(3));
  const TextScreen& s = run.screen();
  EXPECT_TRUE(ScreenRowsAre(
      s, 2, {Entry("#1", "Item 1"), Entry("#2", "Item 2"), Entry("#3", "Item 3"), Entry("", "")}));
  std::string bottom = "└";
  for (int i = 0; i < 78; ++i) bottom += "─";
  EXPECT_TRUE(ScreenRowIs(s, 18, bottom + "┘"));
  EXPECT_TRUE(ScreenRowsAre(s, 19,
                            {"↑ ↓  PgUp PgDn  Home End  Ins (Insert/compute)  Del (Delete)",
                             "F2 (Rank)  F3 (Sort by Name)  F4 (Sort by LOC)"}));
  EXPECT_TRUE(ScreenRowIs(s, 25, std::string(34, ' ') + "F1 - Help"));
  EXPECT_TRUE(AttrIs(s, 2, 2, 3, {0, 7}));
  EXPECT_TRUE(AttrIs(s, 3, 2, 3, {14, 0}));
  EXPECT_TRUE(AttrIs(s, 3, 6, 11, {2, 0}));
  EXPECT_TRUE(AttrIs(s, 1, 1, 80, {4, 0}));
}

TEST(CharacteristicScreen, FrenchLegend) {
  ListRun run("", Sheet(3), false);
  EXPECT_TRUE(ScreenRowsAre(run.screen(), 19,
                            {"↑ ↓  PgUp PgDn  Home End  Ins (Insérer/calculer)  Del (Effacer)",
                             "F2 (Tri)  F3 (Ordre: nom)  F4 (Ordre: LIE)"}));
  EXPECT_TRUE(ScreenRowIs(run.screen(), 25, std::string(34, ' ') + "F1 - Aide"));
}

// Past the sixteenth line the box scrolls by one line; End shows the empty entry last.
TEST(CharacteristicScreen, Scrolling) {
  // The box shows 16 entries on rows 2 to 17. Twenty columns and the empty entry make 21, so the
  // last possible top is 21 - 16 + 1 = 6, where both End and PgDn stop; PgDn keeps the bar on the
  // first line.
  const struct {
    const char* script;
    int firstTag;
    int barRow;
  } cases[] = {
      {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
       "<Down><Down>",
       2, 17},
      {"<End>", 6, 17},
      {"<End><Home>", 1, 2},
      {"<PgDn>", 6, 2},
  };
  for (const auto& c : cases) {
    ListRun run(c.script, Sheet(20));
    EXPECT_TRUE(
        ScreenRowIs(run.screen(), 2,
                    Entry("#" + std::to_string(c.firstTag), "Item " + std::to_string(c.firstTag))))
        << c.script;
    EXPECT_TRUE(AttrIs(run.screen(), c.barRow, 2, 2, {0, 7})) << c.script;
  }
}

TEST(CharacteristicScreen, ComputedColumnGoesAtTheHighlightedEntry) {
  Worksheet sheet = Sheet(3);
  // Any nonzero value will do: inserting a column must clear this cell.
  SheetCell(sheet, 0, 0) = -1;
  ListRun run("<Down><Ins>#1 + #3 * 2<Enter>Sum<Enter><Esc>", std::move(sheet));
  EXPECT_FALSE(run.waiting);
  ASSERT_EQ(run.sheet().colCount, 4);
  // Row 1 gives 11 + 13 * 2 = 37, multiplication first; the operands are the column numbers from
  // before the insertion.
  EXPECT_EQ(Column(run.sheet(), 2), (std::vector<double>{37, 67, 97, 127}));
  EXPECT_EQ(Column(run.sheet(), 3), Column(Sheet(3), 2));
  EXPECT_EQ(run.sheet().colLabels[2], "Sum");
  EXPECT_EQ(SheetCell(run.sheet(), 0, 0), 0);
}

TEST(CharacteristicScreen, ExpressionEntryShowsTheInsertionPoint) {
  ListRun run("<Down><Ins>#1/", Sheet(3));
  const TextScreen& s = run.screen();
  // While the expression is typed, a bare "#" opens above the highlighted entry, and Item 2 moves
  // down a line but keeps its number.
  EXPECT_TRUE(ScreenRowsAre(s, 3, {Entry("#", ""), Entry("#2", "Item 2")}));
  EXPECT_TRUE(AttrIs(s, 3, 2, 2, {6, 7, true}));
  EXPECT_TRUE(ScreenRowIs(s, 23, "Expr: #1/"));
}

TEST(CharacteristicScreen, DescriptionDefaultsOnEsc) {
  // End selects the empty entry, so the column is appended. The first Esc declines a description,
  // the second leaves the screen.
  ListRun run("<End><Ins>#1*2<Enter><Esc><Esc>", Sheet(3));
  ASSERT_EQ(run.sheet().colCount, 4);
  EXPECT_EQ(run.sheet().colLabels[4], "Computed item");
  EXPECT_EQ(Column(run.sheet(), 4), (std::vector<double>{22, 42, 62, 82}));
}

// A message starting in capitals is shown steady, any other blinking, centred on row 25.
TEST(CharacteristicScreen, ExpressionErrorIsShownAndChangesNothing) {
  // Nine columns exist, so #99 fails as a missing column, whereas #1 to #9 are all valid and the
  // second case fails only for its seven nested parentheses.
  const struct {
    const char* expression;
    const char* message;
  } cases[] = {
      {"#99", "No # 99"},
      {"#1+(#2+(#3+(#4+(#5+(#6+(#7+(#8+#9)))))))", "Expression too complex"},
  };
  for (const auto& c : cases) {
    ListRun run(std::string("<Ins>") + c.expression + "<Enter>", Sheet(9));
    EXPECT_EQ(run.sheet().colCount, 9);
    EXPECT_EQ(run.sheet().cells, Sheet(9).cells);
    const int length = static_cast<int>(std::string(c.message).size());
    // The 7 characters of "No # 99" start at 40 - 3 = 37.
    const int col = 40 - length / 2;
    EXPECT_TRUE(ScreenRowIs(run.screen(), 25, std::string(col - 1, ' ') + c.message));
    EXPECT_TRUE(AttrIs(run.screen(), 25, col, col + length - 1, {4, 3, true}));
    EXPECT_TRUE(ScreenRowIs(run.screen(), 2, Entry("#1", "Item 1")));
  }
}

TEST(CharacteristicScreen, UpAndDownMoveTheListWhileTyping) {
  // Two steps scroll the "#" entry and Item 1 out at the top, while the typed text stays as it
  // was.
  ListRun run("<Ins>#1<Down><Down>", Sheet(20));
  EXPECT_TRUE(ScreenRowIs(run.screen(), 2, Entry("#2", "Item 2")));
  EXPECT_TRUE(ScreenRowIs(run.screen(), 23, "Expr: #1"));
}

TEST(CharacteristicScreen, EscOnAnEmptyExpressionCancels) {
  // The first Esc clears the typed text, the second cancels the empty entry, and the third leaves
  // the screen.
  ListRun run("<Ins>#1<Esc><Esc><Esc>", Sheet(3));
  EXPECT_FALSE(run.waiting);
  EXPECT_EQ(run.sheet().colCount, 3);
}

TEST(CharacteristicScreen, InsertAtFullCapacityOnlySoundsTheTone) {
  ListRun run("<Ins>", Sheet(3, 0));
  EXPECT_EQ(run.Tones(200), 1);
  EXPECT_EQ(run.sheet().colCount, 3);
  // No expression prompt may open when there is no room for its result.
  EXPECT_TRUE(ScreenRowIs(run.screen(), 23, ""));
}

TEST(CharacteristicScreen, DeleteRemovesTheHighlightedColumn) {
  Worksheet sheet = Sheet(3);
  SheetCell(sheet, 0, 0) = -2;
  ListRun run("<Down><Del>", std::move(sheet));
  EXPECT_EQ(run.sheet().colCount, 2);
  // The old column 3 closes the gap and is listed as #2.
  EXPECT_EQ(Column(run.sheet(), 2), Column(Sheet(3), 3));
  EXPECT_EQ(SheetCell(run.sheet(), 0, 0), 0);
  EXPECT_TRUE(ScreenRowsAre(run.screen(), 3, {Entry("#2", "Item 3"), Entry("", "")}));
}

TEST(CharacteristicScreen, RankByTheHighlightedColumn) {
  Worksheet sheet = Sheet(3);
  const std::vector<double> values = {5, NA, -1, 0};
  // Values count from 0, worksheet rows from 1.
  for (int r = 1; r <= 4; ++r) SheetCell(sheet, r, 2) = values[r - 1];
  ListRun run("<Down><F2>", std::move(sheet));
  // Rows are put in ascending order, with the unavailable value between 0 and 5 rather than at an
  // end. Whole rows move: the label of old row 3, which held -1, comes first.
  EXPECT_EQ(Column(run.sheet(), 2), (std::vector<double>{-1, 0, NA, 5}));
  EXPECT_EQ(run.sheet().rowLabels[1], "10003- Area");
  EXPECT_TRUE(ScreenRowIs(run.screen(), 25, std::string(26, ' ') + "    Ranking completed."));
  // The message colour covers columns 27 to 52, wider than the text itself.
  EXPECT_TRUE(AttrIs(run.screen(), 25, 27, 52, {4, 3}));
}

TEST(CharacteristicScreen, RankOnTheEmptyEntrySoundsTheLowTone) {
  // The empty entry has no column to rank by, so the cells must stay in their order.
  ListRun run("<End><F2><Esc>", Sheet(3));
  EXPECT_EQ(run.Tones(50), 1);
  EXPECT_EQ(run.sheet().cells, Sheet(3).cells);
}

}  // namespace
}  // namespace tbx
