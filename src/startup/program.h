// One running program: the machine it draws on and every record the screens share.
#pragma once
#include <string>

#include "database/catalogue.h"
#include "database/definition.h"
#include "database/geography_files.h"
#include "platform/machine.h"
#include "selection/selection_state.h"
#include "startup/program_state.h"
#include "ui/area_chooser.h"
#include "ui/screen_stack.h"

namespace tbx {

// Where the help file stands; it is looked for once per run and then stays open.
enum class HelpFileState { NotSearched, Open, NotFound };

struct Program {
  Machine machine;
  ProgramState state;
  ScreenStack screenStack;
  DatabaseCatalogue catalogue;
  DatabaseDefinition definition;
  SelectionState selection;
  GeographyState geography;
  AreaChooserState areaChooser;
  HelpFileState helpFile = HelpFileState::NotSearched;
  // Printed once the terminal is given back, so that a last message is not lost with the
  // program's screen.
  std::string farewell;
};

}  // namespace tbx
