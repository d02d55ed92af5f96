#include "menus/data_path_prompt.h"

#include <functional>
#include <utility>
#include <vector>

#include "machine/cdrom.h"
#include "machine/cp437.h"
#include "session/data_path.h"
#include "ui/palette.h"
#include "ui/prompt_box.h"

namespace tbx {
namespace {

std::string Question(const ProgramState& s, const std::string& cdDrive) {
  if (s.presetDataDir.empty())
    return Tr(s, "Drive and Path for data? ", "Unité et répertoire contenant les données? ");
  if (cdDrive.empty())
    return Tr(s, "Letter of drive where data is located? ",
              "Lettre désignant l'unité à disque contenant les données? ");
  if (s.uiEnglish) return "Letter of drive where data is located? (Default=" + cdDrive + ")? ";
  return Cp437("(p.déf=") + cdDrive + ")? ";
}

// Waits, without taking it, for the next key or button, so the line editor gets it.
void WaitForNextKey(Machine& m) {
  while (m.backend && m.keys.empty() && m.mouse.buttons == 0) PumpInput(m, -1);
}

// What F1 answers here ("Help not available here." before the first menu) would wait on the
// message line for a menu, and the catalogue scan clears that line first: so it is shown on
// the prompt's line instead, until the next key.
std::function<void(Machine&)> HelpOnPromptLine(Program& p, int row, int col) {
  return [&p, row, col, help = p.machine.onHelp](Machine& m) {
    ProgramState& s = p.state;
    const std::string pending = std::exchange(s.messageLine, "");
    if (help) help(m);
    const std::string answer = std::exchange(s.messageLine, pending);
    if (answer.empty()) return;
    std::vector<Cell> saved = SaveScreenRows(m.screen, row, row);
    const uint8_t attr = palette::DisplayAttr(s.screenMode, m.screen, MakeAttr(12, 0));
    ClearRows(m.screen, row, row, attr);
    WriteAt(m.screen, row, col, answer, attr);
    WaitForNextKey(m);
    RestoreScreenRows(m.screen, row, saved);
  };
}

std::string AskDataPathOn(Program& p, const std::function<std::string()>& firstCdRomDrive) {
  ProgramState& s = p.state;
  s.dataPath.clear();
  std::string cdDrive;
  if (!s.presetDataDir.empty()) s.dataPath = cdDrive = firstCdRomDrive();
  std::string answer;
  if (!s.languageOnCommandLine || s.dataPath.empty()) {
    std::string question = Question(s, cdDrive);
    PromptRequest request{
        question, question, p.machine.screen.cursorRow, p.machine.screen.cursorCol,
        14,       40,       kPathAnswerLength};
    auto help = std::exchange(p.machine.onHelp, HelpOnPromptLine(p, request.row, request.col));
    answer = PromptBox(p.machine, s, request);
    p.machine.onHelp = help;
    if (answer == CharKey(kEsc)) return answer;
  }
  s.dataPath = CombineDataPath(s.dataPath, s.presetDataDir, answer);
  return answer;
}

}  // namespace

std::string AskDataPath(Program& p) {
  return AskDataPathOn(p, [] { return FirstCdRomDrive(); });
}

std::string AskDataPath(Program& p, std::string_view mountsText) {
  return AskDataPathOn(p, [mountsText] { return FirstCdRomDrive(mountsText); });
}

}  // namespace tbx
