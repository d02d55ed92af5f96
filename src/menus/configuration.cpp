// The Configuration menu's three settings: where the data are, the printer port and the
// language of the texts read from the data files.
#include <filesystem>

#include "menus/data_path_prompt.h"
#include "menus/menu_actions.h"
#include "machine/dos_path.h"
#include "machine/keys.h"
#include "session/open_database.h"
#include "ui/help_topics.h"
#include "ui/popup_menu.h"
#include "ui/screen_stack.h"
#include "ui/text_file_viewer.h"

namespace tbx {
namespace {

// A path typed another way (a trailing separator, other letter case, a relative path) still
// names the directory in use when both lead to the same place.
bool SameDirectory(const std::string& path, const std::string& other) {
  if (path == other) return true;
  std::error_code ec;
  return std::filesystem::equivalent(ResolveHostPath(path.empty() ? "." : path),
                                     ResolveHostPath(other.empty() ? "." : other), ec);
}

// Whether item 1 ("Change ...") of a two-item setting menu was chosen.
bool ChangeChosen(Program& p, const MenuTexts& menu, int16_t helpTopic) {
  const MenuPlace place{.current = 0, .row = 6, .col = 30, .background = 2, .helpTopic = helpTopic};
  PushScreen(p.machine, p.screenStack);
  const PopupMenuResult r = PopupMenu(UiOf(p), menu, place, p.state.messageLine);
  PopScreen(p.machine, p.screenStack);
  return !r.escaped && r.chosen == 1;
}

MenuTexts PortMenu(const ProgramState& s) {
  const std::string port = std::to_string(s.printerPort);
  const std::string other = std::to_string(3 - s.printerPort);
  return {Tr(s, "Printer Port", "Port pour l'imprimante"),
          port + other,
          {Tr(s, "Leave unchanged (LPT", "Laisser tel quel (LPT") + port + ")",
           Tr(s, "Change to LPT", "Changer à LPT") + other}};
}

// By the text language in force: [0] French, [1] English.
const MenuDescription kLanguageMenus[] = {
    {{"Language for text", "Langue du texte"},
     {"FE", "fa"},
     {{"Leave unchanged (French)", "Laisser tel quel (français)"},
      {"Change to English", "Utiliser l'anglais"}}},
    {{"Language for text", "Langue du texte"},
     {"EF", "af"},
     {{"Leave unchanged (English)", "Laisser tel quel (anglais)"},
      {"Change to French", "Utiliser le français"}}},
};

}  // namespace

// A failed change keeps the path in force (and its catalogue) and shows why the new one
// failed; the same directory again changes nothing.
void ChangeDataPath(Program& p) {
  ProgramState& s = p.state;
  const std::string oldPath = s.dataPath;
  Locate(p.machine.screen, 10, 1);
  s.helpContext = help::kDataPath;
  if (AskDataPath(p) == CharKey(kEsc) || SameDirectory(s.dataPath, oldPath)) {
    s.dataPath = oldPath;
    return;
  }
  const Result<void> opened = OpenDataPath(SessionOf(p));
  // the scan's message, or none once the path holds databases
  s.messageLine = opened.ok() ? "" : opened.error().In(s.uiEnglish);
  if (!opened.ok()) {
    s.dataPath = oldPath;
    return;
  }
  ShowProductFile(UiOf(p), TextFileEnd::WaitForKey);
}

void ChoosePrinterPort(Program& p) {
  if (ChangeChosen(p, PortMenu(p.state), help::kPrinterPort))
    p.state.printerPort = static_cast<int16_t>(3 - p.state.printerPort);
}

void ChooseTextLanguage(Program& p) {
  ProgramState& s = p.state;
  if (!ChangeChosen(p, InLanguage(s, kLanguageMenus[s.textEnglish ? 1 : 0]), help::kTextLanguage))
    return;
  s.textEnglish = !s.textEnglish;
  if (const Result<void> reread = RereadTexts(SessionOf(p)); !reread.ok())
    s.messageLine = reread.error().In(s.uiEnglish);
}

}  // namespace tbx
