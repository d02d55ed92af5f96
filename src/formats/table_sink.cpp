#include "formats/table_sink.h"

#include <algorithm>

namespace tbx {
namespace {

// Each pass of a two-pass run fills half of the progress notice, so the bar keeps growing
// through both.
SinkProgress HalfProgress(const SinkProgress& progress, int from) {
  if (!progress) return nullptr;
  return [progress, from](int percent) { progress(from + percent / 2); };
}

// Polled and counted as the selection's areas are: Esc before each row, then its share.
bool TableRows(const SinkTable& table, const std::function<bool()>& escapePressed,
               const TableSink& into, const SinkProgress& progress) {
  const std::string noLabel;
  const auto rows = static_cast<int32_t>(table.rowLabels.size());
  const auto columns = static_cast<int32_t>(table.columnLabels.size());
  for (int32_t r = 0; r < rows; ++r) {
    if (escapePressed && escapePressed()) return false;
    if (progress) progress(static_cast<int>(int64_t{r + 1} * 100 / rows));
    if (into.row) into.row(table.rowLabels[r]);
    if (!into.cell) continue;
    for (int32_t c = 0; c < columns; ++c)
      into.cell(table.value(r, c), table.cellLabels.empty() ? noLabel : table.cellLabels[c]);
  }
  return true;
}

}  // namespace

PassesDone RunValuePasses(const TableSink& sink, const SinkSetup& setup,
                          const SinkProgress& progress, const RowsPass& rows) {
  SinkProgress rowsProgress = progress;
  bool measured = true;
  if (sink.measure || sink.measureRow) {
    TableSink measuring;
    int column = 0;
    measuring.row = [&sink, &column](const std::string& label) {
      column = 0;
      if (sink.measureRow) sink.measureRow(label);
    };
    if (sink.measure)
      measuring.cell = [&sink, &column](double value, const std::string&) {
        sink.measure(column++, value);
      };
    measured = rows(measuring, HalfProgress(progress, 0));
    rowsProgress = HalfProgress(progress, 50);
  }
  if (sink.beforeRows) sink.beforeRows(setup);
  PassesDone done;
  TableSink counted = sink;
  counted.row = [&sink, &done](const std::string& label) {
    ++done.rowsWritten;
    if (sink.row) sink.row(label);
  };
  done.completed = measured && rows(counted, rowsProgress);
  if (done.completed && sink.end) sink.end();
  if (!done.completed && sink.stopped) sink.stopped();
  return done;
}

std::optional<Error> SinkFailure(const TableSink& sink) {
  return sink.failure ? sink.failure() : std::nullopt;
}

PassesDone DriveSinkFromTable(const SinkTable& table, SinkSetup setup, const SinkProgress& progress,
                              const std::function<bool()>& escapePressed, const TableSink& sink) {
  setup.columns = static_cast<int32_t>(table.columnLabels.size());
  setup.rows = static_cast<int32_t>(table.rowLabels.size());
  if (sink.start) sink.start(setup);
  if (std::optional<Error> failure = SinkFailure(sink)) return {.failure = std::move(failure)};
  if (sink.column)
    for (const std::string& label : table.columnLabels) sink.column(label);
  const RowsPass rows = [&](const TableSink& into, const SinkProgress& rowsProgress) {
    return TableRows(table, escapePressed, into, rowsProgress);
  };
  PassesDone done = RunValuePasses(sink, setup, progress, rows);
  done.failure = SinkFailure(sink);
  return done;
}

}  // namespace tbx
