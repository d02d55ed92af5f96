#include "ui/progress_notice.h"

#include <algorithm>

namespace tbx {
namespace {

// The notice is made of colour alone (the bar is a change of background), so it keeps its
// colours on every display.
const uint8_t kNoticeAttr = MakeAttr(30, 1);  // blinking yellow on blue
const uint8_t kBarAttr = MakeAttr(30, 3);     // the part done: on cyan
constexpr int kBarCells = 20;

void RestoreRow(Machine& m, const ProgressNoticeState& notice, int row) {
  if (!notice.savedRow.empty()) RestoreScreenRows(m.screen, row, notice.savedRow);
}

}  // namespace

void ProgressNotice(Machine& m, const ProgramState& s, ProgressNoticeState& notice, int row,
                    int col, int progress) {
  if (progress == kProgressShow) {
    notice.savedRow = SaveScreenRows(m.screen, row, row);
    notice.barLength = 0;
    WriteAt(m.screen, row, col, Tr(s, "     Working...     ", "     Un instant     "), kNoticeAttr);
  } else if (progress >= 0) {
    const int n = std::min((progress + 1) / 5, kBarCells);
    if (n == notice.barLength) return;
    notice.barLength = n;
    if (n > 0) PaintAttr(m.screen, row, col, std::min(col + n, kScreenColumns + 1) - 1, kBarAttr);
  } else {
    RestoreRow(m, notice, row);
    if (progress < kProgressRemove)
      WriteAt(m.screen, row, col, Tr(s, "     Sorting...     ", "   Tri en cours.   "),
              kNoticeAttr);
  }
}

}  // namespace tbx
