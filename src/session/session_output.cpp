// The session's output: the selection written to a name through the run's life of
// output_run/, with no screen.
#include "database/subset_writer.h"
#include "formats/lotus_records.h"
#include "output_run/output_names.h"
#include "output_run/subset_copy.h"
#include "retrieval/extraction.h"
#include "session/session.h"

namespace tbx {
namespace {

// The older Lotus release holds fewer rows than the newer one; the name tells which is written.
Result<void> WithinLimitsOfName(const SelectionState& s, const OutputRun& run,
                                const std::string& name) {
  // The format's general limits come first; the tighter ones of the older release are checked only
  // for a selection that passed them.
  if (Result<void> fits = WithinSizeLimits(s, run.format); !fits.ok()) return fits;
  // run.fileName holds just the extension here, put there by OpenOutput, and completes a name that
  // has none.
  if (run.format != kLotusFormat || LotusVersion(NameWithExtension(name, run.fileName)) != kWksVersion)
    return {};
  return WithinWksSizeLimits(s);
}

}  // namespace

Result<void> Session::OpenOutput(const OutputRequest& request, OutputRun& run) {
  return Guarded([&]() -> Result<void> {
    // The run carries its own copy of these settings, but RunOutput still reads the request, so
    // both halves must be given the same one.
    run.format = request.format;
    run.nameOrder = request.nameOrder;
    run.longLayout = request.longLayout;
    run.mapFileName = request.mapFileName;
    run.progress = request.progress;
    run.escapePressed = request.escapePressed;
    if (request.standardOutput) {
      run.fileName = "-";
      if (!GoesToStandardOutput(request.format))
        return Failure(ErrorCode::kNotToStandardOutput,
                       "Only a text format goes to the standard output",
                       "Seul un format de texte va sur la sortie standard");
      // No file is opened on this way out.
      return WithinSizeLimits(s_.selection, run.format);
    }
    if (request.format == kSubsetFormat) {
      run.fileName = SubsetBase(request.name);
      return WithinSizeLimits(s_.selection, run.format);
    }
    // Holds the extension for now, since WithinLimitsOfName needs it; the limits are checked
    // before any file is opened, so a selection too large touches none.
    run.fileName =
        request.extension.empty() ? DefaultExtension(s_.state, request.format) : request.extension;
    if (Result<void> fits = WithinLimitsOfName(s_.selection, run, request.name); !fits.ok())
      return fits;
    return OpenRunFiles(s_, run, request.name, request.existing, request.replace);
  });
}

Result<RunNote> Session::RunOutput(const OutputRequest& request, OutputRun& run) {
  // The result is kept rather than returned at once, so that the clean-up below runs on success
  // and on failure alike.
  Result<RunNote> ended = Guarded([&]() -> Result<RunNote> {
    if (request.standardOutput) return RunToStandardOutput(s_, run);
    // RunWriter finishes before EndOutputRun is entered, as its argument; a FatalError thrown
    // while writing therefore skips EndOutputRun and goes straight to Guarded.
    if (run.format != kSubsetFormat) return EndOutputRun(s_, run, RunWriter(s_, run));
    return EndOutputRun(s_, run,
                        WriteSubset(s_, run.fileName, run, request.existing, request.replace));
  });
  DiscardOutputFiles(s_.files);  // a run a damaged database file ended leaves none open
  return ended;
}

Result<bool> Session::ExtractInto(const TableSink& sink, OutputRun& run) {
  return Guarded([&] { return ExtractIntoSink(DataOf(s_), run, sink); });
}

Result<OutputDone> Session::WriteOutput(const OutputRequest& request) {
  OutputRun run;
  // If opening fails, RunOutput is not called.
  if (Result<void> opened = OpenOutput(request, run); !opened.ok()) return opened.error();
  const Result<RunNote> ended = RunOutput(request, run);
  if (!ended.ok()) return ended.error();
  // The counts are read from run only now, after the writing has filled them.
  return OutputDone{run.fileName, run.rowsToWrite, run.rowsWritten, run.cellsPastEnd,
                    ended.value()};
}

}  // namespace tbx
