// The dBASE III table of the selection: a GEOGRAPHY field with each area's code and one
// numeric field FIELD_i per characteristic, with the characteristic labels in the label file,
// one line per field in field order.
//
// The numeric fields hold every value as it is: as wide as columnWidth or as the widest value
// of the whole selection, whichever is more, with as many places as the values have. The
// pre-scan sees the first area only, and a field that a later value does not fit would lose
// that value's leading digits, its minus sign or its places without a trace, so a first pass
// measures every value before the header states the fields; the header's labels wait for it,
// as their descriptors state the fields too.
#include <memory>
#include <string>
#include <vector>

#include "database/data_file_writer.h"
#include "formats/accents.h"
#include "formats/dbf_records.h"
#include "formats/selection_output.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

constexpr char kCodeType = 'C';
constexpr char kNumberType = 'N';

struct DbfTable {
  SinkFiles files;
  int codeWidth = 0;
  DbfNumberNeeds needs;             // of the values measured so far
  DbfNumberShape shape;             // of the numeric fields, once they are all measured
  int fieldCount = 0;               // of the values
  std::vector<std::string> labels;  // the header's, described once the widths are known
  uint32_t recordsWritten = 0;
  std::string record;  // the current row's record, written once its last field is in
  int32_t fieldsLeft = 0;
};

void Put(DbfTable& table, const std::string& bytes) {
  table.files.output->Write(bytes);
}

void WriteHeader(DbfTable& table, const SinkSetup& setup) {
  table.codeWidth = setup.codeWidth;
  table.shape = DbfFieldShape(table.needs, setup.numbers.columnWidth);
  table.fieldCount = setup.columns;
  const int recordLength = setup.columns * table.shape.width + table.codeWidth + 1;
  Put(table, DbfHeader(DbfDateOf(setup.startedAt), static_cast<uint32_t>(setup.rows),
                       setup.columns + 1, recordLength));
  Put(table, DbfDescriptor("GEOGRAPHY", kCodeType, table.codeWidth, 0));
  for (size_t i = 0; i < table.labels.size(); ++i) {
    Put(table, DbfDescriptor(DbfFieldName(static_cast<int>(i + 1)), kNumberType, table.shape.width,
                             table.shape.decimals));
    WriteOutputText(*table.files.labels, table.files.utf8Text, table.labels[i] + "\r\n");
  }
  Put(table, std::string(1, kDbfDescriptorsEnd));
}

void EndRecord(DbfTable& table) {
  Put(table, table.record);
  ++table.recordsWritten;
}

void StartRecord(DbfTable& table, const std::string& label) {
  table.record.clear();
  table.record += kDbfLiveRecord;
  table.record += DbfCodeField(label, table.codeWidth);
  table.fieldsLeft = table.fieldCount;
  if (table.fieldsLeft == 0) EndRecord(table);
}

void AddField(DbfTable& table, double value) {
  AppendDbfNumberField(table.record, value, table.shape);
  if (--table.fieldsLeft == 0) EndRecord(table);
}

// A run stopped by Esc still leaves a table a reader can take: the header counts the
// records written (none when Esc came while the values were measured) and the end byte follows
// them.
void CloseShortTable(DbfTable& table) {
  Put(table, std::string(1, kDbfFileEnd));
  const std::string count = LittleEndianBytes(table.recordsWritten, 4);
  table.files.output->Rewrite(kDbfRecordCountAt, count);
}

}  // namespace

TableSink DbfSink(const SinkFiles& files) {
  const auto table = std::make_shared<DbfTable>();
  table->files = files;
  TableSink sink;
  sink.format = kDbfFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.measure = [table](int, double value) { MeasureDbfNumber(table->needs, value); };
  sink.column = [table](const std::string& label) { table->labels.push_back(label); };
  sink.beforeRows = [table](const SinkSetup& setup) { WriteHeader(*table, setup); };
  sink.row = [table](const std::string& label) { StartRecord(*table, label); };
  sink.cells = [table](const double* values, int count) {
    for (int i = 0; i < count; ++i) AddField(*table, values[i]);
  };
  sink.end = [table] { Put(*table, std::string(1, kDbfFileEnd)); };
  sink.stopped = [table] { CloseShortTable(*table); };
  return sink;
}

}  // namespace tbx
