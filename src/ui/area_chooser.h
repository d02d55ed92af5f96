// The chooser over the mapping program's region lists: small text files, one screen each,
// whose lines lead to other lists or name a file of geographic codes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/contexts.h"

namespace tbx {

constexpr int kAreaChooserLevels = 5;
constexpr int kAreaChooserEntries = 24;  // rows 1..24; row 25 carries the instructions

// One line of a level file.
struct ChooserEntry {
  char marker = ' ';        // ':' '%' '@' '*', ' ' plain text, anything else shown as is
  std::string text;         // the whole field, marker included
  std::string fileName;     // selectable entries: with its extension
  std::string mapFileName;  // "%" entries
  std::string description;
};

// One line as read from a level file: blanks around it dropped, quotes taken off.
ChooserEntry ParseChooserEntry(std::string_view line);
bool IsSelectable(const ChooserEntry& entry);

struct AreaChoice {
  std::string fileName;  // "" when nothing was chosen
  std::string mapFileName;
  std::string description;
};

// Runs the chooser from the level file firstFile (read from the current directory under
// fileNumber); kept holds the map file of the last "%" entry highlighted. The screen is as it was
// when it returns.
AreaChoice AreaChooser(const UiContext& ui, AreaChooserState& kept, const std::string& firstFile,
                       int fileNumber);

}  // namespace tbx
