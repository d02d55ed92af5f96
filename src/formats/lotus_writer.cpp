// The Lotus 1-2-3 worksheet of the selection or of the worksheet: "Geos:" in A1, the labels along
// row 1, then one row per area with its code in column A, its name in column B and its values
// from column C on (or, for a worksheet of few areas, one row per characteristic).
#include <algorithm>
#include <memory>
#include <string>

#include "database/data_file_writer.h"
#include "formats/accents.h"
#include "formats/lotus_records.h"
#include "formats/selection_output.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

// Lotus reads its labels in the ISO 8859-1 code page.
std::string Converted(std::string text) {
  return ConvertAccents(text);
}

struct LotusSheet {
  OutputStream* out = nullptr;
  uint16_t version = kWk1Version;
  LotusLayout layout = LotusLayout::SelectionRows;
  size_t codeWidth = 0;
  int decimals = 0;
  int row = 0;          // of the area being written
  int column = 0;       // of the next value, or of the next header label
};

void Put(LotusSheet& sheet, const std::string& record) {
  sheet.out->Write(record);
}

bool AreasAsColumns(const LotusSheet& sheet) {
  return sheet.layout == LotusLayout::WorksheetColumns;
}

// The column of the first value, and of the first header label: after the code and the name,
// or after the one label of a row of characteristics.
int FirstValueColumn(const LotusSheet& sheet) {
  return AreasAsColumns(sheet) ? 1 : 2;
}

// "Geos:" in A1; the header labels follow it. The range ends at the last label or value: one
// row further would have the readers show an empty row under the last characteristic.
void StartSheet(LotusSheet& sheet, const SinkSetup& setup) {
  sheet.codeWidth = static_cast<size_t>(setup.codeWidth);
  Put(sheet, LotusBeginning(sheet.version));
  Put(sheet, LotusRange(setup.columns + FirstValueColumn(sheet) - 1, setup.rows));
  Put(sheet, LotusLabel(0, 0, "'Geos:"));
  sheet.column = FirstValueColumn(sheet);
}

// A row's label: one cell for a characteristic; for an area its code (as stored, but for a
// worksheet's) and the rest ("- " and the name) converted.
void StartRow(LotusSheet& sheet, const std::string& label) {
  ++sheet.row;
  sheet.column = FirstValueColumn(sheet);
  if (AreasAsColumns(sheet)) {
    Put(sheet, LotusLabel(0, sheet.row, "'" + Converted(label)));
    return;
  }
  const size_t cut = std::min(sheet.codeWidth, label.size());
  const std::string code = label.substr(0, cut);
  const bool convertCode = sheet.layout == LotusLayout::WorksheetRows;
  Put(sheet, LotusLabel(0, sheet.row, "'" + (convertCode ? Converted(code) : code)));
  Put(sheet, LotusLabel(1, sheet.row, "'" + Converted(label.substr(cut))));
}

// The values' records straight into the output's buffer.
void PutValues(LotusSheet& sheet, const double* values, int count) {
  sheet.out->PutEach(count, kLotusValueRoom, [&](char* at, int i) {
    return PutLotusValue(at, sheet.column++, sheet.row, values[i], sheet.decimals);
  });
}

// A run stopped by Esc still leaves a worksheet 1-2-3 opens: the range shrinks to the rows
// written and the end-of-file record follows them.
void CloseShortSheet(LotusSheet& sheet) {
  Put(sheet, LotusEnd());
  const std::string endRow = LittleEndianBytes(static_cast<uint16_t>(sheet.row), 2);
  sheet.out->Rewrite(kLotusRangeEndRowAt, endRow);
}

}  // namespace

TableSink LotusSink(const SinkFiles& files, std::string_view fileName, LotusLayout layout) {
  const auto sheet = std::make_shared<LotusSheet>();
  sheet->out = files.output;
  sheet->version = LotusVersion(fileName);
  sheet->layout = layout;
  TableSink sink;
  sink.format = kLotusFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.start = [sheet](const SinkSetup& setup) { StartSheet(*sheet, setup); };
  sink.column = [sheet](const std::string& label) {
    Put(*sheet, LotusLabel(sheet->column++, 0, "\"" + Converted(label)));
  };
  sink.beforeRows = [sheet](const SinkSetup& setup) { sheet->decimals = setup.numbers.decimals; };
  sink.row = [sheet](const std::string& label) { StartRow(*sheet, label); };
  sink.cells = [sheet](const double* values, int count) { PutValues(*sheet, values, count); };
  sink.end = [sheet] { Put(*sheet, LotusEnd()); };
  sink.stopped = [sheet] { CloseShortSheet(*sheet); };
  return sink;
}

}  // namespace tbx
