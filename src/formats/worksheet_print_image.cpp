// The print image of the worksheet: a title line, a line of column headings, then a line per
// row of its label and values, and a legend. Areas are the rows, headed "#1", "#2", ... and
// spelt out in the legend; a worksheet of a few areas and many characteristics is turned, its
// areas heading the columns by their codes.
#include <memory>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "formats/accents.h"
#include "formats/table_sink.h"
#include "formats/text_columns.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "retrieval/number_text.h"

namespace tbx {
namespace {

constexpr int kLegendLabelColumn = 8;

struct WorksheetPage {
  SinkFiles files;
  const ProgramState* state = nullptr;
  bool areasAsColumns = false;
  SinkSetup setup;
  PictureShape picture;  // of the values
  std::vector<std::string> columnLabels;
  std::string line;  // the current row's, written once its last value is in
  int32_t cellsLeft = 0;
};

void Line(const WorksheetPage& page, const std::string& text) {
  WriteOutputText(*page.files.output, page.files.utf8Text, text + "\r\n");
}

// A label padded or cut to the stub's width.
std::string Stub(const WorksheetPage& page, const std::string& label) {
  return FixedWidth(label, page.setup.print.stubWidth);
}

std::string Heading(const WorksheetPage& page, size_t column) {
  const std::string head = page.areasAsColumns
                               ? page.columnLabels[column].substr(0, page.setup.codeWidth)
                               : "#" + std::to_string(column + 1);
  return RightAligned(head, page.setup.numbers.columnWidth);
}

void WriteHeader(WorksheetPage& page) {
  Line(page, std::string(page.setup.print.stubWidth, ' ') + page.setup.title);
  std::string headings = Stub(page, page.areasAsColumns ? "Geos:" : "Variables:");
  for (size_t c = 0; c < page.columnLabels.size(); ++c) headings += Heading(page, c);
  Line(page, headings);
}

// The areas' labels whole, or each column's number and label.
void WriteLegend(const WorksheetPage& page) {
  Line(page, "");
  Line(page, Tr(*page.state, "Legend:", "Légende:"));
  for (size_t c = 0; c < page.columnLabels.size(); ++c) {
    if (page.areasAsColumns) {
      Line(page, page.columnLabels[c]);
      continue;
    }
    std::string entry = "#" + NumberText(static_cast<double>(c + 1), NumberPrecision::Single);
    entry.resize(std::max<size_t>(entry.size(), kLegendLabelColumn - 1), ' ');
    Line(page, entry + page.columnLabels[c]);
  }
}

}  // namespace

TableSink WorksheetPrintImageSink(const SinkFiles& files, const ProgramState& state,
                                  bool areasAsColumns) {
  const auto page = std::make_shared<WorksheetPage>();
  page->files = files;
  page->state = &state;
  page->areasAsColumns = areasAsColumns;
  TableSink sink;
  sink.format = kPrintImageFormat;
  sink.column = [page](const std::string& label) { page->columnLabels.push_back(label); };
  sink.beforeRows = [page](const SinkSetup& setup) {
    page->setup = setup;
    page->picture = ShapeOfPicture(setup.numbers.picture);
    WriteHeader(*page);
  };
  sink.row = [page](const std::string& label) {
    page->line = Stub(*page, label);
    page->cellsLeft = page->setup.columns;
    if (page->cellsLeft == 0) Line(*page, page->line);
  };
  sink.cell = [page](double value, const std::string&) {
    AppendPrintedValue(page->line, value, page->picture);
    if (--page->cellsLeft == 0) Line(*page, page->line);
  };
  sink.end = [page] { WriteLegend(*page); };
  return sink;
}

}  // namespace tbx
