// One running program: the machine it draws on and every record the screens share.
#pragma once
#include <functional>

#include "core/contexts.h"
#include "core/worksheet.h"

namespace tbx {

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
  WorksheetDisplayState worksheetDisplay;
  HelpFileState helpFile = HelpFileState::NotSearched;
  // The last screen is the user's to read after the program ends (the product description of
  // the exit), printed once the terminal is given back as it stood.
  bool screenStaysAfterExit = false;
  // Called each time control is back at the top of the main menu loop, where every screen
  // opened from the menus has been closed again: a soak run checks the screen stack and the
  // open files there. Empty in a normal run.
  std::function<void(Program&)> onMainMenu;
};

inline UiContext UiOf(Program& p) {
  return {p.machine, p.screenStack, p.state, p.helpFile};
}

inline DataContext DataOf(Program& p) {
  return {p.machine.files, p.state, p.definition, p.selection, p.geography};
}

inline SessionContext SessionOf(Program& p) {
  return {p.machine.files, p.state, p.catalogue, p.definition, p.selection, p.geography};
}

}  // namespace tbx
