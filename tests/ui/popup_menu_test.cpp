/*
 * Checks the popup menu by playing scripted keys into it and then reading the returned result and
 * the text screen. Each test builds a TestProgram from a key script, takes or changes a Menu and
 * hands both to RunMenu, which fills the structures PopupMenu wants. Screen rows and columns count
 * from 1, items from 0. A script that runs out while the menu still waits throws ScriptEnded, and
 * some tests use this to look at a menu that is still open.
 */
#include "ui/popup_menu.h"

#include <gtest/gtest.h>

#include "machine/cp437.h"
#include "host/headless_backend.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// The defaults let a test give just the items and hot letters, as in Menu{{"Return"}, "R"}. The
// fields must keep this order, since the tests fill them by position.
struct Menu {
  std::vector<std::string> items;
  std::string hotLetters;
  int current = 0;
  // Row and column place the frame's top left corner, so the items start one row below and one
  // column in. Tests of menu bar popups set row 2 instead.
  int row = 8;
  int col = 10;
  std::string title = "Menu";
};

PopupMenuResult RunMenu(TestProgram& t, const Menu& menu, std::string& message) {
  const MenuTexts texts{Cp437(menu.title), menu.hotLetters, menu.items};
  const MenuPlace place{static_cast<int16_t>(menu.current), static_cast<int16_t>(menu.row),
                        static_cast<int16_t>(menu.col), 3};
  return PopupMenu(UiOf(t.program), texts, place, message);
}

PopupMenuResult RunMenu(TestProgram& t, const Menu& menu) {
  std::string message;
  return RunMenu(t, menu, message);
}

// The longest item has 19 characters, so at the default place the frame covers columns 10 to 30
// and rows 8 to 12. The column numbers in the tests below follow from this.
const Menu kThree{{"Return to Main Menu", "Output to File", "Worksheet"}, "ROW"};

TEST(PopupMenu, DrawsTheBoxWithTitleHotLettersAndHighlight) {
  TestProgram t("<Down><Enter>");
  t.program.state.screenMode = 9;
  Menu menu = kThree;
  menu.hotLetters = "RtW";  // "t" shows at its own lower-case place, not at the capital T
  ASSERT_EQ(RunMenu(t, menu).chosen, 1);
  EXPECT_TRUE(ScreenRowsAre(t.screen(), 8,
                            {"         ┌──────╢Menu╟───────┐", "         │Return to Main Menu│",
                             "         │Output to File     │", "         │Worksheet          │",
                             "         └───────────────────┘"}));
  EXPECT_TRUE(AttrIs(t.screen(), 8, 10, 30, {0, 3}));
  EXPECT_TRUE(AttrIs(t.screen(), 9, 12, 29, {0, 3}));
  EXPECT_EQ(AttrAt(t.screen(), 9, 11), (CellColour{14, 3}));   // R of the item left behind
  EXPECT_TRUE(AttrIs(t.screen(), 10, 11, 12, {15, 0}));        // the highlight
  // "Output" starts in column 11, so its first "t" is in 13. Hot letters keep foreground 14 but
  // take the highlight's background 0.
  EXPECT_EQ(AttrAt(t.screen(), 10, 13), (CellColour{14, 0}));  // "t" of "Output"
  EXPECT_TRUE(AttrIs(t.screen(), 10, 14, 29, {15, 0}));
  EXPECT_EQ(AttrAt(t.screen(), 10, 30), (CellColour{0, 3}));
  EXPECT_EQ(AttrAt(t.screen(), 11, 11), (CellColour{14, 3}));
  EXPECT_TRUE(t.screen().cursorVisible);
}

TEST(PopupMenu, TitleWiderThanItemsSetsTheWidth) {
  TestProgram t("<Enter>");
  Menu menu{{"Ab", "Cd"}, ""};
  menu.title = "A long title";
  RunMenu(t, menu);
  EXPECT_TRUE(ScreenRowsAre(t.screen(), 8,
                            {"         ┌╢A long title╟┐", "         │Ab            │",
                             "         │Cd            │", "         └──────────────┘"}));
}

TEST(PopupMenu, MonochromeRunsInBlackOnGrey) {
  TestProgram t("<Enter>");
  t.program.state.screenMode = 0;
  RunMenu(t, kThree);
  EXPECT_TRUE(AttrIs(t.screen(), 8, 10, 30, {0, 7}));
  EXPECT_EQ(AttrAt(t.screen(), 10, 11), (CellColour{14, 7}));
}

// A move past either end leaves the highlight where it is, so Down three times from item 0 stops
// at item 2. Space chooses as Enter does, and lastKey stays empty for a choice.
TEST(PopupMenu, MovesWithoutWrapping) {
  struct Case {
    const char* script;
    int current;
    int chosen;
  } cases[] = {
      {"<Up><Enter>", 0, 0},           {"<Down><Enter>", 2, 2}, {"<Down><Down><Down><Enter>", 0, 2},
      {"<Down><Up><Space>", 1, 1},     {"<Enter>", 7, 0},  // beyond the last item: item 0
      {"<Mouse 0 30 0><Click>", 0, 1},  // the mouse moves and clicks as Down and Enter
  };
  for (const Case& c : cases) {
    TestProgram t(c.script);
    Menu menu = kThree;
    menu.current = c.current;
    PopupMenuResult r = RunMenu(t, menu);
    EXPECT_EQ(r.chosen, c.chosen) << c.script;
    EXPECT_FALSE(r.escaped) << c.script;
    EXPECT_EQ(r.lastKey, "") << c.script;
  }
}

TEST(PopupMenu, OneItemMenuIgnoresTheArrows) {
  TestProgram t("<Up><Down><Enter>");
  EXPECT_EQ(RunMenu(t, Menu{{"Return"}, "R"}).chosen, 0);
  EXPECT_TRUE(t.backend.finished());
}

TEST(PopupMenu, HotLettersMatchEitherCase) {
  struct Case {
    const char* hotLetters;
    const char* script;
    int chosen;
  } cases[] = {
      {"ROW", "w", 2},     {"ROW", "O", 1},
      {"row", "W", 2},     {"ROWX", "x<Enter>", 0},  // a letter beyond the items is no item
      {"", "o<Enter>", 0},                           // no hot letters at all
  };
  for (const Case& c : cases) {
    TestProgram t(c.script);
    Menu menu = kThree;
    menu.hotLetters = c.hotLetters;
    EXPECT_EQ(RunMenu(t, menu).chosen, c.chosen) << c.hotLetters << " " << c.script;
    // If "x" had closed the menu in the "ROWX" case, the Enter after it would be left unread and
    // this would fail.
    EXPECT_TRUE(t.backend.finished()) << c.script;
  }
}

TEST(PopupMenu, HotLetterMovesTheHighlightBeforeReturning) {
  TestProgram t("w");
  t.program.state.screenMode = 12;
  RunMenu(t, kThree);
  EXPECT_TRUE(AttrIs(t.screen(), 11, 12, 29, {15, 0}));
  EXPECT_TRUE(AttrIs(t.screen(), 9, 12, 29, {0, 3}));
}

// From item 1, Down moves to item 2. Esc reports the highlighted item too, so a caller has to look
// at escaped before it uses chosen.
TEST(PopupMenu, EscReturnsTheHighlightedItem) {
  TestProgram t("<Down><Esc>");
  Menu menu = kThree;
  menu.current = 1;
  PopupMenuResult r = RunMenu(t, menu);
  EXPECT_TRUE(r.escaped);
  EXPECT_EQ(r.chosen, 2);
}

// The same keys and items run twice with just the row changed. On row 2 the key closes the menu
// with chosen -1 and its code in lastKey; on row 8 it is ignored, and Down and Enter go on to
// choose item 1.
TEST(PopupMenu, BarKeysLeaveOnlyAMenuBarPopup) {
  struct Case {
    const char* script;
    uint8_t scan;
  } cases[] = {{"<Left>", scan::kLeft},
               {"<Right>", scan::kRight},
               {"<A-e>", scan::kAltE},
               {"<A-m>", scan::kAltM},
               {"<A-h>", scan::kAltH}};  // help first, then left
  for (const Case& c : cases) {
    TestProgram bar(c.script);
    Menu menu = kThree;
    menu.row = 2;
    PopupMenuResult r = RunMenu(bar, menu);
    EXPECT_EQ(r.lastKey, ExtendedKey(c.scan)) << c.script;
    EXPECT_EQ(r.chosen, -1) << c.script;
    EXPECT_FALSE(r.escaped) << c.script;

    TestProgram submenu(std::string(c.script) + "<Down><Enter>");
    PopupMenuResult s = RunMenu(submenu, kThree);
    EXPECT_EQ(s.lastKey, "") << c.script;
    EXPECT_EQ(s.chosen, 1) << c.script;
  }
}

TEST(PopupMenu, HelpKeyStaysInTheMenu) {
  TestProgram t("<F1><Down><Enter>");
  Menu menu = kThree;
  menu.row = 2;
  EXPECT_EQ(RunMenu(t, menu).chosen, 1);
}

// Help that cannot be shown leaves its reason for the next menu's message row, as any other
// message: the open menu shows nothing, and the keys typed in it do not clear it.
TEST(PopupMenu, HelpThatCannotBeShownSaysWhyOnTheNextMenu) {
  const struct {
    HelpFileState file;
    const char* message;
  } cases[] = {{HelpFileState::NotFound, "No HELP file"},
               {HelpFileState::Open, "Help not available here."}};  // no topic 0
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TestProgram t("<F1><Down><Enter>");
    t.program.helpFile = c.file;
    // The menu is handed the program's own message line by reference, so a reason stored there
    // while this menu is open is what the next RunMenu shows.
    std::string& message = t.program.state.messageLine;
    EXPECT_EQ(RunMenu(t, kThree, message).chosen, 1);
    EXPECT_TRUE(ScreenRowIs(t.screen(), 25, ""));
    EXPECT_EQ(message, c.message);
    // The script is used up by now, so the second menu draws itself with the message and then
    // throws at its first wait for a key.
    EXPECT_THROW(RunMenu(t, kThree, message), ScriptEnded);
    EXPECT_TRUE(
        ScreenRowIs(t.screen(), 25, std::string(40 - message.size() / 2 - 1, ' ') + c.message));
  }
}

TEST(PopupMenu, AltDShowsTwoMemoryFigures) {
  TestProgram t("<A-d><Enter>");
  Menu menu = kThree;
  menu.row = 2;
  EXPECT_EQ(RunMenu(t, menu).chosen, 0);
  EXPECT_EQ(RowText(t.screen(), 2, 64, 71), "Strsp = ");  // the blank stands for the sign
  EXPECT_EQ(RowText(t.screen(), 3, 64, 71), "Fresp = ");
  EXPECT_NE(RowText(t.screen(), 2, 72, 72), " ");
  EXPECT_NE(RowText(t.screen(), 3, 72, 72), " ");
}

TEST(PopupMenu, MessageShowsOnRow25UntilTheFirstKey) {
  struct Case {
    const char* message;
    int col;
    CellColour colour;
  } cases[] = {
      {"    Output completed    ", 28, {4, 3, false}},
      {"    Opération complétée    ", 27, {4, 3, false}},
      {"No HELP file", 34, {4, 3, true}},  // "NO H" is not "No H"
      {"You must first choose a database", 24, {4, 3, true}},
  };
  for (const Case& c : cases) {
    TestProgram t("");
    // After Cp437 each accented letter is one byte, so size() counts screen columns: the second
    // message has 27 and starts at 40 - 13 = 27.
    std::string message = Cp437(c.message);
    EXPECT_THROW(RunMenu(t, kThree, message), ScriptEnded);
    EXPECT_EQ(RowText(t.screen(), 25, c.col, c.col + static_cast<int>(message.size()) - 1),
              message);
    EXPECT_EQ(AttrAt(t.screen(), 25, c.col), c.colour) << c.message;
    ASSERT_EQ(t.machine().speaker.log.size(), 1u);
    EXPECT_EQ(t.machine().speaker.log[0].frequency, 100);

    TestProgram keyed("<Down><Enter>");
    message = Cp437(c.message);
    RunMenu(keyed, kThree, message);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(ScreenRowIs(keyed.screen(), 25, ""));
  }
}

}  // namespace
}  // namespace tbx
