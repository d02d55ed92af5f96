/*
 * Runs the Worksheet Menu and the submenus under it until the user confirms that the worksheet may
 * be erased. WorksheetMenu sends each choice to its screen and comes back to the menu;
 * manipulation and options share RunSubmenu, which calls the function it is given for each item
 * chosen. An option goes from AskOption through OptionAnswer, which checks the typed text, to
 * ApplyOption, which stores it in the ProgramState. Confirming the erasure just ends the loop, and
 * nothing here clears the worksheet.
 */
#include "worksheet/worksheet_menu.h"

#include <charconv>
#include <cmath>
#include <string>

#include "output/worksheet_output.h"
#include "machine/cp437.h"
#include "machine/keys.h"
#include "machine/speaker.h"
#include "ui/help_topics.h"
#include "ui/popup_menu.h"
#include "ui/prompt_box.h"
#include "ui/screen_stack.h"
#include "worksheet/characteristic_screen.h"
#include "worksheet/geography_screen.h"
#include "worksheet/global_operations_menu.h"
#include "worksheet/worksheet_display.h"

namespace tbx {
namespace {

constexpr int kEraseTone = 350;
// These and the numbers below are positions in the menus' item lists, so a change of order there
// must be made here too.
constexpr int kCharacteristicsItem = 1, kGeographyItem = 2;
constexpr int kEraseItem = 0, kDisplayItem = 1, kManipulateItem = 2, kWriteItem = 3,
              kOptionsItem = 4;

const MenuDescription kWorksheetMenu{
    {"Worksheet Menu", "Menu du tableur"},
    {"EDMWO", "EAMfO"},
    {{"Erase contents of worksheet and return to main menu",
      "Effacer le contenu du tableur et retourner au menu principal"},
     {"Display Worksheet", "Afficher le tableur"},
     {"Manipulate Worksheet", "Manipuler les données du tableur"},
     {"Write worksheet to a File", "Ecrire le contenu du tableur dans un fichier"},
     {"Worksheet Display Options", "Options - affichage du tableur"}}};

const MenuDescription kManipulationMenu{
    {"Worksheet Manipulation Menu", "Manipulation du tableur"},
    {"WCGO", "RcgO"},
    {{"Return to Worksheet Menu", "Retour au menu du tableur"},
     {"Manipulate Characteristics", "Manipulation des caractéristiques"},
     {"Manipulate Geography", "Manipulation des lieux géographiques"},
     {"Global Operations", "Opérations globales"}}};

const MenuDescription kOptionsMenu{{"Worksheet Options", "Options du tableur"},
                                   {"MDCS", "RNct"},
                                   {{"Return to Worksheet Menu", "Retour au menu du tableur"},
                                    {"Number of Decimals", "Nbre. de chiffres après le point"},
                                    {"Column Width", "Largeur des colonnes"},
                                    {"Stub Width", "Largeur du texte des lignes"}}};

// This table and the prompts below are indexed by option number. Slot 0 is the return item, which
// RunSubmenu does not pass on.
constexpr int16_t kOptionTopics[] = {help::kNone, help::kDecimals, help::kColumnWidth,
                                     help::kStubWidth};
const BilingualText kOptionPrompts[] = {
    {},
    {"New # of decimals", "Nouveau nbre. de chiffres après le point"},
    {"New column width", "Nouvelle largeur des colonnes"},
    {"New stub width", "Nouvelle largeur - texte des lignes"}};

// The bounds of option n follow one rule: n * n - 1 to 4 ^ n (0..4, 3..16, 8..64).
int LowestValue(int option) {
  return option * option - 1;
}
int HighestValue(int option) {
  return 1 << (2 * option);
}

// Returns a reference, so one choice of field serves both the prompt that shows the value and the
// store that changes it.
int16_t& OptionValue(ProgramState& s, int option) {
  return option == kDecimalsOption      ? s.decimals
         : option == kColumnWidthOption ? s.columnWidth
                                        : s.stubWidth;
}

// A submenu stays over the Worksheet Menu while its choices run, and goes with its last one.
void RunSubmenu(Program& p, const MenuDescription& menu, int16_t col, int16_t helpTopic,
                void (*choose)(Program&, int item)) {
  PushScreen(p.machine, p.screenStack);
  while (true) {
    const PopupMenuResult r =
        PopupMenu(UiOf(p), menu,
                  {.current = 0, .row = 11, .col = col, .background = 5, .helpTopic = helpTopic});
    // Leaves on Esc, on item 0 and on a negative choice, so choose gets item numbers from 1 up.
    if (r.escaped || r.chosen <= 0) break;
    choose(p, r.chosen);
  }
  PopScreen(p.machine, p.screenStack);
}

// The number an answer holds, blanks around it allowed.
std::optional<double> AnswerNumber(const std::string& answer) {
  const size_t first = answer.find_first_not_of(' ');
  const size_t last = answer.find_last_not_of(' ');
  // Tested before the positions are used as offsets, since an answer of blanks alone has none. For
  // " 12 " first is 1, last is 2 and the text parsed is "12".
  if (first == std::string::npos) return std::nullopt;
  double value = 0;
  const char* end = answer.data() + last + 1;
  const auto [at, error] = std::from_chars(answer.data() + first, end, value);
  // The number must use up the whole text: "1x" parses as 1 but stops at the x and is refused.
  if (error != std::errc{} || at != end) return std::nullopt;
  return value;
}

void AskOption(Program& p, int option) {
  ProgramState& s = p.state;
  // The prompt is already in the interface language and shows the current value, as in "New column
  // width [10]? ", so the same text serves for both languages below.
  const std::string prompt =
      Tr(s, kOptionPrompts[option]) + " [" + std::to_string(OptionValue(s, option)) + "]? ";
  // The option number is also the longest answer: 1 character for decimals, 2 for the column width
  // and 3 for the stub width, enough for the highest values 4, 16 and 64.
  const std::string answer = PromptBox(p.machine, s,
                                       {.promptEnglish = prompt,
                                        .promptFrench = prompt,
                                        .row = 17,
                                        .col = -1,
                                        .colour = 110,
                                        .maxLength = option,
                                        .helpTopic = kOptionTopics[option]});
  // Without a value the setting stays as it was and the submenu opens again.
  if (const std::optional<int> value = OptionAnswer(s, option, answer))
    ApplyOption(s, option, *value);
}

// The operations of the manipulation menu, each with its own screens.
void Manipulate(Program& p, int item) {
  if (item == kCharacteristicsItem)
    ManipulateCharacteristics(p);
  else if (item == kGeographyItem)
    ManipulateGeography(p);
  else
    GlobalOperations(p);
}

// The one-key question before the worksheet is erased: only Y or O erase it; Esc, which means
// "back" everywhere else, returns to the menu with the work kept.
bool EraseConfirmed(Program& p) {
  Sound(p.machine, kEraseTone, 1);
  const std::string key =
      PromptBox(p.machine, p.state,
                {.promptEnglish = "WARNING: Worksheet will be erased.  Proceed? Y/N? ",
                 .promptFrench = Cp437("ATTENTION: Le contenu du tableur sera effacé.  "
                                       "Sortir quand-même? O/N? "),
                 .row = 15,
                 .col = 1,
                 .colour = 13,
                 .maxLength = 1,
                 .helpTopic = help::kEraseWorksheet});
  // Both letters count in either language, and every other answer keeps the worksheet.
  return key == "Y" || key == "O";
}

}  // namespace

std::optional<int> OptionAnswer(ProgramState& s, int option, const std::string& answer) {
  // An empty answer, Esc or Enter keeps the old value without a message, unlike a wrong one.
  if (answer.empty() || answer == CharKey(kEsc) || answer == CharKey(kEnter)) return std::nullopt;
  const std::optional<double> number = AnswerNumber(answer);
  // The limits apply after rounding to the nearest whole number, so "7.5" as a stub width becomes
  // 8 and is accepted. The -1 merely fills the place of a missing number, which is refused first.
  const long value = number ? std::lround(*number) : -1;
  if (!number || value < LowestValue(option) || value > HighestValue(option)) {
    s.messageLine = Tr(s, "Incorrect value", "Valeur inacceptable");
    return std::nullopt;
  }
  return static_cast<int>(value);
}

void ApplyOption(ProgramState& s, int option, int value) {
  if (option == kDecimalsOption) {
    // The column follows the decimals by one place however large the change, between 8 and 16:
    // going from 0 to 3 decimals turns a width of 10 into 11. The comparison needs the old
    // decimals, so the new value is stored last.
    if (value > s.decimals && s.columnWidth < 16) ++s.columnWidth;
    if (value < s.decimals && s.columnWidth > 8) --s.columnWidth;
  }
  // The value must already have passed OptionAnswer, whose limits keep it well inside 16 bits.
  OptionValue(s, option) = static_cast<int16_t>(value);
}

void WorksheetMenu(Program& p) {
  int16_t last = 0;
  PushScreen(p.machine, p.screenStack);
  while (true) {
    // Repeated on each pass, so that labels are measured again after a choice that may have
    // changed the worksheet.
    MeasureLabels(p.worksheet);
    // Set again each time because the screens opened from here set their own topic, as the grid
    // does.
    p.state.helpContext = help::kWorksheetMenu;
    const PopupMenuResult r =
        PopupMenu(UiOf(p), kWorksheetMenu, {.current = last, .row = 5, .col = 15, .background = 2});
    // A negative choice names no item, so the menu opens again on the previous one.
    last = r.chosen < 0 ? last : r.chosen;
    // Esc asks the same question as the erase item, so this menu cannot be left without
    // confirming. A refusal goes round the loop again.
    if (r.escaped || r.chosen == kEraseItem) {
      if (EraseConfirmed(p)) break;
    } else if (r.chosen == kDisplayItem) {
      DisplayWorksheet(p);
    } else if (r.chosen == kManipulateItem) {
      RunSubmenu(p, kManipulationMenu, 25, help::kManipulationMenu, Manipulate);
    } else if (r.chosen == kWriteItem) {
      WorksheetToFileMenu(p);
    } else if (r.chosen == kOptionsItem) {
      RunSubmenu(p, kOptionsMenu, 26, help::kWorksheetOptions, AskOption);
    }
  }
  PopScreen(p.machine, p.screenStack);
}

}  // namespace tbx
