/*
 * Drives the scrolling area list key by key or through a whole scripted visit, then checks the
 * window position, the screen cells, the marks and the number of records read. Most tests call
 * OpenAreaList first, since it draws the window that HandleAreaListKey then updates; the visit
 * tests call RunIndexedAreaList, which takes its input from the fixture's script. Window.top is
 * the 1-based record number, in the current order, of the first area shown, and window.cursor is a
 * 0-based offset from it. The area under the cursor is therefore record top + cursor, drawn on
 * screen row cursor + 2, below the box's top border.
 */
#include "selection/indexed_area_list.h"

#include <gtest/gtest.h>

#include "database/area_marks.h"
#include "machine/cp437.h"
#include "selection/geography_selection.h"
#include "support/area_list_fixture.h"
#include "support/screen_expect.h"
#include "support/working_directory.h"

namespace tbx {
namespace {

// Colour of the code cells in the row under the cursor; kCode is that of the other rows, so
// checking both shows where the cursor bar is and that it left its old row.
const CellColour kCursorCode{0, 7};
const CellColour kCode{2, 0};

Key Down() {
  return ExtendedKey(scan::kDown);
}
Key Up() {
  return ExtendedKey(scan::kUp);
}
Key Space() {
  return CharKey(' ');
}

// Hands keys straight to the handler, so the fixture's script can stay empty: nothing here waits
// for scripted input.
void Press(AreaListView& v, const std::vector<Key>& keys) {
  for (const Key& key : keys) HandleAreaListKey(v, key);
}

// Types text into the entry line and submits it with Enter. The cast keeps a character above 127
// from turning negative where char is signed.
void Type(AreaListView& v, const std::string& text) {
  for (char ch : text) HandleAreaListKey(v, CharKey(static_cast<uint8_t>(ch)));
  HandleAreaListKey(v, CharKey(kEnter));
}

// Window row i as it reads: box side, mark field, code, separator, name, box side.
std::string WindowRow(const std::string& mark, const std::string& code, const std::string& name) {
  // Padding counts bytes, so codes and names must be ASCII here; a longer one would be cut to 6 or
  // 12 characters, the widths of the two columns.
  std::string c = code, n = name;
  c.resize(6, ' ');
  n.resize(12, ' ');
  return "│" + mark + c + "│" + n + "│";
}

TEST(IndexedAreaList, LayoutOnTwentyFiveRows) {
  AreaListFixture f("");
  OpenAreaList(f.view);
  const TextScreen& s = f.t.screen();
  EXPECT_TRUE(ScreenRowsAre(s, 1,
                            {"┌───LOC──┬─────NAME───┐", WindowRow("  ", "3501", "Toronto"),
                             WindowRow("  ", "350101", "Tor Bay")}));
  // Ten areas fill rows 2 to 11, so area 10 is on row 11 and the rest of the 20-row window down to
  // row 21 stays blank inside the box.
  EXPECT_TRUE(ScreenRowIs(s, 11, WindowRow("  ", "K0A001", "Kanata")));
  EXPECT_TRUE(ScreenRowIs(s, 12, WindowRow("  ", "", "")));  // past the last area
  EXPECT_TRUE(ScreenRowIs(s, 22, "└────────┴────────────┘"));
  EXPECT_TRUE(ScreenRowIs(s, 23,
                          "↑↓  PgUp PgDn  Home End  SPACE = mark  Del = Unmark all  RETURN = "
                          "proceed"));
  EXPECT_TRUE(ScreenRowIs(s, 24, "==>" + std::string(58, ' ') + "# Selected: 0"));
  EXPECT_TRUE(ScreenRowIs(s, 25, std::string(35, ' ') + "F1 = Help"));
  EXPECT_TRUE(AttrIs(s, 1, 5, 7, {14, 0}));  // the heading of the current order
  EXPECT_TRUE(AttrIs(s, 1, 16, 19, {6, 0}));
  EXPECT_TRUE(AttrIs(s, 2, 4, 9, kCursorCode));
  EXPECT_TRUE(AttrIs(s, 3, 4, 9, kCode));
  EXPECT_TRUE(AttrIs(s, 2, 11, 22, {3, 0}));
}

TEST(IndexedAreaList, TwentyEightRowsOnVga) {
  AreaListFixture f("", NumberedListAreas(40));
  f.program().state.screenMode = 12;
  OpenAreaList(f.view);
  const TextScreen& s = f.t.screen();
  EXPECT_EQ(s.rows, 28);
  // An offset like the cursor, so 23 areas fit: offset 22 is area 23 on screen row 24, just above
  // the bottom border. On 25 rows the last offset is 19.
  EXPECT_EQ(f.view.lastRow, 22);
  EXPECT_TRUE(ScreenRowIs(s, 24, WindowRow("  ", "100023", "Place 00023")));
  EXPECT_TRUE(ScreenRowIs(s, 25, "└────────┴────────────┘"));
  EXPECT_NE(RowText(s, 26).find("RETURN = proceed"), std::string::npos);
  EXPECT_EQ(RowText(s, 27, 1, 3), "==>");
  EXPECT_TRUE(ScreenRowIs(s, 28, std::string(35, ' ') + "F1 = Help"));
}

TEST(IndexedAreaList, TabShowsTheSameAreaAtTheTopOfTheOtherOrder) {
  AreaListFixture f("");
  OpenAreaList(f.view);
  Press(f.view, {Down(), Down(), CharKey(kTab)});  // Ottawa, record 6 of the name file
  const TextScreen& s = f.t.screen();
  EXPECT_EQ(f.program().geography.listOrder, kNameOrder);
  // Changing order puts the current area on the first row even when the rest of the list cannot
  // fill the window: records 6 to 10 take five of the 20 rows. A typed search, by contrast, stops
  // at the last full page.
  EXPECT_EQ(f.view.window.top, 6);
  EXPECT_EQ(f.view.window.cursor, 0);
  EXPECT_TRUE(ScreenRowsAre(s, 1,
                            {"┌───LOC──┬─────NAME───┐", WindowRow("  ", "350102", "Ottawa"),
                             WindowRow("  ", "350101", "Tor Bay")}));
  EXPECT_TRUE(AttrIs(s, 1, 16, 19, {14, 0}));
  EXPECT_TRUE(AttrIs(s, 2, 4, 9, kCursorCode));
  HandleAreaListKey(f.view, CharKey(kTab));  // and back
  EXPECT_EQ(f.program().geography.listOrder, kCodeOrder);
  EXPECT_EQ(f.view.window.top, 3);
}

TEST(IndexedAreaList, EndOnAShortListGoesToItsLastArea) {
  AreaListFixture f("", NumberedListAreas(5));
  OpenAreaList(f.view);
  HandleAreaListKey(f.view, ExtendedKey(scan::kEnd));
  // With fewer areas than rows the top must stay at 1, and the cursor goes to offset 5 - 1 = 4,
  // which is screen row 6.
  EXPECT_EQ(f.view.window.top, 1);
  EXPECT_EQ(f.view.window.cursor, 4);
  EXPECT_TRUE(AttrIs(f.t.screen(), 6, 4, 9, kCursorCode));
  HandleAreaListKey(f.view, ExtendedKey(scan::kHome));
  EXPECT_EQ(f.view.window.cursor, 0);
}

TEST(IndexedAreaList, ArrowsStopAtTheEndsOfTheList) {
  AreaListFixture f("", NumberedListAreas(30));
  OpenAreaList(f.view);
  const int64_t reads = f.view.records.reads;
  HandleAreaListKey(f.view, Up());
  EXPECT_EQ(f.view.window.top, 1);
  EXPECT_EQ(f.view.window.cursor, 0);
  HandleAreaListKey(f.view, ExtendedKey(scan::kEnd));
  // The last full page of 30 areas starts at 30 - 19 = 11, with the cursor on offset 19.
  EXPECT_EQ(f.view.window.top, 11);
  EXPECT_EQ(f.view.window.cursor, 19);
  // A copy is needed because screen() refers to the live screen; comparing it with itself would
  // prove nothing about the Down that follows.
  const std::vector<Cell> before(f.t.screen().cells.begin(), f.t.screen().cells.end());
  const int64_t afterEnd = f.view.records.reads;
  HandleAreaListKey(f.view, Down());
  EXPECT_EQ(f.view.window.top, 11);
  EXPECT_EQ(f.view.window.cursor, 19);
  EXPECT_EQ(f.view.records.reads, afterEnd);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), f.t.screen().cells.begin()));
  // Shows that the counter does move when End loads another page, so the equal counts around Down
  // mean that no record was read.
  EXPECT_GT(afterEnd, reads);
}

TEST(IndexedAreaList, OneRowScrollReadsOnlyTheEnteringRow) {
  AreaListFixture f("", NumberedListAreas(30));
  OpenAreaList(f.view);
  // Nineteen steps bring the cursor to offset 19, the last row, without scrolling; the next Down
  // is the first that must move the window.
  for (int i = 0; i < 19; ++i) HandleAreaListKey(f.view, Down());
  int64_t reads = f.view.records.reads;
  HandleAreaListKey(f.view, Down());
  EXPECT_EQ(f.view.records.reads - reads, 2);  // its code record and its name record
  EXPECT_EQ(f.view.window.top, 2);
  const TextScreen& s = f.t.screen();
  EXPECT_TRUE(ScreenRowIs(s, 2, WindowRow("  ", "100002", "Place 00002")));
  EXPECT_TRUE(ScreenRowIs(s, 21, WindowRow("  ", "100021", "Place 00021")));
  EXPECT_TRUE(AttrIs(s, 21, 4, 9, kCursorCode));
  EXPECT_TRUE(AttrIs(s, 20, 4, 9, kCode));
  reads = f.view.records.reads;
  for (int i = 0; i < 19; ++i) HandleAreaListKey(f.view, Up());
  EXPECT_EQ(f.view.records.reads, reads);  // within the window: re-coloured from the screen
  HandleAreaListKey(f.view, Up());
  EXPECT_EQ(f.view.records.reads - reads, 2);
  EXPECT_TRUE(ScreenRowIs(s, 2, WindowRow("  ", "100001", "Place 00001")));
  EXPECT_TRUE(ScreenRowIs(s, 21, WindowRow("  ", "100020", "Place 00020")));
}

TEST(IndexedAreaList, SpaceMarksAndMovesDelUnmarksAllAndKeepsTheBounds) {
  AreaListFixture f("");
  OpenAreaList(f.view);
  // Space marks the area under the cursor and steps down: Down goes to 2, the two Spaces mark 2
  // and 3 and stop on 4, Down goes to 5, and the last Space marks it and leaves the cursor on area
  // 6, offset 5.
  Press(f.view, {Down(), Space(), Space(), Down(), Space()});  // areas 2, 3 and 5
  Program& p = f.program();
  EXPECT_EQ(p.selection.geoSelectedCount, 3);
  EXPECT_EQ(f.view.window.cursor, 5);
  EXPECT_TRUE(ScreenRowIs(f.t.screen(), 3, WindowRow("# ", "350101", "Tor Bay")));
  EXPECT_NE(RowText(f.t.screen(), 24).find("# Selected: 3"), std::string::npos);
  HandleAreaListKey(f.view, ExtendedKey(scan::kDel));
  EXPECT_EQ(p.selection.geoSelectedCount, 0);
  EXPECT_FALSE(TestAreaMark(p.selection.areaMarks, 3));
  // Unmarking leaves the bounds at 2 and 5, so they limit where marks may be but do not show that
  // there are any; the count does that.
  EXPECT_EQ(p.selection.firstMarkedArea, 2);
  EXPECT_EQ(p.selection.lastMarkedArea, 5);
  EXPECT_TRUE(ScreenRowIs(f.t.screen(), 3, WindowRow("  ", "350101", "Tor Bay")));
  EXPECT_NE(RowText(f.t.screen(), 24).find("# Selected: 0"), std::string::npos);
}

// The list reads the mouse as the polling reader does: 20 units down is a Down, where a menu
// needs more than 28; a click is Space, which marks the area and moves on.
TEST(IndexedAreaList, TheMouseStepsTheListAtThePollingThreshold) {
  // The mouse step moves from area 1 to area 2 and the click marks it, so a mark on area 2 proves
  // that both were taken in that order.
  AreaListFixture f("<Mouse 0 20 0><Click><Esc>");
  RunIndexedAreaList(f.program());
  EXPECT_TRUE(f.t.backend.finished());
  const Program& p = f.t.program;
  EXPECT_EQ(p.selection.geoSelectedCount, 1);
  EXPECT_TRUE(TestAreaMark(p.selection.areaMarks, 2));
}

TEST(IndexedAreaList, TypedEntryMovesTheWindowAndMarks) {
  AreaListFixture f("", NumberedListAreas(40));
  OpenAreaList(f.view);
  Type(f.view, "10003*");
  EXPECT_EQ(f.program().selection.geoSelectedCount, 10);  // 100030..100039
  // the window stops at the last full page, the cursor on the area found
  EXPECT_EQ(f.view.window.top, 21);
  // Area 30 is at offset 30 - 21 = 9, hence on screen row 11.
  EXPECT_EQ(f.view.window.cursor, 9);
  EXPECT_TRUE(ScreenRowIs(f.t.screen(), 11, WindowRow("# ", "100030", "Place 00030")));
  // The entry field is blank again once the entry has been processed, ready for the next one.
  EXPECT_EQ(RowText(f.t.screen(), 24, 5, 59), std::string(55, ' '));
  Type(f.view, "place 00007");  // a name: the list turns to name order
  EXPECT_EQ(f.program().geography.listOrder, kNameOrder);
  EXPECT_EQ(f.view.window.top, 7);
}

// Runs a visit in the fixture's directory, where the region lists of the mapping program are
// missing, so F5 goes on to ask for a file name.
bool RunVisitInDirectory(AreaListFixture& f) {
  // CODES.TXT is typed without a path, so it is looked up in the current directory.
  const ChangedDirectory inDir(f.dir.path());
  try {
    RunIndexedAreaList(f.program());
  } catch (const ScriptEnded&) {
    // The script ran out while the list was still waiting for a key, meaning the visit had not
    // ended by itself.
    return false;
  }
  return true;
}

TEST(IndexedAreaList, CallingProgramStartsWithAFileOfCodes) {
  // The load's report stays on the bottom row until the next key, so one run stops right after the
  // load and the other presses Down to see the help line return.
  for (bool keyAfterLoad : {false, true}) {
    SCOPED_TRACE(keyAfterLoad);
    AreaListFixture f(keyAfterLoad ? "CODES.TXT<Enter><Down>" : "CODES.TXT<Enter>");
    WriteTextFile(f.dir.path(), "CODES.TXT", "3501\r\n9999\r\n\r\nK0A001\r\n");
    Program& p = f.program();
    // With this set the visit asks for the file at once, without F5 in the script.
    p.state.languageOnCommandLine = true;
    p.state.messageLine = "left from the menus";
    EXPECT_FALSE(RunVisitInDirectory(f));
    // 3501 and K0A001 are marked; 9999 matches no area and causes the report, and the empty line
    // adds no mark.
    EXPECT_EQ(p.selection.geoSelectedCount, 2);
    EXPECT_TRUE(TestAreaMark(p.selection.areaMarks, 1));
    EXPECT_TRUE(TestAreaMark(p.selection.areaMarks, 10));
    EXPECT_FALSE(IsOpen(p.machine.files, kCodeInputFile));
    std::vector<int> tones;
    for (const Tone& tone : p.machine.speaker.log) tones.push_back(tone.frequency);
    // no region list (80 Hz), none under the common name either, then the load's report
    EXPECT_EQ(tones, (std::vector<int>{80, 600, 80, 100}));
    const TextScreen& s = f.t.screen();
    if (keyAfterLoad) {
      EXPECT_TRUE(ScreenRowIs(s, 25, std::string(35, ' ') + "F1 = Help"));
      EXPECT_EQ(p.state.messageLine, "");
    } else {
      const std::string message = "Some of the requested areas were not found";
      // Centring: 42 characters give 40 - 21 - 1 = 18 blanks, so the message starts at column 19,
      // where the colour check below begins.
      EXPECT_TRUE(ScreenRowIs(s, 25, std::string(40 - message.size() / 2 - 1, ' ') + message));
      EXPECT_TRUE(AttrIs(s, 25, 19, 19 + message.size() - 1, {12, 0, true}));
    }
    EXPECT_TRUE(ScreenRowIs(s, 2, WindowRow("# ", "3501", "Toronto")));
  }
}

// A line longer than a code (six characters here, besides the "-" and "*" of the unmark and
// prefix forms, and trailing blanks) refuses the whole file, named with the line on the
// bottom row in the interface language; a file whose lines all fit loads.
TEST(IndexedAreaList, ALineLongerThanACodeRefusesTheFile) {
  const std::string fits = "3501    \r\n-350101*\n\r350201\r\n";
  const struct {
    bool english;
    std::string codes;
    int32_t marked;
    std::string message;
  } cases[] = {
      {true, fits, 2, ""},
      {true, fits + "3501019\r\n", 0, "Line 5 of CODES.TXT is longer than a code (6 characters)"},
      {false, "35*\n\n  35011\n", 0,
       Cp437("La ligne 3 de CODES.TXT dépasse la longueur d'un code (6 caractères)")},
  };
  // In the refused files, earlier lines such as 35* would have marked areas; a count of 0 shows
  // that the lengths are checked before anything is marked. Leading blanks count, which makes "
  // 35011" seven characters long.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codes);
    AreaListFixture f("CODES.TXT<Enter>");
    WriteTextFile(f.dir.path(), "CODES.TXT", c.codes);
    Program& p = f.program();
    p.state.uiEnglish = c.english;
    p.state.languageOnCommandLine = true;
    EXPECT_FALSE(RunVisitInDirectory(f));
    EXPECT_EQ(p.selection.geoSelectedCount, c.marked);
    EXPECT_EQ(p.state.messageLine, c.message);
    if (!c.message.empty()) {
      EXPECT_TRUE(
          ScreenRowIs(f.t.screen(), 25,
                      std::string(40 - c.message.size() / 2 - 1, ' ') + Cp437ToUtf8(c.message)));
      // A refusal also sounds the 100 Hz tone, as the last one of the visit.
      EXPECT_EQ(p.machine.speaker.log.back().frequency, 100);
    }
  }
}

}  // namespace
}  // namespace tbx
