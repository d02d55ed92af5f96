// The dBASE III table of the selection: a GEOGRAPHY field with each area's code and one
// numeric field FIELD_i per characteristic, with the characteristic labels in the label file,
// one line per field in field order.
//
// The numeric fields are as wide as columnWidth or as the widest value of the whole selection,
// whichever is more. The pre-scan sees the first area only, and a field that a later value
// does not fit would lose that value's leading digits or its minus sign without a trace, so a
// first pass measures every value before the header states the widths.
#include <algorithm>
#include <string>

#include "core/program.h"
#include "database/data_file_writer.h"
#include "output/dbf_records.h"
#include "output/selection_output.h"
#include "platform/dos_files.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

constexpr char kCodeType = 'C';
constexpr char kNumberType = 'N';

struct DbfTable {
  DosFiles* files = nullptr;
  int codeWidth = 0;
  int fieldWidth = 0;
  int decimals = 0;
  int fieldsDescribed = 0;
  uint32_t recordsWritten = 0;
  std::string record;  // the current area's record, written once its last field is in
  int32_t fieldsLeft = 0;
};

void Put(DbfTable& table, const std::string& bytes) {
  WriteText(*table.files, kOutputFile, bytes);
}

// Each pass fills half of the progress notice, so the bar keeps growing through both.
std::function<void(int)> HalfProgress(const OutputRun& run, int from) {
  if (!run.progress) return nullptr;
  return [progress = run.progress, from](int percent) { progress(from + percent / 2); };
}

// The widest field text of the selection's values, in the order and with the decimals of
// the run. Returns false when the data file cannot be read or Esc stops the pass.
bool MeasureValues(Program& p, ExtractionRun& run, const OutputRun& output, int& widest) {
  ExtractionRequest measure;
  measure.order = run.order;
  measure.progress = HalfProgress(output, 0);
  measure.escapePressed = output.escapePressed;
  measure.writer.cellValue = [&](double value, const std::string&) {
    widest = std::max(widest, DbfNumberWidth(value, p.state.decimals));
  };
  return RunMainPass(DataOf(p), run, measure);
}

void WriteHeader(DbfTable& table, const ProgramState& s) {
  const int fields = s.charSelectedCount + 1;
  const int recordLength = s.charSelectedCount * table.fieldWidth + table.codeWidth + 1;
  Put(table,
      DbfHeader(DbfToday(), static_cast<uint32_t>(s.geoSelectedCount), fields, recordLength));
  Put(table, DbfDescriptor("GEOGRAPHY", kCodeType, table.codeWidth, 0));
}

void DescribeField(DbfTable& table, const std::string& label) {
  Put(table, DbfDescriptor(DbfFieldName(++table.fieldsDescribed), kNumberType, table.fieldWidth,
                           table.decimals));
  WriteLine(*table.files, kLabelFile, label);
}

void AddField(DbfTable& table, const std::string& field) {
  table.record += field;
  if (--table.fieldsLeft > 0) return;
  Put(table, table.record);
  ++table.recordsWritten;
}

// A run stopped by Esc still leaves a table a reader can take: the header counts the
// records written and the end byte follows them.
void CloseShortTable(DbfTable& table) {
  Put(table, std::string(1, kDbfFileEnd));
  const std::string count = LittleEndianBytes(table.recordsWritten, 4);
  WriteBytesAt(*table.files, kOutputFile, kDbfRecordCountAt, count.data(), count.size());
}

}  // namespace

bool WriteDbfSelection(Program& p, const OutputRun& output) {
  ProgramState& s = p.state;
  ExtractionRun run;
  if (!StartExtraction(DataOf(p), AreaOrderValue(kDbfFormat, output.nameOrder), true, run))
    return false;
  run.format = SettleNumberFormat(s, PreScan(DataOf(p), run));
  int widest = 0;
  if (!MeasureValues(p, run, output, widest)) return false;

  DbfTable table;
  table.files = &p.machine.files;
  table.codeWidth = std::max<int>(p.definition.codeWidth, 0);
  table.fieldWidth = std::max<int>(s.columnWidth, widest);
  table.decimals = s.decimals;
  WriteHeader(table, s);
  RunHeaderPass(DataOf(p), run, LabelStyle::Full,
                [&](const std::string& label) { DescribeField(table, label); });
  Put(table, std::string(1, kDbfDescriptorsEnd));

  ExtractionRequest request;
  request.order = run.order;
  request.progress = HalfProgress(output, 50);
  request.escapePressed = output.escapePressed;
  ExtractionWriter& w = request.writer;
  w.areaLabel = [&](const AreaEntry& area) {
    table.record = kDbfLiveRecord + DbfCodeField(area.areaLabel, table.codeWidth);
    table.fieldsLeft = s.charSelectedCount;
    if (table.fieldsLeft == 0) AddField(table, "");
  };
  w.cellValue = [&](double value, const std::string&) {
    AddField(table, DbfNumberField(value, table.fieldWidth, table.decimals));
  };
  w.trailer = [&] { Put(table, std::string(1, kDbfFileEnd)); };
  if (RunMainPass(DataOf(p), run, request)) return true;
  CloseShortTable(table);
  return false;
}

}  // namespace tbx
