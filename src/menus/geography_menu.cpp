// Menu code 13: the selection of geographic areas.
#include "menus/menu_actions.h"
#include "selection/geography_selection.h"
#include "ui/help_topics.h"

namespace tbx {

void SelectGeography(Program& p) {
  p.state.helpContext = p.definition.textGeography ? help::kGeographyList : help::kIndexedGeography;
  SelectAreas(p);
}

}  // namespace tbx
