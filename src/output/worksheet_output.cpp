#include "output/worksheet_output.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "formats/lotus_records.h"
#include "formats/selection_output.h"
#include "formats/table_sink.h"
#include "machine/keyboard.h"
#include "output/mapping_output.h"
#include "output/output_menu.h"
#include "output_run/output_run.h"
#include "output_run/run_streams.h"
#include "retrieval/extraction.h"
#include "ui/help_topics.h"
#include "ui/popup_menu.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

// Item 7 opens the Other formats menu.
const MenuDescription kWorksheetToFileMenu{
    {"Worksheet to File", "Sortie sur fichier"},
    {"MDCWBP/O", "mDvWBI/A"},
    {{"Return to Worksheet Menu", "Retour au menu du tableur"},
     {"D.I.F. file", "Fichier D.I.F."},
     {"Comma-Delimited file", "Champs séparés par des virgules"},
     {".WKS file for 123", "Fichier .WKS pour 123"},
     {".DBF file for DBase", "Fichier .DBF pour DBase"},
     {"Print Image", "Image prêt-à-Imprimer"},
     {"Map/Graph via Mapviewer", "Carte/graph via Mapviewer"},
     kOtherFormatsItem}};
// A row higher than the other submenus of the worksheet, so that the last item leaves the
// status panel's rows clear.
constexpr MenuPlace kWorksheetToFilePlace{
    .row = 10, .col = 25, .background = 5, .helpTopic = help::kWorksheetToFile};
constexpr int16_t kWorksheetOtherItem = 7;

// How one format lays the worksheet out: turned, its areas are the columns.
struct SheetShape {
  int format;
  bool areasAsColumns;
};

int32_t Rows(const Worksheet& w, const SheetShape& shape) {
  return shape.areasAsColumns ? w.colCount : w.rowCount;
}
int32_t Columns(const Worksheet& w, const SheetShape& shape) {
  return shape.areasAsColumns ? w.rowCount : w.colCount;
}

std::vector<std::string> Labels(const std::vector<std::string>& labels, int count) {
  return {labels.begin() + 1, labels.begin() + 1 + count};
}

SinkTable WorksheetTable(const Worksheet& w, const SheetShape& shape) {
  SinkTable table;
  table.rowLabels = Labels(w.rowLabels, w.rowCount);
  table.columnLabels = Labels(w.colLabels, w.colCount);
  if (shape.areasAsColumns) std::swap(table.rowLabels, table.columnLabels);
  const bool turned = shape.areasAsColumns;
  table.value = [&w, turned](int r, int c) {
    return turned ? SheetCell(w, c + 1, r + 1) : SheetCell(w, r + 1, c + 1);
  };
  return table;
}

// The numbers as the user set them: a worksheet has no pre-scan.
SinkSetup WorksheetSetup(Program& p, const SheetShape& shape, std::time_t startedAt) {
  const ProgramState& s = p.state;
  const Worksheet& w = p.worksheet;
  SinkSetup setup;
  setup.title = s.activeTableTitle;
  setup.order = kCodesOnly;
  setup.codeWidth = std::max<int>(p.definition.codeWidth, 0);
  setup.numbers = FixedNumberFormat(s.columnWidth, s.decimals);
  setup.print.stubWidth = shape.areasAsColumns ? w.maxColLabelLength : w.maxRowLabelLength;
  setup.startedAt = startedAt;
  setup.notes = WorksheetNotes(s, p.definition, w, startedAt);
  return setup;
}

TableSink SinkOf(Program& p, const SheetShape& shape, OutputRun& run, const SinkFiles& files) {
  if (std::optional<TableSink> sink = TodaysFormatSink(run, files)) return std::move(*sink);
  switch (shape.format) {
    case kDifFormat:
      return DifSink(files);
    case kCommaFormat:
      return CommaSink(files, CommaSource::Worksheet);
    case kLotusFormat:
      return LotusSink(
          files, run.fileName,
          shape.areasAsColumns ? LotusLayout::WorksheetColumns : LotusLayout::WorksheetRows);
    case kDbfFormat:
      return DbfSink(files);
    default:
      return WorksheetPrintImageSink(files, p.state, shape.areasAsColumns);
  }
}

// Whether a size check passed; when it did not, the message line says so.
bool Passed(ProgramState& s, const Result<void>& fits) {
  if (!fits.ok()) s.messageLine = fits.error().In(s.uiEnglish);
  return fits.ok();
}

// The sheets hold only so many rows and columns; the other formats take any worksheet.
bool Fits(Program& p, const SheetShape& shape) {
  const Worksheet& w = p.worksheet;
  const bool limited = shape.format == kLotusFormat || shape.format == kDbfFormat ||
                       shape.format == kXlsxFormat || shape.format == kStatsFormat;
  return !limited || Passed(p.state, TableFits(shape.format, Rows(w, shape), Columns(w, shape)));
}

// The older Lotus release holds fewer rows; the name tells which one is written.
Result<void> FitsRelease(const Worksheet& w, const SheetShape& shape, const std::string& fileName) {
  if (shape.format != kLotusFormat || LotusVersion(fileName) != kWksVersion) return {};
  return WksTableFits(Rows(w, shape));
}

void WriteWorksheet(Program& p, const SheetShape& shape) {
  if (!Fits(p, shape)) return;
  MeasureLabels(p.worksheet);
  OutputRun run;
  run.format = shape.format;
  if (!AskRunFiles(p, run)) return;
  run.rowsToWrite = Rows(p.worksheet, shape);
  Result<bool> written = false;
  if (Result<void> fits = FitsRelease(p.worksheet, shape, run.fileName); !fits.ok()) {
    written = fits.error();
  } else {
    run.escapePressed = [&p] { return PollEscape(p.machine); };
    const RunStreams streams(p.machine.files);
    const TableSink sink = SinkOf(p, shape, run, streams.Files());
    SinkSetup setup = WorksheetSetup(p, shape, run.startedAt);
    if (sink.cellKeys) setup.notes.keys = KeysOfCells(DataOf(p), setup.notes.cells);
    const PassesDone done = DriveSinkFromTable(WorksheetTable(p.worksheet, shape), setup, nullptr,
                                               run.escapePressed, sink);
    run.rowsWritten = done.rowsWritten;
    written = Outcome(done);
  }
  ShowRunEnd(p, run, written);
}

// A worksheet of fewer areas than characteristics is turned in a Lotus sheet, and in a print
// image when it has a few areas and many characteristics.
bool TurnedLotus(const Worksheet& w) {
  return w.rowCount < w.colCount;
}
bool TurnedPrintImage(const Worksheet& w) {
  return w.rowCount < w.colCount && w.rowCount < 10 && w.colCount > 9;
}

void WriteItem(Program& p, int item) {
  using Writer = void (*)(Program&);
  constexpr Writer kWriters[] = {
      nullptr,           WriteWorksheetDif,        WriteWorksheetComma,   WriteWorksheetWks,
      WriteWorksheetDbf, WriteWorksheetPrintImage, WriteWorksheetMapGraph};
  kWriters[item](p);
}

}  // namespace

void WriteWorksheetDif(Program& p) {
  WriteWorksheet(p, {kDifFormat, false});
}
void WriteWorksheetComma(Program& p) {
  WriteWorksheet(p, {kCommaFormat, false});
}
void WriteWorksheetWks(Program& p) {
  WriteWorksheet(p, {kLotusFormat, TurnedLotus(p.worksheet)});
}
void WriteWorksheetDbf(Program& p) {
  WriteWorksheet(p, {kDbfFormat, false});
}
void WriteWorksheetPrintImage(Program& p) {
  WriteWorksheet(p, {kPrintImageFormat, TurnedPrintImage(p.worksheet)});
}

void WorksheetToFileMenu(Program& p) {
  ProgramState& s = p.state;
  MenuPlace place = kWorksheetToFilePlace;
  place.current = LastOutputItem(s, kWorksheetOtherItem);
  while (true) {
    PushScreen(p.machine, p.screenStack);
    const PopupMenuResult r = PopupMenu(UiOf(p), kWorksheetToFileMenu, place);
    const bool other = !r.escaped && r.chosen == kWorksheetOtherItem;
    // the Other formats menu opens over this one; the file is asked for once both are gone
    const std::optional<int> format = other ? AskOtherFormat(p, place, r.chosen) : std::nullopt;
    PopScreen(p.machine, p.screenStack);
    if (r.escaped || r.chosen <= 0) return;
    place.current = r.chosen;
    if (other && !format) continue;  // back from the Other formats menu
    s.lastOutputFormat = other ? kOtherFormatChosen : r.chosen;
    if (other)  // the formats of today's tools lay the worksheet out as the selection's rows
      WriteWorksheet(p, {*format, false});
    else
      WriteItem(p, r.chosen);
    SettleOutputMessage(s);
    place.current = 0;
  }
}

}  // namespace tbx
