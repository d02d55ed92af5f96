// Databases with data for the tests of the file writers, and one writer's run into files of a
// scratch directory, opened and closed as the output driver does.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/program.h"
#include "output/selection_output.h"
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

struct WrittenFiles {
  bool completed = false;
  std::string output;  // file 5, "OUT.PRN"
  std::string labels;  // file 6, "OUT.TXT", when the run had one
};

using SelectionWriter = std::function<bool(Program&, const OutputRun&)>;

// Opens OUT.PRN as file 5 (and OUT.TXT as file 6 with labelFile), runs the writer, closes the
// files and reads them back.
WrittenFiles RunWriter(Program& program, const TempDir& dir, const SelectionWriter& writer,
                       bool labelFile, bool nameOrder = false);

}  // namespace tbx
