// Making a catalogue entry the active database, and a table the active table, with the
// resets of everything the change makes stale. Every such reset lives here.
#pragma once
#include "core/file_numbers.h"
#include "core/program.h"

namespace tbx {

// Closes every data file (numbers 1 to 19); the help file stays open.
void CloseDataFiles(Program& program);

// Opens catalogue entry k: reads its definition and resets every selection that belonged to
// the database before. A database of one table starts with that table active.
void OpenDatabase(Program& program, int entry);

// Reads the active database's definition, in the text language in force, and its title. A
// definition that cannot be read ends the program, and so does one whose geography or data
// files are of another definition by their sizes; the last line says which definition it was.
void ReadActiveDefinition(Program& program);

// Leaves no database active: every data file closed, the selections and the active table
// cleared.
void CloseDatabase(Program& program);

// Builds the catalogue of dataPath; when it holds databases, the database that was active is
// closed and a lone database opened. Returns the catalogue scan's status (0 when databases
// were found; otherwise messageLine says why and nothing else has changed).
int OpenDataPath(Program& program);

// The user's choice of catalogue entry k: a database other than the active one is opened
// with all data files closed first; the active one again changes nothing.
void ChooseDatabase(Program& program, int entry);

// The user's choice of table t of the active database: another table becomes active and
// the selections it makes stale are cleared (see the routine); the active one again changes
// nothing.
void ChooseTable(Program& program, int table);

// Rebuilds the active table's dimension lists (levels) from its definition.
void PrepareTableDimensions(Program& program);

// Sets decimals, and columnWidth from its default, for the table that just became active.
void ApplyTableRule(Program& program, bool tableChange);

}  // namespace tbx
