/*
 * Drives the pop-up that names the areas containing a given area, on a headless machine that takes
 * its keys from a script. A Hierarchy object writes a small set of files under the base name TS
 * and holds the program that reads them. An empty script stops the call at its first wait with
 * ScriptEnded and leaves the box on the screen to be compared, while a script of one key lets the
 * call return. Failures are read from the speaker log or from the code of a FatalError.
 */
#include "ui/hierarchy_popup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/definition.h"
#include "database/geography_files.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "host/headless_backend.h"
#include "machine/speaker.h"
#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Four levels; area 1 lies in two containing areas, area 2 in none, area 3 only behind a
// negative link.
const FixtureHierarchy kHierarchy = {12,
                                     {{"Province", "Province"},
                                      {"Region", Cp437("Région")},
                                      {"County", Cp437("Comté")},
                                      {"Municipality", Cp437("Municipalité")}},
                                     {"Ontario", "East", "Ottawa"}};
// The four numbers are links, one per level, counted from 1 into the names; 0 means none. For area
// 1 the 2 under Region gives East and the 3 under Municipality gives Ottawa.
const std::vector<FixtureArea> kAreas = {
    {"1", "A", {}, {0, 2, 0, 3}}, {"2", "B", {}, {0, 0, 0, 0}}, {"3", "C", {}, {0, -1, 0, 0}}};

// dir is declared first, so it exists before the program t and is destroyed after it.
struct Hierarchy {
  TempDir dir;
  TestProgram t;
  explicit Hierarchy(std::string_view keys) : t(keys) {
    WriteHierarchyFiles(dir.path(), "TS", kHierarchy, kAreas);
  }
  std::string base() const { return dir.path() + "TS"; }
  Program& program() { return t.program; }
};

// Shows the pop-up of an area and returns while it waits for its key (the script is empty).
void ShowWaiting(Hierarchy& h, int position, int32_t ordinal) {
  // The exception shows that a box was drawn: with nothing to show, the call sounds a tone and
  // returns without waiting, and this check fails.
  EXPECT_THROW(
      ShowAreaHierarchy(UiOf(h.program()), h.program().geography, h.base(), position, ordinal),
      ScriptEnded);
}

const std::string kIndent(28, ' ');
// Levels without a link get no row. A row holds a blank, the label cut or padded to 10 cells, the
// name in 12 and a blank, so Municipality loses its last two letters and touches Ottawa.
const std::vector<std::string> kBox = {
    kIndent + "┌────────────────────────┐", kIndent + "│ Region    East         │",
    kIndent + "│ MunicipaliOttawa       │", kIndent + "└────────────────────────┘"};

TEST(AreaHierarchy, BoxGoesBelowTheCursorRowWhenThereIsRoomElseOverIt) {
  struct Case {
    int position;
    int top;
  };
  // The expected tops below the cursor row fit the last two digits plus 3: 18 gives 21 and 05
  // gives 8. For 1919 such a box would take rows 22 to 25 and reach the last row, so it goes to 17
  // instead.
  for (const Case& c : {Case{1918, 21}, Case{1919, 17}, Case{1905, 8}, Case{303, 1}}) {
    SCOPED_TRACE(c.position);
    Hierarchy h("");
    ShowWaiting(h, c.position, 1);
    EXPECT_TRUE(ScreenRowsAre(h.t.screen(), c.top, kBox));
    if (c.top > 1) {
      EXPECT_TRUE(ScreenRowIs(h.t.screen(), c.top - 1, ""));
    }
    EXPECT_TRUE(ScreenRowIs(h.t.screen(), c.top + 4, ""));
  }
}

TEST(AreaHierarchy, PlacementFollowsTheListWindowAndTheNameWidth) {
  HierarchyBoxPlace place = PlaceHierarchyBox(1918, 2, 12);
  EXPECT_EQ(place.lastRow, 25);
  EXPECT_EQ(place.top, 21);
  EXPECT_EQ(place.left, 29);
  EXPECT_EQ(PlaceHierarchyBox(1919, 2, 12).top, 17);
  // The name width grows by 13, from 12 to 25, and the left edge moves by half of that, rounded
  // down: 29 - 6 = 23.
  EXPECT_EQ(PlaceHierarchyBox(1919, 2, 25).left, 23);
}

TEST(AreaHierarchy, ColoursOnlyOnEgaAndVga) {
  for (int mode : {12, 2}) {
    SCOPED_TRACE(mode);
    Hierarchy h("");
    h.program().state.screenMode = static_cast<int16_t>(mode);
    ShowWaiting(h, 1918, 1);
    // The frame colour also covers the blank after the left side, in column 30; the text colour
    // starts with the label in column 31 and runs to the blank in column 53.
    const CellColour frame = mode > 2 ? CellColour{14, 7} : CellColour{7, 0};
    const CellColour text = mode > 2 ? CellColour{0, 7} : CellColour{7, 0};
    EXPECT_TRUE(AttrIs(h.t.screen(), 21, 29, 54, frame));
    EXPECT_TRUE(AttrIs(h.t.screen(), 22, 29, 30, frame));
    EXPECT_TRUE(AttrIs(h.t.screen(), 22, 31, 53, text));
    EXPECT_TRUE(AttrIs(h.t.screen(), 22, 54, 54, frame));
    EXPECT_TRUE(AttrIs(h.t.screen(), 24, 29, 54, frame));
  }
}

TEST(AreaHierarchy, LabelsOfTheInterfaceLanguage) {
  Hierarchy h("");
  h.program().state.uiEnglish = false;
  ShowWaiting(h, 1918, 1);
  EXPECT_TRUE(ScreenRowsAre(
      h.t.screen(), 22,
      {kIndent + "│ Région    East         │", kIndent + "│ MunicipaliOttawa       │"}));
}

TEST(AreaHierarchy, OneKeyRestoresTheRows) {
  Hierarchy h("x");
  TextScreen& screen = h.t.screen();
  // Each row gets its own text, so a row left covered or put back in the wrong place fails the
  // comparison below.
  for (int row = 1; row <= 25; ++row) WriteAt(screen, row, 1, "row " + std::to_string(row), 0x1E);
  const TextScreen before = screen;
  ShowAreaHierarchy(UiOf(h.program()), h.program().geography, h.base(), 1918, 1);
  EXPECT_EQ(screen.cells, before.cells);
  EXPECT_TRUE(h.t.machine().speaker.log.empty());
}

// Frequency 80 stands for files that cannot be found, 100 for an area with nothing to show. The
// script is empty, so a call that waited for a key would throw instead of returning.
TEST(AreaHierarchy, TonesInsteadOfAnEmptyBox) {
  struct Case {
    const char* what;
    std::string base;  // name part; the fixture's files are under "TS"
    int32_t ordinal;
    int frequency;
  };
  const Case cases[] = {{"no hierarchy files", "XX", 1, 80},
                        {"record all zero", "TS", 2, 100},
                        {"only a negative link", "TS", 3, 100},
                        {"ordinal past the links file", "TS", 9, 100},
                        {"ordinal 0", "TS", 0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hierarchy h("");
    const TextScreen before = h.t.screen();
    ShowAreaHierarchy(UiOf(h.program()), h.program().geography, h.dir.path() + c.base, 1918,
                      c.ordinal);
    const std::vector<Tone>& log = h.t.machine().speaker.log;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].frequency, c.frequency);
    EXPECT_DOUBLE_EQ(log[0].milliseconds, kMillisecondsPerTick);
    EXPECT_EQ(h.t.screen().cells, before.cells);
  }
}

TEST(AreaHierarchy, FilesStayOpenUntilTheBaseChanges) {
  Hierarchy h("x");
  Machine& m = h.t.machine();
  ShowAreaHierarchy(UiOf(h.program()), h.program().geography, h.base(), 1918, 1);
  std::filesystem::remove(h.dir.path() + "TS.GT");
  ShowWaiting(h, 1918, 1);  // still shown from the open files
  ShowAreaHierarchy(UiOf(h.program()), h.program().geography, h.dir.path() + "XX", 1918, 1);
  EXPECT_FALSE(IsOpen(m.files, kHierarchyLinkFile));
  ShowAreaHierarchy(UiOf(h.program()), h.program().geography, h.base(), 1918,
                    1);  // looked for again, and gone
  ASSERT_EQ(m.speaker.log.size(), 2u);
  EXPECT_EQ(m.speaker.log[0].frequency, 80);
  EXPECT_EQ(m.speaker.log[1].frequency, 80);
}

TEST(AreaHierarchy, LinksAndNamesFilesAreNeededToo) {
  // A missing TS.GT is part of the test before, so the loop removes the other two files, one at a
  // time.
  for (const char* missing : {"TS.GI", "TS.GN"}) {
    SCOPED_TRACE(missing);
    Hierarchy h("");
    std::filesystem::remove(h.dir.path() + missing);
    ShowAreaHierarchy(UiOf(h.program()), h.program().geography, h.base(), 1918, 1);
    ASSERT_EQ(h.t.machine().speaker.log.size(), 1u);
    EXPECT_EQ(h.t.machine().speaker.log[0].frequency, 80);
  }
}

TEST(AreaHierarchy, SizesOutsideTheScreenEndTheProgram) {
  struct Case {
    const char* header;
    int code;
  };
  // The header gives the number of levels and the name width. 32767 still fits 16 bits and is
  // refused as a size, while 100000 does not fit and ends with the overflow code.
  const Case cases[] = {{"-1,12", failure::kSubscriptOutOfRange},
                        {"21,12", failure::kSubscriptOutOfRange},
                        {"2,65", failure::kSubscriptOutOfRange},
                        {"2,-3", failure::kSubscriptOutOfRange},
                        {"32767,32767", failure::kSubscriptOutOfRange},
                        {"2,100000", failure::kOverflow}};  // not even a 16-bit number
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    Hierarchy h("");
    WriteTextFile(h.dir.path(), "TS.GT",
                  std::string(c.header) + "\r\n\"A\",\"B\"\r\n\"C\",\"D\"\r\n");
    // EXPECT_THROW would check only the type of the exception; the catch compares its code as
    // well.
    try {
      ShowAreaHierarchy(UiOf(h.program()), h.program().geography, h.base(), 1918, 1);
      ADD_FAILURE() << "accepted";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code, c.code);
    }
  }
}

TEST(AreaHierarchy, GoesWithThePerTableCodeFile) {
  Hierarchy h("");
  Program& p = h.program();
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.storageMode = 1;
  db.tables = {{"T1", 4, 0, {}, "One", "Un", 1}};
  std::vector<FixtureArea> areas = kAreas;
  for (FixtureArea& area : areas) area.pointers = {{1, 0}};
  WriteDefinitionFile(h.dir.path(), db);
  WriteIndexedGeography(h.dir.path(), db, areas, "T1");
  WriteHierarchyFiles(h.dir.path(), "TST1", kHierarchy, areas);
  // With TS.GT gone, the box can come only from the TST1 files, whose base has the table name
  // added and is taken from codeFileBase after OpenGeography.
  std::filesystem::remove(h.dir.path() + "TS.GT");
  ReadDefinition(p.machine.files, h.dir.path() + db.defName, true, p.definition);
  EXPECT_TRUE(OpenGeography(DataOf(p), h.dir.path() + "TS", "T1").ok());
  EXPECT_THROW(ShowAreaHierarchy(UiOf(p), p.geography, p.geography.codeFileBase, 1918, 1),
               ScriptEnded);
  EXPECT_TRUE(ScreenRowsAre(h.t.screen(), 21, kBox));
}

}  // namespace
}  // namespace tbx
