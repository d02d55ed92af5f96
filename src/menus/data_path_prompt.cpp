#include "menus/data_path_prompt.h"

#include <filesystem>

#include "platform/cdrom.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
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

// A one-character answer names a drive, unless it is "." or a folder of that name exists:
// on this system a folder is what the user means.
bool IsDriveLetter(const std::string& answer) {
  if (answer.size() != 1 || answer == "\\" || answer == "/" || answer == ".") return false;
  std::error_code ec;
  return !std::filesystem::is_directory(ResolveHostPath(answer), ec);
}

bool EndsInSeparator(const std::string& path) {
  char last = path.back();
  return last == ':' || last == '\\' || last == '/';
}

}  // namespace

std::string CombineDataPath(const std::string& defaultDrive, const std::string& presetDataDir,
                            const std::string& answer) {
  std::string path;
  if (IsDriveLetter(answer)) {
    path = answer + ":" + presetDataDir;
  } else if (answer.find(':') == std::string::npos) {
    path = defaultDrive + presetDataDir + answer;
  } else if (presetDataDir.empty() || !answer.ends_with(':')) {
    path = answer;  // a full path with its drive names the directory by itself
  } else {
    path = answer + presetDataDir;  // a drive alone takes the installation's directory
  }
  // a path typed the Linux way goes on with "/"
  if (!path.empty() && !EndsInSeparator(path)) path += UsesSlash(path) ? "/" : "\\";
  return path;
}

std::string AskDataPath(Program& p) {
  ProgramState& s = p.state;
  s.dataPath.clear();
  std::string cdDrive;
  if (!s.presetDataDir.empty()) s.dataPath = cdDrive = FirstCdRomDrive();
  std::string answer;
  if (!s.languageOnCommandLine || s.dataPath.empty()) {
    std::string question = Question(s, cdDrive);
    PromptRequest request{
        question, question, p.machine.screen.cursorRow, p.machine.screen.cursorCol,
        14,       40,       kPathAnswerLength};
    answer = PromptBox(p.machine, s, request);
    if (answer == CharKey(kEsc)) return answer;
  }
  s.dataPath = CombineDataPath(s.dataPath, s.presetDataDir, answer);
  return answer;
}

}  // namespace tbx
