// The Exit menu's way out and back: a shell, from which "exit" returns to the same database,
// table and selections.
#include "menus/menu_actions.h"
#include "machine/cp437.h"
#include "host/shell.h"

namespace tbx {

void ShellToDos(Program& p) {
  TextScreen& screen = p.machine.screen;
  SetColour(screen, 7, 0);
  ClearScreen(screen);
  std::string banner = Tr(p.state, "Shelling to DOS - type EXIT to return to TBX",
                          "Sortie à DOS - taper EXIT pour retourner à TBX");
  banner.resize(kScreenColumns, ' ');
  WriteAt(screen, 1, 1, banner, MakeAttr(15, 1));
  RunShell(p.machine, "", banner);
}

}  // namespace tbx
