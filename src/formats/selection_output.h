// A run of an output, and the selection extracted into a format's sink. The run's driver has
// named and opened its files and asked for the geographic order, and the questions of the
// format (the statistics package, the map file) before the run; the sink writes to the streams
// of the files, whose failures the driver reports when it ends the run.
#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "core/contexts.h"
#include "formats/table_sink.h"
#include "host/run_clock.h"

namespace tbx {

struct OutputRun {
  int format = 0;        // the output menu's number of the format
  std::string fileName;  // as opened: "LPT1"/"LPT2" for the printer
  bool toPrinter = false;
  bool nameOrder = false;  // the geographic order menu's choice
  bool longLayout = false;  // the CSV for data tools a row per area and characteristic
  std::function<void(int percent)> progress;
  std::function<bool()> escapePressed;
  // What the run did, for the message that ends it, filled by the writer: the rows it was to
  // write, the areas (rows) written whole (0 when Esc came before the first, or while a DBF's
  // values were measured), and the cells written as 0 because the data file ended before them.
  int32_t rowsToWrite = 0;
  int32_t rowsWritten = 0;
  int64_t cellsPastEnd = 0;
  // What the run has to say though it went on: the list of a flat table's labels missing.
  std::optional<Error> note;
  // The map file the map data name, typed for this run; "" names the geography selection's.
  std::string mapFileName;
  std::time_t startedAt = RunClock();  // the one time every file of the run states
};

// The selection into a sink: the setup's shape filled from the selection and given to start
// before the data file is opened (when it cannot be, or the sink refuses the run, the error
// says why), the header labels, the pre-scan that settles the setup's
// numbers (the program's decimals and columnWidth then kept as it settled them) and the
// layout, then the passes over the values in the order the sink's format asks for, with the
// run's progress and Esc poll. Fills the run's rowsWritten, cellsPastEnd and note; returns
// whether every row was written.
Result<bool> ExtractIntoSink(const DataContext& data, OutputRun& run, const TableSink& sink);

}  // namespace tbx
