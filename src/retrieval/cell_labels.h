// The characteristic labels of the selected cells, made from the descriptor lines of their
// items and handed out one per cell in the order the cells are read.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/contexts.h"
#include "core/result.h"
#include "retrieval/cell_odometer.h"

namespace tbx {

enum class LabelStyle {
  Full = -1,      // every position's line, outermost first, joined by bullets
  Changed = 0,    // only the positions from the outermost one that changed, indented
  Innermost = 1,  // the innermost position's line alone, indented
};

// The three characters between the parts of a label: blank, small bullet (CP437 249), blank.
inline constexpr char kLabelJoin[] = " \xF9 ";

// The most characteristics of a flat table that are laid out as columns; a longer list gives
// every cell a line of its own, so none of its labels is a column heading.
constexpr int kFlatColumnLimit = 8;

struct CellLabels {
  CellOdometer odometer;
  // Per position 1..L (element 0 unused): the lines of its selected items, in item order.
  std::vector<std::vector<std::string>> lines;
  // The longest label of the outer positions (at least 10), plus 2 per outer position.
  int outerLabelWidth = 10;
  // The labels that head columns: the selected items of the innermost position; in a flat
  // table its selected characteristics, but none beyond kFlatColumnLimit.
  int innerLabelCount = 0;
  int changedFrom = 1;  // the outermost position that changed on the way to the current cell
  // A flat table whose list file is not there: its labels are empty and the run goes on, the
  // error left for the caller to show.
  std::optional<Error> missingList;
};

// Reads the lines of the selected items once for a run. Each level's descriptor file is read
// from its first line (opened when it is not open); a flat table reads its characteristic
// list. A line the file does not have (a file shorter than its level) gives an empty label
// rather than stopping the output: the other labels and all the values are still right.
CellLabels LoadCellLabels(const DataContext& data);

// The label of the current cell in a style, then the step to the next cell, in step with the
// cell reader. restart is set by the caller on the first call of a pass and cleared here.
// Style Changed gives an empty label where only the innermost item changed (always in a table
// of one level, whose innermost lines head the columns); a flat table's labels are its only
// ones, so each of its cells gets its line in every style.
std::string NextCellLabel(CellLabels& labels, bool& restart, LabelStyle style);

}  // namespace tbx
