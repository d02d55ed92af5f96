#include "worksheet/worksheet_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/not_available.h"
#include "machine/cp437.h"
#include "support/screen_expect.h"
#include "support/test_program.h"
#include "worksheet/worksheet_grid.h"
#include "worksheet/worksheet_view.h"

namespace tbx {
namespace {

const CellColour kTitle{11, 0};
const CellColour kHeading{10, 0};
const CellColour kStub{14, 0};
const CellColour kValue{15, 0};
const CellColour kBlank{7, 0};
const CellColour kLegendText{2, 0};
const CellColour kHighlighted{0, 7};

constexpr int kCodeWidth = 5;

std::string AreaLabel(int r) {
  return std::to_string(10000 + r) + "- Area " + std::to_string(r);
}
std::string CharacteristicLabel(int c) {
  return "Characteristic " + std::to_string(c);
}

// Area r is "100rr- Area r" and characteristic c "Characteristic c"; cell (r, c) holds
// r * 100 + c.
Worksheet Sheet(int areas, int characteristics) {
  Worksheet sheet;
  AllocateWorksheet(sheet, static_cast<int16_t>(areas), static_cast<int16_t>(characteristics));
  sheet.rowCount = sheet.rowCapacity;
  sheet.colCount = sheet.colCapacity;
  for (int r = 1; r <= areas; ++r) sheet.rowLabels[r] = AreaLabel(r);
  for (int c = 1; c <= characteristics; ++c) sheet.colLabels[c] = CharacteristicLabel(c);
  for (int r = 1; r <= areas; ++r)
    for (int c = 1; c <= characteristics; ++c) SheetCell(sheet, r, c) = r * 100 + c;
  MeasureLabels(sheet);
  sheet.justBuilt = true;
  return sheet;
}

struct Settings {
  int screenMode = 9;
  int columnWidth = 10;
  int decimals = 0;
  bool english = true;
  std::string title = "Population";
};

void Prepare(Program& p, Worksheet sheet, const Settings& settings = {}) {
  p.state.screenMode = static_cast<int16_t>(settings.screenMode);
  p.state.columnWidth = static_cast<int16_t>(settings.columnWidth);
  p.state.decimals = static_cast<int16_t>(settings.decimals);
  p.state.uiEnglish = settings.english;
  p.state.activeTableTitle = settings.title;
  p.definition.codeWidth = kCodeWidth;
  p.worksheet = std::move(sheet);
}

// The display runs until its key script is used up; the screen then shows the grid as it
// waits for the next key.
void RunUntilScriptEnds(TestProgram& t) {
  EXPECT_THROW(DisplayWorksheet(t.program), ScriptEnded);
}

// A program on a key script showing a worksheet of the size given.
struct Shown {
  TestProgram t;
  Shown(const std::string& script, Worksheet sheet, const Settings& settings = {}) : t(script) {
    Prepare(t.program, std::move(sheet), settings);
    RunUntilScriptEnds(t);
  }
  const TextScreen& screen() { return t.screen(); }
};

std::string Spaces(int n) {
  return std::string(n, ' ');
}
// Texts right-aligned in fields of a width, one after another.
std::string Fields(const std::vector<std::string>& texts, int width) {
  std::string out;
  for (const std::string& text : texts) out += Spaces(width - static_cast<int>(text.size())) + text;
  return out;
}
// The values of area r in n columns from characteristic c on, as the fixture holds them.
std::vector<std::string> Values(int r, int c, int n) {
  std::vector<std::string> values;
  for (int k = c; k < c + n; ++k) values.push_back(std::to_string(r * 100 + k));
  return values;
}
std::string Padded(std::string text, int width) {
  text.resize(width, ' ');
  return text;
}

// 30 areas by 12 characteristics with the areas as rows: the stub takes the longest area label
// (14), six columns of 10 fit beside it, which leaves 16 rows over a legend of six lines.
TEST(WorksheetDisplay, AreasAsRowsLayout) {
  Worksheet sheet = Sheet(30, 12);
  SheetCell(sheet, 1, 3) = NA;
  SheetCell(sheet, 1, 4) = 0;
  Shown shown("R", std::move(sheet));
  const TextScreen& s = shown.screen();
  EXPECT_TRUE(ScreenRowsAre(
      s, 1,
      {"Population", Spaces(14) + Fields({"# 1", "# 2", "# 3", "# 4", "# 5", "# 6"}, 10),
       Padded(AreaLabel(1), 14) + Fields({"101", "102", "", "0", "105", "106"}, 10),
       Padded(AreaLabel(2), 14) + Fields(Values(2, 1, 6), 10)}));
  EXPECT_TRUE(ScreenRowIs(s, 18, Padded(AreaLabel(16), 14) + Fields(Values(16, 1, 6), 10)));
  EXPECT_TRUE(ScreenRowsAre(
      s, 19,
      {"# 1    Characteristic 1", "# 2    Characteristic 2", "# 3    Characteristic 3",
       "# 4    Characteristic 4", "# 5    Characteristic 5", "# 6    Characteristic 6"}));
  EXPECT_TRUE(ScreenRowIs(s, 25, " →" + Spaces(33) + "F1 = Help" + Spaces(35) + "↓"));
  EXPECT_TRUE(AttrIs(s, 1, 1, 80, kTitle));
  EXPECT_TRUE(AttrIs(s, 2, 15, 74, kHeading));
  EXPECT_TRUE(AttrIs(s, 3, 1, 14, kStub));
  EXPECT_TRUE(AttrIs(s, 3, 15, 34, kValue));
  EXPECT_TRUE(AttrIs(s, 3, 35, 44, kBlank));  // the N/A cell: blanks, never 0
  EXPECT_TRUE(AttrIs(s, 3, 45, 54, kValue));  // the zero
  EXPECT_TRUE(AttrIs(s, 19, 1, 3, kHeading));
  EXPECT_TRUE(AttrIs(s, 19, 4, 80, kLegendText));
  EXPECT_TRUE(AttrIs(s, 25, 2, 2, kTitle));
  EXPECT_TRUE(AttrIs(s, 25, 36, 37, {11, 0}));
  EXPECT_TRUE(AttrIs(s, 25, 38, 44, {3, 0}));
  EXPECT_TRUE(AttrIs(s, 25, 80, 80, {11, 0}));
  EXPECT_FALSE(s.cursorVisible);
  EXPECT_FALSE(shown.t.program.worksheet.justBuilt);
  EXPECT_EQ(shown.t.program.state.helpContext, 10);
}

// The other orientation in both languages: areas across, headed by their codes and spelt out
// in the legend; characteristics down the stub.
TEST(WorksheetDisplay, AreasAsColumnsInBothLanguages) {
  struct Case {
    bool english;
    const char* script;
    const char* help;
  } cases[] = {{true, "C", "F1 = Help"}, {false, "c", "F1 = Aide"}};
  for (const Case& c : cases) {
    Shown shown(c.script, Sheet(4, 30), {.english = c.english});
    const TextScreen& s = shown.screen();
    // the stub is the longest characteristic label (17): six columns, the last four blank
    EXPECT_TRUE(ScreenRowsAre(
        s, 2,
        {Spaces(17) + Fields({"10001", "10002", "10003", "10004"}, 10),
         Padded(CharacteristicLabel(1), 17) + Fields({"101", "201", "301", "401"}, 10)}))
        << c.script;
    EXPECT_TRUE(ScreenRowsAre(
        s, 19, {"10001 - Area 1", "10002 - Area 2", "10003 - Area 3", "10004 - Area 4", "", ""}))
        << c.script;
    EXPECT_TRUE(ScreenRowIs(s, 25, Spaces(35) + c.help + Spaces(35) + "↓")) << c.script;
    EXPECT_TRUE(AttrIs(s, 19, 1, 5, kHeading));
    EXPECT_TRUE(AttrIs(s, 19, 6, 80, kLegendText));
  }
}

// First display row and first display column on the screen after a key script.
struct Corner {
  std::string stub;     // label of the first screen line
  std::string heading;  // of the first screen column
};

Corner CornerOf(const TextScreen& s, int stubWidth) {
  return {WithoutTrailingBlanks(RowText(s, 3, 1, stubWidth)),
          WithoutTrailingBlanks(RowText(s, 2, stubWidth + 1, stubWidth + 10))};
}

// The menu offers first the orientation that puts the longer side down the screen for a new
// worksheet, the last one chosen afterwards.
TEST(WorksheetDisplay, OrientationOfferedFirst) {
  struct Case {
    int areas, characteristics;
    bool justBuilt;
    SheetOrientation last;
    const char* heading;  // of the first column
  } cases[] = {
      {30, 12, true, SheetOrientation::kGeographyAsColumns, "# 1"},
      {12, 30, true, SheetOrientation::kGeographyAsRows, "10001"},
      {12, 12, true, SheetOrientation::kGeographyAsRows, "10001"},
      {30, 12, false, SheetOrientation::kGeographyAsColumns, "10001"},
      {12, 30, false, SheetOrientation::kGeographyAsRows, "# 1"},
  };
  for (const Case& c : cases) {
    TestProgram t("<Enter>");
    Worksheet sheet = Sheet(c.areas, c.characteristics);
    sheet.justBuilt = c.justBuilt;
    Prepare(t.program, std::move(sheet));
    t.program.worksheetDisplay = {c.last, 17};
    t.program.state.stubWidth = 17;
    RunUntilScriptEnds(t);
    EXPECT_EQ(CornerOf(t.screen(), t.program.state.stubWidth).heading, Fields({c.heading}, 10))
        << c.areas << " x " << c.characteristics << (c.justBuilt ? " new" : "");
  }
}

// The automatic stub: the longest label, but room left for two columns; a table narrower than
// the screen whose title is longer than its labels fills the screen with its stub.
TEST(WorksheetDisplay, AutomaticStubWidth) {
  const std::string longLabel(60, 'x');
  const std::string longTitle = "A table title longer than any label of the table";
  struct Case {
    int characteristics, columnWidth;
    std::string title;
    int stubWidth;
  } cases[] = {
      {12, 16, "Population", 48},  // 80 - 2 x 16
      {12, 10, "Population", 60},
      {3, 10, longTitle, 60},  // labels longer than the title: no filling
  };
  for (const Case& c : cases) {
    Worksheet sheet = Sheet(30, c.characteristics);
    sheet.rowLabels[2] = longLabel;
    MeasureLabels(sheet);
    Shown shown("R", std::move(sheet), {.columnWidth = c.columnWidth, .title = c.title});
    EXPECT_EQ(shown.t.program.state.stubWidth, c.stubWidth) << c.columnWidth;
    EXPECT_EQ(RowText(shown.screen(), 4, 1, c.stubWidth), longLabel.substr(0, c.stubWidth));
    EXPECT_TRUE(AttrIs(shown.screen(), 4, c.stubWidth + 1, c.stubWidth + 1, kValue));
  }
  // three columns of 10 under a long title: the stub takes the other 50
  Shown narrow("R", Sheet(30, 3), {.title = longTitle});
  EXPECT_EQ(narrow.t.program.state.stubWidth, 50);
  EXPECT_TRUE(ScreenRowIs(narrow.screen(), 3,
                          Padded(AreaLabel(1), 50) + Fields({"101", "102", "103"}, 10)));
}

// The values and the legend share the rows between the headings and the key line: 8 columns
// leave 14 rows on a 25-row screen and 17 on the 28-row screen of a VGA display.
TEST(WorksheetDisplay, RowsLeftByTheLegend) {
  struct Case {
    int screenMode, rows, lastValueRow, keyLine;
  } cases[] = {{9, 25, 16, 25}, {2, 25, 16, 25}, {12, 28, 19, 28}};
  for (const Case& c : cases) {
    Worksheet sheet = Sheet(40, 12);
    sheet.rowLabels[1] = std::string(16, 'a');  // a stub of 16 leaves room for 8 columns of 8
    MeasureLabels(sheet);
    Shown shown("R", std::move(sheet), {.screenMode = c.screenMode, .columnWidth = 8});
    const TextScreen& s = shown.screen();
    const int shownRows = c.lastValueRow - 2;
    EXPECT_EQ(s.rows, c.rows);
    EXPECT_TRUE(ScreenRowIs(s, c.lastValueRow,
                            Padded(AreaLabel(shownRows), 16) + Fields(Values(shownRows, 1, 8), 8)))
        << c.screenMode;
    EXPECT_TRUE(ScreenRowIs(s, c.lastValueRow + 1, "# 1    Characteristic 1")) << c.screenMode;
    EXPECT_TRUE(ScreenRowIs(s, c.lastValueRow + 8, "# 8    Characteristic 8")) << c.screenMode;
    EXPECT_TRUE(ScreenRowIs(s, c.keyLine, " →" + Spaces(33) + "F1 = Help" + Spaces(35) + "↓"));
  }
}

// Narrow columns beside a narrow stub would leave no room for a row of values under the
// rule of one legend line per column that fits: the columns stop where one row still shows.
TEST(WorksheetDisplay, NarrowColumnsLeaveARowOfValues) {
  struct Case {
    int screenMode, visibleCols;
  } cases[] = {{9, 21}, {12, 24}};
  for (const Case& c : cases) {
    TestProgram t("R");
    Worksheet sheet = Sheet(30, 30);
    sheet.justBuilt = false;  // a stub width set in the options, kept
    for (int col = 1; col <= 30; ++col) SheetCell(sheet, 1, col) = col;
    Prepare(t.program, std::move(sheet), {.screenMode = c.screenMode, .columnWidth = 3});
    t.program.state.stubWidth = 8;
    RunUntilScriptEnds(t);
    const TextScreen& s = t.screen();
    std::vector<std::string> values;
    for (int col = 1; col <= c.visibleCols; ++col) values.push_back(std::to_string(col));
    EXPECT_TRUE(ScreenRowIs(s, 3, "10001- A" + Fields(values, 3))) << c.screenMode;
    EXPECT_TRUE(ScreenRowIs(s, 4, "# 1    Characteristic 1")) << c.screenMode;
    EXPECT_TRUE(ScreenRowIs(s, 3 + c.visibleCols,
                            "# " + std::to_string(c.visibleCols) + "   Characteristic " +
                                std::to_string(c.visibleCols)))
        << c.screenMode;
    EXPECT_TRUE(ScreenRowIs(s, s.rows, " →" + Spaces(33) + "F1 = Help" + Spaces(35) + "↓"));
  }
}

// A stub that filled the screen beside columns of 3 is kept as the setting; once the columns
// are 16 wide it still leaves room for one.
TEST(WorksheetDisplay, KeptStubLeavesRoomForWiderColumns) {
  TestProgram t("R");
  Worksheet sheet = Sheet(30, 1);
  sheet.justBuilt = false;
  Prepare(t.program, std::move(sheet), {.columnWidth = 16});
  t.program.state.stubWidth = 77;
  RunUntilScriptEnds(t);
  EXPECT_TRUE(ScreenRowIs(t.screen(), 3, Padded(AreaLabel(1), 64) + Fields({"101"}, 16)));
}

// Values in the field of the column width: rounded to the decimals, the point and decimals
// taking room from the whole part, and a value too wide shown from its "%".
TEST(WorksheetDisplay, ValueFields) {
  struct Case {
    int columnWidth, decimals;
    double value;
    std::string shown;
  } cases[] = {
      {10, 0, 1234.5, "      1235"}, {10, 2, 3.14159, "      3.14"}, {10, 1, -2.25, "      -2.3"},
      {6, 0, 12345678, "%12345"},    {8, 2, 123456.789, "%123456."}, {5, 4, 0.5, ".5000"},
      {10, 0, 0, "         0"},
  };
  for (const Case& c : cases) {
    Worksheet sheet = Sheet(30, 12);
    SheetCell(sheet, 1, 1) = c.value;
    SheetCell(sheet, 1, 2) = NA;  // nothing of the first value spills into this field
    Shown shown("R", std::move(sheet), {.columnWidth = c.columnWidth, .decimals = c.decimals});
    const int stub = shown.t.program.state.stubWidth;
    const int width = c.columnWidth;
    EXPECT_EQ(RowText(shown.screen(), 3, stub + 1, stub + 2 * width), c.shown + Spaces(width))
        << c.value;
  }
}

// 30 areas in 16 rows (the last window starts at 15) and 12 characteristics in 6 columns (the
// last starts at 7).
TEST(WorksheetDisplay, ScrollingKeys) {
  struct Case {
    const char* script;
    int firstRow, firstCol;
  } cases[] = {
      {"R<Down>", 2, 1},
      {"R<Down><Up><Up>", 1, 1},
      {"R<PgDn>", 15, 1},  // not past the last window
      {"R<PgDn><PgUp>", 1, 1},
      {"R<End>", 15, 1},
      {"R<End><End>", 15, 7},  // the rows are at their end: the columns go
      {"R<End><End><Home>", 1, 7},
      {"R<End><End><Home><Home>", 1, 1},
      {"R<Right><Right>", 1, 3},
      {"R<Right><Left>", 1, 1},
      {"R<Tab>", 1, 7},
      {"R<Tab><Tab><S-Tab>", 1, 1},
      {"R<Mouse 0 32 0>", 2, 1},  // the mouse moves as the arrows do
      {"R<Mouse 64 0 0>", 1, 2},
  };
  for (const Case& c : cases) {
    Shown shown(c.script, Sheet(30, 12));
    const Corner corner = CornerOf(shown.screen(), 14);
    EXPECT_EQ(corner.stub, AreaLabel(c.firstRow)) << c.script;
    EXPECT_EQ(corner.heading, Fields({"# " + std::to_string(c.firstCol)}, 10)) << c.script;
  }
}

// The arrows of the key line say where more of the table lies.
TEST(WorksheetDisplay, KeyLineArrows) {
  struct Case {
    const char* script;
    std::string left, right, up, down;
  } cases[] = {
      {"R", " ", "→", " ", "↓"},
      {"R<Down><Right>", "←", "→", "↑", "↓"},
      {"R<End><End>", "←", " ", "↑", " "},
      {"R<End><End><Home><Home>", " ", "→", " ", "↓"},
  };
  for (const Case& c : cases) {
    Shown shown(c.script, Sheet(30, 12));
    EXPECT_TRUE(
        ScreenRowIs(shown.screen(), 25,
                    c.left + c.right + Spaces(33) + "F1 = Help" + Spaces(34) + c.up + c.down))
        << c.script;
  }
  Shown small("R", Sheet(3, 2));  // all of it on the screen: no arrows
  EXPECT_TRUE(ScreenRowIs(small.screen(), 25, Spaces(35) + "F1 = Help"));
}

// The screen line of the row highlight, or -1.
int HighlightedLine(const TextScreen& s) {
  for (int line = 0; line < 20; ++line)
    if (AttrAt(s, 3 + line, 1) == kHighlighted) return line;
  return -1;
}

// A highlight stays on its screen line while the grid scrolls under it; at an edge of the
// window it stays there and the grid scrolls, at an end of the table it goes.
TEST(WorksheetDisplay, RowHighlight) {
  struct Case {
    std::string script;
    int line, firstRow;
  } cases[] = {
      {"R<S-Down>", 0, 1},
      {"R<S-Down><S-Down><S-Down>", 2, 1},
      {"R<S-Down><S-Down><S-Down><Down><Down>", 2, 3},
      {"R<S-Down><S-Down><S-Down><PgDn>", 2, 15},
      {"R<S-Down><S-Down><S-Down><PgDn><Up>", 2, 14},
      {"R<S-Down><S-Up>", -1, 1},
      {"R<S-Up>", -1, 1},
      {"R<Down><S-Up>", 0, 1},  // from none, back onto the first line as the grid scrolls
      {"R<S-Down><Down><Down><S-Up>", 0, 2},
      {"R" + std::string(17, '2'), 15, 2},  // the keypad's 2: past the window's last line
      {"R<End>" + std::string(16, '2') + "<S-Down>", -1, 15},  // past the table's last row
      {"R<S-Down>8", -1, 1},
  };
  for (const Case& c : cases) {
    Shown shown(c.script, Sheet(30, 12));
    const TextScreen& s = shown.screen();
    EXPECT_EQ(HighlightedLine(s), c.line) << c.script;
    EXPECT_EQ(CornerOf(s, 14).stub, AreaLabel(c.firstRow)) << c.script;
    if (c.line >= 0) {
      EXPECT_TRUE(AttrIs(s, 3 + c.line, 1, 14, kHighlighted)) << c.script;
      EXPECT_TRUE(AttrIs(s, 3 + c.line, 15, 20, kValue)) << c.script;
    }
  }
}

TEST(WorksheetDisplay, ColumnHighlight) {
  struct Case {
    const char* script;
    int column;  // screen column highlighted, -1 for none
    int firstCol;
  } cases[] = {
      {"R<S-Right>", 0, 1},        {"R6666666", 5, 2},
      {"R<S-Right><Right>", 0, 2}, {"R<Tab>666666<S-Right>", -1, 7},
      {"R<Right>4", 0, 1},         {"R<S-Right>4", -1, 1},
  };
  for (const Case& c : cases) {
    Shown shown(c.script, Sheet(30, 12));
    const TextScreen& s = shown.screen();
    for (int j = 0; j < 6; ++j)
      EXPECT_TRUE(AttrIs(s, 2, 15 + 10 * j, 24 + 10 * j, j == c.column ? kHighlighted : kHeading))
          << c.script << " column " << j;
    EXPECT_EQ(CornerOf(s, 14).heading, Fields({"# " + std::to_string(c.firstCol)}, 10)) << c.script;
  }
}

// Ctrl+Right shows the labels from one character further on while the longest has more to
// show beyond the stub; Ctrl+Left back to the first.
TEST(WorksheetDisplay, StubScroll) {
  struct Case {
    const char* script;
    std::string shown;  // the first stub line
  } cases[] = {
      {"R<C-Right>", "0001- Area 1"},
      {"R<C-Right><C-Right><C-Right>", "01- Area 1"},
      {"R<C-Right><C-Right><C-Right><C-Right>", "01- Area 1"},  // "xx...x" fully shown
      {"R<C-Right><C-Right><C-Left>", "0001- Area 1"},
      {"R<C-Left>", "10001- Area 1"},
  };
  for (const Case& c : cases) {
    TestProgram t(c.script);
    Worksheet sheet = Sheet(30, 12);
    sheet.rowLabels[5] = std::string(17, 'x');
    sheet.justBuilt = false;
    Prepare(t.program, std::move(sheet));
    t.program.state.stubWidth = 14;
    MeasureLabels(t.program.worksheet);
    RunUntilScriptEnds(t);
    EXPECT_EQ(WithoutTrailingBlanks(RowText(t.screen(), 3, 1, 14)), c.shown) << c.script;
  }
}

// Space hands the chart the highlighted row, or else the highlighted column: an area's values
// with the characteristics' labels, or a characteristic's with the areas'.
TEST(WorksheetDisplay, ChartOfTheHighlight) {
  Worksheet sheet = Sheet(3, 4);
  SheetCell(sheet, 2, 3) = NA;
  const std::vector<std::string> areas = {AreaLabel(1), AreaLabel(2), AreaLabel(3)};
  const std::vector<std::string> characteristics = {CharacteristicLabel(1), CharacteristicLabel(2),
                                                    CharacteristicLabel(3), CharacteristicLabel(4)};
  const std::vector<float> area2 = {201, 202, NA, 204};
  const std::vector<float> characteristic3 = {103, NA, 303};
  struct Case {
    SheetOrientation orientation;
    int rowHighlight, colHighlight;
    std::string title;
    const std::vector<std::string>* labels;
    const std::vector<float>* values;
  } cases[] = {
      {SheetOrientation::kGeographyAsRows, 1, -1, AreaLabel(2), &characteristics, &area2},
      {SheetOrientation::kGeographyAsRows, 1, 2, AreaLabel(2), &characteristics, &area2},
      {SheetOrientation::kGeographyAsRows, -1, 2, CharacteristicLabel(3), &areas, &characteristic3},
      {SheetOrientation::kGeographyAsColumns, 2, -1, CharacteristicLabel(3), &areas,
       &characteristic3},
      {SheetOrientation::kGeographyAsColumns, -1, 1, AreaLabel(2), &characteristics, &area2},
  };
  for (const Case& c : cases) {
    WorksheetView view{.orientation = c.orientation};
    const bool areasAsRows = c.orientation == SheetOrientation::kGeographyAsRows;
    view.rows = {.count = areasAsRows ? 3 : 4, .rows = 5, .top = 1, .cursor = c.rowHighlight};
    view.cols = {.count = areasAsRows ? 4 : 3, .rows = 5, .top = 1, .cursor = c.colHighlight};
    const std::optional<BarChartData> chart = HighlightedChart(view, sheet);
    ASSERT_TRUE(chart.has_value());
    EXPECT_EQ(chart->title, c.title);
    EXPECT_EQ(chart->labels, *c.labels);
    EXPECT_EQ(chart->values, *c.values);
  }
  WorksheetView none;
  none.rows = {.count = 3, .rows = 5, .top = 1, .cursor = -1};
  none.cols = {.count = 4, .rows = 5, .top = 1, .cursor = -1};
  EXPECT_FALSE(HighlightedChart(none, sheet).has_value());
}

// The chart is drawn over the text screen, which comes back as it was, on either screen.
TEST(WorksheetDisplay, ChartLeavesTheGridAsItWas) {
  for (int mode : {9, 12}) {
    Shown before("R<S-Down>", Sheet(30, 12), {.screenMode = mode});
    Shown after("R<S-Down><Space><Esc>", Sheet(30, 12), {.screenMode = mode});
    Shown clicked("R<S-Down><Click><Esc>", Sheet(30, 12), {.screenMode = mode});
    EXPECT_EQ(after.screen().rows, before.screen().rows);
    EXPECT_EQ(after.screen().cells, before.screen().cells) << mode;
    EXPECT_EQ(clicked.screen().cells, before.screen().cells) << mode;
    EXPECT_EQ(after.t.machine().videoMode, 0);
  }
}

// Leaving puts back the screen, its 25 rows and its colour; going back from the menu too.
TEST(WorksheetDisplay, LeavingRestoresTheScreen) {
  for (const char* script : {"R<Esc>", "R<Down><Enter>", "W", "<Esc>", "R<RClick>"}) {
    TestProgram t(script);
    Prepare(t.program, Sheet(30, 12), {.screenMode = 12});
    WriteAt(t.screen(), 5, 10, "Worksheet Menu", MakeAttr(14, 2));
    const auto before = t.screen().cells;
    DisplayWorksheet(t.program);
    EXPECT_EQ(t.screen().rows, 25) << script;
    EXPECT_EQ(t.screen().cells, before) << script;
    EXPECT_EQ(CurrentAttr(t.screen()), MakeAttr(7, 0)) << script;
    EXPECT_EQ(t.program.screenStack.pointer, 0) << script;
  }
}

TEST(WorksheetDisplay, HelpKeyOpensTheDisplaysTopic) {
  TestProgram t("R<F1>");
  Prepare(t.program, Sheet(30, 12));
  t.program.helpFile = HelpFileState::NotFound;
  RunUntilScriptEnds(t);
  EXPECT_EQ(t.program.state.helpContext, 10);
  EXPECT_EQ(t.program.state.messageLine, "No HELP file");
}

// Every key draws only what it changed, yet the screen reads as the whole grid drawn afresh.
TEST(WorksheetDisplay, EachKeyLeavesTheGridAsDrawnWhole) {
  const std::vector<std::string> scripts = {
      "<Down><Down><Up><PgDn><PgUp><End><End><Home><Home>",
      "<Right><Right><Left><Tab><S-Tab><End><End><Home>",
      "<S-Down><S-Down><Down><Down><Up><PgDn><S-Down><Up><Up><S-Up><S-Up><S-Up><S-Up>",
      "<S-Right><S-Right><Right><Left><Tab>66666<S-Left><Left><Left>444444",
      "<C-Right><C-Right><Down><C-Left><S-Down><C-Right>",
  };
  struct Layout {
    SheetOrientation orientation;
    int screenMode, columnWidth;
    int stubWidth;  // 0: automatic
  } layouts[] = {
      {SheetOrientation::kGeographyAsRows, 9, 10, 0},
      {SheetOrientation::kGeographyAsColumns, 12, 7, 0},
      {SheetOrientation::kGeographyAsRows, 9, 16, 64},   // one column
      {SheetOrientation::kGeographyAsColumns, 9, 3, 8},  // one row
  };
  for (const Layout& layout : layouts) {
    for (const std::string& script : scripts) {
      TestProgram t("");
      Worksheet sheet = Sheet(40, 25);
      SheetCell(sheet, 3, 4) = NA;
      SheetCell(sheet, 5, 2) = 123456789012.0;  // too wide for any column
      sheet.justBuilt = layout.stubWidth == 0;
      Prepare(t.program, std::move(sheet),
              {.screenMode = layout.screenMode, .columnWidth = layout.columnWidth});
      Program& p = t.program;
      p.state.stubWidth = static_cast<int16_t>(layout.stubWidth);
      p.worksheetDisplay.orientation = layout.orientation;
      SettleStubWidth(p.state, p.worksheetDisplay, p.worksheet, layout.orientation);
      WorksheetView view = OpenView(p.state, p.worksheetDisplay, p.worksheet, kCodeWidth);
      TextScreen& s = t.screen();
      SetTextRows(s, view.keyLine);
      DrawGrid(s, {p.state, p.worksheet, view});
      for (const ScriptEvent& event : ParseKeyScript(script).events) {
        HandleGridKey(p, view, {event.key.key, event.key.modifiers});
        TextScreen whole;
        SetTextRows(whole, view.keyLine);
        DrawGrid(whole, {p.state, p.worksheet, view});
        ASSERT_EQ(s.cells, whole.cells)
            << script << " at " << CursorEntry(view.rows) << ", " << CursorEntry(view.cols);
      }
    }
  }
}

}  // namespace
}  // namespace tbx
