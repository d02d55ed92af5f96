// The comma-delimited output of the selection: one line per area, the code in quotes and the
// values after commas, and the full characteristic labels in the label file (when there is
// one), one per line in column order, so that the numbered columns of the first line can be
// told apart. A file
// written in UTF-8 is one for the programs of today: its first line names the columns by their
// labels instead.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/not_available.h"
#include "formats/accents.h"
#include "formats/selection_output.h"
#include "formats/text_columns.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

constexpr char kLineEnd[] = "\r\n";

// "Geos:" (quoted in a worksheet's file) then ",#1", ",#2", ... for the columns. In UTF-8 the
// line is one a reader of today takes for the columns' names: "Code" and each label, quoted.
std::string ColumnLine(CommaSource source, int32_t columns) {
  std::string line = source == CommaSource::Worksheet ? "\"Geos:\"" : "Geos:";
  for (int32_t i = 1; i <= columns; ++i) line += ",#" + std::to_string(i);
  return line;
}

std::string LabelLine(const std::vector<std::string>& labels) {
  std::string line = "\"Code\"";
  for (const std::string& label : labels) {
    line += ',';
    AppendQuoted(line, label);
  }
  return line;
}

// A worksheet's values keep the blank that stands for the sign of one that is not negative, as
// the number text has it: a zero of either sign is " 0".
void AppendValueField(std::string& line, CommaSource source, double value) {
  if (value == NA) {
    line += ",\"@NA\"";
    return;
  }
  line += ',';
  if (source == CommaSource::Worksheet && !(value < 0)) line += ' ';
  AppendBareNumber(line, value);
}

struct CommaLines {
  SinkFiles files;
  CommaSource source = CommaSource::Selection;
  size_t codeWidth = 0;
  int32_t columns = 0;
  std::vector<std::string> labels;  // kept for the UTF-8 file's first line
  std::string line;                 // the current row's line, written once its last value is in
  int32_t cellsLeft = 0;
};

void EndLine(CommaLines& out) {
  out.line += kLineEnd;
  WriteOutputText(*out.files.output, out.files.utf8Text, out.line);
}

}  // namespace

TableSink CommaSink(const SinkFiles& files, CommaSource source) {
  const auto out = std::make_shared<CommaLines>();
  out->files = files;
  out->source = source;
  TableSink sink;
  sink.format = kCommaFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.column = [out](const std::string& label) {
    // to the standard output the values go alone
    if (out->files.labels) WriteOutputText(*out->files.labels, out->files.utf8Text, label + kLineEnd);
    if (out->files.utf8Text) out->labels.push_back(label);
  };
  sink.beforeRows = [out](const SinkSetup& setup) {
    out->codeWidth = static_cast<size_t>(setup.codeWidth);
    out->columns = setup.columns;
    out->line =
        out->files.utf8Text ? LabelLine(out->labels) : ColumnLine(out->source, setup.columns);
    EndLine(*out);
  };
  sink.row = [out](const std::string& label) {
    out->line.clear();
    AppendQuoted(out->line, std::string_view(label).substr(0, out->codeWidth));
    out->cellsLeft = out->columns;
  };
  sink.cell = [out](double value, const std::string&) {
    AppendValueField(out->line, out->source, value);
    if (--out->cellsLeft == 0) EndLine(*out);
  };
  return sink;
}

}  // namespace tbx
