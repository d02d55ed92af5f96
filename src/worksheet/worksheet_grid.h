// The worksheet's grid on the text screen: the table's title, the column headings, the stub of
// row labels, the values, the legend of the columns in view and the key line.
#pragma once
#include "core/program_state.h"
#include "core/worksheet.h"
#include "machine/text_screen.h"
#include "ui/scroll_window.h"
#include "worksheet/worksheet_view.h"

namespace tbx {

// What the grid is drawn from.
struct GridSource {
  const ProgramState& state;  // the table's title and the interface language
  const Worksheet& sheet;
  const WorksheetView& view;
};

// The whole grid, over a cleared screen.
void DrawGrid(TextScreen& screen, const GridSource& grid);

// What a move of the rows or of the columns leaves to draw. A move of one line scrolls what is
// on the screen and draws only the line or column that comes into view.
void ShowRowsMoved(TextScreen& screen, const GridSource& grid, ScrollAction action);
void ShowColumnsMoved(TextScreen& screen, const GridSource& grid, ScrollAction action);

// Screen lines first..last (from 0) of the stub, after a highlight or the labels moved.
void DrawStubLines(TextScreen& screen, const GridSource& grid, int first, int last);
void DrawHeadings(TextScreen& screen, const GridSource& grid);

}  // namespace tbx
