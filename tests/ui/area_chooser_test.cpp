/*
 * Tests the area chooser by writing level files into a scratch directory, playing a key script and
 * looking at the screen or the returned choice. A script that runs out while the chooser waits
 * throws ScriptEnded, which leaves the list on the screen to be examined; a script that finishes
 * the choice lets the call return. Level files are opened by bare name, so the tests depend on
 * InTempDir having made the scratch directory current.
 */
#include "ui/area_chooser.h"

#include <gtest/gtest.h>

#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"
#include "support/working_directory.h"

namespace tbx {
namespace {

// Black on white, without blink.
const CellColour kHighlight{0, 7};

// The level files are read from the current directory, as the mapping program keeps them.
struct AreaChooserTest : InTempDir {
  void Level(const std::string& name, const std::string& lines) {
    WriteTextFile(dir.path(), name, lines);
  }
};

// The row whose first column carries the highlight, or 0.
int HighlightedRow(const TextScreen& s) {
  // Row 25 is left out because it holds the prompt, not a line of the list.
  for (int row = 1; row <= 24; ++row)
    if (AttrAt(s, row, 1) == kHighlight) return row;
  return 0;
}

// One line for each screen row from 1 to 7. Rows 2, 4 and 6 can be selected; the headings, the
// quoted note and the empty line cannot.
const char kCanada[] =
    "*Canada\r\n"
    ":EAST.LST Eastern provinces\r\n"
    "\" see also the territories\"\r\n"
    "%WEST.LST WESTMAP Western provinces\r\n"
    "\r\n"
    "@NORTH.LST Territories\r\n"
    "*end of list\r\n";

TEST_F(AreaChooserTest, ArrowsWrapOverTheSelectableLinesOnly) {
  Level("MVWGEO.E", kCanada);
  TestProgram t("<Up>");
  EXPECT_THROW(AreaChooser(UiOf(t.program), t.program.areaChooser, "MVWGEO.E", 5), ScriptEnded);
  const TextScreen& s = t.screen();
  EXPECT_EQ(HighlightedRow(s), 6);  // from the first selectable line to the last
  EXPECT_TRUE(ScreenRowsAre(s, 1,
                            {"Canada", "EAST  Eastern provinces", "see also the territories",
                             "WEST    Western provinces", "", "NORTH Territories", "end of list"}));
  // The colours tell the kinds of line apart: 14 for a heading, 2 for the name of a ":" entry. The
  // name field is columns 1 to 6, the five letters of NORTH and a blank, and the description after
  // it has colour 7.
  EXPECT_TRUE(AttrIs(s, 1, 1, 6, {14, 0}));
  EXPECT_TRUE(AttrIs(s, 2, 1, 6, {2, 0}));
  EXPECT_TRUE(AttrIs(s, 2, 7, 23, {7, 0}));
  EXPECT_TRUE(ScreenRowIs(s, 25, "Use the ↑↓ arrows to highlight desired area, then press Enter"));

  TestProgram down("<Down><Down><Down>");
  EXPECT_THROW(AreaChooser(UiOf(down.program), down.program.areaChooser, "MVWGEO.E", 5),
               ScriptEnded);
  EXPECT_EQ(HighlightedRow(down.screen()), 2);  // 2, 4, 6 and round again
}

// Down moves from row 2 to row 4 and Enter opens WEST.LST. After Esc the highlight must be on row
// 4 again, not on the first selectable line.
TEST_F(AreaChooserTest, EscGoesBackToTheEntryThatWasOpened) {
  Level("MVWGEO.E", kCanada);
  Level("WEST.LST", "@BC.LST British Columbia\r\n@AB.LST Alberta\r\n");
  TestProgram t("<Down><Enter><Esc>");
  EXPECT_THROW(AreaChooser(UiOf(t.program), t.program.areaChooser, "MVWGEO.E", 5), ScriptEnded);
  EXPECT_EQ(HighlightedRow(t.screen()), 4);
  EXPECT_TRUE(ScreenRowIs(t.screen(), 4, "WEST    Western provinces"));
}

// The second Enter takes ONT.LST, the first selectable line of the lower level, below its heading.
// The map file name comes from the "%" entry passed on the way down, not from the line finally
// chosen.
TEST_F(AreaChooserTest, FinalChoiceReturnsTheFileWithItsExtension) {
  Level("MVWGEO.E", kCanada);
  Level("WEST.LST", "*West\r\n@ONT.LST Ontario\r\n@QUEBEC.LST Quebec\r\n");
  TestProgram t("<Down><Enter><Enter>");
  TestProgram again("<Esc>");
  t.program.machine.screen.cells[0].ch = 'X';  // the screen comes back as it was
  AreaChoice choice = AreaChooser(UiOf(t.program), t.program.areaChooser, "MVWGEO.E", 5);
  EXPECT_EQ(choice.fileName, "ONT.LST");
  EXPECT_EQ(choice.description, "Ontario");
  EXPECT_EQ(choice.mapFileName, "WESTMAP");
  EXPECT_EQ(t.screen().cells[0].ch, 'X');
  // the map file of the "%" entry outlives the call; nothing else does
  again.program.areaChooser = t.program.areaChooser;
  // Esc at the top level returns no file, yet the map file name carried over in the chooser's
  // state is still reported.
  AreaChoice none = AreaChooser(UiOf(again.program), again.program.areaChooser, "MVWGEO.E", 5);
  EXPECT_EQ(none.fileName, "");
  EXPECT_EQ(none.description, "");
  EXPECT_EQ(none.mapFileName, "WESTMAP");
}

// QUEBEC is the widest name, so the name field is 6 + 1 = 7 columns and ONT is followed by four
// blanks. Down puts the highlight on row 3, which leaves row 2 to show the ordinary colour of an
// "@" entry.
TEST_F(AreaChooserTest, EntryShowsItsNameWithoutExtensionPaddedToTheWidestName) {
  Level("WEST.LST", "*West\r\n@ONT.LST Ontario\r\n@QUEBEC.LST Quebec\r\n");
  TestProgram t("<Down>");
  EXPECT_THROW(AreaChooser(UiOf(t.program), t.program.areaChooser, "WEST.LST", 5), ScriptEnded);
  EXPECT_TRUE(ScreenRowsAre(t.screen(), 2, {"ONT    Ontario", "QUEBEC Quebec"}));
  EXPECT_TRUE(AttrIs(t.screen(), 2, 1, 7, {3, 0}));
  EXPECT_TRUE(AttrIs(t.screen(), 3, 1, 7, kHighlight));
}

TEST_F(AreaChooserTest, ListOfFinalChoicesEndsAtTheFirstEnter) {
  Level("MVWGEO.LST", "@ONT.LST Ontario\r\n@MAN.LST Manitoba\r\n");
  TestProgram t("<Down><Enter>");
  AreaChoice choice = AreaChooser(UiOf(t.program), t.program.areaChooser, "MVWGEO.LST", 5);
  EXPECT_EQ(choice.fileName, "MAN.LST");
  EXPECT_TRUE(t.backend.finished());
  // The file number lent to the chooser is free again once it returns.
  EXPECT_FALSE(IsOpen(t.program.machine.files, 5));
}

// The call returns with an empty file name after the tone instead of waiting for another key.
TEST_F(AreaChooserTest, MissingLevelFileEndsWithALowTone) {
  Level("MVWGEO.E", ":GONE.LST Nowhere\r\n");
  TestProgram t("<Enter>");
  AreaChoice choice = AreaChooser(UiOf(t.program), t.program.areaChooser, "MVWGEO.E", 5);
  EXPECT_EQ(choice.fileName, "");
  ASSERT_EQ(t.program.machine.speaker.log.size(), 1u);
  EXPECT_EQ(t.program.machine.speaker.log[0].frequency, 80);
}

// Four Enters go from L1 down to L5 and the fifth only sounds the tone. ScriptEnded shows that the
// chooser is still waiting then, unlike the missing file above, which ends it.
TEST_F(AreaChooserTest, FifthLevelOpensNoDeeperLevel) {
  for (int level = 1; level <= 5; ++level)
    Level("L" + std::to_string(level) + ".LST",
          ":L" + std::to_string(level + 1) + ".LST Deeper\r\n");
  TestProgram t("<Enter><Enter><Enter><Enter><Enter>");
  EXPECT_THROW(AreaChooser(UiOf(t.program), t.program.areaChooser, "L1.LST", 5), ScriptEnded);
  ASSERT_EQ(t.program.machine.speaker.log.size(), 1u);
  EXPECT_EQ(t.program.machine.speaker.log[0].frequency, 80);
}

// Outer blanks and the quotes around the line are removed before the marker is read, so a quoted
// entry can still be selected.
TEST(ChooserEntry, FieldsOfALine) {
  ChooserEntry e = ParseChooserEntry("  \"%WEST.LST WESTMAP Western provinces\"  ");
  EXPECT_EQ(e.marker, '%');
  EXPECT_EQ(e.fileName, "WEST.LST");
  EXPECT_EQ(e.mapFileName, "WESTMAP");
  EXPECT_EQ(e.description, "Western provinces");
  EXPECT_TRUE(IsSelectable(e));
  EXPECT_FALSE(IsSelectable(ParseChooserEntry("\" plain\"")));
  EXPECT_FALSE(IsSelectable(ParseChooserEntry("")));
}

}  // namespace
}  // namespace tbx
