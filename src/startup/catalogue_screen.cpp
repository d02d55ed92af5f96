/*
 * Draws the catalogue's entries and, below them, a panel for the active database and table, then
 * holds the screen until Esc.
 */
#include "startup/catalogue_screen.h"

#include <string>

#include "platform/keyboard.h"

namespace tbx {
namespace {

constexpr int kFirstEntryRow = 3;
constexpr int kLastEntryRow = 18;

// Cuts as well as fills: a longer text loses its end, so the title bar takes 80 characters however
// long the data path is.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

void ShowEntries(Program& p) {
  TextScreen& screen = p.machine.screen;
  WriteAt(screen, 1, 1, Padded(Tr(p.state, " Databases on ", " Bases de données sur ") + p.state.dataPath, 80),
          MakeAttr(0, 7));
  // Entries count from 1: entry 1 stands on row 3 and entry 16 on row 18; a 17th would need row 19
  // and is left out, clear of the panel on rows 20 and 21.
  for (int k = 1; k <= p.catalogue.count && kFirstEntryRow + k - 1 <= kLastEntryRow; ++k) {
    std::string entry = p.catalogue.entries[k];
    // Looked for before the loop below blanks the marker, since the entry's colour depends on it.
    bool oldFormat = entry.find(kOldFormatMarker) != std::string::npos;
    for (char& ch : entry)
      if (ch == kOldFormatMarker) ch = ' ';
    WriteAt(screen, kFirstEntryRow + k - 1, 3, entry, MakeAttr(oldFormat ? 5 : 3, 0));
  }
}

void ShowActiveDatabase(Program& p) {
  const ProgramState& s = p.state;
  TextScreen& screen = p.machine.screen;
  if (s.activeDatabase.empty()) return;
  const uint8_t panel = MakeAttr(7, 1);
  for (int row = 20; row <= 21; ++row) WriteAt(screen, row, 1, std::string(79, ' '), panel);
  WriteAt(screen, 20, 1, Tr(s, " Active database:", " Base de données active:"), MakeAttr(2, 1));
  WriteAt(screen, 20, 30, s.activeDatabase, MakeAttr(11, 1));
  WriteAt(screen, 20, 40, s.databaseTitle.substr(0, 40), MakeAttr(3, 1));
  WriteAt(screen, 21, 1, Tr(s, " Active table:", " Tableau actif:"), MakeAttr(2, 1));
  // Table number 0 means that none is active.
  if (s.activeTable == 0) {
    WriteAt(screen, 21, 31, "--", MakeAttr(11, 1));
    return;
  }
  WriteAt(screen, 21, 31, "#" + std::to_string(s.activeTable), MakeAttr(11, 1));
  WriteAt(screen, 21, 40, s.activeTableTitle.substr(0, 40), MakeAttr(3, 1));
}

}  // namespace

void ShowCatalogueScreen(Program& p) {
  ClearScreen(p.machine.screen);
  ShowEntries(p);
  ShowActiveDatabase(p);
  WriteAt(p.machine.screen, 25, 1, Tr(p.state, " Esc = end", " Échap = terminer"), MakeAttr(7, 0));
  while (ReadKey(p.machine, kEnter).key != CharKey(kEsc)) {
  }
}

}  // namespace tbx
