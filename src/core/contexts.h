// The parts of the running program that a screen piece or a file reader works on, so that
// each takes what it uses rather than the whole program.
#pragma once
#include <string>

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
// active table, counts, message line), the definition, the selection and the geography state.
// A file the program cannot go on without names itself in farewell before the program ends.
struct DataContext {
  DosFiles& files;
  ProgramState& state;
  const DatabaseDefinition& definition;
  SelectionState& selection;
  GeographyState& geography;
  std::string& farewell;
};

}  // namespace tbx
