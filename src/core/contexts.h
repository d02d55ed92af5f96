// The parts of the running program that a screen piece, a file reader or the session works
// on, so that each takes what it uses rather than the whole program.
#pragma once

#include "core/database_records.h"
#include "core/geography_state.h"
#include "core/program_state.h"
#include "core/selection_state.h"
#include "core/ui_state.h"
#include "machine/machine.h"

namespace tbx {

// A screen piece: the machine it draws on and reads keys from, the saved screens, the program
// state (language, screen mode, message line, help context) and the help file.
struct UiContext {
  Machine& machine;
  ScreenStack& screens;
  ProgramState& state;
  HelpFileState& helpFile;
};

// A reader of the active database: its files, the program state (data path, text language,
// active table, counts), the definition, the selection and the geography state. A file the
// program cannot go on without ends the work with a FatalError that names it.
struct DataContext {
  DosFiles& files;
  ProgramState& state;
  const DatabaseDefinition& definition;
  SelectionState& selection;
  GeographyState& geography;
};

// The session's work on the data (a data path, a database, a table, the marks): what a reader
// takes, with the catalogue, and the definition to be read into.
struct SessionContext {
  DosFiles& files;
  ProgramState& state;
  DatabaseCatalogue& catalogue;
  DatabaseDefinition& definition;
  SelectionState& selection;
  GeographyState& geography;
};

inline DataContext DataOf(const SessionContext& s) {
  return {s.files, s.state, s.definition, s.selection, s.geography};
}

}  // namespace tbx
