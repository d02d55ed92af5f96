// Code 21: the selection loaded into the worksheet, which lives while its menus are open.
#include "menus/menu_actions.h"
#include "worksheet/worksheet_builder.h"
#include "worksheet/worksheet_menu.h"

namespace tbx {

void RetrieveIntoWorksheet(Program& p) {
  if (BuildWorksheet(p) != kWorksheetBuilt) return;
  p.selection.longestDescription = 0;
  WorksheetMenu(p);
  ReleaseWorksheet(p.worksheet);
}

}  // namespace tbx
