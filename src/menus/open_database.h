// Making a catalogue entry the active database, and a table the active table.
#pragma once
#include "startup/program.h"

namespace tbx {

// Opens catalogue entry k: reads its definition and resets every selection that belonged to
// the database before. A database of one table starts with that table active.
void OpenDatabase(Program& program, int entry);

// Rebuilds the active table's dimension lists (levels) from its definition.
void PrepareTableDimensions(Program& program);

// Sets decimals, and columnWidth from its default, for the table that just became active.
void ApplyTableRule(Program& program, bool tableChange);

}  // namespace tbx
