#include "ui/prompt_box.h"

#include <algorithm>
#include <cctype>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "ui/line_editor.h"

namespace tbx {
namespace {

std::string ShownPrompt(const ProgramState& state, const PromptRequest& r) {
  std::string prompt(state.uiEnglish ? r.promptEnglish : r.promptFrench);
  if (prompt.empty() || prompt.back() != ' ') prompt += ' ';
  return prompt;
}

void DrawBox(Machine& m, const PromptLayout& layout, int innerWidth, int background) {
  uint8_t attr = MakeAttr(15 - background, background);
  std::string line(innerWidth, static_cast<char>(196));
  WriteAt(m.screen, layout.top, layout.left, "\xDA" + line + "\xBF", attr);
  WriteAt(m.screen, layout.top + 1, layout.left, "\xB3" + std::string(innerWidth, ' ') + "\xB3",
          attr);
  WriteAt(m.screen, layout.top + 2, layout.left, "\xC0" + line + "\xD9", attr);
}

std::string ReadSingleKey(Machine& m) {
  return UpperAscii(ReadKey(m, kEnter).key);
}

}  // namespace

PromptLayout LayOutPrompt(const ProgramState& state, const PromptRequest& r) {
  PromptLayout layout;
  int background = r.colour / 16;
  int promptLength = static_cast<int>(ShownPrompt(state, r).size());
  layout.boxed = background > 0 && r.row > 1 && (r.col > 1 || r.col < 0);
  layout.top = layout.boxed ? r.row - 1 : r.row;
  layout.left = layout.boxed ? r.col - 1 : r.col;
  if (r.col < 0)
    layout.left = std::max(40 - (promptLength + r.maxLength) / 2, layout.boxed ? 2 : 1);
  layout.promptCol = layout.boxed ? layout.left + 1 : layout.left;
  int h = layout.left + promptLength - 1 + (layout.boxed ? 2 : 0);
  layout.maxLength = h + r.maxLength > kScreenColumns ? kScreenColumns - h : r.maxLength;
  return layout;
}

std::string PromptBox(Machine& m, const ProgramState& state, const PromptRequest& r) {
  const int background = r.colour / 16;
  const int foreground = r.colour % 16;
  const std::string prompt = ShownPrompt(state, r);
  const PromptLayout layout = LayOutPrompt(state, r);
  std::vector<Cell> saved = SaveScreenRows(m.screen, layout.top, layout.top + 2);
  if (state.screenMode > 2) {
    if (layout.boxed) {
      DrawBox(m, layout, static_cast<int>(prompt.size()) + layout.maxLength, background);
      SetColour(m.screen, foreground, background);
    } else {
      SetColour(m.screen, foreground);
    }
  }
  Locate(m.screen, r.row, layout.promptCol);
  Print(m.screen, prompt);
  std::string answer;
  if (layout.maxLength < 2) {
    answer = ReadSingleKey(m);
  } else {
    if (state.screenMode > 2) SetColour(m.screen, 7 - background);
    answer = EditLine(m, "", layout.maxLength);
  }
  RestoreScreenRows(m.screen, layout.top, saved);
  ShowCursor(m.screen, false);
  if (state.screenMode == 9) SetColour(m.screen, 7, 0);
  return answer;
}

}  // namespace tbx
