/*
 * Runs the full-screen pick list from scripted keys and checks the rows and colours it draws, the
 * value it returns and the marks it leaves. Marking and SingleChoice build the two kinds of
 * request: one changes the caller's array of marks and returns a count, the other returns the
 * chosen entry or 0. A script that runs out while the list waits throws, and the list stays on the
 * screen to be read; a script that ends the list gives a result, and the earlier screen comes
 * back. Entries count from 1, and element 0 of the marks is a summary.
 */
#include "ui/pick_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "machine/cp437.h"
#include "host/screen_dump.h"
#include "support/forwarding_backend.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Pairs of foreground and background. BarRow finds the bar by its colour alone, so kBar has to
// differ from the other two.
const CellColour kBar{0, 7};
const CellColour kText{2, 0};
const CellColour kCode{3, 0};

// Entries "Area 01".."Area nn" (element 0 unused), with some replaced for searches.
std::vector<std::string> Areas(int count, std::vector<std::pair<int, std::string>> named = {}) {
  // With count + 1 elements the entry numbers are also the indices. The added zero keeps entries 1
  // to 9 as wide as 10 to 99, and a replaced entry must not lie above count.
  std::vector<std::string> items(count + 1);
  for (int e = 1; e <= count; ++e) items[e] = (e < 10 ? "Area 0" : "Area ") + std::to_string(e);
  for (auto& [entry, text] : named) items[entry] = Cp437(text);
  return items;
}

// A box character takes several bytes in UTF-8, so the string constructor that repeats one char
// cannot make a line of them; names of keys are repeated this way too.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A window row as it reads on the screen: box side, mark field, entry, blanks, box side.
std::string WindowRow(const std::string& mark, const std::string& entry) {
  std::string inside = mark + entry;
  // resize counts bytes, so mark and entry have to be plain ASCII here. It pads to the 78 cells
  // between the sides and would cut a longer text.
  inside.resize(78, ' ');
  return "│" + inside + "│";
}

// The request keeps addresses, so items and marks have to outlive it. marks needs as many elements
// as items, element 0 included.
PickListRequest Marking(const std::vector<std::string>& items, std::vector<int16_t>& marks,
                        int16_t markBit = 1) {
  return {.items = &items,
          .marks = &marks,
          .markBit = markBit,
          .titleEnglish = "Pick",
          .titleFrench = "Choix"};
}

// Without marks the list is a single choice; a start of -1 begins on entry 1.
PickListRequest SingleChoice(const std::vector<std::string>& items, int16_t start) {
  return {.items = &items, .titleEnglish = "Pick", .titleFrench = "Choix", .choice = start};
}

// Runs the list until its key script is used up; the screen then shows the list as it waits.
void RunUntilScriptEnds(TestProgram& t, const PickListRequest& request) {
  EXPECT_THROW(PickList(UiOf(t.program), request), ScriptEnded);
}

// The window row (screen row - 2) whose entry text carries the cursor bar, or -1.
int BarRow(const TextScreen& screen) {
  // Column 1 is the box side and columns 2 and 3 are the mark field, so the entry text starts in
  // column 4. Row 2 holds the first entry in view and gives 0.
  for (int row = 2; row <= screen.rows; ++row)
    if (AttrAt(screen, row, 4) == kBar) return row - 2;
  return -1;
}

// Hands every wait on to the script, first letting the test look at the screen (or mark it)
// as the list stands before the key of that wait.
struct WatchingBackend : ForwardingBackend {
  std::function<void(Machine&, int)> atWait;  // waits numbered from 0
  int waits = 0;
  WatchingBackend(HeadlessBackend& script, std::function<void(Machine&, int)> f)
      : ForwardingBackend(script), atWait(std::move(f)) {}
  void WaitForInput(Machine& m, int timeoutMs) override {
    // The callback runs before the wait is handed on, so wait n sees the screen after n keys, and
    // wait 0 the list as first drawn.
    atWait(m, waits++);
    inner.WaitForInput(m, timeoutMs);
  }
};

TEST(PickList, ShortListLayout) {
  TestProgram t("");
  std::vector<std::string> items = Areas(5);
  items[2] = std::string(90, 'x');  // longer than the 75 characters an entry shows
  std::vector<int16_t> marks(6);
  RunUntilScriptEnds(t, Marking(items, marks));
  const TextScreen& s = t.screen();
  // Five entries take rows 2 to 6, so the lower edge is row 7, the hint row 8 and the search line
  // row 9. The heading row adds up to the full width: 1 + 35 + 6 + 37 + 1 = 80.
  EXPECT_TRUE(ScreenRowsAre(
      s, 1,
      {
          "┌" + Repeat("─", 35) + "┤Pick├" + Repeat("─", 37) + "┐",
          WindowRow("  ", "Area 01"),
          WindowRow("  ", std::string(75, 'x')),
          WindowRow("  ", "Area 03"),
          WindowRow("  ", "Area 04"),
          WindowRow("  ", "Area 05"),
          "└" + Repeat("─", 78) + "┘",
          "↑↓ SPACE: mark, Del: unmark all, RETURN: proceed             # Selected: 0",
          "==>",
      }));
  EXPECT_TRUE(ScreenRowIs(s, 25, std::string(35, ' ') + "F1 = Help"));
  EXPECT_TRUE(AttrIs(s, 1, 1, 36, {4, 0}));
  EXPECT_TRUE(AttrIs(s, 1, 37, 37, {4, 0}));
  EXPECT_TRUE(AttrIs(s, 1, 38, 41, {3, 0}));
  EXPECT_TRUE(AttrIs(s, 1, 42, 80, {4, 0}));
  EXPECT_TRUE(AttrIs(s, 7, 1, 80, {4, 0}));
  EXPECT_TRUE(AttrIs(s, 2, 2, 3, {14, 0}));
  EXPECT_TRUE(AttrIs(s, 2, 4, 10, kBar));  // no code column: the whole text in the bar
  EXPECT_TRUE(AttrIs(s, 3, 4, 79, kText));
  EXPECT_TRUE(AttrIs(s, 8, 1, 48, {3, 0}));
  EXPECT_TRUE(AttrIs(s, 8, 62, 72, {7, 0}));
  // The number has a field of its own, columns 73 to 79, and its colour runs on over the blanks
  // after the digit.
  EXPECT_TRUE(AttrIs(s, 8, 73, 79, {6, 0}));
  EXPECT_TRUE(AttrIs(s, 9, 1, 3, {15, 0}));
  EXPECT_TRUE(AttrIs(s, 25, 36, 37, {11, 0}));
  EXPECT_TRUE(AttrIs(s, 25, 38, 44, {3, 0}));
  EXPECT_FALSE(s.cursorVisible);
}

// Five entries are fewer than the 20 rows of the window, so there is no next page and the bar
// stays on entry 1; in a list of 50 the same key goes to entry 21.
TEST(PickList, PageDownInAListThatFitsTheWindowMovesNothing) {
  std::vector<std::string> items = Areas(5);
  std::vector<int16_t> marks(6);
  TestProgram before("");
  RunUntilScriptEnds(before, Marking(items, marks));
  TestProgram after("<PgDn>");
  RunUntilScriptEnds(after, Marking(items, marks));
  EXPECT_EQ(after.screen().cells, before.screen().cells);
}

TEST(PickList, HintsInBothLanguages) {
  struct Case {
    bool english, marking;
    std::string heading, hint, help;
  } cases[] = {
      {true, false, "┤Pick├", "↑↓ SPACE or RETURN to select item", "F1 = Help"},
      {false, true, "┤Choix├",
       "↑↓ ESPACE: choisir, Del: effacer tout, RETOUR: effectuer    Nbre choisis: 0", "F1 = Aide"},
      {false, false, "┤Choix├", "↑↓ ESPACE ou RETOUR pour choisir un item", "F1 = Aide"},
  };
  std::vector<std::string> items = Areas(3);
  std::vector<int16_t> marks(4);
  for (const Case& c : cases) {
    TestProgram t("");
    t.program.state.uiEnglish = c.english;
    RunUntilScriptEnds(t, c.marking ? Marking(items, marks) : SingleChoice(items, -1));
    // The two titles differ in length, which shifts the line pieces around them, so only the
    // heading itself is looked for.
    EXPECT_NE(ScreenRowText(t.screen(), 1).find(c.heading), std::string::npos) << c.heading;
    EXPECT_TRUE(ScreenRowIs(t.screen(), 6, c.hint));
    EXPECT_TRUE(ScreenRowIs(t.screen(), 25, std::string(35, ' ') + c.help));
  }
}

// The rows that stay in view move by one line and keep whatever they held; only the row that
// comes into view is drawn, and the row the cursor leaves loses its bar.
TEST(PickList, OneRowPastTheWindowScrollsByOneLine) {
  // The window shows 20 entries in rows 2 to 21. Nineteen Downs bring the bar to entry 20 in row
  // 21, and the twentieth scrolls entry 21 in. End shows 81 to 100; nineteen Ups then reach entry
  // 81 in row 2, and one more brings 80 in.
  struct Case {
    const char* name;
    std::string keys;
    int waitBeforeLastKey;
    int step;  // +1 Down, -1 Up
    int leftEntry, enteringEntry;
  } cases[] = {
      {"down from entry 20", Repeat("<Down>", 20), 19, 1, 20, 21},
      {"up from entry 81", "<End>" + Repeat("<Up>", 20), 20, -1, 81, 80},
  };
  std::vector<std::string> items = Areas(100);
  for (const Case& c : cases) {
    TestProgram t(c.keys);
    TextScreen before;
    WatchingBackend watcher(t.backend, [&](Machine& m, int wait) {
      if (wait != c.waitBeforeLastKey) return;
      // The list knows nothing of this text, so a row that is merely moved still has it afterwards
      // and a row drawn anew has lost it. It is written once, just before the key that scrolls.
      for (int row = 2; row <= 21; ++row) WriteAt(m.screen, row, 70, "stay", 7);
      before = m.screen;
    });
    t.machine().backend = &watcher;
    std::vector<int16_t> marks(101);
    RunUntilScriptEnds(t, Marking(items, marks));
    const TextScreen& after = t.screen();
    const int enteringRow = c.step > 0 ? 21 : 2;
    const int leftRow = c.step > 0 ? 20 : 3;
    for (int row = 2; row <= 21; ++row) {
      if (row == enteringRow || row == leftRow) continue;
      // After Down, row 5 holds what row 6 held; after Up, what row 4 held. Skipping the two rows
      // drawn anew also keeps row + step inside the window.
      EXPECT_EQ(RowText(after, row), RowText(before, row + c.step)) << c.name << " row " << row;
    }
    EXPECT_TRUE(ScreenRowIs(after, leftRow, WindowRow("  ", items[c.leftEntry]))) << c.name;
    EXPECT_TRUE(AttrIs(after, leftRow, 4, 10, kText)) << c.name;
    std::string entering = WindowRow("  ", items[c.enteringEntry]);
    EXPECT_TRUE(ScreenRowIs(after, enteringRow, entering)) << c.name;
    EXPECT_TRUE(AttrIs(after, enteringRow, 4, 10, kBar)) << c.name;
  }
}

TEST(PickList, SingleChoiceStartedPastTheFirstWindow) {
  TestProgram t("");
  std::vector<std::string> items = Areas(32);
  RunUntilScriptEnds(t, SingleChoice(items, 30));
  // The window does not run past the end: with 32 entries its last position starts at 32 - 20 + 1
  // = 13, and entry 30 is 17 rows further down, in screen row 19.
  EXPECT_TRUE(ScreenRowIs(t.screen(), 2, WindowRow("  ", "Area 13")));
  EXPECT_EQ(BarRow(t.screen()), 17);
  EXPECT_TRUE(ScreenRowIs(t.screen(), 19, WindowRow("  ", "Area 30")));
}

TEST(PickList, FoundEntryNearTheEndFillsTheLastWindow) {
  TestProgram t("oNT<Enter>");
  // The search ignores case, matches inside an entry and begins after the current one, so from
  // Ontario in 7 it goes on to Vermont in 40. The last window starts at 50 - 20 + 1 = 31, which
  // puts the bar at 40 - 31 = 9.
  std::vector<std::string> items = Areas(50, {{7, "Ontario"}, {40, "Vermont"}});
  RunUntilScriptEnds(t, SingleChoice(items, 7));
  EXPECT_TRUE(ScreenRowIs(t.screen(), 2, WindowRow("  ", "Area 31")));
  EXPECT_EQ(BarRow(t.screen()), 9);
  EXPECT_TRUE(ScreenRowIs(t.screen(), 24, "==>"));  // the typed text is gone
}

TEST(PickList, SingleChoiceResults) {
  struct Case {
    const char* keys;
    int16_t start;
    int16_t chosen;
  } cases[] = {
      {"<Enter>", -1, 1},
      {"<Space>", 30, 30},
      {"<Click>", 12, 12},  // the left button chooses
      {"<Esc>", 30, 0},
      {"<RClick>", 30, 0},
      {"oNT<Enter><Enter>", 7, 40},
      {"oNT<Enter><F3><Enter>", 7, 7},  // the search wraps round to entry 7
      {"xy<BS><BS>ont<Enter><Enter>", 7, 40},
      {"oNT<Esc><Enter>", 7, 7},              // Esc first only drops the typed text
      {"zzz<Enter><F3><Down><Enter>", 7, 8},  // nothing found, nothing remembered
      {"ont<Enter>zzz<Enter><F3><Enter>", 7, 40},
      {"new b<Enter><Enter>", 7, 12},  // a blank typed into the search text
      {"<Up><Down><Down><Enter>", -1, 3},
      {"<PgDn><Enter>", -1, 21},
      {"<PgDn><PgDn><Enter>", -1, 31},
      {"<PgUp><Enter>", 45, 25},
      {"<Home><Enter>", 45, 1},
      {"<End><Enter>", 3, 50},
      {"<Enter>", 99, 50},  // a start past the end starts on the last entry
  };
  // Two entries contain "ont", so a first search from 7 finds 40. Two PgDn from entry 1 give 21
  // and then 31, not 41, because the last window starts at 31. Space chooses only while no search
  // text has been typed; after "new" it is part of the text.
  std::vector<std::string> items =
      Areas(50, {{7, "Ontario"}, {12, "New Brunswick"}, {40, "Vermont"}});
  for (const Case& c : cases) {
    TestProgram t(c.keys);
    EXPECT_EQ(PickList(UiOf(t.program), SingleChoice(items, c.start)), c.chosen) << c.keys;
  }
}

TEST(PickList, MarkingResults) {
  struct Case {
    const char* name;
    const char* keys;
    int16_t markBit;
    // With a bit as markBit, element 0 carries that bit while something is marked; with -1 it
    // holds the count, and marked entries hold -1. In the first case, bit 4 turns entry 1 from 2
    // into 6, Space moves on, entry 2 goes from 0 to 4, and element 0 from 2 to 6.
    std::vector<int16_t> marksBefore, marksAfter;
    // The value returned is the count of marks, after Esc too, unlike a single choice, where Esc
    // gives 0.
    int16_t marked;
  } cases[] = {
      {"marks keep the other lists' bits",
       "<Space><Space><Enter>",
       4,
       {2, 2, 0, 2, 0, 0},
       {6, 6, 4, 2, 0, 0},
       2},
      {"unmarking the last mark clears the summary bit",
       "<Space><Up><Space><Enter>",
       4,
       {2, 0, 0, 0, 0, 0},
       {2, 0, 0, 0, 0, 0},
       0},
      {"the last entry toggles in place",
       "<End><Space><Space><Space><Enter>",
       1,
       {0, 0, 0, 0, 0, 0},
       {1, 0, 0, 0, 0, 1},
       1},
      {"left click marks", "<Click><Click><Enter>", 1, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, 2},
      {"whole-element marks count in element 0",
       "<Space><Space><Enter>",
       -1,
       {0, 0, 0, 0, 0, 0},
       {2, -1, -1, 0, 0, 0},
       2},
      {"marks made before are counted",
       "<Down><Space><Enter>",
       2,
       {2, 0, 0, 2, 0, 2},
       {2, 0, 2, 2, 0, 2},
       3},
      {"no summary bit: earlier marks are not counted",
       "<Enter>",
       2,
       {0, 0, 0, 2, 0, 2},
       {0, 0, 0, 2, 0, 2},
       0},
      {"whole-element count taken from element 0",
       "<Enter>",
       -1,
       {3, -1, -1, -1, 0, 0},
       {3, -1, -1, -1, 0, 0},
       3},
      {"Ins marks every entry", "<Ins><Enter>", 8, {1, 1, 0, 0, 0, 0}, {9, 9, 8, 8, 8, 8}, 5},
      {"Del unmarks only this list", "<Del><Enter>", 8, {9, 9, 8, 1, 0, 8}, {1, 1, 0, 1, 0, 0}, 0},
      {"Del with whole elements clears element 0 too",
       "<Del><Esc>",
       -1,
       {2, -1, 0, -1, 0, 0},
       {0, 0, 0, 0, 0, 0},
       0},
      {"Esc keeps the marks made",
       "<Space><Space><Esc>",
       1,
       {0, 0, 0, 0, 0, 0},
       {1, 1, 1, 0, 0, 0},
       2},
      {"a blank typed into the search text marks nothing",
       "x<Space><Esc><Enter>",
       1,
       {0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0},
       0},
  };
  std::vector<std::string> items = Areas(5);
  for (const Case& c : cases) {
    TestProgram t(c.keys);
    std::vector<int16_t> marks = c.marksBefore;
    EXPECT_EQ(PickList(UiOf(t.program), Marking(items, marks, c.markBit)), c.marked) << c.name;
    EXPECT_EQ(marks, c.marksAfter) << c.name;
  }
}

TEST(PickList, CountGivenOrTakenFromTheItems) {
  std::vector<std::string> items = Areas(5);
  // A count of 0 takes the number from the items, leaving out element 0, here 5. A count of 3
  // makes entry 3 the last, so End and Space mark it although more items follow.
  for (int16_t count : {0, 3}) {
    TestProgram t("<End><Space><Enter>");
    std::vector<int16_t> marks(6);
    PickListRequest request = Marking(items, marks);
    request.count = count;
    EXPECT_EQ(PickList(UiOf(t.program), request), 1);
    EXPECT_EQ(marks[count == 0 ? 5 : 3], 1) << count;
    EXPECT_TRUE(ScreenRowIs(t.screen(), 1, "")) << count;  // the screen is given back
  }
}

TEST(PickList, MarksAndCountShowAsTheyChange) {
  TestProgram t("<Space><Space><Up>");
  std::vector<std::string> items = Areas(5);
  std::vector<int16_t> marks(6);
  RunUntilScriptEnds(t, Marking(items, marks));
  EXPECT_TRUE(ScreenRowsAre(
      t.screen(), 2,
      {WindowRow("# ", "Area 01"), WindowRow("# ", "Area 02"), WindowRow("  ", "Area 03")}));
  // Each Space moves the bar on, so two of them lead to entry 3; Up brings it back to entry 2,
  // which is index 1.
  EXPECT_EQ(BarRow(t.screen()), 1);
  EXPECT_TRUE(ScreenRowIs(
      t.screen(), 8, "↑↓ SPACE: mark, Del: unmark all, RETURN: proceed             # Selected: 2"));
}

TEST(PickList, SearchTextEcho) {
  struct Case {
    // An underscore follows the typed text and goes away with it on Esc. The text stops at 60
    // characters, so the 61st q is not taken.
    std::string keys, echo;
  } cases[] = {
      {"abc", "==> abc_"},
      {"abc<BS>", "==> ab_"},
      {"x<Space>", "==> x _"},
      {"abc<Esc>", "==>"},
      {"aß", "==> a_"},  // beyond character 167
      {std::string(61, 'q'), "==> " + std::string(60, 'q') + "_"},
  };
  std::vector<std::string> items = Areas(5);
  for (const Case& c : cases) {
    TestProgram t(c.keys);
    std::vector<int16_t> marks(6);
    RunUntilScriptEnds(t, Marking(items, marks));
    EXPECT_TRUE(ScreenRowIs(t.screen(), 9, c.echo)) << c.keys;
    // The count stays 0 even where a blank was typed, since after the x it belongs to the search
    // text and marks nothing.
    EXPECT_TRUE(
        ScreenRowIs(t.screen(), 8,
                    "↑↓ SPACE: mark, Del: unmark all, RETURN: proceed             # Selected: 0"));
  }
}

TEST(PickList, FailedSearchBeepsAndKeepsTheView) {
  // The view keys run alone to give the expected screen; with the search keys added the list has
  // to end on the same one, its search line empty again. One tone is expected even when F3
  // follows, because a failed pattern is not kept and F3 then does nothing. In the last case a
  // kept "ont" would move the bar to entry 50.
  struct Case {
    std::string view, search;
  } cases[] = {
      {"<Down><Down>", "zzz<Enter>"},
      {"<Down><Down>", "zzz<Enter><F3>"},
      {"ont<Enter><Home>", "zzz<Enter><F3>"},  // the pattern found before is forgotten
  };
  std::vector<std::string> items = Areas(100, {{50, "Ontario"}});
  std::vector<int16_t> marks(101);
  for (const Case& c : cases) {
    TestProgram before(c.view);
    RunUntilScriptEnds(before, Marking(items, marks));
    TestProgram t(c.view + c.search);
    RunUntilScriptEnds(t, Marking(items, marks));
    EXPECT_EQ(t.screen().cells, before.screen().cells) << c.view + c.search;
    ASSERT_EQ(t.machine().speaker.log.size(), 1u) << c.view + c.search;
    EXPECT_EQ(t.machine().speaker.log[0].frequency, 100);
  }
}

TEST(PickList, OldFormatEntriesShowTheirCodeInColour5) {
  TestProgram t("");
  // The literal is split after \xFF because the C that follows is a hexadecimal digit and would be
  // read as part of the escape. This character in front of the text is what sets the entry apart
  // and gives its code colour 5.
  std::vector<std::string> items = {"", "CENSUS91 Census 1991",
                                    "CENSUS86 \xFF"
                                    "Census 1986",
                                    "LABOUR91 Labour 1991"};
  PickListRequest request = SingleChoice(items, -1);
  // Eight code characters from column 4 on fill columns 4 to 11, hence the change of colour at
  // column 12 below.
  request.codeColumns = 8;
  RunUntilScriptEnds(t, request);
  const TextScreen& s = t.screen();
  EXPECT_TRUE(AttrIs(s, 2, 4, 11, kBar));
  EXPECT_TRUE(AttrIs(s, 2, 12, 79, kText));  // with a code column the bar covers only the code
  EXPECT_TRUE(AttrIs(s, 3, 4, 11, {5, 0}));
  EXPECT_TRUE(AttrIs(s, 3, 12, 79, kText));
  EXPECT_TRUE(AttrIs(s, 4, 4, 11, kCode));
  EXPECT_TRUE(AttrIs(s, 4, 12, 79, kText));
}

TEST(PickList, TallLayoutOnVga) {
  struct Case {
    int count;
    int lastBoxRow;
  } cases[] = {{30, 25}, {5, 7}};
  // Mode 12 gives 28 rows and a window of 23 entries: with 30 entries the lower edge is row 25,
  // and hint, search line and help take rows 26, 27 and 28. A list of five still ends at row 7,
  // but its help line stays in row 28.
  for (const Case& c : cases) {
    TestProgram t("");
    t.program.state.screenMode = 12;
    std::vector<std::string> items = Areas(c.count);
    RunUntilScriptEnds(t, SingleChoice(items, -1));
    const TextScreen& s = t.screen();
    EXPECT_EQ(s.rows, 28);
    // Entry n of an unscrolled list is in row n + 1, so the row above the lower edge shows entry
    // 23 of 30, or entry 5 of 5.
    EXPECT_TRUE(ScreenRowIs(s, c.lastBoxRow - 1, WindowRow("  ", items[c.lastBoxRow - 2])));
    EXPECT_TRUE(ScreenRowIs(s, c.lastBoxRow, "└" + Repeat("─", 78) + "┘"));
    EXPECT_TRUE(ScreenRowIs(s, c.lastBoxRow + 1, "↑↓ SPACE or RETURN to select item"));
    EXPECT_TRUE(ScreenRowIs(s, c.lastBoxRow + 2, "==>"));
    EXPECT_TRUE(ScreenRowIs(s, 28, std::string(35, ' ') + "F1 = Help"));
  }
}

TEST(PickList, GivesTheScreenBackAsItWas) {
  TestProgram t("<Down><Enter>");
  t.program.state.screenMode = 12;
  WriteAt(t.screen(), 3, 5, "underneath", MakeAttr(14, 1));
  // These colours differ from the 7 and 0 expected at the end: the cells come back as they were,
  // but the drawing colours are reset and not restored.
  SetColour(t.screen(), 14, 1);
  const TextScreen before = t.screen();
  std::vector<std::string> items = Areas(30);
  EXPECT_EQ(PickList(UiOf(t.program), SingleChoice(items, -1)), 2);
  const TextScreen& s = t.screen();
  EXPECT_EQ(s.rows, 25);
  EXPECT_EQ(s.cells, before.cells);
  EXPECT_TRUE(s.cursorVisible);
  EXPECT_EQ(s.foreground, 7);
  EXPECT_EQ(s.background, 0);
  // A pointer of 0 shows that nothing saved for the list is left on the stack.
  EXPECT_EQ(t.program.screenStack.pointer, 0);
}

TEST(PickList, EmptyListChoosesNothing) {
  // Element 0 alone makes a list of no entries, and Space then gives 0, the same result as Esc.
  std::vector<std::string> items(1);
  TestProgram single("<Space>");
  EXPECT_EQ(PickList(UiOf(single.program), SingleChoice(items, -1)), 0);
  TestProgram marking("<Space><Ins><Down><Enter>");
  // A single element leaves no room for an entry's mark, so Space and Ins must not write past it,
  // and element 0 gets no summary bit either.
  std::vector<int16_t> marks(1);
  EXPECT_EQ(PickList(UiOf(marking.program), Marking(items, marks)), 0);
  EXPECT_EQ(marks, std::vector<int16_t>{0});
}

}  // namespace
}  // namespace tbx
