// The worksheet written to a file: the Worksheet to File menu and one writer per format, each
// the format of the selection's output driven from the worksheet in memory.
#pragma once
#include "core/program.h"

namespace tbx {

// The menu, shown again after every file until item 0 or Esc: the first time on the format
// used last in either output menu (Print Image before any), then on item 0.
void WorksheetToFileMenu(Program& program);

// Each asks for the file and writes the whole worksheet, leaving messageLine empty when all is
// well, " " when the user cancelled, and otherwise what went wrong.
void WriteWorksheetDif(Program& program);
void WriteWorksheetComma(Program& program);
void WriteWorksheetWks(Program& program);
void WriteWorksheetDbf(Program& program);
void WriteWorksheetPrintImage(Program& program);

}  // namespace tbx
