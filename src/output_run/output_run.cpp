/*
 * Carries one output run from open files to its end. RunWriter picks a sink by the run's format
 * and extracts the selection into it, filling the row counts and note in the OutputRun that the
 * later steps read. EndOutputRun must follow with that result: it either discards the open files
 * or flushes, records and commits them together. RunToStandardOutput does both halves in one call,
 * since bytes already sent to a stream cannot be replaced or withdrawn.
 */
#include "output_run/output_run.h"

#include <unistd.h>

#include "formats/csv_writer.h"
#include "formats/jsonstat_writer.h"
#include "formats/lotus_records.h"
#include "formats/mapping_data.h"
#include "formats/parquet_writer.h"
#include "formats/sqlite_writer.h"
#include "formats/stats_writer.h"
#include "formats/xlsx_writer.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "output_run/output_files.h"
#include "output_run/provenance.h"
#include "output_run/run_streams.h"
#include "retrieval/data_file.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

// Puts the run's files in place of any files of their names, and its provenance record
// beside them, all together once all are written out in full: a full disk, a folder gone, a
// print command that failed or a record that cannot be written leaves the old files as they
// were.
Result<void> CommitOutputFiles(const SessionContext& r, const OutputRun& run, bool completed) {
  DosFiles& files = r.files;
  // Both files are flushed before the record is written, because the record's digests are taken
  // from the bytes on disk.
  const int output = FlushFile(files, kOutputFile);
  const int labels = FlushFile(files, kLabelFile);
  Result<void> placed;
  if (output == 0 && labels == 0) placed = WriteProvenanceRecord(r, run, completed);
  if (output == 0 && labels == 0 && placed.ok()) {
    // The outcome names the file that failed, so a printer failure is told from a failed label
    // file or record.
    const CommitOutcome outcome = CommitFiles(files, {kOutputFile, kLabelFile, kRecordFile});
    const bool printerFailed = outcome.number == kOutputFile && run.toPrinter;
    if (outcome.error != 0) placed = printerFailed ? OpenError() : WriteError();
  } else if (placed.ok()) {
    // Reached with placed still ok only when a flush failed; a failed record keeps its own error.
    placed = output != 0 && run.toPrinter ? OpenError() : WriteError();
  }
  DiscardOutputFiles(files);  // what is left after a failure
  return placed;
}

Error Interrupted(const OutputRun& run) {
  const std::string counts = std::to_string(run.rowsWritten);
  const std::string total = std::to_string(run.rowsToWrite);
  return {ErrorCode::kInterrupted,
          "Output interrupted: " + counts + " of " + total + " areas written",
          "Sortie interrompue: " + counts + " de " + total + Cp437(" lieux écrits")};
}

// What is said of a run whose output stands: the writer's note, the areas an interrupted run
// wrote, or the cells a short data file gave as 0.
RunNote NoteOfRun(const SessionContext& r, const OutputRun& run, bool completed) {
  // The first note that applies wins: an interrupted run that also read cells past the data file's
  // end reports only the interruption.
  if (run.note) return run.note;
  if (!completed) return RunNote{Interrupted(run)};
  if (run.cellsPastEnd > 0) return RunNote{ShortDataFile(r.files, run.cellsPastEnd)};
  return RunNote{};
}

}  // namespace

std::optional<TableSink> TodaysFormatSink(const OutputRun& run, const SinkFiles& files) {
  switch (run.format) {
    case kXlsxFormat:
      return XlsxSink(files);
    case kStatsFormat:
      return StatsSink(files, StatsPackageOf(run.fileName));
    case kSqliteFormat:
      return SqliteSink(files, run.fileName);
    case kJsonStatFormat:
      return JsonStatSink(files);
    case kParquetFormat:
      return ParquetSink(files);
    case kCsvFormat:
      return CsvSink(files, run.longLayout ? CsvLayout::Long : CsvLayout::Wide);
    default:
      return std::nullopt;
  }
}

TableSink SelectionSink(const SessionContext& r, const OutputRun& run, const SinkFiles& files) {
  // An empty result means the format is not one of today's, and the choice goes on below.
  if (std::optional<TableSink> sink = TodaysFormatSink(run, files)) return std::move(*sink);
  switch (run.format) {
    case kDifFormat:
      return DifSink(files);
    case kCommaFormat:
      return CommaSink(files);
    case kLotusFormat:
      return LotusSink(files, run.fileName);
    case kCodeListFormat:
      return CodeListSink(files);
    case kPrintImageFormat:
      return PrintImageSink(files, r.state);
    case kDbfFormat:
      return DbfSink(files);
    case kGraphFormat:
      return MappingSink(files, r.state, kGraphFormat, MappingSource::Selection);
    // Any number not matched above is written as map data, the one case that needs mapFileName.
    default:
      return MappingSink(files, r.state, kMapFormat, MappingSource::Selection, run.mapFileName);
  }
}

Result<bool> RunWriter(const SessionContext& r, OutputRun& run) {
  // Returning here leaves the output files open; EndOutputRun discards them when given this error.
  if (run.format == kLotusFormat && LotusVersion(run.fileName) == kWksVersion)
    if (Result<void> fits = WithinWksSizeLimits(r.selection); !fits.ok()) return fits.error();
  const RunStreams streams(r.files);
  return ExtractIntoSink(DataOf(r), run, SelectionSink(r, run, streams.Files()));
}

Result<RunNote> EndOutputRun(const SessionContext& r, const OutputRun& run,
                             const Result<bool>& written) {
  // False with 0 rows is a cancelled run; false with 12 rows goes on and is kept as incomplete;
  // true with 0 rows is still put in place.
  if (!written.ok() || (!written.value() && run.rowsWritten == 0)) {
    DiscardOutputFiles(r.files);
    return written.ok() ? Cancelled() : written.error();
  }
  const bool completed = written.value();
  if (Result<void> placed = CommitOutputFiles(r, run, completed); !placed.ok())
    return placed.error();
  // The note is an Error carried inside a successful result, so callers must not take it for a
  // failed run.
  return NoteOfRun(r, run, completed);
}

Result<RunNote> RunToStandardOutput(const SessionContext& r, OutputRun& run) {
  FileStream out(STDOUT_FILENO, false);
  SinkFiles files;
  files.output = &out;
  files.utf8Text = r.files.utf8Text;
  const Result<bool> written = ExtractIntoSink(DataOf(r), run, SelectionSink(r, run, files));
  // Flushed even after a failed extraction, but the writer's error is reported ahead of a flush
  // failure, and a flush failure ahead of a cancellation.
  const int flushed = out.Flush();
  if (!written.ok()) return written.error();
  if (flushed != 0) return WriteError();
  if (!written.value() && run.rowsWritten == 0) return Cancelled();
  return NoteOfRun(r, run, written.value());
}

}  // namespace tbx
