// Writing tables to files from the command line, through the selection and the writers of the
// output menu.
#pragma once
#include <iosfwd>
#include <string>

#include "cli/cli_program.h"
#include "cli/format_names.h"

namespace tbx {

// The --out that names the standard output.
inline constexpr char kStandardOutput[] = "-";

struct ExportRequest {
  std::string database;  // a catalogue name, in any case
  std::string table;     // the table's number or its code
  std::string characteristics = "all";
  std::string areas = "all";
  const FormatName* format = nullptr;
  std::string outFile;  // a name without extension gets the format's; "-" the standard output
  std::string mapFile;  // the map file map data name; "" none
};

// What an export wrote, for its summary line.
struct ExportResult {
  CliStatus status;
  std::string fileName;  // as opened
  int32_t areas = 0;
  int32_t cells = 0;  // per area
};

// One table into one file. On failure no file is left (an existing one stays as it was) and
// the status says why.
ExportResult ExportTable(const CliSettings& settings, const ExportRequest& request);

// Every table of each.database (every database of the data path when it is "") into the
// folder each.outFile, one file per table named by database and table code (in Parquet, a
// dataset partitioned as data tools read it: database=DB/table=TABLE/part-0.parquet, each
// file put in place only once whole), in each.format,
// written by jobs processes side by side, each table's characteristics and areas all. A
// summary line per file goes to out, in the catalogue's order; the status is the first
// failure's. A signal that ends the run (SIGINT, SIGTERM, SIGHUP, SIGQUIT) goes on to the
// processes writing, which remove what they were writing; once they have ended, the lines of
// the tables done are written, standard error says the run was interrupted, and the process
// ends by that signal.
CliStatus ExportAllTables(const CliSettings& settings, const ExportRequest& each, int jobs,
                          std::ostream& out);

}  // namespace tbx
