/*
 * Asks one question on a screen row and returns the typed line or the single key pressed. The
 * layout comes first, because the rows to save, the box and the answer's length all depend on it.
 * Once answered, the question is wiped by putting the saved rows back, and the help topic swapped
 * in for it is undone.
 */
#include "ui/prompt_box.h"

#include <algorithm>
#include <cctype>

#include "machine/cp437.h"
#include "machine/keyboard.h"
#include "ui/box.h"
#include "ui/line_editor.h"
#include "ui/palette.h"

namespace tbx {
namespace {

std::string ShownPrompt(const ProgramState& state, const PromptRequest& r) {
  // The closing blank keeps the answer off the prompt text. Layout and drawing both measure this
  // padded form, so their columns agree.
  std::string prompt(state.uiEnglish ? r.promptEnglish : r.promptFrench);
  if (prompt.empty() || prompt.back() != ' ') prompt += ' ';
  return prompt;
}

void DrawPromptBox(Machine& m, const PromptLayout& layout, int innerWidth, int background) {
  DrawBox(m.screen, {.top = layout.top,
                     .left = layout.left,
                     .width = innerWidth,
                     .height = 1,
                     .attr = MakeAttr(15 - background, background)});
}

// The help key is no answer: help shows, and the question waits for its key.
std::string ReadSingleKey(Machine& m) {
  while (true) {
    const Key key = ReadKey(m, kEnter).key;
    // Without an onHelp handler F1 is dropped and the loop reads on.
    if (key != ExtendedKey(scan::kF1)) return UpperAscii(key);
    if (m.onHelp) m.onHelp(m);
  }
}

}  // namespace

PromptLayout LayOutPrompt(const ProgramState& state, const PromptRequest& r) {
  PromptLayout layout;
  int background = r.colour / 16;
  int promptLength = static_cast<int>(ShownPrompt(state, r).size());
  layout.boxed = background > 0 && r.row > 1 && (r.col > 1 || r.col < 0);
  layout.top = layout.boxed ? r.row - 1 : r.row;
  layout.left = layout.boxed ? r.col - 1 : r.col;
  // Centring counts prompt and field together: 20 characters and a field of 30 start at 40 - 25 =
  // 15.
  if (r.col < 0)
    layout.left = std::max(40 - (promptLength + r.maxLength) / 2, layout.boxed ? 2 : 1);
  layout.promptCol = layout.boxed ? layout.left + 1 : layout.left;
  // h + maxLength is the last column used: the field's end or, with a box, its right side. Unboxed
  // at column 1, a 20-character prompt gives h = 20, so a field of 70 is cut to 60.
  int h = layout.left + promptLength - 1 + (layout.boxed ? 2 : 0);
  layout.maxLength = h + r.maxLength > kScreenColumns ? kScreenColumns - h : r.maxLength;
  return layout;
}

std::string PromptBox(Machine& m, ProgramState& state, const PromptRequest& r) {
  const int16_t screenTopic = state.helpContext;
  if (r.helpTopic != 0) state.helpContext = r.helpTopic;
  const int background = r.colour / 16;
  const int foreground = r.colour % 16;
  const std::string prompt = ShownPrompt(state, r);
  const PromptLayout layout = LayOutPrompt(state, r);
  std::vector<Cell> saved = SaveScreenRows(m.screen, layout.top, layout.top + 2);
  const bool coloured = palette::ShowsColours(state.screenMode);
  if (coloured) {
    if (layout.boxed) {
      DrawPromptBox(m, layout, static_cast<int>(prompt.size()) + layout.maxLength, background);
      SetColour(m.screen, foreground, background);
    } else {
      SetColour(m.screen, foreground);
    }
  }
  Locate(m.screen, r.row, layout.promptCol);
  Print(m.screen, prompt);
  std::string answer;
  // The length tested is the one left after the cut at column 80, not the one requested.
  if (layout.maxLength < 2) {
    answer = ReadSingleKey(m);
  } else {
    if (coloured) SetColour(m.screen, 7 - background);
    answer = EditLine(m, "", layout.maxLength, r.capacity);
  }
  RestoreScreenRows(m.screen, layout.top, saved);
  ShowCursor(m.screen, false);
  if (state.screenMode == 9) SetColour(m.screen, 7, 0);
  state.helpContext = screenTopic;
  return answer;
}

}  // namespace tbx
