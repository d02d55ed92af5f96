#include "output/output_menu.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "output/output_file.h"
#include "output/selection_output.h"
#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/keyboard.h"
#include "retrieval/extraction.h"
#include "ui/popup_menu.h"
#include "ui/progress_notice.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

constexpr int kOutputMenuHelp = 8;
constexpr int16_t kFirstStartItem = kPrintImageFormat;
constexpr int kNoticeRow = 16, kNoticeCol = 26;

// Item n writes format code n; item 0 goes back.
const MenuDescription kOutputMenu{
    {"Output to File", "Sortie sur fichier"},
    {"RDCWLPBGMX", "RDvWLIBGCX"},
    {{"Return to Main Menu", "Retour au menu principal"},
     {"D.I.F. file", "Fichier D.I.F."},
     {"Comma-Delimited file", "Champs séparés par des virgules"},
     {".WKS file for 123", "Fichier .WKS pour 123"},
     {".LOC (Geographic code) only", ".LIE (Code géographique standard) seulement"},
     {"Print Image", "Image prête-à-imprimer"},
     {".DBF file for DBase", "Fichier .DBF pour DBase"},
     {"Graphics via MAPVIEWER", "Graphique via MAPVIEWER"},
     {"Map via MAPVIEWER", "Carte géographique via MAPVIEWER"},
     {"Subset TBX database", "Base compatible avec TBX"}}};

const MenuDescription kOrderMenu{
    {"Geographic order", "Ordre géographique"},
    {"LN", "CN"},
    {{"Output geography in LOC ascending order",
      "Géographie en ordre ascendant des CODES géographiques"},
     {"Output geography in sorted NAME order", "Géographie en ordre alphabétique selon le NOM"}}};

PopupMenuResult ShowMenu(Program& p, const MenuDescription& menu, const MenuPlace& place) {
  return PopupMenu(UiOf(p), InLanguage(p.state, menu), place, p.state.messageLine);
}

// The user's choice of name order; nothing when the menu was left with Esc.
std::optional<bool> AskGeographicOrder(Program& p) {
  p.state.helpContext = kOutputMenuHelp;
  PushScreen(p.machine, p.screenStack);
  const PopupMenuResult r =
      ShowMenu(p, kOrderMenu, {.current = 0, .row = 13, .col = 20, .background = 6});
  PopScreen(p.machine, p.screenStack);
  if (r.escaped || r.chosen < 0) return std::nullopt;
  return r.chosen == 1;
}

// Where an open output file is written on this machine; "" for the printer or a free number.
std::string WrittenPath(const DosFiles& files, int number) {
  if (!IsOpen(files, number) || files.slots[number]->printer > 0) return "";
  return files.slots[number]->path;
}

// A run given up before anything was written leaves no file behind.
void DiscardOutputFiles(DosFiles& files) {
  for (int number : {kOutputFile, kLabelFile}) {
    const std::string path = WrittenPath(files, number);
    CloseFile(files, number);
    if (!path.empty()) std::remove(path.c_str());
  }
}

// Closes a file of the run; its failure number. Writes into a folder removed meanwhile (a
// disc taken out, a network share gone) all succeed, yet the file is nowhere to be found.
int CloseWrittenFile(DosFiles& files, int number) {
  const std::string path = WrittenPath(files, number);
  const int err = CloseFile(files, number);
  std::error_code ec;
  const bool gone = !path.empty() && !std::filesystem::exists(path, ec);
  return err == 0 && gone ? failure::kPathNotFound : err;
}

bool RunWriter(Program& p, int format, const OutputRun& run) {
  switch (format) {
    case kDifFormat:
      return WriteDifSelection(p, run);
    case kCommaFormat:
      return WriteCommaSelection(p, run);
    case kLotusFormat:
      return WriteLotusSelection(p, run);
    case kCodeListFormat:
      return WriteCodeListSelection(p, run);
    case kPrintImageFormat:
      return WritePrintImageSelection(p, run);
    default:
      return WriteDbfSelection(p, run);
  }
}

// Closes both files. A failure to get everything written is not a completed output: a full
// disk, a folder that may not be written or has gone, or a print command that failed.
void CloseOutputFiles(Program& p, const OutputRun& run) {
  ProgramState& s = p.state;
  const int outputError = CloseWrittenFile(p.machine.files, kOutputFile);
  const int labelError = CloseWrittenFile(p.machine.files, kLabelFile);
  if (!s.messageLine.empty()) return;  // the writer's own message comes first
  if (outputError != 0 && run.toPrinter)
    s.messageLine = OpenErrorMessage(s);
  else if (outputError != 0 || labelError != 0)
    s.messageLine = Tr(s, "Error writing output file", "Erreur d'écriture du fichier");
}

void RunOutput(Program& p, int format, OutputRun& run) {
  ProgressNoticeState notice;
  run.progress = [&](int percent) {
    ProgressNotice(p.machine, p.state, notice, kNoticeRow, kNoticeCol, percent);
  };
  run.escapePressed = [&] { return PollEscape(p.machine); };
  ProgressNotice(p.machine, p.state, notice, kNoticeRow, kNoticeCol, kProgressShow);
  RunWriter(p, format, run);  // Esc or a refusal: the files are closed all the same
  CloseOutputFiles(p, run);
  ProgressNotice(p.machine, p.state, notice, kNoticeRow, kNoticeCol, kProgressRemove);
}

}  // namespace

void WriteSelection(Program& p, int format) {
  ProgramState& s = p.state;
  if (format > kDbfFormat) {
    s.messageLine = NotAvailableMessage(s, kOutputMenu.items[format]);
    return;
  }
  const bool labelled = format == kCommaFormat || format == kDbfFormat;
  OutputRun run;
  run.fileName = DefaultExtension(s, format);
  if (AskOutputFile(p, kOutputFile, run.fileName, labelled) != kOutputOpened) return;
  run.toPrinter = p.machine.files.slots[kOutputFile]->printer > 0;
  if (labelled && OpenLabelFile(p, run.fileName) != 0) {
    DiscardOutputFiles(p.machine.files);
    return;
  }
  const std::optional<bool> nameOrder = AskGeographicOrder(p);
  if (!nameOrder) {
    DiscardOutputFiles(p.machine.files);
    s.messageLine.assign(1, ' ');  // cancelled: nothing to report
    return;
  }
  run.nameOrder = *nameOrder;
  RunOutput(p, format, run);
}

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
  while (true) {
    s.helpContext = kOutputMenuHelp;
    const int16_t start = s.lastOutputFormat == 0 ? kFirstStartItem : s.lastOutputFormat;
    const PopupMenuResult r =
        ShowMenu(p, kOutputMenu, {.current = start, .row = 5, .col = 25, .background = 2});
    if (r.escaped || r.chosen <= 0) break;
    if (!WithinSizeLimits(s, r.chosen)) break;
    s.lastOutputFormat = r.chosen;
    WriteSelection(p, r.chosen);
    SettleOutputMessage(s);
  }
  PopScreen(p.machine, p.screenStack);
}

}  // namespace tbx
