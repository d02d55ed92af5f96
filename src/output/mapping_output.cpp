#include "output/mapping_output.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "formats/text_columns.h"
#include "host/shell.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "machine/dos_path.h"
#include "machine/keyboard.h"
#include "output/output_file.h"
#include "output/output_menu.h"
#include "output_run/run_streams.h"
#include "retrieval/extraction.h"
#include "ui/help_topics.h"
#include "ui/pick_list.h"
#include "ui/popup_menu.h"
#include "ui/prompt_box.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

constexpr char kDefaultMappingProgram[] = "MAPVIEWR.EXE";
constexpr int kMapFilePromptLength = 40;
constexpr int kRetrievalMapPromptRow = 18, kWorksheetMapPromptRow = 15;
constexpr int kShellNotFound = 127;  // sh's status for a command it cannot find

// The worksheet's characteristics are marked in the pick list, whole elements at a time.
int16_t MarkInPickList(Program& p, const std::vector<std::string>& entries, int16_t count,
                       std::vector<int16_t>& marks) {
  return PickList(UiOf(p), {.items = &entries,
                            .marks = &marks,
                            .count = count,
                            .markBit = -1,
                            .titleEnglish = "Select Characteristics",
                            .titleFrench = Cp437("Choix des caractéristiques")});
}

// The mapping program: the setting, else its own name looked up on PATH.
std::string MappingProgram() {
  const char* program = std::getenv("TBX_MAPVIEWER");
  return program && *program ? program : kDefaultMappingProgram;
}

// The map file the data name: the geography selection's, else the one the user types; nothing
// when the user gives none (messageLine " ") or one the data cannot carry (messageLine says
// so).
std::optional<std::string> MapFileName(Program& p, int row) {
  if (!p.areaChooser.mapFileName.empty()) return p.areaChooser.mapFileName;
  const std::string answer = Trimmed(
      PromptBox(p.machine, p.state,
                {.promptEnglish = "Name of Map File ==> ",
                 .promptFrench = Cp437("Nom du fichier contenant la carte géographique ==> "),
                 .row = row,
                 .col = 1,
                 .colour = 15,
                 .maxLength = kMapFilePromptLength,
                 .capacity = kPathAnswerLength,
                 .helpTopic = help::kMapFileName}));
  if (IsCancelledAnswer(answer)) {
    p.state.messageLine = " ";
    return std::nullopt;
  }
  if (!IsMapFileName(answer)) {
    p.state.messageLine = BadMapFileNameMessage(p.state);
    return std::nullopt;
  }
  return answer;
}

// The mapping program run on kPlotsFile. A program that cannot be found or started says so
// once the screen is back, the file being there all the same.
void RunMappingProgram(Program& p, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), kPlotsFile);
  const int status = RunShell(p.machine, MappingProgramTail(arguments));
  if (status != -1 && status != kShellNotFound) return;
  p.state.messageLine =
      Tr(p.state, "PLOTS.DAT written; cannot run ", "PLOTS.DAT écrit; impossible de lancer ") +
      MappingProgram();
}

// kPlotsFile opened as the output file, in the current directory.
bool OpenPlotsFile(Program& p, OutputRun& run) {
  if (OpenReplacement(p.machine.files, kPlotsFile, kOutputFile, FileMode::Output) != 0) {
    p.state.messageLine = OpenError().In(p.state.uiEnglish);
    return false;
  }
  run.fileName = kPlotsFile;
  return true;
}

const MenuDescription kMultipleMenu{
    {"Multiple characteristics chosen", "Plus d'une caractéristique"},
    {"RAS", "RAC"},
    {{"Return to Choice of Format menu", "Retour au choix de format"},
     {"Aggregate all characteristics into one",
      "Additionner toutes les caractéristiques en une seule."},
     {"Select characteristic(s) to process",
      "Choisir les caractéristiques à traiter une à la fois."}}};

const MenuDescription kDisplayMenu{
    {"Type of display", "Genre d'affichage"}, {"MG", "CG"}, {{"Map", "Carte"}, {"Graph", "Graph"}}};

constexpr int kAggregateItem = 1, kSelectItem = 2;
constexpr int kMapItem = 0;

// A menu of this output over the screen, restored after; -1 after Esc.
int ChooseFrom(Program& p, const MenuDescription& menu, int16_t col, int16_t helpTopic) {
  PushScreen(p.machine, p.screenStack);
  const PopupMenuResult r =
      PopupMenu(UiOf(p), menu,
                {.current = 0, .row = 18, .col = col, .background = 6, .helpTopic = helpTopic});
  PopScreen(p.machine, p.screenStack);
  return r.escaped ? -1 : r.chosen;
}

// The worksheet's columns to chart or map, in column order, or the total of every column.
struct ChartedColumns {
  std::vector<std::string> labels;
  std::vector<int> columns;    // worksheet columns, from 1; none for the total
  std::vector<double> totals;  // per row: the sum of its values, NA counting as its number
};

// Summed apart from the worksheet: column 0 keeps what an undo of percentages needs.
ChartedColumns Total(const Worksheet& w) {
  ChartedColumns charted{{"Total"}, {}, std::vector<double>(static_cast<size_t>(w.rowCount))};
  for (int r = 1; r <= w.rowCount; ++r)
    for (int c = 1; c <= w.colCount; ++c) charted.totals[r - 1] += SheetCell(w, r, c);
  return charted;
}

std::optional<ChartedColumns> Marked(Program& p) {
  const Worksheet& w = p.worksheet;
  std::vector<int16_t> marks(static_cast<size_t>(w.colCount) + 1);
  p.state.helpContext = help::kMultipleCharacteristics;  // the topic tells how to mark them
  if (w.colCount > 0) MarkInPickList(p, w.colLabels, w.colCount, marks);
  ChartedColumns charted;
  for (int c = 1; c <= w.colCount; ++c)
    if (marks[c] != 0) {
      charted.columns.push_back(c);
      charted.labels.push_back(w.colLabels[c]);
    }
  if (charted.columns.empty()) {
    p.state.messageLine =
        Tr(p.state, "No characteristic selected", "Aucune caractéristique choisie");
    return std::nullopt;
  }
  return charted;
}

// Nothing when the user went back (messageLine " ") or marked none (messageLine says so).
std::optional<ChartedColumns> ChooseColumns(Program& p) {
  const Worksheet& w = p.worksheet;
  if (w.colCount == 1) return ChartedColumns{{w.colLabels[1]}, {1}, {}};
  if (w.colCount == 0) return Marked(p);  // every column deleted: none to mark
  p.state.messageLine = Tr(p.state, "   Multiple characteristics chosen",
                           "   Plus d'une caractéristique ont été choisies");
  const int item = ChooseFrom(p, kMultipleMenu, 20, help::kMultipleCharacteristics);
  if (item == kAggregateItem) return Total(w);
  if (item == kSelectItem) return Marked(p);
  p.state.messageLine = " ";  // back to the formats: nothing to report
  return std::nullopt;
}

// The charted columns first..first + count - 1 as a table of the worksheet's rows.
SinkTable ChartedTable(const Worksheet& w, const ChartedColumns& charted, size_t first,
                       size_t count) {
  SinkTable table;
  table.rowLabels = {w.rowLabels.begin() + 1, w.rowLabels.begin() + 1 + w.rowCount};
  table.columnLabels = {charted.labels.begin() + static_cast<std::ptrdiff_t>(first),
                        charted.labels.begin() + static_cast<std::ptrdiff_t>(first + count)};
  table.value = [&w, &charted, first](int r, int c) {
    if (charted.columns.empty()) return charted.totals[static_cast<size_t>(r)];
    return SheetCell(w, r + 1, charted.columns[first + static_cast<size_t>(c)]);
  };
  return table;
}

// One worksheet file into the output file already open; ShowRunEnd's message.
void WriteWorksheetFile(Program& p, OutputRun& run, const SinkTable& table, int format,
                        const std::string& mapFile) {
  SinkSetup setup;
  setup.order = kCodesOnly;
  setup.codeWidth = std::max<int>(p.definition.codeWidth, 0);
  setup.startedAt = run.startedAt;
  run.rowsToWrite = static_cast<int32_t>(table.rowLabels.size());
  run.escapePressed = [&p] { return PollEscape(p.machine); };
  PassesDone done;
  {
    const RunStreams streams(p.machine.files);
    done = DriveSinkFromTable(
        table, setup, nullptr, run.escapePressed,
        MappingSink(streams.Files(), p.state, format, MappingSource::Worksheet, mapFile));
  }
  run.rowsWritten = done.rowsWritten;
  ShowRunEnd(p, run, Outcome(done));
}

// Where the worksheet's files go: kPlotsFile for the mapping program, else the answer typed.
struct WorksheetTarget {
  bool launch = false;
  std::string answer;
};

bool OpenWorksheetFile(Program& p, const WorksheetTarget& target, int n, int files,
                       OutputRun& run) {
  if (target.launch) return OpenPlotsFile(p, run);
  const bool numbered = files > 1 && target.answer != "*";
  run.fileName = DefaultExtension(p.state, kMapFormat);
  const std::string answer = numbered ? NumberedFileName(target.answer, n) : target.answer;
  if (ShownOpenResult(p.state, OpenOutputFile(SessionOf(p), kOutputFile, answer, run.fileName,
                                               false, ExistingFiles::Ask, AskReplace(p))) != 0)
    return false;
  run.toPrinter = p.machine.files.slots[kOutputFile]->printer > 0;
  return true;
}

// The files of the worksheet's data: one graph, or one map per charted column.
void WriteWorksheetFiles(Program& p, const WorksheetTarget& target, const ChartedColumns& charted,
                         int format, const std::string& mapFile) {
  const size_t count = charted.labels.size();
  const int files = format == kGraphFormat ? 1 : static_cast<int>(count);
  std::vector<std::string> written;
  for (int n = 1; n <= files; ++n) {
    OutputRun run;
    run.format = format;
    if (!OpenWorksheetFile(p, target, n, files, run)) return;
    const size_t first = format == kGraphFormat ? 0 : static_cast<size_t>(n - 1);
    const size_t columns = format == kGraphFormat ? std::min<size_t>(count, kGraphColumns) : 1;
    WriteWorksheetFile(p, run, ChartedTable(p.worksheet, charted, first, columns), format, mapFile);
    if (!p.state.messageLine.empty()) return;
    written.push_back(run.fileName);
    if (target.launch) RunMappingProgram(p, {});
    if (!p.state.messageLine.empty()) return;
  }
  if (written.size() > 1 && !target.launch && target.answer != "*")
    p.state.messageLine = std::to_string(written.size()) +
                          Tr(p.state, " map files written: ", " cartes écrites: ") +
                          written.front() + " .. " + written.back();
}

}  // namespace

void WriteMappingData(Program& p, int format, bool launch) {
  OutputRun run;
  run.format = format;
  run.fileName = DefaultExtension(p.state, format);
  if (launch ? !OpenPlotsFile(p, run)
             : AskOutputFile(p, kOutputFile, run.fileName) != kOutputOpened)
    return;
  run.toPrinter = p.machine.files.slots[kOutputFile]->printer > 0;
  std::optional<std::string> mapFile;
  if (format == kMapFormat && !(mapFile = MapFileName(p, kRetrievalMapPromptRow))) {
    CloseFile(p.machine.files, kOutputFile);  // the file of that name stays as it was
    return;
  }
  if (mapFile) run.mapFileName = *mapFile;  // typed here, it names this run's map only
  RunOutput(p, run, [&] { return RunWriter(SessionOf(p), run); });
  if (launch && p.state.messageLine.empty())
    RunMappingProgram(p, {p.state.uiEnglish ? "/L:E" : "/L:F"});
}

void WriteWorksheetMapGraph(Program& p) {
  const std::optional<ChartedColumns> charted = ChooseColumns(p);
  if (!charted) return;
  const int display = ChooseFrom(p, kDisplayMenu, 26, help::kDisplayType);
  if (display < 0) {
    p.state.messageLine = " ";
    return;
  }
  const int format = display == kMapItem ? kMapFormat : kGraphFormat;
  WorksheetTarget target{p.state.languageOnCommandLine, ""};
  if (!target.launch) {
    target.answer = AskOutputAnswer(p, true);
    if (IsCancelledAnswer(target.answer)) {
      p.state.messageLine = " ";
      return;
    }
  }
  std::string mapFile;
  if (format == kMapFormat) {
    const std::optional<std::string> given = MapFileName(p, kWorksheetMapPromptRow);
    if (!given) return;
    mapFile = *given;
  }
  WriteWorksheetFiles(p, target, *charted, format, mapFile);
}

std::string ShellWord(std::string_view word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string MappingProgramTail(const std::vector<std::string>& arguments) {
  std::string tail = "/C " + ShellWord(MappingProgram());
  for (const std::string& argument : arguments) tail += " " + ShellWord(argument);
  return tail;
}

std::string NumberedFileName(std::string_view name, int n) {
  const size_t start = FileNamePart(name);
  const size_t point = name.find('.', start);
  const size_t at = point == std::string_view::npos ? name.size() : point;
  return std::string(name.substr(0, at)) + std::to_string(n) + std::string(name.substr(at));
}

}  // namespace tbx
