// The state of the indexed area list screen, shared by its drawing and keys, the processing
// of typed entries and the loading of codes from a file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/file_numbers.h"
#include "core/program.h"
#include "session/area_records.h"
#include "ui/scroll_window.h"

namespace tbx {

constexpr int kAreaListLastRow = 19;      // window rows 0..19 on a 25-row screen
constexpr int kTallAreaListLastRow = 22;  // and 0..22 on the 28-row one
constexpr int kCodeInputFile = kWorkFile;

struct AreaListView {
  Program& program;
  int lastRow = kAreaListLastRow;  // R: window rows 0..R stand on screen rows 2..R+2
  // Over the records of the file of the current order: N of them in R + 1 rows, both set
  // when the list opens.
  ScrollWindow window{};
  std::string typed{};
  bool fileInput = false;  // entries come from the file of codes, not the keyboard
  // With file input on, the lines of the file of codes, and the next to be entered.
  std::vector<std::string> codeLines{};
  size_t nextCodeLine = 0;
  // Per window row, the record of the same area in the other file; 0 past the end of the
  // list. In name order that is the row's area itself.
  std::vector<int32_t> links{};
  AreaRecords records{DataOf(program)};
  bool leaving = false;
  bool messageShown = false;  // the bottom row shows messageLine until the next key
};

}  // namespace tbx
