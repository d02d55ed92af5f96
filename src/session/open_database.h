// Making a catalogue entry the active database, and a table the active table, with the
// resets of everything the change makes stale. Every such reset lives here. A database file
// that cannot be read ends the work with a FatalError that names it.
#pragma once
#include "core/contexts.h"
#include "core/file_numbers.h"
#include "core/result.h"

namespace tbx {

// Closes every data file (numbers 1 to 19); the help file stays open.
void CloseDataFiles(const SessionContext& session);

// Opens catalogue entry k: reads its definition and resets every selection that belonged to
// the database before. A database of one table starts with that table active.
void OpenDatabase(const SessionContext& session, int entry);

// Reads the active database's definition, in the text language in force, and its title. A
// definition that cannot be read ends the program, and so does one whose geography or data
// files are of another definition by their sizes; the last line says which definition it was.
void ReadActiveDefinition(const SessionContext& session);

// Every descriptive text already read comes again in the text language now in force; the
// marks stay as they are. A flat table's open list that is not there in the language fails
// (see ReopenDescriptorFiles), the rest read all the same.
Result<void> RereadTexts(const SessionContext& session);

// Leaves no database active: every data file closed, the selections and the active table
// cleared.
void CloseDatabase(const SessionContext& session);

// Builds the catalogue of dataPath; when it holds databases, the database that was active is
// closed and a lone database opened. Fails with the catalogue scan's error, and nothing
// changed, when it holds none.
Result<void> OpenDataPath(const SessionContext& session);

// The user's choice of catalogue entry k: a database other than the active one is opened
// with all data files closed first; the active one again changes nothing.
void ChooseDatabase(const SessionContext& session, int entry);

// The user's choice of table t of the active database: another table becomes active and
// the selections it makes stale are cleared (see the routine); the active one again changes
// nothing.
void ChooseTable(const SessionContext& session, int table);

// Rebuilds the active table's dimension lists (levels) from its definition.
void PrepareTableDimensions(const SessionContext& session);

// Sets decimals, and columnWidth from its default, for the table that just became active.
void ApplyTableRule(const SessionContext& session, bool tableChange);

}  // namespace tbx
