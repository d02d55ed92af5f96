// One running program: the machine it draws on and every record the screens share.
#pragma once
#include <functional>
#include <string>

#include "database/catalogue.h"
#include "database/definition.h"
#include "database/geography_files.h"
#include "platform/machine.h"
#include "selection/selection_state.h"
#include "startup/program_state.h"
#include "ui/area_chooser.h"
#include "ui/screen_stack.h"
#include "worksheet/worksheet.h"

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
  Worksheet worksheet;  // empty except while the worksheet's menus are open
  HelpFileState helpFile = HelpFileState::NotSearched;
  // Printed once the terminal is given back, so that a last message is not lost with the
  // program's screen.
  std::string farewell;
  // Called each time control is back at the top of the main menu loop, where every screen
  // opened from the menus has been closed again: a soak run checks the screen stack and the
  // open files there. Empty in a normal run.
  std::function<void(Program&)> onMainMenu;
};

}  // namespace tbx
