// One output format as a sink of table events: the header's column labels, then each row's
// label and values, then the end. A sink writes its records from these alone, so the selection
// read from the data file and a table already in memory (the worksheet) are written by the
// same format code. Whatever a format needs of its source comes in a SinkSetup that the driver
// fills: the table's shape before anything is read, the numbers and the layout before the rows.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "formats/sink_notes.h"
#include "host/output_stream.h"
#include "retrieval/area_batch.h"
#include "retrieval/cell_labels.h"
#include "retrieval/number_format.h"

namespace tbx {

struct ProgramState;

// Where a format writes: the streams of its files, which the run flushes when it ends, and for
// a library that writes the file itself (the workbook, the SQLite database), where to write it.
struct SinkFiles {
  OutputStream* output = nullptr;
  OutputStream* labels = nullptr;  // the label file of comma-delimited and DBF
  bool utf8Text = false;           // the text outputs in UTF-8, else in code page 437
  std::string path;      // the output's place on this machine: a replacement's pending file
  std::string replaces;  // the file the output takes the place of, once written; "" for none
  // Gives up the pending file for the file it was to replace, which a library then adds to in
  // place (an SQLite database): the run puts nothing in place and removes nothing.
  std::function<void()> writeInPlace;
};

// What the print image lays its lines out by.
struct PrintLayout {
  int innerLabelCount = 0;     // the leading header labels that head columns
  int outerLabelWidth = 0;     // the widest label of the outer levels, their indents included
  int stubWidth = 0;           // the user's setting; 0 leaves it to the layout
  int areaLabelWidth = 0;      // a code, "- " and a name: the stub of a line per row
  int longestDescription = 0;  // a flat list's longest line, when it is known
  bool flat = false;           // cells of a list rather than of levels
};

struct SinkSetup {
  // Known before anything is read.
  std::string title;
  int order = kCodesOnly;  // how the rows are ordered and labelled (retrieval/area_batch.h)
  int32_t columns = 0;     // values per row
  int32_t rows = 0;
  int codeWidth = 0;          // the code's share of a row label
  std::time_t startedAt = 0;  // the run's time (host/run_clock.h), for the files that state it
  // Settled before the rows.
  NumberFormat numbers;  // the values' places, the width of their columns and their picture
  PrintLayout print;
  SinkNotes notes;  // what the files of today's tools say beyond the cells
};

struct TableSink {
  int format = 0;  // the output menu's number of the format: the geographic order it asks for
  LabelStyle headerStyle = LabelStyle::Full;
  // Whether the sink reads SinkSetup::notes.keys, the items' lines in both languages, which
  // the driver reads from the descriptor files for it alone.
  bool cellKeys = false;
  std::optional<LabelStyle> cellLabelStyle;  // a label with every value
  // Asked after beforeRows of a sink with a cellLabelStyle that gives cells too: whether its
  // layout shows the cells' labels; when it does not, its values come through cells, unlabelled.
  std::function<bool()> showsCellLabels;
  // Every row label and value before beforeRows, for a sink whose header states what its
  // fields must hold (their widths and places): a first pass over the rows gives them here,
  // each value with its column (from 0). A sink that measures the labels alone has them without
  // a value being read.
  std::function<void(const std::string& label)> measureRow;
  std::function<void(int column, double value)> measure;
  std::function<void(const SinkSetup& setup)> start;  // the shape known, nothing read yet
  // What a library the sink writes through told of a failure it tells apart (an SQLite database
  // locked by another program, or damaged), when it told one. Asked after start, where such a
  // failure refuses the run with nothing written, and after end or stopped, where it fails the
  // run in place of a plain write error.
  std::function<std::optional<Error>()> failure;
  std::function<void(const std::string& label)> column;    // none: the sink has no header
  std::function<void(const SinkSetup& setup)> beforeRows;  // everything settled
  std::function<void(const std::string& label)> row;
  std::function<void(double value, const std::string& label)> cell;  // label "" without a style
  // In place of cell, for a sink that asks for no cell labels: the row's values count at a
  // time, in column order, a row's in one call or in several.
  std::function<void(const double* values, int count)> cells;
  std::function<void()> end;                                         // after the last row
  // Esc stopped the run, in any pass: what the readers need of a short file (the counts of its
  // header set to the rows written, its end records).
  std::function<void()> stopped;
};

// The formats. Each writes the output stream; comma-delimited and DBF write their labels to
// the label stream.
TableSink DifSink(const SinkFiles& files);
// The worksheet's comma-delimited file quotes "Geos:" and keeps the sign's blank of its values.
enum class CommaSource { Selection, Worksheet };
TableSink CommaSink(const SinkFiles& files, CommaSource source = CommaSource::Selection);
TableSink PrintImageSink(const SinkFiles& files, const ProgramState& state);  // state: the language
// How a sheet is laid out: the selection's rows are areas, with the code and the name in
// columns A and B (only the name converted to Latin-1) and the values from column C; a
// worksheet converts the code too, and one of fewer areas than characteristics has its areas
// as the columns: the whole area label heads each column from B, the characteristic labels
// stand in column A and the values from column B.
enum class LotusLayout { SelectionRows, WorksheetRows, WorksheetColumns };
TableSink LotusSink(const SinkFiles& files, std::string_view fileName,  // it tells the release
                    LotusLayout layout = LotusLayout::SelectionRows);
TableSink DbfSink(const SinkFiles& files);
// The worksheet's print image, with its rows' labels in a stub of print.stubWidth; turned, its
// columns are the areas, headed by their codes.
TableSink WorksheetPrintImageSink(const SinkFiles& files, const ProgramState& state,
                                  bool areasAsColumns);
TableSink CodeListSink(const SinkFiles& files);

using SinkProgress = std::function<void(int percent)>;

// Every row of a source in order into a sink (its row and cell events only), with Esc polled
// and progress given before each row; false when Esc stopped it.
using RowsPass = std::function<bool(const TableSink& into, const SinkProgress& progress)>;

// What a run of the passes did: whether every row was written, and how many were written
// whole (Esc is polled between rows only, so a row begun is a row written).
struct PassesDone {
  bool completed = false;
  int32_t rowsWritten = 0;
  std::optional<Error> failure;  // the sink's own (see TableSink::failure)
};

// The most values a measuring pass keeps for the rows (2 MiB of them): the rows pass of a larger
// table reads every value again.
constexpr size_t kMostKeptValues = size_t{1} << 18;

// What every driver does once the setup's shape, numbers and layout are filled and the header
// is given: the measuring pass of a sink that measures (the first half of the progress),
// beforeRows, the rows (the rest of the progress), then the end. When Esc stops the measuring
// pass, beforeRows still comes and no row follows; in either pass the sink's stopped then
// closes the file it has begun. The values a measuring pass read are kept, within a bound, for
// the rows, whose pass then reads none (its source gives the rows alone), unless keptValuesStand
// says after the measuring pass that they may not stand for a second reading.
PassesDone RunValuePasses(const TableSink& sink, const SinkSetup& setup,
                          const SinkProgress& progress, const RowsPass& rows,
                          const std::function<bool()>& keptValuesStand = nullptr);

// What passes returned as the run's writers return it: the sink's failure, else whether every
// row was written.
inline Result<bool> Outcome(const PassesDone& done) {
  if (done.failure) return *done.failure;
  return done.completed;
}

// The sink's own failure, when it has one to tell.
std::optional<Error> SinkFailure(const TableSink& sink);

// A table already in memory, its labels in the styles the sink asks for.
struct SinkTable {
  std::vector<std::string> columnLabels;
  std::vector<std::string> cellLabels;  // one per column, the same for every row; or none
  std::vector<std::string> rowLabels;
  std::function<double(int row, int column)> value;  // both from 0
};

// The table into the sink with a setup filled by the caller but for its columns and rows,
// which the table gives: the same events, in the same order, as a run over the selection.
PassesDone DriveSinkFromTable(const SinkTable& table, SinkSetup setup, const SinkProgress& progress,
                              const std::function<bool()>& escapePressed, const TableSink& sink);

}  // namespace tbx
