// The records a session works on, held on their own by a front end with no screen (a program
// of its own, a binding to another language): no machine to draw on, no keys, no speaker.
#pragma once
#include "core/contexts.h"
#include "core/database_records.h"
#include "core/geography_state.h"
#include "core/program_state.h"
#include "core/selection_state.h"
#include "machine/dos_files.h"

namespace tbx {

struct SessionRecords {
  DosFiles files;
  ProgramState state;
  DatabaseCatalogue catalogue;
  DatabaseDefinition definition;
  SelectionState selection;
  GeographyState geography;
  SessionContext Context() { return {files, state, catalogue, definition, selection, geography}; }
};

}  // namespace tbx
