// Menu actions whose screens are still to come: each says so on the message line, so the
// menu answers instead of doing nothing.
#include "menus/menu_actions.h"

namespace tbx {
namespace {

void NotYetAvailable(Program& p, const char* english, const char* french) {
  p.state.messageLine = NotAvailableMessage(p.state, {english, french});
}

}  // namespace

void ShellToDos(Program& p) {
  NotYetAvailable(p, "Shell to Dos", "Sortie à Dos");
}

void ChangeDataPath(Program& p) {
  NotYetAvailable(p, "Designate a new drive/path for data", "Indiquer où trouver les données");
}

void ChoosePrinterPort(Program& p) {
  NotYetAvailable(p, "Identify your Printer port", "Indiquer la porte d'imprimante");
}

void ChooseTextLanguage(Program& p) {
  NotYetAvailable(p, "Language of retrieved text", "Langue du texte descriptif");
}

}  // namespace tbx
