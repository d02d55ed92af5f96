// Code 20: the selection written to a file, by the output menu.
#include "menus/menu_actions.h"
#include "output/output_menu.h"

namespace tbx {

void OutputToFile(Program& p) {
  OutputMenu(p);
}

}  // namespace tbx
