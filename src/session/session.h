// The work of a session on the data, with no screen: a data path and its catalogue, a
// database, a table and the language of its texts, the marks on the table's characteristics
// and areas, and what they count. The screens share its rules (the other headers of this
// folder); a front end with no screen calls it alone. Every failure comes back as an error: a
// database file that cannot be read as kDamagedDatabase, naming the file as the program's last
// line names it. The message line is left to the screens.
//
// Texts in and out are CP437, as every text of the program.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/contexts.h"
#include "core/result.h"
#include "formats/selection_output.h"
#include "machine/fatal.h"
#include "output_run/output_files.h"
#include "output_run/output_run.h"
#include "session/table_description.h"

namespace tbx {

struct SelectionCounts {
  int32_t areas = 0;         // marked
  int32_t cellsPerArea = 0;  // the characteristics marked, or their product over the levels
  bool operator==(const SelectionCounts&) const = default;
};

// One output of the selection to a name, as a front end with no screen asks for it.
struct OutputRequest {
  int format = 0;         // the output menu's number of the format
  std::string name;       // "*" the printer, or a file; one without extension gets `extension`
  // The standard output in place of a file, for the text formats (GoesToStandardOutput of
  // output_run/output_names.h): nothing is named, put in place or removed, and a comma-delimited
  // file goes without its labels.
  bool standardOutput = false;
  std::string extension;  // "" the format's own (output_run/output_names.h)
  ExistingFiles existing = ExistingFiles::Replace;
  ReplaceQuestion replace;  // asked when existing is Ask and a file of the output exists
  bool nameOrder = false;   // areas in name order rather than code order
  bool longLayout = false;  // the CSV for data tools a row per area and characteristic
  std::string mapFileName;  // the map file a map's data name; "" the geography's own
  std::function<void(int percent)> progress;
  std::function<bool()> escapePressed;
};

// What an output wrote, its files in place.
struct OutputDone {
  std::string fileName;  // as opened: a subset's base
  int32_t rowsToWrite = 0;
  int32_t rowsWritten = 0;
  int64_t cellsPastEnd = 0;  // cells a data file cut short gave as 0
  RunNote note;              // what is said of it (output_run/output_run.h)
};

class Session {
 public:
  explicit Session(const SessionContext& records) : s_(records) {}

  // The data path as typed (a DOS or Linux path; "" the current directory) and its
  // catalogue; a lone database is opened with it. Fails with kNoDataOnPath.
  Result<void> OpenDataPath(const std::string& dir);
  // The catalogue entry of a database name, in any case.
  Result<int> FindDatabase(const std::string& name) const;
  // Opens catalogue entry k afresh, in the text language in force.
  Result<void> OpenDatabase(int entry);
  // The database of a name, chosen as the Selection menu chooses one: the active one again
  // changes nothing.
  Result<void> ChooseDatabase(const std::string& name);
  // The table of a number or code, chosen as the Selection menu chooses one (see ChooseTable
  // of session/open_database.h for the marks it keeps).
  Result<void> ChooseTable(const std::string& numberOrCode);
  // The language of the texts read from the data files; those read already come again in it.
  Result<void> SetTextLanguage(bool english);

  // See session/characteristic_list.h and session/area_list_marks.h.
  Result<void> MarkCharacteristics(std::string_view marks);
  Result<void> MarkAreas(std::string_view marks);
  Result<void> MarkAreaEntry(const std::string& entry);
  Result<void> MarkAreasFromCodeFile(const std::string& name);
  Result<void> MarkAllAreas();
  Result<void> MarkAreasWithin(const std::string& containingName, int level = 0);

  SelectionCounts Counts() const;

  // The active database described in both languages (session/table_description.h): the table
  // of a number or code, or every table for "", with the areas' codes and names when withAreas.
  // The last table described is left active with no marks.
  Result<DatabaseDescription> Describe(const std::string& numberOrCode, bool withAreas);

  // The selection extracted into any sink (formats/table_sink.h), on streams of the caller's:
  // the run's order, progress and Esc poll, its counts filled (ExtractIntoSink); whether every
  // row was written.
  Result<bool> ExtractInto(const TableSink& sink, OutputRun& run);

  // The selection written to a name: OpenOutput, then RunOutput.
  Result<OutputDone> WriteOutput(const OutputRequest& request);
  // The first half: run set up from the request, the format's size limits checked (the older
  // Lotus release's by the name), and the files named and opened as output_run/output_files.h
  // opens them (a subset's are checked as it writes them, under the base the name gives). A
  // format that cannot go to the standard output is refused there (kNotToStandardOutput).
  Result<void> OpenOutput(const OutputRequest& request, OutputRun& run);
  // The second half: the extraction into the format's sink (or the subset's copy), and the end
  // of the run, its files put in place with their provenance record or removed
  // (output_run/output_run.h).
  Result<RunNote> RunOutput(const OutputRequest& request, OutputRun& run);

 private:
  template <typename Work>
  auto Guarded(Work work) -> decltype(work()) {
    try {
      return work();
    } catch (const FatalError& error) {
      return DamagedDatabase(error);
    }
  }

  SessionContext s_;
};

}  // namespace tbx
