// Loading the current selection into the worksheet under a "Working..." notice, through the
// construction of session/worksheet_construction.h.
#pragma once
#include "session/worksheet_construction.h"

namespace tbx {

struct Program;

// What BuildWorksheet reports; every result but kWorksheetBuilt leaves the worksheet empty
// and its reason on the message line.
constexpr int kWorksheetBuilt = 0;
constexpr int kTooManyCells = 1;
constexpr int kNoDescriptorSpace = 2;
constexpr int kNoWorksheetData = 3;  // the data file cannot be opened

// Builds program.worksheet from the selection under a "Working..." notice. A warning that
// area names are cut or missing is left on the message line with kWorksheetBuilt.
int BuildWorksheet(Program& program);

}  // namespace tbx
