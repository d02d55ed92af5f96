// The Lotus 1-2-3 worksheet of the selection: "Geos:" in A1, the characteristic labels along
// row 1 from column C, then one row per area with its code in column A, its name in column B
// and its values from column C on.
#include <algorithm>
#include <memory>
#include <string>

#include "core/program.h"
#include "database/data_file_writer.h"
#include "output/accents.h"
#include "output/lotus_records.h"
#include "output/selection_output.h"
#include "platform/dos_files.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

constexpr int kFirstValueColumn = 2;

// Lotus reads its labels in the ISO 8859-1 code page.
std::string Converted(std::string text) {
  return ConvertAccents(text);
}

struct LotusSheet {
  DosFiles* files = nullptr;
  uint16_t version = kWk1Version;
  size_t codeWidth = 0;
  int decimals = 0;
  int row = 0;     // of the area being written
  int column = 0;  // of the next value, or of the next header label
};

void Put(LotusSheet& sheet, const std::string& record) {
  WriteText(*sheet.files, kOutputFile, record);
}

// "Geos:" in A1; the header labels follow it from column C.
void StartSheet(LotusSheet& sheet, const SinkSetup& setup) {
  sheet.codeWidth = static_cast<size_t>(setup.codeWidth);
  Put(sheet, LotusBeginning(sheet.version));
  Put(sheet, LotusRange(setup.columns + 1, setup.rows));
  Put(sheet, LotusLabel(0, 0, "'Geos:"));
  sheet.column = kFirstValueColumn;
}

// The code as stored; the rest ("- " and the name) converted.
void StartAreaRow(LotusSheet& sheet, const std::string& label) {
  ++sheet.row;
  const size_t cut = std::min(sheet.codeWidth, label.size());
  Put(sheet, LotusLabel(0, sheet.row, "'" + label.substr(0, cut)));
  Put(sheet, LotusLabel(1, sheet.row, "'" + Converted(label.substr(cut))));
  sheet.column = kFirstValueColumn;
}

// A run stopped by Esc still leaves a worksheet 1-2-3 opens: the range shrinks to the rows
// written and the end-of-file record follows them.
void CloseShortSheet(LotusSheet& sheet) {
  Put(sheet, LotusEnd());
  const std::string endRow = LittleEndianBytes(static_cast<uint16_t>(sheet.row), 2);
  WriteBytesAt(*sheet.files, kOutputFile, kLotusRangeEndRowAt, endRow.data(), endRow.size());
}

}  // namespace

TableSink LotusSink(DosFiles& files, std::string_view fileName) {
  const auto sheet = std::make_shared<LotusSheet>();
  sheet->files = &files;
  sheet->version = LotusVersion(fileName);
  TableSink sink;
  sink.format = kLotusFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.start = [sheet](const SinkSetup& setup) { StartSheet(*sheet, setup); };
  sink.column = [sheet](const std::string& label) {
    Put(*sheet, LotusLabel(sheet->column++, 0, "\"" + Converted(label)));
  };
  sink.beforeRows = [sheet](const SinkSetup& setup) { sheet->decimals = setup.decimals; };
  sink.row = [sheet](const std::string& label) { StartAreaRow(*sheet, label); };
  sink.cell = [sheet](double value, const std::string&) {
    Put(*sheet, LotusValue(sheet->column++, sheet->row, value, sheet->decimals));
  };
  sink.end = [sheet] { Put(*sheet, LotusEnd()); };
  sink.stopped = [sheet] { CloseShortSheet(*sheet); };
  return sink;
}

// The older release holds fewer rows than the newer one, whose limits were checked before the
// file was named: its own are checked once the name tells it, before anything is written.
bool WriteLotusSelection(Program& p, OutputRun& run) {
  if (LotusVersion(run.fileName) == kWksVersion && !WithinWksSizeLimits(p.state)) return false;
  return ExtractIntoSink(p, run, LotusSink(p.machine.files, run.fileName));
}

}  // namespace tbx
