#include "worksheet/global_operations_menu.h"

#include <string>
#include <vector>

#include "machine/cp437.h"
#include "ui/help_topics.h"
#include "ui/pick_list.h"
#include "ui/popup_menu.h"
#include "ui/prompt_box.h"
#include "ui/screen_stack.h"
#include "worksheet/global_operations.h"

namespace tbx {
namespace {

constexpr int kReturnItem = 0, kAreaPercentItem = 1, kCharacteristicPercentItem = 2,
              kConvertItem = 3, kUndoItem = 4;
constexpr int kReplacementLength = 10;

// The undo item comes last and has no hot letter; it is shown only while there is something
// to undo.
const MenuDescription kGlobalOperationsMenu{
    {"Global Operations", "Opérations globales"},
    {"MACN", "RgcN"},
    {{"Return to Manipulation Menu", "Retour au menu des manipulations"},
     {"Express worksheet as % of one of the Geographic Areas",
      "Exprimer le tableur comme % d'une des régions géographiques"},
     {"Express worksheet as % of one of the Characteristics",
      "Exprimer le tableur comme % d'une des caractéristiques"},
     {"Convert N/A (blank) cells to a numeric value",
      "Convertir les valeurs N/D (cases blanches) en valeurs numériques"},
     {"Reverse (undo) last operation", "Renverser la dernière opération"}}};

MenuTexts MenuShown(const Program& p) {
  MenuTexts texts = InLanguage(p.state, kGlobalOperationsMenu);
  if (!CanUndo(p.worksheet)) texts.items.pop_back();
  return texts;
}

// The base of the percentages: an entry of the labels, or 0 when none was chosen. A worksheet
// with no rows or columns left offers none, since a count of 0 would list every label slot.
struct BaseRequest {
  const std::vector<std::string>& labels;
  int16_t count;
  const char* titleEnglish;
  const char* titleFrench;
  BilingualText noChoice;
};

int ChooseBase(Program& p, const BaseRequest& request) {
  int16_t chosen = 0;
  if (request.count > 0) {
    const std::string french = Cp437(request.titleFrench);
    chosen = PickList(UiOf(p), {.items = &request.labels,
                                .count = request.count,
                                .titleEnglish = request.titleEnglish,
                                .titleFrench = french,
                                .choice = -1});
  }
  if (chosen == 0) p.state.messageLine = Tr(p.state, request.noChoice);
  return chosen;
}

void PercentOfArea(Program& p) {
  Worksheet& sheet = p.worksheet;
  const int base =
      ChooseBase(p, {sheet.rowLabels,
                     sheet.rowCount,
                     "Select area to use as base for %",
                     "Choisir la région qui servira de base au %",
                     {"No region was selected as base for %", "Aucune région n'a été choisie"}});
  if (base > 0) ExpressAsPercentOfArea(sheet, base);
}

void PercentOfCharacteristic(Program& p) {
  Worksheet& sheet = p.worksheet;
  const int base = ChooseBase(
      p, {sheet.colLabels,
          sheet.colCount,
          "Select category to use as base forr %",
          "Choix de la caractéristique devant servir de base au %",
          {"No category was selected as base for %", "Aucune caractéristique n'a été choisie"}});
  if (base > 0) ExpressAsPercentOfCharacteristic(sheet, base);
}

void ConvertNotAvailable(Program& p) {
  const std::string french = Cp437("Valeur de remplacement (déf.=0): ");
  const std::string answer = PromptBox(p.machine, p.state,
                                       {.promptEnglish = "Replacement value (def.=0): ",
                                        .promptFrench = french,
                                        .row = 15,
                                        .col = -1,
                                        .colour = 127,
                                        .maxLength = kReplacementLength,
                                        .helpTopic = help::kReplacementValue});
  // Esc goes back, as on every prompt: blanks turned to numbers could not be told apart again.
  if (answer == CharKey(kEsc)) return;
  ReplaceNotAvailable(p.worksheet, ReplacementValue(answer));
}

void RunItem(Program& p, int item) {
  if (item == kAreaPercentItem) PercentOfArea(p);
  if (item == kCharacteristicPercentItem) PercentOfCharacteristic(p);
  if (item == kConvertItem) ConvertNotAvailable(p);
  if (item == kUndoItem) UndoLastOperation(p.worksheet);
}

}  // namespace

void GlobalOperations(Program& p) {
  while (true) {
    p.state.helpContext = help::kGlobalOperations;
    // The menu's screen is given back before its choice runs: below the Manipulation Menu a
    // pick list takes the last place on the screen stack, and the next showing of the menu
    // may have one item fewer.
    PushScreen(p.machine, p.screenStack);
    const PopupMenuResult r =
        PopupMenu(UiOf(p), MenuShown(p), {.current = 0, .row = 16, .col = 14, .background = 6},
                  p.state.messageLine);
    PopScreen(p.machine, p.screenStack);
    if (r.escaped || r.chosen <= kReturnItem) return;
    RunItem(p, r.chosen);
  }
}

}  // namespace tbx
