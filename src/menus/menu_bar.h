// The menu bar on row 1 and the status panel on rows 20 to 23 below the menus.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/program.h"
#include "machine/keys.h"

namespace tbx {

constexpr int kMenuBarEntries = 4;

struct MenuBar {
  std::array<std::string, kMenuBarEntries + 1> titles;        // entries 1..4, blank either side
  std::array<uint8_t, kMenuBarEntries + 1> menuBarAltKeys{};  // scan code of each entry's Alt key
};

// The titles and Alt keys of the interface language.
MenuBar MakeMenuBar(const ProgramState& state);

// The column where the pop-up of a bar entry opens.
int MenuBarPopupColumn(int entry);

// Row 1 with the entry whose pop-up is about to open picked out.
void DrawMenuBar(TextScreen& screen, const ProgramState& state, const MenuBar& bar, int entry);

// The active database, table and selection counts; blank rows when no database is active.
void DrawStatusPanel(TextScreen& screen, const ProgramState& state,
                     const SelectionState& selection);

// The bar entry a pop-up left through lastKey leads to: Left and Right step round the bar, an
// entry's Alt key goes to it, and any other key stays on the same entry.
int MoveAlongMenuBar(const MenuBar& bar, int entry, const Key& lastKey);

}  // namespace tbx
