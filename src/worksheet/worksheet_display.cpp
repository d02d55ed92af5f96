/*
 * Shows the worksheet as a grid and moves through it key by key. DisplayWorksheet saves the
 * screen, asks for the orientation, lets OpenGrid draw the first view, then passes keys to
 * HandleGridKey until Esc or Enter. The state the key handlers share is the WorksheetView: each
 * helper changes it first, and the drawing that follows reads the changed view, guided by the
 * ScrollAction that the move returned. The order matters, as the drawing functions take the new
 * position and not the old one.
 */
#include "worksheet/worksheet_display.h"

#include <optional>

#include "machine/text_screen.h"
#include "ui/help_topics.h"
#include "ui/help_viewer.h"
#include "ui/popup_menu.h"
#include "ui/screen_stack.h"
#include "worksheet/bar_chart.h"
#include "worksheet/worksheet_grid.h"

namespace tbx {
namespace {

// These numbers are positions in the item list of kOrientationMenu, where item 0 goes back.
constexpr int16_t kAreasAsRowsItem = 1;
constexpr int16_t kAreasAsColumnsItem = 2;

const MenuDescription kOrientationMenu{
    {"Orientation", "Orientation"},
    {"WRC", "Rlc"},
    {{"Return to Worksheet Menu", "Retour au menu du tableur"},
     {"Geography=Rows, Characteristics=Columns", "Géographie=lignes, caractéristiques=colonnes"},
     {"Geography=Columns, Characteristics=Rows", "Géographie=colonnes, caractéristiques=lignes"}}};

// The orientation chosen, or none when the user goes back to the Worksheet Menu.
std::optional<SheetOrientation> AskOrientation(Program& p) {
  const bool areasAsRows =
      DefaultOrientation(p.worksheet, p.worksheetDisplay) == SheetOrientation::kGeographyAsRows;
  const MenuPlace place{.current = areasAsRows ? kAreasAsRowsItem : kAreasAsColumnsItem,
                        .row = 11,
                        .col = 20,
                        .background = 5,
                        .helpTopic = help::kOrientation};
  const PopupMenuResult r = PopupMenu(UiOf(p), kOrientationMenu, place);
  // Esc and item 0 give the same answer, so the caller has one case for going back.
  if (r.escaped || r.chosen < kAreasAsRowsItem) return std::nullopt;
  return r.chosen == kAreasAsRowsItem ? SheetOrientation::kGeographyAsRows
                                      : SheetOrientation::kGeographyAsColumns;
}

// The result holds references, so it shows later changes of v and must not outlive p or v.
GridSource Source(const Program& p, const WorksheetView& v) {
  return {p.state, p.worksheet, v};
}

void ScrollRows(Program& p, WorksheetView& v, int step) {
  const ScrollAction action = ScrollBy(v.rows, step);
  ShowRowsMoved(p.machine.screen, Source(p, v), action);
}

void ScrollColumns(Program& p, WorksheetView& v, int step) {
  const ScrollAction action = ScrollBy(v.cols, step);
  ShowColumnsMoved(p.machine.screen, Source(p, v), action);
}

// Home and End go to the first or last rows, or when the rows are there already, columns.
void ScrollToEdge(Program& p, WorksheetView& v, int direction) {
  // Home with the rows already at the top moves the columns instead. The step is the whole count,
  // so with 40 rows Home asks for -40, enough to reach the edge from anywhere.
  if (CanScroll(v.rows, direction))
    ScrollRows(p, v, direction * v.rows.count);
  else
    ScrollColumns(p, v, direction * v.cols.count);
}

void MoveRowHighlight(Program& p, WorksheetView& v, int step) {
  // MoveHighlight changes the cursor, so the line to be drawn without its bar is kept first. A
  // negative line, meaning no highlight yet, draws nothing, as DrawStubLines limits its range to
  // the screen.
  const int before = v.rows.cursor;
  const ScrollAction action = MoveHighlight(v.rows, step);
  if (action != ScrollAction::kCursor) return ShowRowsMoved(p.machine.screen, Source(p, v), action);
  DrawStubLines(p.machine.screen, Source(p, v), before, before);
  DrawStubLines(p.machine.screen, Source(p, v), v.rows.cursor, v.rows.cursor);
}

void MoveColumnHighlight(Program& p, WorksheetView& v, int step) {
  const ScrollAction action = MoveHighlight(v.cols, step);
  // The headings fill a single screen row, so they are redrawn whole instead of just the old and
  // new ones.
  if (action == ScrollAction::kCursor)
    DrawHeadings(p.machine.screen, Source(p, v));
  else
    ShowColumnsMoved(p.machine.screen, Source(p, v), action);
}

void ScrollStubText(Program& p, WorksheetView& v, int step) {
  if (ScrollStub(v, p.worksheet, step))
    DrawStubLines(p.machine.screen, Source(p, v), 0, v.rows.rows - 1);
}

void ChartHighlight(Program& p, const WorksheetView& v) {
  if (p.state.screenMode == 0) return;  // no graphics mode on this display
  // Without a chart for the present highlight the key does nothing.
  if (const std::optional<BarChartData> chart = HighlightedChart(v, p.worksheet))
    ShowBarChart(p.machine, p.state, v.keyLine, *chart);
}

void HandleExtendedKey(Program& p, WorksheetView& v, uint8_t scanCode, bool shifted) {
  switch (scanCode) {
    case scan::kUp:
      return shifted ? MoveRowHighlight(p, v, -1) : ScrollRows(p, v, -1);
    case scan::kDown:
      return shifted ? MoveRowHighlight(p, v, 1) : ScrollRows(p, v, 1);
    case scan::kLeft:
      return shifted ? MoveColumnHighlight(p, v, -1) : ScrollColumns(p, v, -1);
    case scan::kRight:
      return shifted ? MoveColumnHighlight(p, v, 1) : ScrollColumns(p, v, 1);
    case scan::kPgUp:
      // In both windows rows is the number of lines or columns in view and count the size of the
      // table, so PgUp moves by a screenful.
      return ScrollRows(p, v, -v.rows.rows);
    case scan::kPgDn:
      return ScrollRows(p, v, v.rows.rows);
    case scan::kHome:
      return ScrollToEdge(p, v, -1);
    case scan::kEnd:
      return ScrollToEdge(p, v, 1);
    case scan::kShiftTab:
      return ScrollColumns(p, v, -v.cols.rows);
    case scan::kCtrlLeft:
      return ScrollStubText(p, v, -1);
    case scan::kCtrlRight:
      return ScrollStubText(p, v, 1);
    case scan::kF1:
      return ShowHelp(UiOf(p));
    default:
      return;
  }
}

// The keypad's digits move the highlights when Num Lock is on, as the shifted arrows do.
void HandleCharacter(Program& p, WorksheetView& v, char ch) {
  switch (ch) {
    case '8':
      return MoveRowHighlight(p, v, -1);
    case '2':
      return MoveRowHighlight(p, v, 1);
    case '4':
      return MoveColumnHighlight(p, v, -1);
    case '6':
      return MoveColumnHighlight(p, v, 1);
    // Tab arrives as a character but Shift-Tab as a scan code, so the two column-page moves sit in
    // different handlers.
    case kTab:
      return ScrollColumns(p, v, v.cols.rows);
    case ' ':
      return ChartHighlight(p, v);
    default:
      return;
  }
}

// The first view of a showing, on a cleared screen of the rows it needs.
WorksheetView OpenGrid(Program& p, SheetOrientation orientation) {
  Machine& m = p.machine;
  // This must come before OpenView, which is not given the orientation itself.
  SettleStubWidth(p.state, p.worksheetDisplay, p.worksheet, orientation);
  const WorksheetView view =
      OpenView(p.state, p.worksheetDisplay, p.worksheet, p.definition.codeWidth);
  // The mark set by BuildWorksheet lasts until a grid opens; going back from the orientation menu
  // keeps it.
  p.worksheet.justBuilt = false;
  SetColour(m.screen, 7, 0);
  // The tall mode is set before the screen is cleared and drawn, so that the key line's row
  // exists.
  if (view.keyLine == kMaxScreenRows) SetTallTextMode(m);
  ClearScreen(m.screen);
  ShowCursor(m.screen, false);
  p.state.helpContext = help::kWorksheetDisplay;
  DrawGrid(m.screen, Source(p, view));
  return view;
}

}  // namespace

void HandleGridKey(Program& p, WorksheetView& v, const KeyRead& key) {
  // Either Shift key counts. Keys that are neither extended nor one character long are ignored.
  if (IsExtended(key.key))
    HandleExtendedKey(p, v, ScanCode(key.key), key.flags & (kFlagLeftShift | kFlagRightShift));
  else if (key.key.size() == 1)
    HandleCharacter(p, v, key.key[0]);
}

void DisplayWorksheet(Program& p) {
  Machine& m = p.machine;
  PushScreen(m, p.screenStack);
  if (const std::optional<SheetOrientation> orientation = AskOrientation(p)) {
    // Read before OpenGrid hides the cursor, so that the caller's setting can be put back.
    const bool cursorShown = m.screen.cursorVisible;
    WorksheetView view = OpenGrid(p, *orientation);
    while (true) {
      const KeyRead key = ReadKey(m, ' ');
      if (key.key == CharKey(kEsc) || key.key == CharKey(kEnter)) break;
      HandleGridKey(p, view, key);
    }
    SetColour(m.screen, 7, 0);
    // The grid may have run in the tall mode, so the 25 rows return before the saved screen does.
    SetTextRows(m.screen, 25);
    ShowCursor(m.screen, cursorShown);
  }
  PopScreen(m, p.screenStack);
}

}  // namespace tbx
