// The boxed pop-up menu through which every menu of the program is shown: hanging from the
// menu bar (row 2) or opening lower down as a submenu.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/contexts.h"
#include "machine/keys.h"

namespace tbx {

// A menu of the program's own texts, in both languages: its title, one hot letter per item
// (in item order; "" for none) and the items, item 0 the first line.
struct MenuDescription {
  BilingualText title;
  BilingualText hotLetters;
  std::vector<BilingualText> items;
};

// A menu as shown, in the interface language (CP437). Hot letters are typed in either case and
// shown where that exact character first occurs in the item text.
struct MenuTexts {
  std::string title;
  std::string hotLetters;
  std::vector<std::string> items;
};

MenuTexts InLanguage(const ProgramState& state, const MenuDescription& menu);

struct MenuPlace {
  int16_t current = 0;  // item highlighted first; beyond the last item means 0
  int16_t row = 2;      // top border; row 2 or above is a menu hanging from the menu bar
  int16_t col = 1;
  int16_t background = 3;
  int16_t helpTopic = 0;  // what F1 shows while the menu is open; 0: the screen's own topic
};

struct PopupMenuResult {
  int16_t chosen = -1;   // the item chosen; -1 when the menu was left through lastKey
  Key lastKey;           // Left, Right or an Alt key that left a menu-bar pop-up, else ""
  bool escaped = false;  // left with Esc; chosen is then the highlighted item
};

// Draws the menu over the screen (the caller saves and restores it) and returns the choice.
// A non-empty message is shown on row 25 with a short tone and cleared by the first key. Pass
// the program's messageLine: help that cannot be shown (F1) says why through it.
PopupMenuResult PopupMenu(const UiContext& ui, const MenuTexts& menu, const MenuPlace& place,
                          std::string& message);
// One of the program's own menus, in the interface language, with the message line.
PopupMenuResult PopupMenu(const UiContext& ui, const MenuDescription& menu, const MenuPlace& place);

}  // namespace tbx
