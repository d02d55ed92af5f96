// The Exit menu's product information: the pages of the data path's product description and
// message file, shown again as start-up shows them, F1 giving their help.
#include "menus/menu_actions.h"
#include "ui/help_topics.h"
#include "ui/text_file_viewer.h"

namespace tbx {

void ShowProductInformation(Program& p) {
  p.state.helpContext = help::kProductInformation;
  if (!ShowProductPages(UiOf(p)))
    p.state.messageLine = Tr(p.state, "No product information on this data path",
                             "Aucune information sur le produit dans ce chemin");
}

}  // namespace tbx
