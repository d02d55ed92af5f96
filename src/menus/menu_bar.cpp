/*
 * Draws the menu bar and status panel and works out which entry a key leads to. It keeps no state:
 * the entry table supplies both languages, MakeMenuBar picks one, and the drawing and key
 * functions work from that result. Everything is written straight into video memory, so the cursor
 * stays where it was.
 */
#include "menus/menu_bar.h"

#include "machine/cp437.h"
#include "ui/palette.h"

namespace tbx {
namespace {

constexpr int kFirstPanelRow = 20;
constexpr int kLastPanelRow = 23;
constexpr int kPanelBackground = 1;
constexpr int kValueCol = 30;
constexpr int kTitleCol = 40;
// A title fills columns 40 to 79, ending where the blanked part of a panel line ends.
constexpr size_t kTitleWidth = 40;

struct BarEntry {
  const char* english;
  const char* french;
  uint8_t altEnglish;
  uint8_t altFrench;
  // Fixed for both languages and separate from where the title is drawn: in English " Exit "
  // starts at column 25 but its pop-up opens at 23.
  int popupCol;
};

constexpr BarEntry kEntries[kMenuBarEntries + 1] = {
    {},
    {" Select ", " Sélection ", scan::kAltS, scan::kAltS, 3},
    {" Retrieve ", " Extraction ", scan::kAltR, scan::kAltE, 13},
    {" Exit ", " Quitter ", scan::kAltE, scan::kAltQ, 23},
    {" Configure ", " Configuration ", scan::kAltC, scan::kAltC, 25},
};

// A number with the blank that stands for its sign.
std::string Signed(int32_t value) {
  // 5 becomes " 5" and -5 stays "-5", so the first digit falls in the same column.
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

void PanelLine(TextScreen& screen, const ProgramState& s, int row, const char* english,
               const char* french) {
  // Blanks the line before labelling it, so values must be written after this call or they are
  // wiped.
  WriteAt(screen, row, 1, std::string(79, ' '), MakeAttr(7, kPanelBackground));
  WriteAt(screen, row, 1, Tr(s, english, french), MakeAttr(2, kPanelBackground));
}

void PanelValue(TextScreen& screen, int row, int col, const std::string& text, int colour) {
  WriteAt(screen, row, col, text, MakeAttr(colour, kPanelBackground));
}

}  // namespace

MenuBar MakeMenuBar(const ProgramState& state) {
  MenuBar bar;
  for (int entry = 1; entry <= kMenuBarEntries; ++entry) {
    const BarEntry& e = kEntries[entry];
    bar.titles[entry] = Tr(state, e.english, e.french);
    bar.menuBarAltKeys[entry] = state.uiEnglish ? e.altEnglish : e.altFrench;
  }
  return bar;
}

int MenuBarPopupColumn(int entry) {
  return kEntries[entry].popupCol;
}

void DrawMenuBar(TextScreen& screen, const ProgramState& state, const MenuBar& bar, int entry) {
  const uint8_t barAttr = palette::kCursorBar;
  WriteAt(screen, 1, 1, std::string(kScreenColumns, ' '), barAttr);
  int col = 3;
  for (int e = 1; e <= kMenuBarEntries; ++e) {
    WriteAt(screen, 1, col, bar.titles[e], e == entry ? palette::kMark : barAttr);
    // Two blanks separate titles. In English " Select " is 8 long, so the next title starts at 3 +
    // 8 + 2 = 13.
    col += static_cast<int>(bar.titles[e].size()) + 2;
  }
  WriteAt(screen, 1, 73, Tr(state, "F1=HELP ", "F1=AIDE "), barAttr);
}

void DrawStatusPanel(TextScreen& screen, const ProgramState& s, const SelectionState& marked) {
  if (s.activeDatabase.empty()) {
    ClearRows(screen, kFirstPanelRow, kLastPanelRow, palette::kPlain);
    return;
  }
  PanelLine(screen, s, 20, " Active database:", " Base de données active:");
  PanelValue(screen, 20, kValueCol, s.activeDatabase, 11);
  PanelValue(screen, 20, kTitleCol, s.databaseTitle.substr(0, kTitleWidth), 3);
  PanelLine(screen, s, 21, " Active table:", " Tableau actif:");
  if (s.activeTable == 0) {
    // One column further right, in line with the digits that Signed puts after its blank.
    PanelValue(screen, 21, kValueCol + 1, "--", 11);
  } else {
    PanelValue(screen, 21, kValueCol + 1, "#" + std::to_string(s.activeTable), 11);
    PanelValue(screen, 21, kTitleCol, s.activeTableTitle.substr(0, kTitleWidth), 3);
  }
  PanelLine(screen, s, 22, " Characteristics selected:", " Caractéristiques choisies:");
  PanelValue(screen, 22, kValueCol, Signed(marked.charSelectedCount), 10);
  PanelLine(screen, s, 23, " Geographic areas selected:", " Lieux géographiques choisis:");
  PanelValue(screen, 23, kValueCol, Signed(marked.geoSelectedCount), 10);
}

int MoveAlongMenuBar(const MenuBar& bar, int entry, const Key& lastKey) {
  const uint8_t s = ScanCode(lastKey);
  if (s == scan::kRight) return entry % kMenuBarEntries + 1;
  // Adding the entry count keeps the remainder from going negative: entry 1 gives (1 + 4 - 2) % 4
  // + 1 = 4, and entry 4 gives 3.
  if (s == scan::kLeft) return (entry + kMenuBarEntries - 2) % kMenuBarEntries + 1;
  // The keys depend on the language: Alt+E leads to Exit in English but to Extraction, entry 2, in
  // French.
  for (int e = 1; e <= kMenuBarEntries; ++e)
    if (bar.menuBarAltKeys[e] == s) return e;
  return entry;
}

}  // namespace tbx
