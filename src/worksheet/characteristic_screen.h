// "Manipulate Characteristics": the list of the worksheet's columns, where the user deletes
// columns, inserts columns computed from an expression, and sorts the rows.
#pragma once
#include "core/program.h"

namespace tbx {

// Shows the column list until Enter or Esc; the screen is back as it was when it returns.
void ManipulateCharacteristics(Program& program);

// A sort of the worksheet's rows (column_operations.h) under the "Sorting..." notice on a
// screen row, then "Ranking completed." on the message line; the area list sorts this way too.
using RowSort = void (*)(Worksheet& sheet, int argument);
void SortRowsShowingProgress(Program& program, RowSort sort, int argument, int noticeRow);

}  // namespace tbx
