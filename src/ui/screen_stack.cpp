/*
 * Keeps whole screens in one flat array of cells, with pointer as the index of the first free
 * cell. Pushing and popping move it by one screen's worth, so the last screen saved comes back
 * first.
 */
#include "ui/screen_stack.h"

#include <algorithm>

#include "machine/speaker.h"

namespace tbx {
namespace {

void PlayWarningTune(Machine& m) { Play(m, "T240 o2 P2 P8 L8 GGG L2 E-P24 P8 L8 FFF L2 D"); }

}  // namespace

void PushScreen(Machine& m, ScreenStack& stack) {
  if (stack.words.empty()) stack.words.resize(kScreenStackWords + 1);
  // True when less than one whole screen is free, so the copy below stays inside the array.
  if (kScreenStackWords - kScreenWords < stack.pointer) {
    PlayWarningTune(m);
    return;
  }
  std::vector<Cell> rows = SaveScreenRows(m.screen, 1, 25);
  std::copy(rows.begin(), rows.end(), stack.words.begin() + stack.pointer);
  stack.pointer += kScreenWords;
}

void PopScreen(Machine& m, ScreenStack& stack) {
  if (stack.pointer < kScreenWords) {
    PlayWarningTune(m);
    return;
  }
  stack.pointer -= kScreenWords;
  auto first = stack.words.begin() + stack.pointer;
  RestoreScreenRows(m.screen, 1, std::vector<Cell>(first, first + kScreenWords));
}

bool HasTallText(int screenMode) { return screenMode == 12; }

void SetTallTextMode(Machine& m) { SetTextRows(m.screen, 28); }

}  // namespace tbx
