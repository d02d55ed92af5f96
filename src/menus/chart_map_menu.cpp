// The Chart/Map menu: the selection drawn by the mapping program.
#include "menus/menu_actions.h"

namespace tbx {

void ChartMapSelectedData(Program& p) {
  p.state.messageLine = NotAvailableMessage(
      p.state, {"Chart/Map selected data", "Produire un graph ou une carte des données choisies"});
}

}  // namespace tbx
