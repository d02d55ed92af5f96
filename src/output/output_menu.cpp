/*
 * Lets the user write the selection to a file: a format is picked from menus, its questions are
 * asked, and the run goes ahead with a progress notice and a poll for Esc. OutputMenu loops over
 * the picks, WriteSelection carries one format through to its end, and RunOutput wraps the
 * writing, for the mapping output too. Outcomes travel in messageLine: text is an error or a note,
 * a single blank means the user gave up, and empty means success. SettleOutputMessage turns that
 * into what is shown.
 */
#include "output/output_menu.h"

#include <optional>
#include <string>
#include <vector>

#include "formats/selection_output.h"
#include "machine/cp437.h"
#include "machine/keyboard.h"
#include "output/mapping_output.h"
#include "output/output_file.h"
#include "output/subset_output.h"
#include "retrieval/extraction.h"
#include "ui/help_topics.h"
#include "ui/popup_menu.h"
#include "ui/progress_notice.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

constexpr int kNoticeRow = 16, kNoticeCol = 26;

// Item n writes format code n; item 0 goes back, the last opens the Other formats menu.
const MenuDescription kOutputMenu{
    {"Output to File", "Sortie sur fichier"},
    {"RDCWLPBGMXO", "RDvWLIBGCXA"},
    {{"Return to Main Menu", "Retour au menu principal"},
     {"D.I.F. file", "Fichier D.I.F."},
     {"Comma-Delimited file", "Champs séparés par des virgules"},
     {".WKS file for 123", "Fichier .WKS pour 123"},
     {".LOC (Geographic code) only", ".LIE (Code géographique standard) seulement"},
     {"Print Image", "Image prête-à-imprimer"},
     {".DBF file for DBase", "Fichier .DBF pour DBase"},
     {"Graphics via MAPVIEWER", "Graphique via MAPVIEWER"},
     {"Map via MAPVIEWER", "Carte géographique via MAPVIEWER"},
     {"Subset TBX database", "Base compatible avec TBX"},
     kOtherFormatsItem}};
constexpr MenuPlace kOutputMenuPlace{
    .row = 5, .col = 25, .background = 2, .helpTopic = help::kOutputMenu};
// Must stay the index of kOtherFormatsItem in kOutputMenu, counting from 0; an item added before
// it moves both this and the format codes.
constexpr int16_t kOutputOtherItem = 10;

// Item n writes kOtherFormats[n - 1]; item 0 goes back to the menu that opened it.
const MenuDescription kOtherFormatsMenu{{"Other formats", "Autres formats"},
                                        {"RESQJPC", "RESQJPC"},
                                        {{"Return to previous menu", "Retour au menu précédent"},
                                         {"Excel workbook (.xlsx)", "Classeur Excel (.xlsx)"},
                                         {"Stata or SPSS file", "Fichier Stata ou SPSS"},
                                         {"SQLite database", "Base de données SQLite"},
                                         {"JSON-stat file", "Fichier JSON-stat"},
                                         {"Parquet file (.parquet)", "Fichier Parquet (.parquet)"},
                                         {"CSV for data tools", "CSV pour outils de données"}}};
// Same order as the items of kOtherFormatsMenu after its first: item 3, SQLite, gives
// kOtherFormats[2].
constexpr int kOtherFormats[] = {kXlsxFormat,     kStatsFormat,   kSqliteFormat,
                                 kJsonStatFormat, kParquetFormat, kCsvFormat};
constexpr int kOtherFormatsColumnStep = 15;  // right of the menu that opens it

const MenuDescription kPackageMenu{
    {"Statistics package", "Logiciel statistique"},
    {"SP", "SP"},
    {{"Stata file (.dta)", "Fichier Stata (.dta)"}, {"SPSS file (.sav)", "Fichier SPSS (.sav)"}}};

const MenuDescription kCsvLayoutMenu{
    {"CSV layout", "Disposition du CSV"},
    {"WL", "LO"},
    {{"Wide: a row per area", "Large : une ligne par lieu"},
     {"Long: a row per area and cell", "Longue : une ligne par lieu et case"}}};

const MenuDescription kOrderMenu{
    {"Geographic order", "Ordre géographique"},
    {"LN", "CN"},
    {{"Output geography in LOC ascending order",
      "Géographie en ordre ascendant des CODES géographiques"},
     {"Output geography in sorted NAME order", "Géographie en ordre alphabétique selon le NOM"}}};

// The user's choice of name order; nothing when the menu was left with Esc.
std::optional<bool> AskGeographicOrder(Program& p) {
  PushScreen(p.machine, p.screenStack);
  const PopupMenuResult r = PopupMenu(
      UiOf(p), kOrderMenu,
      {.current = 0, .row = 13, .col = 20, .background = 6, .helpTopic = help::kGeographicOrder});
  PopScreen(p.machine, p.screenStack);
  // messageLine is left alone here, unlike in AskInMenu; WriteSelection sets it once it has
  // discarded the open files.
  if (r.escaped || r.chosen < 0) return std::nullopt;
  return r.chosen == 1;
}

// The item chosen in a question's menu below the output menus; nothing when the user left it
// with Esc (messageLine " ": nothing to report, the output given up).
std::optional<int> AskInMenu(Program& p, const MenuDescription& menu, int16_t helpTopic) {
  PushScreen(p.machine, p.screenStack);
  const PopupMenuResult r = PopupMenu(
      UiOf(p), menu, {.current = 0, .row = 13, .col = 25, .background = 6, .helpTopic = helpTopic});
  PopScreen(p.machine, p.screenStack);
  if (!r.escaped && r.chosen >= 0) return r.chosen;
  // A blank and not an empty string, because SettleOutputMessage would report an empty one as a
  // completed output.
  p.state.messageLine.assign(1, ' ');
  return std::nullopt;
}

// Asks which package the file is for and sets the default extension (".dta" or ".sav");
// false when the user left the choice with Esc.
bool AskStatsExtension(Program& p, std::string& extension) {
  const std::optional<int> chosen = AskInMenu(p, kPackageMenu, help::kStatisticsPackage);
  // On Esc the extension keeps the value it came with. Both values count as binary in
  // IsBinaryExtension, so the file-name prompt that follows does not offer the printer.
  if (chosen) extension = *chosen == 1 ? ".sav" : ".dta";
  return chosen.has_value();
}

// Asks how the CSV for data tools lays the table out; false when the user left it with Esc.
bool AskCsvLayout(Program& p, bool& longLayout) {
  const std::optional<int> chosen = AskInMenu(p, kCsvLayoutMenu, help::kCsvLayout);
  if (chosen) longLayout = *chosen == 1;
  return chosen.has_value();
}

}  // namespace

// The callbacks are set before write() is called, since the writer works on the same run. They
// refer to notice, a local, so nothing may call run.progress after this returns. write() finishes
// before ShowRunEnd starts, and the notice is removed only after the run has been ended.
void RunOutput(Program& p, OutputRun& run, const std::function<Result<bool>()>& write) {
  ProgressNoticeState notice;
  run.progress = [&](int percent) {
    ProgressNotice(p.machine, p.state, notice, kNoticeRow, kNoticeCol, percent);
  };
  run.escapePressed = [&] { return PollEscape(p.machine); };
  ProgressNotice(p.machine, p.state, notice, kNoticeRow, kNoticeCol, kProgressShow);
  ShowRunEnd(p, run, write());
  ProgressNotice(p.machine, p.state, notice, kNoticeRow, kNoticeCol, kProgressRemove);
}

// The format's own question comes first because its answer can change the extension, which decides
// whether the printer is offered and is the default for a name typed without one. False means that
// no output should go on, with messageLine already set.
bool AskRunFiles(Program& p, OutputRun& run) {
  run.fileName = DefaultExtension(p.state, run.format);
  if (run.format == kStatsFormat && !AskStatsExtension(p, run.fileName)) return false;
  if (run.format == kCsvFormat && !AskCsvLayout(p, run.longLayout)) return false;
  const std::string answer = AskOutputAnswer(p, !IsBinaryExtension(run.fileName));
  return ShownOpenResult(p.state, OpenRunFiles(SessionOf(p), run, answer, ExistingFiles::Ask,
                                               AskReplace(p))) == kOutputOpened;
}

void WriteSelection(Program& p, int format) {
  if (format == kGraphFormat || format == kMapFormat) {
    WriteMappingData(p, format);
    return;
  }
  if (format == kSubsetFormat) {
    WriteSubsetDatabase(p);
    return;
  }
  OutputRun run;
  run.format = format;
  if (!AskRunFiles(p, run)) return;
  const std::optional<bool> nameOrder = AskGeographicOrder(p);
  if (!nameOrder) {
    // AskRunFiles has already opened the files, so giving up here must discard them and not just
    // return.
    DiscardOutputFiles(p.machine.files);
    p.state.messageLine.assign(1, ' ');  // cancelled: nothing to report
    return;
  }
  run.nameOrder = *nameOrder;
  RunOutput(p, run, [&] { return RunWriter(SessionOf(p), run); });
}

// An error or a note goes to messageLine; a run with neither leaves it untouched, and
// WriteMappingData starts the mapping program only if it is still empty. A note still counts as
// success: only an error returns false.
bool ShowRunEnd(Program& p, const OutputRun& run, const Result<bool>& written) {
  ProgramState& s = p.state;
  const Result<RunNote> ended = EndOutputRun(SessionOf(p), run, written);
  if (!ended.ok())
    s.messageLine = ended.error().In(s.uiEnglish);
  else if (ended.value())
    s.messageLine = ended.value()->In(s.uiEnglish);
  return ended.ok();
}

// The menu item to highlight first. A stored 0 gives Print Image, and kOtherFormatChosen stands
// for whichever format came from the second menu, whose position the caller passes.
int16_t LastOutputItem(const ProgramState& s, int16_t otherItem) {
  if (s.lastOutputFormat == kOtherFormatChosen) return otherItem;
  return s.lastOutputFormat == 0 ? int16_t{kPrintImageFormat} : s.lastOutputFormat;
}

std::optional<int> AskOtherFormat(Program& p, const MenuPlace& place, int item) {
  ProgramState& s = p.state;
  const int height = static_cast<int>(kOtherFormatsMenu.items.size()) + 2;
  // The row is counted back from the item that opened the menu, so a longer list grows upwards.
  // Seven items give a height of 9; opened from item 10 of a menu at row 5, it starts at row 5 + 1
  // + 10 - 9 = 7, and at column 25 + 15 = 40.
  const MenuPlace own{.current = s.lastOtherFormat,
                      .row = static_cast<int16_t>(place.row + 1 + item - height),
                      .col = static_cast<int16_t>(place.col + kOtherFormatsColumnStep),
                      .background = place.background,
                      .helpTopic = help::kOtherFormats};
  PushScreen(p.machine, p.screenStack);
  const PopupMenuResult r = PopupMenu(UiOf(p), kOtherFormatsMenu, own);
  PopScreen(p.machine, p.screenStack);
  // Item 0 is the way back and has no entry in kOtherFormats, so it must leave before the
  // subtraction below.
  if (r.escaped || r.chosen <= 0) return std::nullopt;
  // The item's position is kept, not its format code, as it becomes the highlighted item next
  // time.
  s.lastOtherFormat = r.chosen;
  return kOtherFormats[r.chosen - 1];
}

// Call it once per output: a second call would find the emptied message of a cancelled one and
// report completion.
void SettleOutputMessage(ProgramState& s) {
  // A cancelled prompt leaves one blank, which trims to nothing: no message at all.
  if (!s.messageLine.empty())
    s.messageLine.erase(s.messageLine.find_last_not_of(' ') + 1);
  else
    s.messageLine = Tr(s, "    Output completed    ", "    Opération complétée    ");
}

void OutputMenu(Program& p) {
  ProgramState& s = p.state;
  PushScreen(p.machine, p.screenStack);
  MenuPlace place = kOutputMenuPlace;
  place.current = LastOutputItem(s, kOutputOtherItem);
  while (true) {
    const PopupMenuResult r = PopupMenu(UiOf(p), kOutputMenu, place);
    if (r.escaped || r.chosen <= 0) break;
    place.current = r.chosen;
    const bool other = r.chosen == kOutputOtherItem;
    const std::optional<int> format = other ? AskOtherFormat(p, place, r.chosen) : r.chosen;
    if (!format) continue;  // back from the Other formats menu
    // Checked before any question is asked or file opened. A selection too large for the format
    // closes the menu with the reason in messageLine, and the remembered format stays as it was.
    if (Result<void> fits = WithinSizeLimits(p.selection, *format); !fits.ok()) {
      s.messageLine = fits.error().In(s.uiEnglish);
      break;
    }
    // Stored before the writing, so an output that is cancelled or fails is still the one
    // highlighted next time.
    s.lastOutputFormat = other ? kOtherFormatChosen : r.chosen;
    WriteSelection(p, *format);
    SettleOutputMessage(s);
  }
  PopScreen(p.machine, p.screenStack);
}

}  // namespace tbx
