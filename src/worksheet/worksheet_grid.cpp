/*
 * Paints a WorksheetView on the text screen, with the title and headings on top, the stub and
 * values below them, then the legend and the key line. Each piece goes from a screen line or
 * column to a display row or column, and from there to a label or cell of the sheet; places past
 * the end of the table are blanked. DrawGrid paints everything, while ShowRowsMoved and
 * ShowColumnsMoved shift what is already there and fill the gap. Those two need a view that has
 * already moved and a screen that still shows the position before it.
 */
#include "worksheet/worksheet_grid.h"

#include <algorithm>
#include <string>

#include "core/not_available.h"
#include "machine/cp437.h"
#include "retrieval/number_format.h"
#include "retrieval/number_text.h"
#include "ui/key_legend.h"
#include "ui/palette.h"

namespace tbx {
namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadingRow = 2;
constexpr int kFirstLineRow = 3;  // of the values and the stub
constexpr int kLegendTextCol = 8;

constexpr uint8_t kTitle = MakeAttr(11, 0);
constexpr uint8_t kHeading = MakeAttr(10, 0);
constexpr uint8_t kStub = MakeAttr(14, 0);
constexpr uint8_t kValue = MakeAttr(15, 0);
constexpr uint8_t kLegendText = MakeAttr(2, 0);
constexpr uint8_t kArrow = MakeAttr(11, 0);
constexpr uint8_t kBlank = palette::kPlain;
constexpr uint8_t kHighlighted = palette::kCursorBar;

constexpr char kLeftArrow = '\x1B', kRightArrow = '\x1A', kUpArrow = '\x18', kDownArrow = '\x19';

int VisibleRows(const GridSource& g) {
  return g.view.rows.rows;
}
int VisibleCols(const GridSource& g) {
  return g.view.cols.rows;
}
int LineRow(int line) {
  return kFirstLineRow + line;
}
// With a stub of 20 and columns of 8, value column 0 starts at screen column 21 and column 2 at
// 37.
int ValueCol(const GridSource& g, int j) {
  return j * g.view.columnWidth + g.view.stubWidth + 1;
}
// The legend has one line for each column in view, directly under the values: after 14 value lines
// it starts on row 17.
int LegendRow(const GridSource& g, int j) {
  return kFirstLineRow + VisibleRows(g) + j;
}
// The display row on screen line i, the display column in screen column j; 0 past the last.
int DisplayRowOn(const GridSource& g, int line) {
  const int displayRow = g.view.rows.top + line;
  return displayRow <= g.view.rows.count ? displayRow : 0;
}
int DisplayColOn(const GridSource& g, int j) {
  const int displayCol = g.view.cols.top + j;
  return displayCol <= g.view.cols.count ? displayCol : 0;
}

// Right-trimmed, then right-aligned; a text too long keeps its end, where a number or a code
// differs from its neighbours'.
std::string RightAligned(const std::string& text, int width) {
  const std::string trimmed = WithoutTrailingBlanks(text);
  // At width 4, "ABC123" becomes "C123" and "12 " becomes two blanks and "12".
  if (static_cast<int>(trimmed.size()) >= width) return trimmed.substr(trimmed.size() - width);
  return std::string(width - trimmed.size(), ' ') + trimmed;
}

// "#" and the column number as a signed number: "# 5".
std::string ColumnNumber(int displayCol) {
  return "# " + std::to_string(displayCol);
}

// With the areas as the columns, display column j is area j.
const std::string& AreaLabel(const GridSource& g, int displayCol) {
  return g.sheet.rowLabels[displayCol];
}

std::string AreaCode(const GridSource& g, const std::string& label) {
  // A negative code width counts as 0 and gives an empty code; a label shorter than the code is
  // taken whole.
  return label.substr(0, std::min<size_t>(std::max(g.view.codeWidth, 0), label.size()));
}

std::string Heading(const GridSource& g, int displayCol) {
  if (AreasAreRows(g.view)) return ColumnNumber(displayCol);
  return AreaCode(g, AreaLabel(g, displayCol));
}

const std::string& StubLabel(const GridSource& g, int displayRow) {
  // The sheet holds areas in rowLabels and characteristics in colLabels whichever way it is shown,
  // so the orientation is applied here and not in the data.
  return AreasAreRows(g.view) ? g.sheet.rowLabels[displayRow] : g.sheet.colLabels[displayRow];
}

// ---- pieces ----

void DrawTitle(TextScreen& s, const GridSource& g) {
  WriteAt(s, kTitleRow, 1, FixedWidth(g.state.activeTableTitle, kScreenColumns), kTitle);
}

void DrawStubLine(TextScreen& s, const GridSource& g, int line) {
  const int displayRow = DisplayRowOn(g, line);
  const int width = g.view.stubWidth;
  if (displayRow == 0) {
    WriteAt(s, LineRow(line), 1, std::string(width, ' '), kBlank);
    return;
  }
  const std::string& label = StubLabel(g, displayRow);
  // stubScroll counts from 1. It is held to the label's length because substr throws past the end:
  // a scroll of 5 on a label of 3 letters gives an empty, blank-filled stub.
  const size_t from = std::min<size_t>(g.view.stubScroll - 1, label.size());
  // The cursor is a screen line, not a table row, so the bar stays in place when the rows scroll.
  const uint8_t attr = line == g.view.rows.cursor ? kHighlighted : kStub;
  WriteAt(s, LineRow(line), 1, FixedWidth(label.substr(from), width), attr);
}

// A value fills its field exactly: one too wide for it shows the "%" and its leading digits,
// as the next column would cover the rest, so that no column leaves text beside the grid.
void DrawValue(TextScreen& s, const GridSource& g, const std::string& picture, int line, int j) {
  const int width = g.view.columnWidth;
  const int displayRow = DisplayRowOn(g, line), displayCol = DisplayColOn(g, j);
  // Starting from NA lets a place outside the table and a cell without a value share the blanking
  // below, which also wipes what stood there before.
  double value = NA;
  if (displayRow != 0 && displayCol != 0) {
    // PlaceOf turns display coordinates into the sheet's own row and column, which differ when the
    // areas are the columns.
    const SheetPlace place = PlaceOf(g.view, displayRow, displayCol);
    value = SheetCell(g.sheet, place.row, place.col);
  }
  if (value == NA) {
    WriteAt(s, LineRow(line), ValueCol(g, j), std::string(width, ' '), kBlank);
    return;
  }
  WriteAt(s, LineRow(line), ValueCol(g, j), PictureText(value, picture).substr(0, width), kValue);
}

std::string Picture(const GridSource& g) {
  return NumericPicture(g.view.columnWidth, g.view.decimals);
}

void DrawLine(TextScreen& s, const GridSource& g, const std::string& picture, int line) {
  DrawStubLine(s, g, line);
  for (int j = 0; j < VisibleCols(g); ++j) DrawValue(s, g, picture, line, j);
}

void DrawLines(TextScreen& s, const GridSource& g) {
  // The picture depends on the column width and decimals alone, so one serves all the cells of a
  // pass.
  const std::string picture = Picture(g);
  for (int line = 0; line < VisibleRows(g); ++line) DrawLine(s, g, picture, line);
}

void DrawValueColumn(TextScreen& s, const GridSource& g, const std::string& picture, int j) {
  for (int line = 0; line < VisibleRows(g); ++line) DrawValue(s, g, picture, line, j);
}

void DrawValues(TextScreen& s, const GridSource& g) {
  const std::string picture = Picture(g);
  for (int j = 0; j < VisibleCols(g); ++j) DrawValueColumn(s, g, picture, j);
}

void DrawLegendLine(TextScreen& s, const GridSource& g, int j) {
  const int row = LegendRow(g, j);
  const int displayCol = DisplayColOn(g, j);
  if (displayCol == 0) {
    // The whole line is blanked, since an earlier position may have left a legend text here.
    WriteAt(s, row, 1, std::string(kScreenColumns, ' '), kBlank);
    return;
  }
  std::string id, text;
  if (AreasAreRows(g.view)) {
    id = ColumnNumber(displayCol);
    // Pads the text to start at column 8: "# 5" takes 3 columns and gets 4 blanks, "# 12" takes 4
    // and gets 3. The conversion to int makes the difference negative for a longer id, and the
    // limit then gives no blanks.
    text = std::string(std::max<int>(kLegendTextCol - 1 - id.size(), 0), ' ') +
           g.sheet.colLabels[displayCol];
  } else {
    const std::string& label = AreaLabel(g, displayCol);
    id = AreaCode(g, label);
    // The code is cut from the label so that it is not shown twice: with a code width of 4,
    // "1234North" appears as "1234 North".
    text = " " + label.substr(id.size());
  }
  WriteAt(s, row, 1, id, kHeading);
  const int textCol = 1 + static_cast<int>(id.size());
  WriteAt(s, row, textCol, FixedWidth(text, kScreenColumns - textCol + 1), kLegendText);
}

void DrawLegend(TextScreen& s, const GridSource& g) {
  for (int j = 0; j < VisibleCols(g); ++j) DrawLegendLine(s, g, j);
}

// The arrows say where more of the table lies.
void DrawKeyLine(TextScreen& s, const GridSource& g) {
  const WorksheetView& v = g.view;
  // A blank is written where there is no more to see, so an arrow from an earlier position goes
  // out.
  const auto arrow = [](bool shown, char ch) { return std::string(1, shown ? ch : ' '); };
  WriteAt(s, v.keyLine, 1, arrow(CanScroll(v.cols, -1), kLeftArrow), kArrow);
  WriteAt(s, v.keyLine, 2, arrow(CanScroll(v.cols, +1), kRightArrow), kArrow);
  DrawHelpKeyLine(s, g.state, v.keyLine);
  WriteAt(s, v.keyLine, kScreenColumns - 1, arrow(CanScroll(v.rows, -1), kUpArrow), kArrow);
  WriteAt(s, v.keyLine, kScreenColumns, arrow(CanScroll(v.rows, +1), kDownArrow), kArrow);
}

// The values on every line one column sideways, as the BIOS scroll moves rows: left when the
// next column comes in at the right, right when the one before comes in at the left. The
// column that opens is blanked.
void ShiftValues(TextScreen& s, const GridSource& g, bool left) {
  const int width = g.view.columnWidth;
  const int span = VisibleCols(g) * width;
  for (int line = 0; line < VisibleRows(g); ++line) {
    // The pointers run over the whole span, so the cells of a screen line must lie side by side in
    // memory.
    Cell* first = &CellAt(s, LineRow(line), ValueCol(g, 0));
    Cell* end = first + span;
    if (left) {
      // Source and target overlap, so the direction of copying matters: forwards for a move to the
      // left, backwards for one to the right. With 5 columns of 8, cells 8..39 go to 0..31 and
      // 32..39 are blanked.
      std::copy(first + width, end, first);
      std::fill(end - width, end, Cell{' ', kBlank});
    } else {
      std::copy_backward(first, end - width, end);
      std::fill(first, first + width, Cell{' ', kBlank});
    }
  }
}

}  // namespace

void DrawStubLines(TextScreen& s, const GridSource& g, int first, int last) {
  for (int line = std::max(first, 0); line <= std::min(last, VisibleRows(g) - 1); ++line)
    DrawStubLine(s, g, line);
}

void DrawHeadings(TextScreen& s, const GridSource& g) {
  // The row is cleared first because the loop stops at the first column past the table and would
  // leave old headings beyond it.
  ClearRows(s, kHeadingRow, kHeadingRow, kBlank);
  const int width = g.view.columnWidth;
  for (int j = 0; j < VisibleCols(g); ++j) {
    const int displayCol = DisplayColOn(g, j);
    if (displayCol == 0) break;
    const uint8_t attr = j == g.view.cols.cursor ? kHighlighted : kHeading;
    WriteAt(s, kHeadingRow, ValueCol(g, j), RightAligned(Heading(g, displayCol), width), attr);
  }
}

void DrawGrid(TextScreen& s, const GridSource& g) {
  DrawTitle(s, g);
  DrawHeadings(s, g);
  DrawLines(s, g);
  DrawLegend(s, g);
  DrawKeyLine(s, g);
}

void ShowRowsMoved(TextScreen& s, const GridSource& g, ScrollAction action) {
  const int last = VisibleRows(g) - 1;
  const int highlight = g.view.rows.cursor;
  switch (action) {
    case ScrollAction::kRedraw:
      DrawLines(s, g);
      break;
    case ScrollAction::kScrollUp:
      ScrollWindowUp(s, LineRow(0), 1, LineRow(last), kScreenColumns, 1, kBlank);
      // The view has already moved, so the last line now stands for the row that came in.
      DrawLine(s, g, Picture(g), last);
      // the highlight stays on its line while the labels move under it
      if (highlight >= 0) DrawStubLines(s, g, highlight - 1, highlight);
      break;
    case ScrollAction::kScrollDown:
      ScrollWindowDown(s, LineRow(0), 1, LineRow(last), kScreenColumns, 1, kBlank);
      DrawLine(s, g, Picture(g), 0);
      if (highlight >= 0) DrawStubLines(s, g, highlight, highlight + 1);
      break;
    default:
      // A move of the highlight alone, or none at all, leaves values and arrows as they are.
      return;
  }
  DrawKeyLine(s, g);
}

void ShowColumnsMoved(TextScreen& s, const GridSource& g, ScrollAction action) {
  const bool oneLine = action == ScrollAction::kScrollUp || action == ScrollAction::kScrollDown;
  // With one column in view there is nothing to shift, so a single step redraws the values like a
  // larger move.
  if (oneLine && VisibleCols(g) > 1) {
    // For columns, kScrollUp means the next one comes in at the right.
    const bool left = action == ScrollAction::kScrollUp;
    ShiftValues(s, g, left);
    DrawValueColumn(s, g, Picture(g), left ? VisibleCols(g) - 1 : 0);
  } else if (oneLine || action == ScrollAction::kRedraw) {
    DrawValues(s, g);
  } else {
    return;
  }
  DrawHeadings(s, g);
  // Each legend line belongs to a column position, so even a single step changes them all.
  DrawLegend(s, g);
  DrawKeyLine(s, g);
}

}  // namespace tbx
