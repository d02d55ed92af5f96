/*
 * Turns a bar entry and a pop-up item into one number, the code, and acts on it until the program
 * is left. Each pass of the loop redraws the bar and status panel, opens the pop-up of the current
 * entry, then either moves along the bar, leaves, or dispatches the code. Dispatch checks what the
 * code needs before calling its action and returns the entry to open next. The passes are tied
 * together by menuBarLastItem, which says where a pop-up opens, and messageLine, which carries a
 * refusal into the next pop-up.
 */
#include "menus/main_menu.h"

#include <vector>

#include "menus/menu_actions.h"
#include "menus/menu_bar.h"
#include "retrieval/data_file.h"
#include "ui/help_topics.h"
#include "ui/popup_menu.h"
#include "ui/screen_stack.h"
#include "ui/text_file_viewer.h"

namespace tbx {
namespace {

constexpr int kSelectionEntry = 1, kRetrievalEntry = 2, kExitEntry = 3;
// Item positions count from 0 and must follow the order of the Exit menu's items in kBarMenus.
constexpr int kExitProgramItem = 1, kShellItem = 2;

// Indexed by bar entry, so element 0 is an empty filler. An item's place decides its code: the
// third item of entry 2 is 10 * 2 + 2 = 22. Moving an item therefore means changing kActions too.
const MenuDescription kBarMenus[] = {
    {},
    {{"Selection Menu", "Menu des choix"},
     {"DTCG", "bscg"},
     {{"Select a Database", "Choix d'une base de données"},
      {"Select a Table", "Choix d'un sous-tableau"},
      {"Select Characteristics", "Choix des caractéristiques"},
      {"Select Geography", "Choix des lieux géographiques"}}},
    {{"Retrieval Menu", "Menu d'extraction"},
     {"FWC", "ftg"},
     {{"Output selected data to File", "Transcrire les données choisies dans un fichier"},
      {"Retrieve selected data into Worksheet", "Transcrire les données choisies dans le tableur"},
      {"Chart/Map selected data", "Produire un graph ou une carte des données choisies"}}},
    {{"Exit Menu", "Menu de sortie"},
     {"NESP", "NASI"},
     {{"Do NOT exit program", "Ne PAS sortir du logiciel"},
      {"Exit this program", "Arrêt (sortir du logiciel)"},
      {"Shell to Dos", "Sortie à Dos"},
      {"Product information", "Information sur le produit"}}},
    {{"Configuration", "Configuration"},
     {"DPL", "dIL"},
     {{"Designate a new drive/path for data", "Indiquer où trouver les données"},
      {"Identify your Printer port", "Indiquer la porte d'imprimante"},
      {"Language of retrieved text", "Langue du texte descriptif"}}},
};

MenuTexts BarMenuTexts(const ProgramState& s, int entry) {
  // A copy is trimmed, not the table. The dropped item is the last one, so codes 20 and 21 keep
  // their meaning.
  MenuTexts menu = InLanguage(s, kBarMenus[entry]);
  // the chart or map goes to the mapping program, which only a calling program sets up
  if (entry == kRetrievalEntry && !s.languageOnCommandLine) menu.items.pop_back();
  return menu;
}

// The Selection menu opens on the first step still missing: a table, then areas, then
// characteristics; with everything chosen it stays where the user was.
void ApplySelectionStartRule(ProgramState& s, const SelectionState& marked) {
  int16_t& item = s.menuBarLastItem[kSelectionEntry];
  if (s.activeDatabase.empty()) {
    item = 0;
    return;
  }
  // The tests run from the latest step to the earliest, and the last that holds wins: with nothing
  // chosen, item goes 2, 3, then 1, the table. Reversing them would open the menu on a step that
  // cannot run yet.
  if (marked.charSelectedCount == 0) item = 2;
  if (marked.geoSelectedCount == 0) item = 3;
  if (s.activeTable == 0) item = 1;
}

std::string MissingSelection(const ProgramState& s, const SelectionState& marked) {
  // At least one count must be 0; with both filled the sentence would break off after its opening
  // words.
  const bool noCharacteristics = marked.charSelectedCount == 0;
  const bool noAreas = marked.geoSelectedCount == 0;
  std::string text = Tr(s, "You must first select ", "Il faut d'abord choisir des ");
  if (noCharacteristics) text += Tr(s, "characteristics", "caractéristiques");
  if (noCharacteristics && noAreas) text += Tr(s, " and ", " et des ");
  if (noAreas) text += Tr(s, "geographic areas", "lieux");
  return text;
}

// The first step the code needs that has not been taken, as the message that says so; ""
// when the code may run.
std::string UnmetPrecondition(const ProgramState& s, const SelectionState& marked, int code) {
  // The limits rise with the steps, and the earliest gap is reported. Code 13 with a database but
  // no table passes this test and stops at the next one.
  if (code > 10 && s.activeDatabase.empty())
    return Tr(s, "You must first choose a database",
              "Vous devez d'abord choisir une base de données");
  if (code > 11 && s.activeTable == 0)
    return Tr(s, "You must first choose a Table", "Vous devez d'abord choisir un tableau");
  if (code > 19 && (marked.charSelectedCount == 0 || marked.geoSelectedCount == 0))
    return MissingSelection(s, marked);
  return "";
}

using Action = void (*)(Program&);

struct CodeAction {
  int code;
  Action action;
};

constexpr CodeAction kActions[] = {
    {10, SelectDatabase},       {11, SelectTable},    {12, SelectCharacteristics},
    {13, SelectGeography},      {20, OutputToFile},   {21, RetrieveIntoWorksheet},
    {22, ChartMapSelectedData}, {33, ShowProductInformation}, {40, ChangeDataPath},
    {41, ChoosePrinterPort},    {42, ChooseTextLanguage},
};

// The action of a code; none for 30, which stays in the program (31 and 32 are the main
// loop's own).
Action ActionOf(int code) {
  for (const CodeAction& a : kActions)
    if (a.code == code) return a.action;
  return nullptr;
}

// Runs the action of a menu code; returns the bar entry whose pop-up opens next.
int Dispatch(Program& p, int code, int entry) {
  ProgramState& s = p.state;
  const bool selectionStep = code > 10 && code < 30;
  // Covers codes 11 to 29. Choosing a database, the Exit items and the configuration settings need
  // no earlier step.
  if (selectionStep) {
    std::string unmet = UnmetPrecondition(s, p.selection, code);
    if (!unmet.empty()) {
      s.messageLine = unmet;
      // Going back to the Selection menu lets the start rule put the bar on the missing step.
      return kSelectionEntry;
    }
  }
  // A retrieval without its data file has nothing to read: the message says which file.
  if (code >= 20 && code <= 29) {
    if (Result<void> opened = OpenDataFile(p.machine.files, s, p.definition.dbCode); !opened.ok()) {
      s.messageLine = opened.error().In(s.uiEnglish);
      return entry;
    }
  }
  // Copied before the action runs, because a changed path is noticed only by comparing afterwards.
  // ChangeDataPath puts the old path back when it fails or is cancelled, so those cases stay on
  // the same entry.
  const std::string dataPath = s.dataPath;
  if (Action action = ActionOf(code)) action(p);
  if (s.dataPath != dataPath) return kSelectionEntry;  // a new data path starts over
  // Counted after the action, so the step that completes the selection, in either order, leads
  // straight to the Retrieval menu.
  const bool readyToRetrieve =
      p.selection.charSelectedCount != 0 && p.selection.geoSelectedCount != 0;
  if ((code == 12 || code == 13) && readyToRetrieve) return kRetrievalEntry;
  return entry;
}

void DrawBar(Program& p, const MenuBar& bar, int entry) {
  ProgramState& s = p.state;
  // Set on every pass, since actions such as SelectGeography leave their own help topic behind.
  s.helpContext = help::kSelectionMenu;
  // Must come before OpenBarPopup, which reads the item this rule may change.
  ApplySelectionStartRule(s, p.selection);
  DrawStatusPanel(p.machine.screen, s, p.selection);
  DrawMenuBar(p.machine.screen, s, bar, entry);
}

PopupMenuResult OpenBarPopup(Program& p, int entry) {
  ProgramState& s = p.state;
  constexpr int16_t kTopics[] = {help::kNone, help::kSelectionMenu, help::kRetrievalMenu,
                                 help::kExitMenu, help::kConfigurationMenu};
  const MenuPlace place{.current = s.menuBarLastItem[entry],
                        .row = 2,
                        .col = static_cast<int16_t>(MenuBarPopupColumn(entry)),
                        .background = 3,
                        .helpTopic = kTopics[entry]};
  return PopupMenu(UiOf(p), BarMenuTexts(s, entry), place, s.messageLine);
}

}  // namespace

void RunMainMenu(Program& p) {
  ProgramState& s = p.state;
  // Built once: the Configuration menu changes the text language, not the interface language the
  // titles depend on.
  const MenuBar bar = MakeMenuBar(s);
  int entry = kSelectionEntry;
  while (true) {
    if (p.onMainMenu) p.onMainMenu(p);
    DrawBar(p, bar, entry);
    PushScreen(p.machine, p.screenStack);
    PopupMenuResult r = OpenBarPopup(p, entry);
    // The pop-up was left by a key for the bar, so no item is recorded or run. This path needs its
    // own PopScreen to match the push above.
    if (!r.lastKey.empty()) {
      entry = MoveAlongMenuBar(bar, entry, r.lastKey);
      PopScreen(p.machine, p.screenStack);
      continue;
    }
    // Esc leads to the Exit menu, never into the shell
    const int item = r.escaped && r.chosen == kShellItem ? 0 : r.chosen;
    s.menuBarLastItem[entry] = static_cast<int16_t>(item);
    const int code = 10 * entry + item;
    if (code == 10 * kExitEntry + kExitProgramItem) {
      PopScreen(p.machine, p.screenStack);
      p.screenStaysAfterExit = ShowProductFile(UiOf(p), TextFileEnd::LeaveOnScreen);
      return;
    }
    if (code == 10 * kExitEntry + kShellItem) {
      ShellToDos(p);
    } else if (r.escaped) {
      // Esc opens the Exit menu with "Exit this program" preselected. This is tested before
      // Dispatch, so the item under the bar is not run.
      s.menuBarLastItem[kExitEntry] = kExitProgramItem;
      entry = kExitEntry;
    } else {
      // Takes back the preselection made by Esc, so the Exit menu next opens on "Do NOT exit
      // program".
      s.menuBarLastItem[kExitEntry] = 0;
      entry = Dispatch(p, code, entry);
    }
    PopScreen(p.machine, p.screenStack);
  }
}

}  // namespace tbx
