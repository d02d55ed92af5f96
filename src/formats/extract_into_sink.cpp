/*
 * Runs one extraction and feeds it to a sink through the callbacks the sink has set. One SinkSetup
 * is filled as the run goes on: start sees the title, order, sizes and time, while the notes,
 * number settings and print layout are added before the value passes. The order of steps matters,
 * as the notes and layout draw on the started extraction and the pre-scan settles the numbers
 * before rows are written. Sink failures are looked for after start and again after the passes.
 */
#include <algorithm>
#include <string>

#include "formats/selection_output.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

SinkSetup SelectionShape(const DataContext& data, const OutputRun& output, const TableSink& sink) {
  const ProgramState& s = data.state;
  SinkSetup setup;
  setup.title = s.activeTableTitle;
  setup.order = AreaOrderValue(sink.format, output.nameOrder);
  setup.columns = data.selection.charSelectedCount;
  setup.rows = data.selection.geoSelectedCount;
  // A negative width becomes 0, as a sink may turn it into an unsigned length.
  setup.codeWidth = std::max<int>(data.definition.codeWidth, 0);
  setup.startedAt = output.startedAt;
  return setup;
}

// The layout of the cells and their labels.
void SettleLayout(const DataContext& data, const ExtractionRun& run, SinkSetup& setup) {
  const ProgramState& s = data.state;
  const DatabaseDefinition& d = data.definition;
  PrintLayout& print = setup.print;
  print.stubWidth = s.stubWidth;
  print.areaLabelWidth = d.codeWidth + d.nameWidth + 2;
  print.longestDescription = data.selection.longestDescription;
  print.flat = d.dimensionCount == 0;
  // Without loaded labels the inner label count and outer label width keep their defaults.
  if (!run.labels) return;
  print.innerLabelCount = run.labels->innerLabelCount;
  print.outerLabelWidth = run.labels->outerLabelWidth;
}

}  // namespace

Result<bool> ExtractIntoSink(const DataContext& data, OutputRun& output, const TableSink& sink) {
  // Cleared first, so that an early return leaves no figures of an earlier run behind.
  output.rowsWritten = 0;
  output.cellsPastEnd = 0;
  output.note.reset();
  SinkSetup setup = SelectionShape(data, output, sink);
  output.rowsToWrite = setup.rows;
  if (sink.start) sink.start(setup);
  // A sink that has already failed ends the run before the extraction is started.
  if (std::optional<Error> refusal = SinkFailure(sink)) return std::move(*refusal);
  ExtractionRun run;
  // The third argument is true only when the sink takes column labels or labels with its cells.
  if (Result<void> started =
          StartExtraction(data, setup.order, sink.column || sink.cellLabelStyle, run);
      !started.ok())
    return started.error();
  if (run.labels) output.note = run.labels->missingList;
  setup.notes = SelectionNotes(data, run, output.nameOrder, setup.startedAt, sink.cellKeys);
  if (sink.column) RunHeaderPass(data, run, sink.headerStyle, sink.column);
  setup.numbers = PreScan(data, run);
  KeepNumberSettings(data.state, setup.numbers);
  SettleLayout(data, run, setup);
  // Each pass builds its own request from the sink it is given, which need not be the caller's.
  const RowsPass rows = [&](const TableSink& into, const SinkProgress& progress) {
    run.reader.cellsPastEnd = 0;  // the pre-scan and a measuring pass read cells too
    ExtractionRequest request;
    request.order = run.order;
    request.cellLabelStyle = into.cellLabelStyle;
    request.progress = progress;
    request.escapePressed = output.escapePressed;
    if (into.row)
      request.writer.areaLabel = [&](const AreaEntry& area) { into.row(area.areaLabel); };
    request.writer.cellValue = into.cell;
    request.writer.cellValues = into.cells;
    return RunMainPass(data, run, request);
  };
  // A value read past the end of the data file is counted by the pass that writes it.
  const PassesDone done = RunValuePasses(sink, setup, output.progress, rows,
                                         [&] { return run.reader.cellsPastEnd == 0; });
  output.rowsWritten = done.rowsWritten;
  // The count of the pass that wrote the values, when it wrote any.
  if (done.rowsWritten > 0 && (sink.cell || sink.cells))
    output.cellsPastEnd = run.reader.cellsPastEnd;
  if (std::optional<Error> failure = SinkFailure(sink)) return std::move(*failure);
  return done.completed;
}

}  // namespace tbx
