// The Chart/Map menu: the selection drawn by the mapping program, which is run at once on the
// file written for it.
#include <string>
#include <vector>

#include "menus/menu_actions.h"
#include "output/mapping_output.h"
#include "output/output_menu.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "ui/help_topics.h"
#include "ui/popup_menu.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

const MenuDescription kChartMapMenu{
    {"Chart/Map", "Graphique/Carte"},
    {"RCM", "RGC"},
    {{"Return to Main Menu", "Retour au menu principal"}, {"Chart", "Graph"}, {"Map", "Carte"}}};

constexpr int kChartItem = 1, kMapItem = 2;

}  // namespace

void ChartMapSelectedData(Program& p) {
  PushScreen(p.machine, p.screenStack);
  const PopupMenuResult r = PopupMenu(
      UiOf(p), kChartMapMenu,
      {.current = 0, .row = 6, .col = 25, .background = 2, .helpTopic = help::kChartMapMenu});
  PopScreen(p.machine, p.screenStack);
  if (r.escaped || (r.chosen != kChartItem && r.chosen != kMapItem)) return;
  WriteMappingData(p, r.chosen == kChartItem ? kGraphFormat : kMapFormat, true);
  SettleOutputMessage(p.state);
}

}  // namespace tbx
