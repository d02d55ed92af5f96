// The notice a long output or sort shows on one screen row: "Working..." filling as a bar,
// one character per 5 %, or "Sorting...".
#pragma once
#include <vector>

#include "core/program_state.h"
#include "core/progress.h"
#include "machine/machine.h"

namespace tbx {

// What the notice keeps between calls: the row it covers and the bar shown.
struct ProgressNoticeState {
  std::vector<Cell> savedRow;
  int barLength = 0;
};

// state kProgressShow saves the row and shows the notice at (row, col); 0..100 fills the bar
// to (state + 1) div 5 characters; kProgressRemove restores the row; below that the row is
// restored and the sorting notice shown in its place.
void ProgressNotice(Machine& machine, const ProgramState& state, ProgressNoticeState& notice,
                    int row, int col, int progress);

}  // namespace tbx
