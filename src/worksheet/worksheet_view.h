// The worksheet's grid as one showing of it stands, with no screen: which rows and columns are
// in view, the highlights, and how each key moves them. The drawing follows what these say.
#pragma once
#include <optional>
#include <string>

#include "core/program_state.h"
#include "core/worksheet.h"
#include "ui/scroll_window.h"
#include "worksheet/bar_chart.h"

namespace tbx {

struct WorksheetView {
  SheetOrientation orientation = SheetOrientation::kGeographyAsRows;
  int stubWidth = 8;     // columns of the stub
  int columnWidth = 10;  // columns of each value
  int decimals = 0;
  int codeWidth = 0;  // characters of area code that begin each row label
  // The display rows: count is their number, rows is visibleRows, top is firstRow and the
  // cursor is rowHighlight, the screen line highlighted (-1 for none).
  ScrollWindow rows{};
  // The display columns alike: firstCol, visibleCols and colHighlight.
  ScrollWindow cols{};
  int stubScroll = 1;  // first character of the labels shown in the stub
  int keyLine = 25;    // the screen's last row
};

// The orientation the menu offers first: for a new worksheet the one with more rows than
// columns on the screen, else the last one chosen.
SheetOrientation DefaultOrientation(const Worksheet& sheet, const WorksheetDisplayState& display);

// Takes the orientation chosen and settles autoStubWidth: from the longest stub label when the
// orientation changed or the worksheet is new (when stubWidth goes back to automatic too), but
// leaving room for two columns; and widened to fill the screen for a table narrower than it
// whose title is longer than the stub. An automatic stubWidth takes it.
void SettleStubWidth(ProgramState& state, WorksheetDisplayState& display, const Worksheet& sheet,
                     SheetOrientation chosen);

// The view a showing starts with: the first rows and columns, nothing highlighted, the stub
// from the first character. As many columns as fit, but always room for a row of values over
// the legend of the columns.
WorksheetView OpenView(const ProgramState& state, const WorksheetDisplayState& display,
                       const Worksheet& sheet, int codeWidth);

bool AreasAreRows(const WorksheetView& view);

// The worksheet row and column of a display row and display column.
struct SheetPlace {
  int row;
  int col;
};
SheetPlace PlaceOf(const WorksheetView& view, int displayRow, int displayCol);

// Whether the window can move that way (direction -1 towards the start, +1 towards the end).
bool CanScroll(const ScrollWindow& window, int direction);

// Moves a highlight (the window's cursor) one line, step -1 or +1: within the window; at its
// edge with the window scrolling under it while the list goes on that way; else it goes. From
// none, a step forward highlights the first line and a step back does so only where the window
// can scroll back. The window's move, or kCursor when only the highlight changed.
ScrollAction MoveHighlight(ScrollWindow& window, int step);

// The stub's labels from one character further on (step +1) while the longest label has more
// to show, or back one (step -1) to the first; whether they moved.
bool ScrollStub(WorksheetView& view, const Worksheet& sheet, int step);

// The chart of the highlighted row, or else of the highlighted column; none with neither.
std::optional<BarChartData> HighlightedChart(const WorksheetView& view, const Worksheet& sheet);

}  // namespace tbx
