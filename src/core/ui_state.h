// What the screens keep for the whole run: the saved screens, where the help file stands and
// the map file the area chooser found last.
#pragma once
#include <string>
#include <vector>

#include "machine/text_screen.h"

namespace tbx {

constexpr int kScreenWords = 25 * kScreenColumns;
constexpr int kScreenStackWords = 8000;  // room for four screens

struct ScreenStack {
  std::vector<Cell> words;  // made on first use
  int pointer = 0;          // words in use
};

// Where the help file stands; it is looked for once per run and then stays open.
enum class HelpFileState { NotSearched, Open, NotFound };

// What the chooser keeps from one call to the next: the map file named by the last "%"
// entry highlighted, which the graphics output passes on to the mapping program.
struct AreaChooserState {
  std::string mapFileName;
};

}  // namespace tbx
