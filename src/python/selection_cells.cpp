// The selection read for Python through a sink of its own, driven by the session's
// extraction: the areas and the dimensions of the cells alone, or the values as well into one
// buffer allocated when the shape is known.
#include <cmath>
#include <limits>

#include "core/not_available.h"
#include "formats/long_layout.h"
#include "formats/sink_notes.h"
#include "machine/cp437.h"
#include "python/python_session.h"
#include "retrieval/data_file.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

// The formats of today's tools label each area with its name beside its code
// (AreaOrderValue): the rows are read as one of them reads them.
constexpr int kNamedRowsFormat = kXlsxFormat;

std::vector<MarkedDimension> MarkedDimensions(const SinkNotes& notes) {
  std::vector<MarkedDimension> dimensions;
  const std::vector<std::string> columns = DimensionColumnNames(notes);
  for (size_t k = 0; k < notes.dimensions.size(); ++k) {
    const NotesDimension& d = notes.dimensions[k];
    MarkedDimension& marked = dimensions.emplace_back(
        MarkedDimension{Cp437ToUtf8(d.code), columns[k], Cp437ToUtf8(d.name), {}});
    for (size_t i = 0; i < d.itemNumbers.size() && i < d.itemLabels.size(); ++i)
      marked.items.push_back({d.itemNumbers[i], Cp437ToUtf8(d.itemLabels[i])});
  }
  return dimensions;
}

struct Reading {
  SelectionCells cells;
  int codeWidth = 0;
  size_t size = 0;  // of the values
  size_t next = 0;  // the next value's place
};

// withValues: every value into the buffer, and the characteristics' full labels; else the
// labels are loaded for the dimensions alone, and no cell is read past the first area's.
TableSink ReadingSink(Reading& r, bool withValues, const DataContext& data) {
  TableSink sink;
  sink.format = kNamedRowsFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.start = [&r, withValues](const SinkSetup& setup) {
    r.cells.areas = setup.rows;
    r.cells.cellsPerArea = setup.columns;
    r.codeWidth = setup.codeWidth;
    r.cells.rows.reserve(static_cast<size_t>(setup.rows));
    if (!withValues) return;
    r.size = static_cast<size_t>(setup.rows) * static_cast<size_t>(setup.columns);
    r.cells.values = std::make_unique_for_overwrite<double[]>(r.size);
  };
  sink.beforeRows = [&r, data](const SinkSetup& setup) {
    r.cells.dimensions = MarkedDimensions(setup.notes);
    r.cells.cells = setup.notes.cells;
  };
  sink.row = [&r](const std::string& label) {
    const AreaParts area = SplitAreaLabel(label, r.codeWidth);
    r.cells.rows.push_back({Cp437ToUtf8(area.code), Cp437ToUtf8(area.name)});
  };
  if (!withValues) {
    sink.cellLabelStyle = LabelStyle::Innermost;
    return sink;
  }
  sink.column = [&r](const std::string& label) { r.cells.labels.push_back(Cp437ToUtf8(label)); };
  sink.cell = [&r](double value, const std::string&) {
    if (r.next < r.size)
      r.cells.values[r.next++] = value == NA ? std::numeric_limits<double>::quiet_NaN() : value;
  };
  return sink;
}

}  // namespace

SelectionContents PythonSession::Contents() {
  const std::lock_guard lock(mutex_);
  Reading r;
  OutputRun run;
  Checked(session_.ExtractInto(ReadingSink(r, false, DataOf(records_.Context())), run));
  return {std::move(r.cells.dimensions), std::move(r.cells.rows)};
}

SelectionCells PythonSession::ReadCells(bool nameOrder) {
  const std::lock_guard lock(mutex_);
  Reading r;
  OutputRun run;
  run.nameOrder = nameOrder;
  Checked(session_.ExtractInto(ReadingSink(r, true, DataOf(records_.Context())), run));
  if (run.cellsPastEnd > 0)
    r.cells.note = Cp437ToUtf8(
        ShortDataFile(records_.files, run.cellsPastEnd).In(records_.state.uiEnglish));
  else if (run.note)
    r.cells.note = Cp437ToUtf8(run.note->In(records_.state.uiEnglish));
  return std::move(r.cells);
}

}  // namespace tbx
