// The comma-delimited output of the selection: one line per area, the code in quotes and the
// values after commas, and the full characteristic labels in the label file, one per line in
// column order, so that the numbered columns of the first line can be told apart.
#include <algorithm>
#include <string>

#include "core/not_available.h"
#include "core/program.h"
#include "output/selection_output.h"
#include "output/text_columns.h"
#include "platform/dos_files.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

// "Geos:" then ",#1", ",#2", ... for the columns.
std::string ColumnLine(int32_t columns) {
  std::string line = "Geos:";
  for (int32_t i = 1; i <= columns; ++i) line += ",#" + std::to_string(i);
  return line;
}

std::string ValueField(double value) {
  return value == NA ? ",\"@NA\"" : "," + BareNumberText(value);
}

}  // namespace

bool WriteCommaSelection(Program& p, const OutputRun& run) {
  DosFiles& files = p.machine.files;
  const int32_t columns = p.state.charSelectedCount;
  const size_t codeWidth = static_cast<size_t>(std::max<int16_t>(p.definition.codeWidth, 0));
  std::string line;  // the current area's line, written once its last value is in
  int32_t cellsLeft = 0;

  ExtractionRequest request;
  request.order = AreaOrderValue(kCommaFormat, run.nameOrder);
  request.headerStyle = LabelStyle::Full;
  request.progress = run.progress;
  request.escapePressed = run.escapePressed;
  ExtractionWriter& w = request.writer;
  w.headerColumn = [&](const std::string& label) { WriteLine(files, kLabelFile, label); };
  w.beforeMainPass = [&](const ExtractionRun&) {
    WriteLine(files, kOutputFile, ColumnLine(columns));
  };
  w.areaLabel = [&](const AreaEntry& area) {
    line = "\"" + area.areaLabel.substr(0, codeWidth) + "\"";
    cellsLeft = columns;
  };
  w.cellValue = [&](double value, const std::string&) {
    line += ValueField(value);
    if (--cellsLeft == 0) WriteLine(files, kOutputFile, line);
  };
  return ExtractSelection(DataOf(p), request) == ExtractionOutcome::Completed;
}

}  // namespace tbx
