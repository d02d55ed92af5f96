// The state of the indexed area list screen, shared by its drawing and keys, the processing
// of typed entries and the loading of codes from a file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/file_numbers.h"
#include "core/program.h"
#include "database/geography_files.h"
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
  int64_t recordReads = 0;  // records read from files 2 and 3, so the cost of a key shows
  bool leaving = false;
  bool messageShown = false;  // the bottom row shows messageLine until the next key
};

// A record of the file of an order: the code with the name record's number, or the name with
// the area's ordinal.
struct ListRecord {
  std::string text;
  int32_t link = 0;
};

int32_t AreaCountOf(const AreaListView& view);  // N, the records of each file
int OtherOrder(int order);

// Record n (1..N) of the file of an order; blank with link 0 for any other n, unread.
ListRecord ReadListRecord(AreaListView& view, int order, int32_t n);
// The area of record n of an order, given that record.
int32_t AreaOfRecord(int order, int32_t n, const ListRecord& record);

}  // namespace tbx
