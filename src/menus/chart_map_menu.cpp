// The Chart/Map menu: the selection drawn by the mapping program, which is run at once on the
// file written for it.
#include <string>
#include <vector>

#include "menus/menu_actions.h"
#include "output/mapping_output.h"
#include "output/output_menu.h"
#include "platform/cp437.h"
#include "retrieval/extraction.h"
#include "selection/pick_list.h"
#include "ui/popup_menu.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

const MenuDescription kChartMapMenu{
    {"Chart/Map", "Graphique/Carte"},
    {"RCM", "RGC"},
    {{"Return to Main Menu", "Retour au menu principal"}, {"Chart", "Graph"}, {"Map", "Carte"}}};

constexpr int kChartItem = 1, kMapItem = 2;

// The worksheet's characteristics are marked in the pick list, whole elements at a time.
int16_t MarkInPickList(Program& p, const std::vector<std::string>& entries, int16_t count,
                       std::vector<int16_t>& marks) {
  return PickList(UiOf(p), {.items = &entries,
                            .marks = &marks,
                            .count = count,
                            .markBit = -1,
                            .titleEnglish = "Select Characteristics",
                            .titleFrench = Cp437("Choix des caractéristiques")});
}

const bool kMarkerRegistered = (RegisterListMarker(MarkInPickList), true);

}  // namespace

void ChartMapSelectedData(Program& p) {
  p.state.helpContext = kOutputMenusHelp;
  PushScreen(p.machine, p.screenStack);
  const PopupMenuResult r =
      PopupMenu(UiOf(p), kChartMapMenu, {.current = 0, .row = 6, .col = 25, .background = 2});
  PopScreen(p.machine, p.screenStack);
  if (r.escaped || (r.chosen != kChartItem && r.chosen != kMapItem)) return;
  WriteMappingData(p, r.chosen == kChartItem ? kGraphFormat : kMapFormat, true);
  SettleOutputMessage(p.state);
}

}  // namespace tbx
