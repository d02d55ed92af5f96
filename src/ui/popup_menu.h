// The boxed pop-up menu through which every menu of the program is shown: hanging from the
// menu bar (row 2) or opening lower down as a submenu.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/contexts.h"
#include "platform/keys.h"

namespace tbx {

struct PopupMenuRequest {
  const std::vector<std::string>* items = nullptr;  // item texts, CP437; item 0 is the first line
  // One letter per item, in item order, in the interface language; "" for none. Typed in
  // either case; shown where that exact character first occurs in the item text.
  std::string_view hotLetters = {};
  int16_t current = 0;                 // item highlighted first; beyond the last item means 0
  std::string_view titleEnglish = {};  // CP437
  std::string_view titleFrench = {};
  int16_t row = 2;  // top border; row 2 or above is a menu hanging from the menu bar
  int16_t col = 1;
  int16_t background = 3;
};

struct PopupMenuResult {
  int16_t chosen = -1;   // the item chosen; -1 when the menu was left through lastKey
  Key lastKey;           // Left, Right or an Alt key that left a menu-bar pop-up, else ""
  bool escaped = false;  // left with Esc; chosen is then the highlighted item
};

// Draws the menu over the screen (the caller saves and restores it) and returns the choice.
// A non-empty message is shown on row 25 with a short tone and cleared by the first key. Pass
// the program's messageLine: help that cannot be shown (F1) says why through it.
PopupMenuResult PopupMenu(const UiContext& ui, const PopupMenuRequest& request,
                          std::string& message);

}  // namespace tbx
