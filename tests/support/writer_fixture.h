// Databases with data for the tests of the file writers, one writer's run into files of a
// scratch directory, opened and closed as the output driver does, and the outside programs
// that read those files back.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program.h"
#include "formats/selection_output.h"
#include "support/fixture_builder.h"

namespace tbx {

// Four-character codes, 12-character names, storage mode 1. With no dimensions the table is
// flat, of flatCount characteristics whose list file is "TS" (lines "TS item 1", ...); with
// dimensions it is their product, the first one slowest in a block.
FixtureDatabase WriterDatabase(const std::vector<FixtureDimension>& dimensions, int flatCount = 0);

// Writes the database, its indexed geography and a data file holding blocks[n - 1] for area
// n (doubles, so that any value is held exactly), and opens it with its table active.
void WriteWriterDatabase(Program& program, const TempDir& dir, const FixtureDatabase& db,
                         const std::vector<FixtureArea>& areas,
                         const std::vector<std::vector<double>>& blocks);

// Marks every area of the database.
void MarkAllAreas(Program& program, int areaCount);

// The time every run of these fixtures starts at (15 June 2024, 10:00 UTC), so that a file
// that states its day or time is the same whenever the test runs.
constexpr std::time_t kWriterRunTime = 1718445600;

struct WrittenFiles {
  bool completed = false;
  std::string output;  // file 5, "OUT.PRN"
  std::string labels;  // file 6, "OUT.TXT", when the run had one
};

using SelectionWriter = std::function<bool(Program&, OutputRun&)>;

// The writer of a format over the selection, as the output menu runs it (RunWriter), its
// failure's message put on the message line as the menu shows it.
SelectionWriter FormatWriter(int format);

// What a run left in its OutputRun for the message that ends it.
struct RunReport {
  int32_t rowsWritten = -1;
  int64_t cellsPastEnd = -1;
};

// The writer with Esc pressed at its poll number escapeAt (0: never), what the run reported
// kept in report.
SelectionWriter StoppedAt(const SelectionWriter& writer, int escapeAt, RunReport& report);

// The output of a shell command, its errors included; nothing, and a failure of the test, when
// it cannot be run or fails. For the readers of the files written without this program.
std::optional<std::string> CommandOutput(const std::string& command);

// Opens OUT.PRN as file 5 (and OUT.TXT as file 6 with labelFile), runs the writer, closes the
// files and reads them back.
WrittenFiles RunWriter(Program& program, const TempDir& dir, const SelectionWriter& writer,
                       bool labelFile, bool nameOrder = false);

}  // namespace tbx
