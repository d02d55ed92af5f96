// The Output to File menu and the run it starts for a format: size limits, the file, the
// geographic order, the progress notice, the writer, and the message that says how it went.
#pragma once
#include "core/program.h"

namespace tbx {

// The menu, shown again after every output until item 0 or Esc; it starts on the format used
// last (Print Image the first time). A selection too large for the chosen format leaves the
// menu with the size message before any file is named.
void OutputMenu(Program& program);

// One output of the selection in a format, 1 to 9 (the output menu's codes; 7 to 9 say that
// they are not available yet). Names and opens the files, asks for the geographic order,
// runs the writer and closes the files; messageLine is left empty on success or after Esc,
// and otherwise says what went wrong (a write or close failure included).
void WriteSelection(Program& program, int format);

// What an output menu shows after a run: messageLine without its trailing blanks, or, when
// the run left it empty, "    Output completed    ".
void SettleOutputMessage(ProgramState& state);

}  // namespace tbx
