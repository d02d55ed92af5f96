/*
 * Builds the two CSV layouts as sets of callbacks that receive a table piece by piece: column
 * labels, the setup, then each row's label and its values. The wide layout gathers a line in
 * shared state and writes it when the next row or the end shows that it is complete. The long
 * layout writes a line for every value, repeating the area's fields and taking the rest from a
 * cursor that moves one cell per value. Both need the setup before the first row, since it gives
 * the width that splits a label into code and name.
 */
#include "formats/csv_writer.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "formats/long_layout.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

constexpr char kLineEnd[] = "\r\n";

// A field as RFC 4180 writes it: in quotes only when it holds what would end it.
void AppendField(std::string& line, std::string_view utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
    line += utf8;
    return;
  }
  line += '"';
  // With quotes doubled, the field 5" pipe, new is written as "5"" pipe, new".
  for (char ch : utf8) {
    if (ch == '"') line += '"';
    line += ch;
  }
  line += '"';
}

void AppendValue(std::string& line, double value) {
  line += ',';
  // The comma is already written, so a missing value still takes up its column.
  if (IsMissingValue(value)) return;
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // the conversion cannot run out of room.
  char text[32];
  line.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

struct WideCsv {
  OutputStream* out = nullptr;
  int codeWidth = 0;
  std::string line;  // the header, then the current row, written once it is whole
};

void EndLine(WideCsv& csv) {
  csv.line += kLineEnd;
  csv.out->Write(csv.line);
  csv.line.clear();
}

TableSink WideCsvSink(const SinkFiles& files) {
  // Shared by the callbacks, which outlive this call.
  const auto csv = std::make_shared<WideCsv>();
  csv->out = files.output;
  csv->line = "code,name";
  TableSink sink;
  sink.format = kCsvFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.column = [csv](const std::string& label) {
    csv->line += ',';
    AppendField(csv->line, Cp437ToUtf8(label));
  };
  sink.beforeRows = [csv](const SinkSetup& setup) {
    csv->codeWidth = setup.codeWidth;
    // Leaves the line empty, so the first row finds nothing to write before it.
    EndLine(*csv);
  };
  sink.row = [csv](const std::string& label) {
    // No callback marks a row's end, so a new row writes the one before it.
    if (!csv->line.empty()) EndLine(*csv);
    const AreaParts area = SplitAreaLabel(label, csv->codeWidth);
    AppendField(csv->line, Cp437ToUtf8(area.code));
    csv->line += ',';
    AppendField(csv->line, Cp437ToUtf8(area.name));
  };
  sink.cell = [csv](double value, const std::string&) { AppendValue(csv->line, value); };
  // The last row has no successor to write it; the check avoids a blank line when nothing is
  // pending.
  const auto finish = [csv] {
    if (!csv->line.empty()) EndLine(*csv);
  };
  sink.end = finish;
  sink.stopped = finish;
  return sink;
}

struct LongCsv {
  OutputStream* out = nullptr;
  int codeWidth = 0;
  std::optional<LongCells> cells;  // once the notes are known
  std::string area;                // the row's code and name fields, then a comma
  std::string line;
};

void WriteHeader(LongCsv& csv, const SinkSetup& setup) {
  csv.codeWidth = setup.codeWidth;
  csv.cells.emplace(setup.notes);
  std::string line = "area_code,area_name";
  for (const std::string& name : DimensionColumnNames(setup.notes)) {
    line += ',';
    AppendField(line, name);
    line += ',';
    AppendField(line, name + "_label");
  }
  line += ",cell,value";
  line += kLineEnd;
  csv.out->Write(line);
}

void WriteLongCell(LongCsv& csv, double value) {
  const LongCells& at = *csv.cells;
  std::string& line = csv.line;
  line = csv.area;
  for (size_t d = 0; d < at.Dimensions(); ++d) {
    line += std::to_string(at.ItemNumber(d));
    line += ',';
    AppendField(line, at.ItemLabel(d));
    line += ',';
  }
  // Without a cell number the field stays empty, and the comma from AppendValue keeps the value in
  // its column: 7 and 12.5 end the line as "7,12.5", no number as ",12.5".
  if (at.Cell() > 0) line += std::to_string(at.Cell());
  AppendValue(line, value);
  line += kLineEnd;
  csv.out->Write(line);
  // Moves on only after the line has used the current cell, and for missing values too, so that
  // later values keep their own labels.
  csv.cells->Next();
}

TableSink LongCsvSink(const SinkFiles& files) {
  const auto csv = std::make_shared<LongCsv>();
  csv->out = files.output;
  TableSink sink;
  sink.format = kCsvFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.column = [](const std::string&) {};  // the labels come with the notes
  sink.beforeRows = [csv](const SinkSetup& setup) { WriteHeader(*csv, setup); };
  sink.row = [csv](const std::string& label) {
    const AreaParts area = SplitAreaLabel(label, csv->codeWidth);
    csv->area.clear();
    AppendField(csv->area, Cp437ToUtf8(area.code));
    csv->area += ',';
    AppendField(csv->area, Cp437ToUtf8(area.name));
    csv->area += ',';
    csv->cells->StartRow();
  };
  sink.cell = [csv](double value, const std::string&) { WriteLongCell(*csv, value); };
  return sink;
}

}  // namespace

TableSink CsvSink(const SinkFiles& files, CsvLayout layout) {
  return layout == CsvLayout::Wide ? WideCsvSink(files) : LongCsvSink(files);
}

}  // namespace tbx
