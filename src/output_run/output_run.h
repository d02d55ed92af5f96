// One output run of the selection, from its files open to its end: the sink of its format over
// those files, the extraction into it, and the end that puts the files in place (with their
// provenance record) or removes them. Nothing here asks the user anything or draws: the
// screens ask for the name and the order first and show what the end returns.
#pragma once
#include <optional>

#include "core/contexts.h"
#include "core/result.h"
#include "formats/selection_output.h"

namespace tbx {

// The sink of a format of today's tools (workbook, Stata or SPSS, SQLite, JSON-stat, Parquet,
// CSV for data tools), the same over the selection and over the worksheet; nothing for the
// formats of the disc's time, whose selection and worksheet files differ.
std::optional<TableSink> TodaysFormatSink(const OutputRun& run, const SinkFiles& files);

// The sink of a run's format over the selection, writing to files (the map file of a map is
// run.mapFileName).
TableSink SelectionSink(const SessionContext& records, const OutputRun& run, const SinkFiles& files);

// The selection extracted into the output file (and label file) already open, with the run's
// order, progress and Esc poll; whether every row was written. The older Lotus release holds
// fewer rows than the newer one, whose limits were checked before the file was named: its own
// are checked once the name tells it, before anything is written (kSelectionTooLarge). Fills
// the run's rowsWritten, cellsPastEnd and note.
Result<bool> RunWriter(const SessionContext& records, OutputRun& run);

// What is said of a run whose files were put in place; nothing for a run that wrote all.
using RunNote = std::optional<Error>;

// A run of a text format (GoesToStandardOutput) to the standard output, as RunWriter runs it
// into a file, with no label file, nothing named, put in place or removed: whether every row
// was written, its note as EndOutputRun returns it; a failed write to the standard output is
// kWriteError.
Result<RunNote> RunToStandardOutput(const SessionContext& records, OutputRun& run);

// Ends a run into the output file and label file the writer had open, given what the writer
// returned. A run completed, or stopped by Esc after it wrote an area (the writer leaves a
// valid file), puts its files in place of any files of their names, together with their
// provenance record when one is asked for (all of them or none), and returns its note: the
// writer's own, the areas an interrupted run wrote (kInterrupted), or the cells a data file
// cut short read as 0 (kShortDataFile). A writer's failure, a run stopped before its first
// area (kCancelled), a write or close failure (kWriteError; "Error opening output file" for the
// printer) or a record that cannot be written removes them, and the files of those names stay
// as they were.
Result<RunNote> EndOutputRun(const SessionContext& records, const OutputRun& run,
                             const Result<bool>& written);

}  // namespace tbx
