// The Data Interchange Format output of the selection: a header section naming the table and
// its size, then one tuple per area (a label and a value per characteristic) after a header
// tuple of characteristic labels. One item per line.
#include <algorithm>
#include <string>

#include "core/not_available.h"
#include "output/selection_output.h"
#include "output/text_columns.h"
#include "platform/dos_files.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

struct DifLines {
  DosFiles& files;
  void Line(std::string_view text) const { WriteLine(files, kOutputFile, text); }
  void Pair(std::string_view first, std::string_view second) const {
    Line(std::string(first) + "," + std::string(second));
  }
  void Quoted(std::string_view text) const { Line("\"" + std::string(text) + "\""); }
  void TupleStart() const {
    Pair("-1", "0");
    Line("BOT");
  }
  void Label(std::string_view text) const {
    Pair("1", "0");
    Quoted(text);
  }
};

// TABLE, VECTORS, TUPLES and DATA, each with its pair and its (empty or title) string.
void WriteHeaderSection(const DifLines& dif, std::string_view title, int32_t columns,
                        int32_t rows) {
  dif.Line("TABLE");
  dif.Pair("0", "1");
  dif.Quoted(title);
  dif.Line("VECTORS");
  dif.Pair("0", std::to_string(columns));
  dif.Quoted("");
  dif.Line("TUPLES");
  dif.Pair("0", std::to_string(rows));
  dif.Quoted("");
  dif.Line("DATA");
  dif.Pair("0", "0");
  dif.Quoted("");
}

void WriteValue(const DifLines& dif, double value) {
  if (value == NA) {
    dif.Pair("0", "0");
    dif.Line("NA");
  } else {
    dif.Pair("0", BareNumberText(value));
    dif.Line("V");
  }
}

}  // namespace

bool WriteDifSelection(Program& p, const OutputRun& run) {
  const ProgramState& s = p.state;
  const DifLines dif{p.machine.files};
  const size_t codeWidth = static_cast<size_t>(std::max<int16_t>(p.definition.codeWidth, 0));
  WriteHeaderSection(dif, s.activeTableTitle, s.charSelectedCount + 1, s.geoSelectedCount + 1);
  dif.TupleStart();
  dif.Label("Geos:");

  ExtractionRequest request;
  request.order = AreaOrderValue(kDifFormat, run.nameOrder);
  request.headerStyle = LabelStyle::Full;
  request.progress = run.progress;
  request.escapePressed = run.escapePressed;
  ExtractionWriter& w = request.writer;
  w.headerColumn = [&](const std::string& label) { dif.Label(label); };
  w.areaLabel = [&, codesOnly = request.order == kCodesOnly](const AreaEntry& area) {
    dif.TupleStart();
    dif.Label(codesOnly ? area.areaLabel.substr(0, codeWidth) : area.areaLabel);
  };
  w.cellValue = [&](double value, const std::string&) { WriteValue(dif, value); };
  w.trailer = [&] {
    dif.Pair("-1", "0");
    dif.Line("EOD");
  };
  return ExtractSelection(DataOf(p), request) == ExtractionOutcome::Completed;
}

}  // namespace tbx
