#include "formats/table_sink.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tbx {
namespace {

// Each pass of a two-pass run fills half of the progress notice, so the bar keeps growing
// through both.
SinkProgress HalfProgress(const SinkProgress& progress, int from) {
  if (!progress) return nullptr;
  return [progress, from](int percent) { progress(from + percent / 2); };
}

// A row's values a stretch at a time.
void TableRowValues(const SinkTable& table, int32_t row,
                    const std::function<void(const double*, int)>& cells) {
  constexpr int32_t kStretch = 256;
  double values[kStretch];
  const auto columns = static_cast<int32_t>(table.columnLabels.size());
  for (int32_t done = 0; done < columns; done += kStretch) {
    const int n = static_cast<int>(std::min(kStretch, columns - done));
    for (int i = 0; i < n; ++i) values[i] = table.value(row, done + i);
    cells(values, n);
  }
}

// The values a measuring pass keeps for the rows pass, which then reads no value again, as
// long as they are no more than kMostKeptValues.
class KeptValues {
 public:
  void Keep(const double* values, int count) {
    if (dropped_) return;
    const size_t size = values_.size() + static_cast<size_t>(count);
    if (size > kMostKeptValues) {
      dropped_ = true;
      std::vector<double>().swap(values_);
      return;
    }
    // Room for the most at once: memory only holds the pages the values fill.
    if (values_.capacity() == 0) values_.reserve(kMostKeptValues);
    values_.insert(values_.end(), values, values + count);
  }
  bool All() const { return !dropped_; }
  // The next count values, in the order they were kept.
  const double* Next(int32_t count) {
    const double* at = values_.data() + next_;
    next_ += static_cast<size_t>(std::max(count, 0));
    return at;
  }

 private:
  std::vector<double> values_;
  size_t next_ = 0;
  bool dropped_ = false;
};

// A row's values, through cells or one by one through cell.
void GiveValues(const TableSink& sink, const double* values, int32_t count) {
  if (sink.cells)
    sink.cells(values, count);
  else if (sink.cell)
    for (int32_t i = 0; i < count; ++i) sink.cell(values[i], std::string());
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
    if (into.cells)
      TableRowValues(table, r, into.cells);
    else if (into.cell)
      for (int32_t c = 0; c < columns; ++c)
        into.cell(table.value(r, c), table.cellLabels.empty() ? noLabel : table.cellLabels[c]);
  }
  return true;
}

}  // namespace

PassesDone RunValuePasses(const TableSink& sink, const SinkSetup& setup,
                          const SinkProgress& progress, const RowsPass& rows,
                          const std::function<bool()>& keptValuesStand) {
  SinkProgress rowsProgress = progress;
  bool measured = true;
  KeptValues kept;
  const bool keeping = sink.measure && !sink.cellLabelStyle;
  if (sink.measure || sink.measureRow) {
    TableSink measuring;
    int column = 0;
    measuring.row = [&sink, &column](const std::string& label) {
      column = 0;
      if (sink.measureRow) sink.measureRow(label);
    };
    if (sink.measure)
      measuring.cells = [&](const double* values, int count) {
        if (keeping) kept.Keep(values, count);
        for (int i = 0; i < count; ++i) sink.measure(column++, values[i]);
      };
    measured = rows(measuring, HalfProgress(progress, 0));
    rowsProgress = HalfProgress(progress, 50);
  }
  if (sink.beforeRows) sink.beforeRows(setup);
  PassesDone done;
  TableSink counted = sink;
  if (sink.showsCellLabels && sink.showsCellLabels())
    counted.cells = nullptr;
  else if (sink.showsCellLabels)
    counted.cellLabelStyle.reset();
  const bool replayed = keeping && kept.All() && (!keptValuesStand || keptValuesStand());
  if (replayed) {  // the source reads no value again
    counted.cell = nullptr;
    counted.cells = nullptr;
  }
  counted.row = [&](const std::string& label) {
    ++done.rowsWritten;
    if (sink.row) sink.row(label);
    if (replayed) GiveValues(sink, kept.Next(setup.columns), setup.columns);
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
