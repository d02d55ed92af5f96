// The Data Interchange Format output of the selection: a header section naming the table and
// its size, then one tuple per area (a label and a value per characteristic) after a header
// tuple of characteristic labels. One item per line. In code order a row's label is its code
// alone, even where the source's label holds the name too (a text geography's line).
#include <memory>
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
  size_t codeWidth = 0;
  bool codesOnly = true;  // a row is labelled by its code alone, else by its whole label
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

TableSink DifSink(DosFiles& files) {
  const auto dif = std::make_shared<DifLines>(DifLines{files});
  TableSink sink;
  sink.format = kDifFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.start = [dif](const SinkSetup& setup) {
    dif->codeWidth = static_cast<size_t>(setup.codeWidth);
    dif->codesOnly = setup.order == kCodesOnly;
    WriteHeaderSection(*dif, setup.title, setup.columns + 1, setup.rows + 1);
    dif->TupleStart();
    dif->Label("Geos:");
  };
  sink.column = [dif](const std::string& label) { dif->Label(label); };
  sink.row = [dif](const std::string& label) {
    dif->TupleStart();
    dif->Label(dif->codesOnly ? label.substr(0, dif->codeWidth) : label);
  };
  sink.cell = [dif](double value, const std::string&) { WriteValue(*dif, value); };
  sink.end = [dif] {
    dif->Pair("-1", "0");
    dif->Line("EOD");
  };
  return sink;
}

bool WriteDifSelection(Program& p, const OutputRun& run) {
  return ExtractIntoSink(p, run, DifSink(p.machine.files));
}

}  // namespace tbx
