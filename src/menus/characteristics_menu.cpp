// Menu code 12: the choice of characteristics. A table with dimensions is marked level by
// level from the "Select a Dimension" menu; a flat table in one list.
#include <string>
#include <vector>

#include "menus/menu_actions.h"
#include "machine/cp437.h"
#include "selection/characteristic_selection.h"
#include "session/characteristic_marks.h"
#include "ui/help_topics.h"
#include "ui/popup_menu.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {


// The first level with no item marked yet, or 0 (going back) when every level has some.
int16_t FirstUnmarkedLevel(const SelectionState& sel) {
  for (int level = 1; level <= sel.levelCount; ++level)
    if ((sel.itemMarks[0] & LevelBit(level)) == 0) return static_cast<int16_t>(level);
  return 0;
}

const std::string& LevelTitle(const Program& p, int level) {
  return p.definition.dimensions[p.selection.levelDimension[level]].dimensionTitle;
}

// The level chosen in the dimension menu, or 0 when the user is done.
int ChooseLevel(Program& p) {
  ProgramState& s = p.state;
  MenuTexts menu{Tr(s, "Select a Dimension", "Choix de la dimension"),
                 "",
                 {Tr(s, "Selection complete - go back to Main Menu",
                     "Sélection complète: retour au menu principal")}};
  for (int level = 1; level <= p.selection.levelCount; ++level)
    menu.items.push_back(LevelTitle(p, level));
  PushScreen(p.machine, p.screenStack);
  const MenuPlace place{
      .current = FirstUnmarkedLevel(p.selection), .row = 8, .col = 15, .background = 2};
  PopupMenuResult r = PopupMenu(UiOf(p), menu, place, s.messageLine);
  PopScreen(p.machine, p.screenStack);
  return r.escaped || r.chosen < 0 ? 0 : r.chosen;
}

void SelectLevels(Program& p) {
  while (true) {
    p.state.helpContext = help::kDimensionMenu;
    const int level = ChooseLevel(p);
    if (level == 0) break;
    RecordLevelOrder(p.selection, level);
    SelectLevelItems(p, level, LevelTitle(p, level));
  }
  CountLevelSelections(DataOf(p));
}

}  // namespace

void SelectCharacteristics(Program& p) {
  if (p.definition.dimensionCount > 0) {
    SelectLevels(p);
  } else {
    p.state.helpContext = help::kCharacteristicList;
    SelectFlatCharacteristics(p);
  }
}

}  // namespace tbx
