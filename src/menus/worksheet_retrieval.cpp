// Code 21: the selection loaded into the worksheet, which lives while its menus are open.
#include <string>

#include "menus/menu_actions.h"
#include "platform/cp437.h"
#include "worksheet/worksheet_builder.h"

namespace tbx {
namespace {

// The worksheet's own menus are still to come: the user learns what was loaded, unless the
// builder left a warning that matters more.
void RunWorksheetMenu(Program& p) {
  ProgramState& s = p.state;
  if (!s.messageLine.empty()) return;
  const std::string size =
      std::to_string(p.worksheet.rowCount) + " x " + std::to_string(p.worksheet.colCount);
  s.messageLine =
      s.uiEnglish
          ? "Worksheet of " + size + " built; its menus are not available in this version"
          : Cp437("Tableur de " + size + " construit; ses menus ne sont pas encore disponibles");
}

}  // namespace

void RetrieveIntoWorksheet(Program& p) {
  if (BuildWorksheet(p) != kWorksheetBuilt) return;
  p.selection.longestDescription = 0;
  RunWorksheetMenu(p);
  ReleaseWorksheet(p.worksheet);
}

}  // namespace tbx
