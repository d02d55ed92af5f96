// The Lotus 1-2-3 worksheet of the selection: "Geos:" in A1, the characteristic labels along
// row 1 from column C, then one row per area with its code in column A, its name in column B
// and its values from column C on.
#include <algorithm>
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
  size_t codeWidth = 0;
  int row = 0;     // of the area being written
  int column = 0;  // of the next value, or of the next header label
};

void Put(LotusSheet& sheet, const std::string& record) {
  WriteText(*sheet.files, kOutputFile, record);
}

// The code as stored; the rest ("- " and the name) converted.
void StartAreaRow(LotusSheet& sheet, const AreaEntry& area) {
  ++sheet.row;
  const std::string& label = area.areaLabel;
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

bool WriteLotusSelection(Program& p, const OutputRun& run) {
  LotusSheet sheet;
  sheet.files = &p.machine.files;
  sheet.codeWidth = static_cast<size_t>(std::max<int16_t>(p.definition.codeWidth, 0));
  Put(sheet, LotusBeginning(LotusVersion(run.fileName)));
  Put(sheet, LotusRange(p.state.charSelectedCount + 1, p.state.geoSelectedCount));
  Put(sheet, LotusLabel(0, 0, "'Geos:"));

  ExtractionRequest request;
  request.order = AreaOrderValue(kLotusFormat, run.nameOrder);
  request.headerStyle = LabelStyle::Full;
  request.progress = run.progress;
  request.escapePressed = run.escapePressed;
  ExtractionWriter& w = request.writer;
  sheet.column = kFirstValueColumn;
  w.headerColumn = [&](const std::string& label) {
    Put(sheet, LotusLabel(sheet.column++, 0, "\"" + Converted(label)));
  };
  w.areaLabel = [&](const AreaEntry& area) { StartAreaRow(sheet, area); };
  w.cellValue = [&](double value, const std::string&) {
    Put(sheet, LotusValue(sheet.column++, sheet.row, value, p.state.decimals));
  };
  w.trailer = [&] { Put(sheet, LotusEnd()); };
  const ExtractionOutcome outcome = ExtractSelection(DataOf(p), request);
  if (outcome == ExtractionOutcome::Escaped) CloseShortSheet(sheet);
  return outcome == ExtractionOutcome::Completed;
}

}  // namespace tbx
