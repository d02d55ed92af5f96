/*
 * Works out how a worksheet is laid out on a text screen and turns moves into changes of that
 * layout, without drawing. The orientation and stub width have to be settled before a view is
 * opened, since the view copies them from the display and program state. After that, the moves
 * change only the view's scroll windows and its stub position. When the areas run across the
 * screen, display rows and columns stand for worksheet columns and rows, so each lookup goes
 * through the orientation first.
 */
#include "worksheet/worksheet_view.h"

#include <algorithm>

#include "machine/text_screen.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

constexpr int kShortKeyLine = 25;
constexpr int kTallKeyLine = kMaxScreenRows;
// Rows above and below the values and the legend: the title, the headings and the key line.
constexpr int kFrameRows = 3;

int DisplayRowCount(SheetOrientation orientation, const Worksheet& sheet) {
  return orientation == SheetOrientation::kGeographyAsRows ? sheet.rowCount : sheet.colCount;
}
int DisplayColumnCount(SheetOrientation orientation, const Worksheet& sheet) {
  return orientation == SheetOrientation::kGeographyAsRows ? sheet.colCount : sheet.rowCount;
}

BarChartData AreaChart(const Worksheet& sheet, int r) {
  BarChartData chart;
  chart.title = sheet.rowLabels[r];
  // Rows, columns and their labels count from 1, so the loop takes in colCount itself.
  for (int c = 1; c <= sheet.colCount; ++c) {
    chart.labels.push_back(sheet.colLabels[c]);
    chart.values.push_back(static_cast<float>(SheetCell(sheet, r, c)));
  }
  return chart;
}

BarChartData CharacteristicChart(const Worksheet& sheet, int c) {
  BarChartData chart;
  chart.title = sheet.colLabels[c];
  for (int r = 1; r <= sheet.rowCount; ++r) {
    chart.labels.push_back(sheet.rowLabels[r]);
    chart.values.push_back(static_cast<float>(SheetCell(sheet, r, c)));
  }
  return chart;
}

}  // namespace

SheetOrientation DefaultOrientation(const Worksheet& sheet, const WorksheetDisplayState& display) {
  if (!sheet.justBuilt) return display.orientation;
  // A square worksheet, 5 by 5 say, gets its areas as columns.
  return sheet.colCount < sheet.rowCount ? SheetOrientation::kGeographyAsRows
                                         : SheetOrientation::kGeographyAsColumns;
}

void SettleStubWidth(ProgramState& state, WorksheetDisplayState& display, const Worksheet& sheet,
                     SheetOrientation chosen) {
  // This needs the orientation of the last showing, so display.orientation is overwritten only
  // afterwards. If neither condition holds, the width settled last time is the starting point
  // below.
  if (chosen != display.orientation || sheet.justBuilt) {
    state.stubWidth = 0;
    display.autoStubWidth = chosen == SheetOrientation::kGeographyAsRows ? sheet.maxRowLabelLength
                                                                         : sheet.maxColLabelLength;
  }
  display.orientation = chosen;
  const int columnWidth = state.columnWidth;
  int width = std::min(static_cast<int>(display.autoStubWidth), kScreenColumns - 2 * columnWidth);
  // On 80 columns with values 10 wide, three columns leave 50, so a stub of 12 under a title of 40
  // characters grows to 50. With too many columns this is negative and widens nothing.
  const int filling = kScreenColumns - columnWidth * DisplayColumnCount(chosen, sheet);
  if (width < static_cast<int>(state.activeTableTitle.size()) && width < filling) width = filling;
  display.autoStubWidth = static_cast<int16_t>(width);
  // Zero stands for an automatic width; a width already set is kept.
  if (state.stubWidth == 0) state.stubWidth = display.autoStubWidth;
}

WorksheetView OpenView(const ProgramState& state, const WorksheetDisplayState& display,
                       const Worksheet& sheet, int codeWidth) {
  WorksheetView v{.orientation = display.orientation,
                  .columnWidth = state.columnWidth,
                  .decimals = state.decimals,
                  .codeWidth = codeWidth,
                  .keyLine = HasTallText(state.screenMode) ? kTallKeyLine : kShortKeyLine};
  // A stub worked out for narrower columns may leave no room for one of the present width.
  v.stubWidth = std::min<int>(state.stubWidth, kScreenColumns - v.columnWidth);
  const int gridRows = v.keyLine - kFrameRows;  // the values and the legend share these
  const int visibleCols = std::min((kScreenColumns - v.stubWidth) / v.columnWidth, gridRows - 1);
  v.rows = {.count = DisplayRowCount(v.orientation, sheet),
            .rows = gridRows - visibleCols,
            .top = 1,
            .cursor = -1};
  v.cols = {.count = DisplayColumnCount(v.orientation, sheet),
            .rows = visibleCols,
            .top = 1,
            .cursor = -1};
  return v;
}

bool AreasAreRows(const WorksheetView& v) {
  return v.orientation == SheetOrientation::kGeographyAsRows;
}

SheetPlace PlaceOf(const WorksheetView& v, int displayRow, int displayCol) {
  if (AreasAreRows(v)) return {displayRow, displayCol};
  return {displayCol, displayRow};
}

bool CanScroll(const ScrollWindow& w, int direction) {
  // The last line in view is top + rows - 1: with 20 entries and 16 rows, top 4 can still move on
  // and top 5 cannot.
  return direction < 0 ? w.top > 1 : w.top + w.rows <= w.count;
}

ScrollAction MoveHighlight(ScrollWindow& w, int step) {
  const int before = w.cursor;
  // A step back from no highlight starts at the first line, so that LineUp can scroll; if it
  // cannot, the highlight is taken away again below.
  if (step < 0 && w.cursor < 0) w.cursor = 0;
  const ScrollAction action = step < 0 ? LineUp(w) : LineDown(w);
  if (action == ScrollAction::kNone) w.cursor = -1;
  // Comparing with the cursor at the start tells a highlight that has just gone, which needs
  // redrawing, from one that was never there.
  if (action == ScrollAction::kNone || action == ScrollAction::kCursor)
    return w.cursor == before ? ScrollAction::kNone : ScrollAction::kCursor;
  return action;
}

bool ScrollStub(WorksheetView& v, const Worksheet& sheet, int step) {
  const int longest = AreasAreRows(v) ? sheet.maxRowLabelLength : sheet.maxColLabelLength;
  // The last character in view is stubScroll + stubWidth - 1. For a longest label of 30 in a stub
  // of 20, stubScroll stops at 11, showing characters 11 to 30.
  if (step > 0 ? longest < v.stubWidth + v.stubScroll : v.stubScroll <= 1) return false;
  v.stubScroll += step > 0 ? 1 : -1;
  return true;
}

std::optional<BarChartData> HighlightedChart(const WorksheetView& v, const Worksheet& sheet) {
  if (v.rows.cursor >= 0) {
    const int displayRow = CursorEntry(v.rows);
    return AreasAreRows(v) ? AreaChart(sheet, displayRow) : CharacteristicChart(sheet, displayRow);
  }
  if (v.cols.cursor >= 0) {
    const int displayCol = CursorEntry(v.cols);
    return AreasAreRows(v) ? CharacteristicChart(sheet, displayCol) : AreaChart(sheet, displayCol);
  }
  return std::nullopt;
}

}  // namespace tbx
