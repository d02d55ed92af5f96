#include "cli/table_export.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "cli/selection_marks.h"
#include "cli/worker_signals.h"
#include "output_run/output_names.h"
#include "formats/text_columns.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

constexpr int kBarWidth = 40;

CliStatus OpenTable(CliProgram& cli, const ExportRequest& request) {
  const ProgramState& s = cli.program.state;
  if (CliStatus status = ReadCatalogue(cli); !status.ok()) return status;
  if (CliStatus status = StatusOf(s, cli.session.ChooseDatabase(Cp437(request.database)));
      !status.ok())
    return status;
  return StatusOf(s, cli.session.ChooseTable(Cp437(request.table)));
}

// The bar of a run on standard error, redrawn when it grows.
std::function<void(int)> ProgressBar(bool shown) {
  if (!shown) return [](int) {};
  return [last = -1](int percent) mutable {
    if (percent == last) return;
    last = percent;
    const int filled = percent * kBarWidth / 100;
    std::cerr << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] "
              << percent << "%" << std::flush;
  };
}

void ClearProgressBar(bool shown) {
  if (shown) std::cerr << "\r" << std::string(kBarWidth + 8, ' ') << "\r" << std::flush;
}

// The name the output is opened under: the request's, with the format's extension as the
// output prompt adds it.
std::string OutputName(const ProgramState& s, const FormatName& format, const std::string& out) {
  return NameWithExtension(Cp437(out), OwnExtension(s, format));
}

// "Output in csv cannot end in .xlsx, the extension of xlsx files: OUT.xlsx", in the interface
// language; whose extension it is is given in both.
CliStatus ExtensionRefused(const Program& p, const FormatName& format, std::string_view extension,
                           const std::string& whoseEnglish, const std::string& whoseFrench,
                           const std::string& name) {
  const std::string kind(format.name), ending(extension);
  const std::string english = "Output in " + kind + " cannot end in " + ending +
                              ", the extension of " + whoseEnglish + ": ";
  const std::string french = "Une sortie en " + kind + " ne peut finir par " + ending +
                             ", l'extension " + whoseFrench + ": ";
  return {kExitUsage, Translated(p.state, english, french) + name};
}

// A name whose extension says another format than the one written (OUT.XLSX for csv), or the
// other variant of a format whose variants the extension chooses, or that its label file
// would take, is refused before anything is read.
CliStatus NameRefusal(const Program& p, const FormatName& format, const std::string& out) {
  const ProgramState& s = p.state;
  const std::string name = OutputName(s, format, out);
  if (!ExtensionFits(format, name)) {
    // The Lotus writer takes the older release only for ".WKS" in capitals.
    const bool capitals = format.format == kLotusFormat && format.extension == ".WKS";
    return CliFailure(p, kExitUsage, "The file name's extension must be ",
                      "L'extension du fichier doit être ",
                      std::string(format.extension) +
                          (capitals ? Tr(s, ", in capitals", ", en majuscules") : ""));
  }
  if (HasLabelFile(format.format) && SameDosName(LabelFileName(name), name))
    return ExtensionRefused(p, format, name.substr(name.rfind('.')), "its label file",
                            "de son fichier des libellés", name);
  const std::string_view foreign = ForeignExtension(s, format, name);
  if (foreign.empty()) return {};
  // Every extension that tells a format is one format's own.
  const std::string owner(FormatOfExtension(s, foreign));
  return ExtensionRefused(p, format, foreign, owner + " files", "des fichiers " + owner, name);
}

// A run's failure as its status: a database locked by another program is said apart, as a
// run to try again; a failure once areas were written is a write error, one before any an open
// error (the data file, most often).
CliStatus RunFailure(const Error& error, const ProgramState& s, const OutputRun& run) {
  const std::string& message = error.In(s.uiEnglish);
  if (error.code == ErrorCode::kOutputLocked) return {kExitOutputLocked, message};
  return {run.rowsWritten > 0 ? kExitWriteError : kExitOpenError, message};
}

// What a run whose files are in place says as its status: nothing for a run that wrote all;
// the cells a short data file gave as 0; any other note as its failure.
CliStatus NoteStatus(const RunNote& note, const ProgramState& s, const OutputRun& run) {
  if (!note) return {};
  if (run.cellsPastEnd > 0) return {kExitShortDataFile, note->In(s.uiEnglish)};
  return RunFailure(*note, s, run);
}

// The output opened and run with the bar on standard error and no Esc to stop it. A file that
// cannot be opened is named after its message.
CliStatus WriteOutput(CliProgram& cli, const ExportRequest& wanted, const CliSettings& settings,
                      std::string& fileName) {
  const ProgramState& s = cli.program.state;
  const FormatName& format = *wanted.format;
  const std::string& out = wanted.outFile;
  OutputRequest request{.format = format.format,
                        .name = format.format == kSubsetFormat || out == kStandardOutput
                                    ? Cp437(out)
                                    : OutputName(s, format, out),
                        .standardOutput = out == kStandardOutput,
                        .extension = OwnExtension(s, format),
                        .nameOrder = settings.nameOrder,
                        .longLayout = settings.longLayout,
                        // the map file a map's data name, as the geography's region lists give it
                        .mapFileName = Cp437(wanted.mapFile),
                        .progress = ProgressBar(settings.progress),
                        .escapePressed = [] { return false; }};
  OutputRun run;
  if (Result<void> opened = cli.session.OpenOutput(request, run); !opened.ok()) {
    if (opened.error().code != ErrorCode::kCannotOpenFile &&
        opened.error().code != ErrorCode::kOutputFileRefused &&
        opened.error().code != ErrorCode::kPrinterRefused)
      return StatusOf(s, opened);
    return {kExitOpenError, opened.error().In(s.uiEnglish) + ": " + request.name};
  }
  fileName = run.fileName;
  const Result<RunNote> ended = cli.session.RunOutput(request, run);
  ClearProgressBar(settings.progress);
  return ended.ok() ? NoteStatus(ended.value(), s, run) : RunFailure(ended.error(), s, run);
}

// ---- every table ----

struct TableJob {
  std::string database;
  int table = 0;
  std::string label;  // "DB TABLE" for the summary
  std::string outFile;
};

std::string SafeFilePart(const std::string& text) {
  std::string part;
  for (char ch : Trimmed(text))
    part += std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' ? ch : '_';
  return part;
}

// Where a table's file goes in the folder: DB_TABLE, or for a Parquet dataset the partition
// of a Hive layout, database=DB/table=TABLE/part-0, which the data tools read as columns.
std::string TableFileName(const std::string& folder, const std::string& database,
                          const std::string& table, bool partitioned) {
  if (!partitioned) return folder + "/" + SafeFilePart(database) + "_" + SafeFilePart(table);
  return folder + "/database=" + SafeFilePart(database) + "/table=" + SafeFilePart(table) +
         "/part-0";
}

CliStatus ListTables(const CliSettings& settings, const std::string& database,
                     const std::string& folder, bool partitioned, std::vector<TableJob>& jobs) {
  CliProgram cli(settings);
  const Program& p = cli.program;
  if (CliStatus status = ReadCatalogue(cli); !status.ok()) return status;
  int only = 0;
  if (!database.empty()) {
    const Result<int> found = cli.session.FindDatabase(Cp437(database));
    if (!found.ok()) return StatusOf(p.state, found);
    only = found.value();
  }
  for (int entry = 1; entry <= p.catalogue.count; ++entry) {
    if (only != 0 && entry != only) continue;
    if (CliStatus status = StatusOf(p.state, cli.session.OpenDatabase(entry)); !status.ok())
      return status;
    const std::string name = Cp437ToUtf8(p.state.activeDatabase);
    for (int t = 1; t <= p.definition.tableCount; ++t) {
      const std::string code = Cp437ToUtf8(Trimmed(p.definition.tables[t].tableCode));
      const std::string shown = code.empty() ? std::to_string(t) : code;
      jobs.push_back(
          {name, t, name + " " + shown, TableFileName(folder, name, shown, partitioned)});
    }
  }
  return {};
}

struct JobOutcome {
  int code = kExitOk;
  std::string line;  // UTF-8, one line
  bool reported = false;
};

JobOutcome RunJob(const CliSettings& settings, const ExportRequest& each, const TableJob& job) {
  ExportRequest request = each;
  request.database = job.database;
  request.table = std::to_string(job.table);
  request.outFile = job.outFile;
  // a partition's folders, which nothing but the partition's file is put in
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(job.outFile).parent_path(), ec);
  const ExportResult r = ExportTable(settings, request);
  if (!r.status.ok())
    return {r.status.code, job.label + ": " + Cp437ToUtf8(r.status.message), true};
  return {kExitOk,
          job.label + " -> " + Cp437ToUtf8(r.fileName) + ": " + std::to_string(r.areas) +
              " areas, " + std::to_string(r.cells) + " cells each",
          true};
}

// Jobs k, k + n, k + 2n... in a process of its own (the file table keeps process-wide records
// of the replacements in progress, so one process runs one export at a time), each outcome a
// line "index code text" on the pipe.
void RunShare(const CliSettings& settings, const ExportRequest& each,
              const std::vector<TableJob>& jobs, size_t first, size_t step, int fd) {
  for (size_t i = first; i < jobs.size(); i += step) {
    const JobOutcome o = RunJob(settings, each, jobs[i]);
    const std::string line = std::to_string(i) + " " + std::to_string(o.code) + " " + o.line + "\n";
    for (size_t done = 0; done < line.size();) {
      const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
}

void ReadShare(int fd, std::vector<JobOutcome>& outcomes) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  std::istringstream in(text);
  size_t index = 0;
  int code = 0;
  std::string line;
  while (in >> index >> code && std::getline(in, line))
    if (index < outcomes.size()) outcomes[index] = {code, line.substr(1), true};
}

void RunShareHere(const CliSettings& settings, const ExportRequest& each,
                  const std::vector<TableJob>& jobs, size_t first, size_t step,
                  std::vector<JobOutcome>& outcomes) {
  for (size_t i = first; i < jobs.size(); i += step) outcomes[i] = RunJob(settings, each, jobs[i]);
}

struct Worker {
  pid_t pid;
  int fd;  // the read end of its pipe
};

// The shares in processes of their own, their outcomes put in; the shares no process could
// be started for are returned. A signal that ends the run goes on to the processes, and is
// returned once they have all ended.
int RunShareProcesses(const CliSettings& settings, const ExportRequest& each,
                      const std::vector<TableJob>& jobs, size_t shares,
                      std::vector<JobOutcome>& outcomes, std::vector<size_t>& unstarted) {
  SignalsToWorkers signals;
  std::vector<Worker> workers;
  for (size_t k = 0; k < shares; ++k) {
    int fds[2];
    const pid_t pid = ::pipe(fds) == 0 ? ::fork() : -1;
    if (pid == 0) {
      signals.InWorker();
      ::close(fds[0]);
      RunShare(settings, each, jobs, k, shares, fds[1]);
      ::_exit(0);
    }
    if (pid < 0) {
      unstarted.push_back(k);
      continue;
    }
    ::close(fds[1]);
    signals.Started(pid);
    workers.push_back({pid, fds[0]});
  }
  signals.Forward();
  // Each child writes only its own pipe, so reading them one after the other cannot stall.
  for (const Worker& worker : workers) {
    ReadShare(worker.fd, outcomes);
    ::close(worker.fd);
    signals.Reap(worker.pid);
  }
  return signals.End();
}

struct JobsRun {
  std::vector<JobOutcome> outcomes;  // one per job, in the jobs' order
  int signal = 0;                    // the signal that stopped the run; 0 none
};

JobsRun RunJobs(const CliSettings& settings, const ExportRequest& each,
                const std::vector<TableJob>& jobs, int processes) {
  const char* ended = settings.uiEnglish ? ": the process writing it ended unexpectedly"
                                         : ": le processus qui l'écrivait s'est arrêté inopinément";
  JobsRun run;
  for (const TableJob& job : jobs) run.outcomes.push_back({kExitFatal, job.label + ended});
  const size_t shares = std::min<size_t>(std::max(processes, 1), jobs.size());
  if (shares <= 1) {
    RunShareHere(settings, each, jobs, 0, 1, run.outcomes);
    return run;
  }
  std::fflush(nullptr);
  std::vector<size_t> unstarted;
  run.signal = RunShareProcesses(settings, each, jobs, shares, run.outcomes, unstarted);
  if (run.signal != 0) return run;
  // written here once the others are done
  for (size_t k : unstarted) RunShareHere(settings, each, jobs, k, shares, run.outcomes);
  return run;
}

// The run stopped by a signal: the tables written or refused before it, then the end the
// signal brings.
[[noreturn]] void EndInterrupted(const CliSettings& settings, const JobsRun& run,
                                 std::ostream& out) {
  for (const JobOutcome& o : run.outcomes)
    if (o.reported) out << o.line << "\n";
  out << std::flush;
  std::cerr << (settings.uiEnglish ? "tbx: interrupted, no other table written\n"
                                   : "tbx: interrompu, aucun autre tableau écrit\n")
            << std::flush;
  EndBySignal(run.signal);
}

}  // namespace

ExportResult ExportTable(const CliSettings& settings, const ExportRequest& request) {
  CliProgram cli(settings);
  Program& p = cli.program;
  ExportResult result;
  result.status = Guarded(p, [&]() -> CliStatus {
    if (request.outFile != kStandardOutput)
      if (CliStatus status = NameRefusal(p, *request.format, request.outFile); !status.ok())
        return status;
    if (CliStatus status = OpenTable(cli, request); !status.ok()) return status;
    if (CliStatus status = MarkCharacteristics(p, request.characteristics); !status.ok())
      return status;
    if (CliStatus status = MarkAreas(p, request.areas); !status.ok()) return status;
    const SelectionCounts counts = cli.session.Counts();
    result.areas = counts.areas;
    result.cells = counts.cellsPerArea;
    return WriteOutput(cli, request, settings, result.fileName);
  });
  return result;
}

CliStatus ExportAllTables(const CliSettings& settings, const ExportRequest& each, int jobs,
                          std::ostream& out) {
  const std::string& folder = each.outFile;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {kExitOpenError, Cp437(folder + ": " + ec.message())};
  std::vector<TableJob> tables;
  const bool partitioned = each.format->format == kParquetFormat;
  if (CliStatus status = ListTables(settings, each.database, folder, partitioned, tables);
      !status.ok())
    return status;
  CliSettings quiet = settings;
  quiet.progress = false;  // the summary lines say how it goes
  const JobsRun run = RunJobs(quiet, each, tables, jobs);
  if (run.signal != 0) EndInterrupted(settings, run, out);
  CliStatus first;
  for (const JobOutcome& o : run.outcomes) {
    out << o.line << "\n";
    if (first.ok() && o.code != kExitOk) first = {o.code, Cp437(o.line)};
  }
  return first;
}

}  // namespace tbx
