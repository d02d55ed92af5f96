// Menu code 13: the selection of geographic areas.
#include "menus/menu_actions.h"
#include "selection/geography_selection.h"

namespace tbx {
namespace {

constexpr int16_t kTextGeographyHelp = 6;
constexpr int16_t kIndexedGeographyHelp = 7;

}  // namespace

void SelectGeography(Program& p) {
  p.state.helpContext = p.definition.textGeography ? kTextGeographyHelp : kIndexedGeographyHelp;
  SelectAreas(p);
}

}  // namespace tbx
