// The comma-delimited output of the selection: one line per area, the code in quotes and the
// values after commas, and the full characteristic labels in the label file (when there is
// one), one per line in column order, so that the numbered columns of the first line can be
// told apart. A file
// written in UTF-8 is one for the programs of today: its first line names the columns by their
// labels instead.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/not_available.h"
#include "formats/accents.h"
#include "formats/selection_output.h"
#include "formats/text_columns.h"
#include "retrieval/extraction.h"
#include "retrieval/number_text.h"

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

// A value's field, written in place: its comma and its number text, or the quoted "@NA". A
// worksheet's values keep the blank that stands for the sign of one that is not negative, as
// the number text has it: a zero of either sign is " 0".
constexpr std::string_view kNotAvailableField = ",\"@NA\"";
constexpr size_t kFieldRoom = kNumberTextRoom + 1;

struct CommaLines {
  SinkFiles files;
  CommaSource source = CommaSource::Selection;
  size_t codeWidth = 0;
  int32_t columns = 0;
  std::vector<std::string> labels;  // kept for the UTF-8 file's first line
  int32_t cellsLeft = 0;            // of the current row, whose line ends after its last
};

void WriteLine(CommaLines& out, const std::string& line) {
  WriteOutputText(*out.files.output, out.files.utf8Text, line + kLineEnd);
}

char* WriteValueField(char* at, double value, bool signBlank) {
  if (value == NA) return std::copy(kNotAvailableField.begin(), kNotAvailableField.end(), at);
  *at++ = ',';
  return WriteFileNumberText(at, value, signBlank);
}

// The values' fields straight into the output's buffer, and the line's end after the row's last.
void WriteValueFields(CommaLines& out, const double* values, int count) {
  OutputStream& stream = *out.files.output;
  const bool signBlank = out.source == CommaSource::Worksheet;
  stream.PutEach(count, kFieldRoom,
                 [&](char* at, int i) { return WriteValueField(at, values[i], signBlank); });
  out.cellsLeft -= count;
  if (out.cellsLeft == 0) stream.Write(kLineEnd);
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
    WriteLine(*out, out->files.utf8Text ? LabelLine(out->labels)
                                        : ColumnLine(out->source, setup.columns));
  };
  sink.row = [out](const std::string& label) {
    WriteOutputText(*out->files.output, out->files.utf8Text,
                    QuotedText(std::string_view(label).substr(0, out->codeWidth)));
    out->cellsLeft = out->columns;
  };
  sink.cells = [out](const double* values, int count) { WriteValueFields(*out, values, count); };
  return sink;
}

}  // namespace tbx
