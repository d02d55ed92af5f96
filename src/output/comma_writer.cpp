// The comma-delimited output of the selection: one line per area, the code in quotes and the
// values after commas, and the full characteristic labels in the label file, one per line in
// column order, so that the numbered columns of the first line can be told apart.
#include <cmath>
#include <memory>
#include <string>

#include "core/not_available.h"
#include "core/program.h"
#include "output/selection_output.h"
#include "output/text_columns.h"
#include "platform/dos_files.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

// "Geos:" (quoted in a worksheet's file) then ",#1", ",#2", ... for the columns.
std::string ColumnLine(CommaSource source, int32_t columns) {
  std::string line = source == CommaSource::Worksheet ? "\"Geos:\"" : "Geos:";
  for (int32_t i = 1; i <= columns; ++i) line += ",#" + std::to_string(i);
  return line;
}

// A worksheet's values keep the blank that stands for the sign of one that is not negative.
std::string ValueField(CommaSource source, double value) {
  if (value == NA) return ",\"@NA\"";
  const bool signBlank = source == CommaSource::Worksheet && !std::signbit(value);
  return (signBlank ? ", " : ",") + BareNumberText(value);
}

struct CommaLines {
  DosFiles* files = nullptr;
  CommaSource source = CommaSource::Selection;
  size_t codeWidth = 0;
  int32_t columns = 0;
  std::string line;  // the current row's line, written once its last value is in
  int32_t cellsLeft = 0;
};

}  // namespace

TableSink CommaSink(DosFiles& files, CommaSource source) {
  const auto out = std::make_shared<CommaLines>();
  out->files = &files;
  out->source = source;
  TableSink sink;
  sink.format = kCommaFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.column = [out](const std::string& label) { WriteLine(*out->files, kLabelFile, label); };
  sink.beforeRows = [out](const SinkSetup& setup) {
    out->codeWidth = static_cast<size_t>(setup.codeWidth);
    out->columns = setup.columns;
    WriteLine(*out->files, kOutputFile, ColumnLine(out->source, setup.columns));
  };
  sink.row = [out](const std::string& label) {
    out->line = QuotedText(label.substr(0, out->codeWidth));
    out->cellsLeft = out->columns;
  };
  sink.cell = [out](double value, const std::string&) {
    out->line += ValueField(out->source, value);
    if (--out->cellsLeft == 0) WriteLine(*out->files, kOutputFile, out->line);
  };
  return sink;
}

bool WriteCommaSelection(Program& p, OutputRun& run) {
  return ExtractIntoSink(p, run, CommaSink(p.machine.files));
}

}  // namespace tbx
