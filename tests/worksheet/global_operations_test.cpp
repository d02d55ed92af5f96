#include "worksheet/global_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "host/headless_backend.h"
#include "host/screen_dump.h"
#include "support/screen_expect.h"
#include "support/test_program.h"
#include "ui/screen_stack.h"
#include "worksheet/global_operations_menu.h"

namespace tbx {
namespace {

using Grid = std::vector<std::vector<double>>;

constexpr double kSpare = 7777;  // in the spare row and column beyond the counts

// A worksheet holding the grid, with a spare row and column beyond it that no operation may
// touch.
Worksheet SheetOf(const Grid& grid) {
  Worksheet sheet;
  const auto rows = static_cast<int16_t>(grid.size());
  const auto cols = static_cast<int16_t>(grid[0].size());
  AllocateWorksheet(sheet, static_cast<int16_t>(rows + 1), static_cast<int16_t>(cols + 1));
  sheet.rowCount = rows;
  sheet.colCount = cols;
  for (int r = 0; r <= rows + 1; ++r)
    for (int c = 0; c <= cols + 1; ++c) SheetCell(sheet, r, c) = r > rows || c > cols ? kSpare : 0;
  for (int r = 1; r <= rows; ++r) {
    sheet.rowLabels[r] = "Area " + std::to_string(r);
    for (int c = 1; c <= cols; ++c) SheetCell(sheet, r, c) = grid[r - 1][c - 1];
  }
  for (int c = 1; c <= cols; ++c) sheet.colLabels[c] = "Item " + std::to_string(c);
  return sheet;
}

Grid ValuesOf(const Worksheet& sheet) {
  Grid grid(sheet.rowCount, std::vector<double>(sheet.colCount));
  for (int r = 1; r <= sheet.rowCount; ++r)
    for (int c = 1; c <= sheet.colCount; ++c) grid[r - 1][c - 1] = SheetCell(sheet, r, c);
  return grid;
}

::testing::AssertionResult SparesUntouched(const Worksheet& sheet) {
  for (int r = 0; r <= sheet.rowCapacity; ++r)
    for (int c = 0; c <= sheet.colCapacity; ++c)
      if ((r > sheet.rowCount || c > sheet.colCount) && SheetCell(sheet, r, c) != kSpare)
        return ::testing::AssertionFailure() << "spare cell " << r << "," << c << " changed";
  return ::testing::AssertionSuccess();
}

// Equal within the rounding of a division and a multiplication, N/A only where N/A.
::testing::AssertionResult NearlyEqual(const Grid& got, const Grid& want) {
  for (size_t r = 0; r < want.size(); ++r)
    for (size_t c = 0; c < want[r].size(); ++c) {
      const double g = got[r][c], w = want[r][c];
      if ((g == NA) != (w == NA) || std::abs(g - w) > 1e-12 * std::abs(w))
        return ::testing::AssertionFailure()
               << "cell " << r + 1 << "," << c + 1 << ": " << g << " for " << w;
    }
  return ::testing::AssertionSuccess();
}

const double na = NA;
const Grid kGrid = {{10, 0, na}, {20, 5, 4}, {-40, 10, 8}};

TEST(GlobalOperations, PercentagesKeepTheirDivisorsAndNaDivisorsWithdrawTheUndo) {
  const struct {
    bool ofArea;
    int base;
    Grid want;
    std::vector<double> divisors;  // row 0 of columns 1.., or column 0 of rows 1..
    double undoCode;
  } cases[] = {
      {true, 2, {{50, 0, na}, {100, 100, 100}, {-200, 200, 200}}, {20, 5, 4}, kUndoAreaPercent},
      // a 0 and an N/A base value: both columns N/A throughout, nothing to undo
      {true, 1, {{100, na, na}, {200, na, na}, {-400, na, na}}, {10, 0, na}, kNothingToUndo},
      {false,
       1,
       {{100, 0, na}, {100, 25, 20}, {100, -25, -20}},
       {10, 20, -40},
       kUndoCharacteristicPercent},
      {false, 3, {{na, na, na}, {500, 125, 100}, {-500, 125, 100}}, {na, 4, 8}, kNothingToUndo},
  };
  for (const auto& c : cases) {
    Worksheet sheet = SheetOf(kGrid);
    SheetCell(sheet, 0, 0) = kUndoAreaPercent;  // an earlier percentage is replaced
    if (c.ofArea)
      ExpressAsPercentOfArea(sheet, c.base);
    else
      ExpressAsPercentOfCharacteristic(sheet, c.base);
    EXPECT_TRUE(NearlyEqual(ValuesOf(sheet), c.want)) << c.ofArea << " " << c.base;
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(c.ofArea ? SheetCell(sheet, 0, i) : SheetCell(sheet, i, 0), c.divisors[i - 1])
          << c.ofArea << " " << c.base << " " << i;
    EXPECT_EQ(SheetCell(sheet, 0, 0), c.undoCode) << c.ofArea << " " << c.base;
    EXPECT_EQ(CanUndo(sheet), c.undoCode < 0);
    EXPECT_TRUE(SparesUntouched(sheet));
  }
}

// A percentage beyond the largest number is not available, and stays so through the undo.
TEST(GlobalOperations, AnOverflowingPercentageIsNotAvailable) {
  Worksheet sheet = SheetOf({{1e307, 1}, {1e-5, 2}});
  ExpressAsPercentOfArea(sheet, 2);
  EXPECT_EQ(ValuesOf(sheet), (Grid{{na, 50}, {100, 100}}));
  UndoLastOperation(sheet);
  EXPECT_TRUE(NearlyEqual(ValuesOf(sheet), {{na, 1}, {1e-5, 2}}));
  sheet = SheetOf({{1e307, 1e-300}, {1, 1}});
  ExpressAsPercentOfCharacteristic(sheet, 2);
  EXPECT_EQ(ValuesOf(sheet)[0], (std::vector<double>{na, 100}));
}

const Grid kAwkward = {{1.0 / 3, 2.7e11, na}, {-7.25, 1e-3, 123456.789}, {3, 0.1, 9.99}};

// Undo gives the values back, but for a percentage whose base holds an N/A (the first area's
// third characteristic), which withdraws the undo.
TEST(GlobalOperations, UndoAfterAPercentageGivesTheValuesBack) {
  const struct {
    bool ofArea;
    int base;
    bool undoable;
  } cases[] = {{true, 1, false}, {true, 2, true},  {true, 3, true},
               {false, 1, true}, {false, 2, true}, {false, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ofArea) + " " + std::to_string(c.base));
    Worksheet sheet = SheetOf(kAwkward);
    const Grid before = ValuesOf(sheet);
    if (c.ofArea)
      ExpressAsPercentOfArea(sheet, c.base);
    else
      ExpressAsPercentOfCharacteristic(sheet, c.base);
    ASSERT_EQ(CanUndo(sheet), c.undoable);
    if (!c.undoable) continue;
    UndoLastOperation(sheet);
    EXPECT_TRUE(NearlyEqual(ValuesOf(sheet), before));
    EXPECT_FALSE(CanUndo(sheet));
    EXPECT_TRUE(SparesUntouched(sheet));
  }
}

TEST(GlobalOperations, UndoReversesOnlyTheSecondOfTwoPercentages) {
  const struct {
    bool areaFirst;
    int firstBase, secondBase;
  } cases[] = {{true, 2, 2}, {false, 2, 2}, {true, 3, 2}, {false, 2, 3}};
  for (const auto& c : cases) {
    Worksheet sheet = SheetOf(kAwkward);
    auto percent = [&](bool ofArea, int base) {
      ofArea ? ExpressAsPercentOfArea(sheet, base) : ExpressAsPercentOfCharacteristic(sheet, base);
    };
    percent(c.areaFirst, c.firstBase);
    const Grid afterFirst = ValuesOf(sheet);
    percent(!c.areaFirst, c.secondBase);
    UndoLastOperation(sheet);
    EXPECT_TRUE(NearlyEqual(ValuesOf(sheet), afterFirst)) << c.areaFirst;
    EXPECT_FALSE(CanUndo(sheet));
    UndoLastOperation(sheet);  // nothing left: a second undo changes nothing
    EXPECT_TRUE(NearlyEqual(ValuesOf(sheet), afterFirst)) << c.areaFirst;
  }
}

TEST(GlobalOperations, ReplacingNaFillsOnlyBlankCellsAndEndsTheUndo) {
  for (const double value : {0.0, -2.5, 1e6}) {
    Worksheet sheet = SheetOf({{na, 1}, {2, na}});
    ExpressAsPercentOfArea(sheet, 2);  // column 2 is all N/A now
    ReplaceNotAvailable(sheet, value);
    EXPECT_EQ(ValuesOf(sheet), (Grid{{value, value}, {100, value}})) << value;
    EXPECT_FALSE(CanUndo(sheet));
    EXPECT_TRUE(SparesUntouched(sheet));
  }
}

TEST(GlobalOperations, ReplacementAnswersReadAsTheNumberTheyBeginWith) {
  const struct {
    const char* answer;
    double value;
  } cases[] = {{"", 0},   {"   ", 0},  {"12", 12},    {"  -2.5", -2.5},
               {"+3", 3}, {".5", 0.5}, {"1e3", 1000}, {"7 apples", 7},
               {"x7", 0}, {"\x1b", 0}, {"inf", 0},    {"nan", 0}};
  for (const auto& c : cases) EXPECT_EQ(ReplacementValue(c.answer), c.value) << c.answer;
}

// ---- the menu ----

struct MenuRun {
  TestProgram t;
  explicit MenuRun(const char* script, const Grid& grid = kGrid) : t(script) {
    t.program.state.screenMode = 12;
    t.program.worksheet = SheetOf(grid);
  }
  Worksheet& sheet() { return t.program.worksheet; }
  // Runs the menu until the script ends: the screen then shows where it stopped.
  void RunToScriptEnd() { EXPECT_THROW(GlobalOperations(t.program), ScriptEnded); }
};

const std::vector<std::string> kFourItems = {
    "             ┌─────────────────╢Global Operations╟─────────────────┐",
    "             │Return to Manipulation Menu                          │",
    "             │Express worksheet as % of one of the Geographic Areas│",
    "             │Express worksheet as % of one of the Characteristics │",
    "             │Convert N/A (blank) cells to a numeric value         │",
};

// Whether the menu as shown ends after four items or offers the undo as the fifth.
::testing::AssertionResult MenuOffersUndo(const TextScreen& screen, bool undo) {
  std::vector<std::string> rows = kFourItems;
  rows.push_back(undo ? "             │Reverse (undo) last operation                        │"
                      : "             └─────────────────────────────────────────────────────┘");
  return ScreenRowsAre(screen, 16, rows);
}

TEST(GlobalOperationsMenu, TheUndoItemIsOfferedOnlyWhileThereIsSomethingToUndo) {
  const struct {
    double undoCode;
    const char* script;
    bool undoShown;
  } cases[] = {
      {kNothingToUndo, "", false},
      {kUndoAreaPercent, "", true},
      {kUndoCharacteristicPercent, "", true},
      {kNothingToUndo, "A<Down><Enter>", true},                      // % of area 2
      {kNothingToUndo, "A<Enter>", false},                           // area 1 holds a 0 and an N/A
      {kNothingToUndo, "C<Enter>", true},                            // % of item 1
      {kUndoAreaPercent, "N<Enter>", false},                         // converting N/A ends the undo
      {kUndoAreaPercent, "<Down><Down><Down><Down><Enter>", false},  // the undo itself
  };
  for (const auto& c : cases) {
    MenuRun run(c.script);
    SheetCell(run.sheet(), 0, 0) = c.undoCode;
    run.RunToScriptEnd();
    EXPECT_TRUE(MenuOffersUndo(run.t.screen(), c.undoShown)) << c.script;
    EXPECT_EQ(run.t.program.state.helpContext, 15);
  }
}

TEST(GlobalOperationsMenu, PercentThenUndoThroughTheMenuRestoresTheWorksheet) {
  MenuRun run("A<Down><Enter><Down><Down><Down><Down><Enter><Esc>");
  const TextScreen before = run.t.screen();
  GlobalOperations(run.t.program);
  EXPECT_TRUE(NearlyEqual(ValuesOf(run.sheet()), kGrid));
  EXPECT_EQ(SheetCell(run.sheet(), 0, 1), 20);  // the divisors of area 2 were used
  EXPECT_FALSE(CanUndo(run.sheet()));
  EXPECT_TRUE(run.t.backend.finished());
  EXPECT_EQ(run.t.program.screenStack.pointer, 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(RowText(run.t.screen(), r), RowText(before, r)) << r;
}

// Opened below the main menu, the Worksheet Menu and the Manipulation Menu, three screens are
// saved already: the menu gives its own back before the pick list saves one more, so the
// screen stack never runs out (which would play the warning tune).
TEST(GlobalOperationsMenu, ThreeScreensDeepThePickListStillFindsRoomOnTheStack) {
  MenuRun run("A<Down><Enter><Esc>");
  ScreenStack& stack = run.t.program.screenStack;
  for (int i = 0; i < 3; ++i) PushScreen(run.t.machine(), stack);
  GlobalOperations(run.t.program);
  EXPECT_TRUE(run.t.machine().speaker.log.empty());
  EXPECT_EQ(stack.pointer, 3 * kScreenWords);
  EXPECT_EQ(SheetCell(run.sheet(), 2, 1), 100);
}

TEST(GlobalOperationsMenu, AnEmptyReplacementAnswerWritesZeroIntoBlankCells) {
  MenuRun run("N<Enter><Esc>");
  SheetCell(run.sheet(), 0, 0) = kUndoAreaPercent;
  GlobalOperations(run.t.program);
  EXPECT_EQ(ValuesOf(run.sheet()), (Grid{{10, 0, 0}, {20, 5, 4}, {-40, 10, 8}}));
  EXPECT_FALSE(CanUndo(run.sheet()));
}

// Esc at the prompt goes back as on every prompt: the blank cells stay blank.
TEST(GlobalOperationsMenu, EscAtTheReplacementPromptChangesNothing) {
  MenuRun run("N<Esc><Esc>");
  SheetCell(run.sheet(), 0, 0) = kUndoAreaPercent;
  const Grid before = ValuesOf(run.sheet());
  GlobalOperations(run.t.program);
  EXPECT_EQ(ValuesOf(run.sheet()), before);
  EXPECT_TRUE(CanUndo(run.sheet()));
}

TEST(GlobalOperationsMenu, TheReplacementPromptInBothLanguages) {
  for (const bool english : {true, false}) {
    MenuRun run("N");
    run.t.program.state.uiEnglish = english;
    run.RunToScriptEnd();
    const std::string row = ScreenRowText(run.t.screen(), 15);
    const std::string prompt =
        english ? "Replacement value (def.=0): " : "Valeur de remplacement (déf.=0): ";
    EXPECT_NE(row.find(prompt), std::string::npos) << row;
  }
}

// The pick list's title while it is open, and the message after it is left without a choice.
TEST(GlobalOperationsMenu, BaseListsAndTheirMessageWhenNothingIsChosen) {
  const struct {
    bool english;
    const char* key;
    const char* title;
    const char* message;
  } cases[] = {
      {true, "A", "Select area to use as base for %", "No region was selected as base for %"},
      {false, "g", "Choisir la région qui servira de base au %", "Aucune région n'a été choisie"},
      {true, "C", "Select category to use as base forr %",
       "No category was selected as base for %"},
      {false, "c", "Choix de la caractéristique devant servir de base au %",
       "Aucune caractéristique n'a été choisie"},
  };
  for (const auto& c : cases) {
    MenuRun inList(c.key);
    inList.t.program.state.uiEnglish = c.english;
    inList.RunToScriptEnd();
    EXPECT_NE(ScreenText(inList.t.screen()).find(c.title), std::string::npos) << c.title;

    MenuRun left((std::string(c.key) + "<Esc>").c_str());
    left.t.program.state.uiEnglish = c.english;
    left.RunToScriptEnd();
    EXPECT_NE(ScreenRowText(left.t.screen(), 25).find(c.message), std::string::npos) << c.message;
    EXPECT_EQ(ValuesOf(left.sheet()), kGrid);
  }
}

// With every row deleted there is no area to offer: the list would show empty label slots.
TEST(GlobalOperationsMenu, AWorksheetWithoutRowsOffersNoBaseArea) {
  MenuRun run("A");
  run.sheet().rowCount = 0;
  run.RunToScriptEnd();
  EXPECT_TRUE(MenuOffersUndo(run.t.screen(), false));
  EXPECT_NE(ScreenRowText(run.t.screen(), 25).find("No region was selected as base for %"),
            std::string::npos);
}

}  // namespace
}  // namespace tbx
