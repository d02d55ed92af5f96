// The print image of the selection: a report for reading or printing. When every cell of an
// area heads a column of its own (one level, or a short flat list) each area is one line under
// one header; otherwise each area gets a page, its cells grouped in lines by the outer levels
// with the innermost items as the columns, or, for a long flat list, one line per cell.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/not_available.h"
#include "formats/accents.h"
#include "formats/selection_output.h"
#include "formats/text_columns.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "retrieval/number_text.h"

namespace tbx {
namespace {

constexpr int kLegendLabelColumn = 6;
constexpr int kIndentPerPart = 2;

struct PrintImage {
  SinkFiles files;
  const ProgramState* state = nullptr;  // the legend's language
  bool rowLayout = false;               // one line per area
  bool flat = false;      // a flat table: in the block layout, a line per cell, no header
  bool numbered = false;  // headers "# 1", "# 2", ... and a legend
  int stubWidth = 0;
  std::string picture;
  PictureShape shape;                     // of the picture
  std::vector<std::string> headerLabels;  // as the header gave them
  std::vector<std::string> innerLabels;   // trimmed, one per column
  int32_t cellsPerArea = 0;
  int32_t cellsLeft = 0;
  int32_t areasStarted = 0;
  std::string pending;  // the area's lines, handed to the file once it is complete
};

void Text(PrintImage& out, std::string_view text) {
  out.pending += text;
}
void Line(PrintImage& out, std::string_view text) {
  out.pending += text;
  out.pending += "\r\n";
}
void Flush(PrintImage& out) {
  WriteOutputText(*out.files.output, out.files.utf8Text, out.pending);
  out.pending.clear();
}

std::string ColumnHeaders(const PrintImage& out) {
  const int width = static_cast<int>(out.picture.size());
  std::string headers;
  for (size_t i = 0; i < out.innerLabels.size(); ++i) {
    const std::string head =
        out.numbered ? "#" + NumberText(static_cast<double>(i + 1), NumberPrecision::Single)
                     : out.innerLabels[i];
    headers += RightAligned(head, width);
  }
  return headers;
}

void WriteLegend(PrintImage& out) {
  Line(out, "");
  Line(out, Tr(*out.state, "Legend:", "Légende:"));
  for (size_t i = 0; i < out.innerLabels.size(); ++i) {
    std::string entry = "# " + std::to_string(i + 1) + " ";
    entry.resize(std::max<size_t>(entry.size(), kLegendLabelColumn - 1), ' ');
    Line(out, entry + out.innerLabels[i]);
  }
}

// Columns are as wide as the values' picture, which is columnWidth except for values above
// 100000000, whose picture is wider: headers in columnWidth would then stand off their
// values. An innermost label wider than a column gives numbered headers.
void SettleColumns(PrintImage& out, const SinkSetup& setup) {
  const PrintLayout& layout = setup.print;
  out.picture = setup.numbers.picture;
  out.shape = ShapeOfPicture(out.picture);
  out.cellsPerArea = setup.columns;
  out.rowLayout = layout.innerLabelCount == out.cellsPerArea;
  out.flat = layout.flat;
  const size_t count = std::min<size_t>(layout.innerLabelCount, out.headerLabels.size());
  out.innerLabels.clear();
  size_t longest = 0;
  for (size_t i = 0; i < count; ++i) {
    out.innerLabels.push_back(Trimmed(out.headerLabels[i]));
    longest = std::max(longest, out.innerLabels.back().size());
  }
  out.numbered = longest > out.picture.size();
  if (layout.stubWidth > 0)
    out.stubWidth = layout.stubWidth;
  else if (out.rowLayout)
    out.stubWidth = layout.areaLabelWidth;
  else if (!out.flat)
    out.stubWidth = layout.outerLabelWidth;
  else
    out.stubWidth = layout.longestDescription;
  // The flat list's longest line is learnt on the characteristic screen; a selection made
  // without it still gets stubs as wide as its own labels.
  if (out.stubWidth == 0)
    for (const std::string& label : out.headerLabels)
      out.stubWidth = std::max(out.stubWidth, static_cast<int>(label.size()));
}

void StartBlockPage(PrintImage& out, const std::string& areaLabel) {
  Line(out, out.areasStarted == 0 ? " " : "\f");
  Line(out, areaLabel);
  Line(out, " ");
  if (!out.flat) Text(out, std::string(out.stubWidth, ' ') + ColumnHeaders(out));
}

// A label of the outer levels that changed starts new lines: each outer part on a line of its
// own, indented 2 more than the one before, the last one dotted out to the stub's width. The
// innermost part is the column header and is not repeated.
void StartBlockLine(PrintImage& out, const std::string& label) {
  if (out.flat) {  // every cell a line; the first follows an empty one, in the header's place
    Line(out, "");
    Text(out, DottedStub(label, out.stubWidth));
    return;
  }
  if (label.find(kLabelJoin) == std::string::npos) return;  // only the innermost item changed
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t at = label.find(kLabelJoin, from);
    parts.push_back(label.substr(from, at == std::string::npos ? at : at - from));
    if (at == std::string::npos) break;
    from = at + sizeof kLabelJoin - 1;
  }
  const size_t lead = std::min(parts[0].find_first_not_of(' '), parts[0].size());
  parts[0].erase(0, lead);
  const size_t stub = static_cast<size_t>(out.stubWidth);
  for (size_t j = 0; j + 1 < parts.size(); ++j) {
    const std::string text = std::string(lead + kIndentPerPart * j, ' ') + parts[j];
    Line(out, "");
    if (j + 2 < parts.size())
      Text(out, text.substr(0, stub));
    else
      Text(out, DottedStub(text.substr(0, text.find_last_not_of(' ') + 1), out.stubWidth));
  }
}

void StartArea(PrintImage& out, const std::string& label) {
  Flush(out);
  if (out.rowLayout)
    Text(out, DottedStub(label, out.stubWidth));
  else
    StartBlockPage(out, label);
  ++out.areasStarted;
  out.cellsLeft = out.cellsPerArea;
}

// A value in its column; the area's last ends its line, and its page.
void WriteValue(PrintImage& out, double value) {
  AppendPrintedValue(out.pending, value, out.shape);
  if (--out.cellsLeft > 0) return;
  Line(out, "");
  if (!out.rowLayout && out.numbered) WriteLegend(out);
  Flush(out);
}

// A line's values straight into the output's buffer, after its stub; the line ends after the
// area's last.
void WriteLineValues(PrintImage& out, const double* values, int count) {
  Flush(out);
  OutputStream& stream = *out.files.output;
  const PictureShape& shape = out.shape;
  stream.PutEach(count, PictureTextRoom(shape), [&](char* at, int i) {
    if (values[i] != NA) return WritePictureText(at, values[i], shape);
    std::memset(at, ' ', shape.width);  // blank, as AppendPrintedValue leaves it
    return at + shape.width;
  });
  out.cellsLeft -= count;
  if (out.cellsLeft == 0) stream.Write("\r\n");
}

void WriteCell(PrintImage& out, double value, const std::string& label) {
  StartBlockLine(out, label);
  WriteValue(out, value);
}

}  // namespace

TableSink PrintImageSink(const SinkFiles& files, const ProgramState& state) {
  const auto out = std::make_shared<PrintImage>();
  out->files = files;
  out->state = &state;
  TableSink sink;
  sink.format = kPrintImageFormat;
  sink.headerStyle = LabelStyle::Innermost;
  sink.cellLabelStyle = LabelStyle::Changed;
  sink.column = [out](const std::string& label) { out->headerLabels.push_back(label); };
  sink.beforeRows = [out](const SinkSetup& setup) {
    SettleColumns(*out, setup);
    if (out->rowLayout) Line(*out, std::string(out->stubWidth, ' ') + ColumnHeaders(*out) + " ");
  };
  sink.row = [out](const std::string& label) { StartArea(*out, label); };
  // A line per area shows no cell label: its values come a run at a time.
  sink.showsCellLabels = [out] { return !out->rowLayout; };
  sink.cell = [out](double value, const std::string& label) { WriteCell(*out, value, label); };
  sink.cells = [out](const double* values, int count) { WriteLineValues(*out, values, count); };
  sink.end = [out] {
    if (out->rowLayout && out->numbered) WriteLegend(*out);
    Flush(*out);
  };
  sink.stopped = [out] { Flush(*out); };
  return sink;
}

}  // namespace tbx
