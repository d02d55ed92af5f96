// The formats written over a table of 65,535 areas of 20 cells, each by the tbx binary in a
// process of its own, under a cap on the most memory the process holds (ru_maxrss): the same
// format's peak over a table of 100 areas, and kMarginKilobytes. A writer that holds what it
// has written, or a part of every row, goes past it: the table's values alone take 10 MB.
// These runs stand in an executable of their own, which the sanitizers' run leaves out, since
// the sanitizers' own memory would fill the margin.
#include <gtest/gtest.h>

#include <string>

#include "support/child_usage.h"
#include "support/large_table.h"
#include "support/test_program.h"

namespace tbx {
namespace {

constexpr int kAreas = 65535;
constexpr int kSmallAreas = 100;
constexpr int kCells = 20;
constexpr long kMarginKilobytes = 6 * 1024;

struct CapCase {
  const char* format;  // the command line's name
  const char* file;
};

// A format joins here once its memory no longer grows with the areas.
const CapCase kCases[] = {
    {"dbf", "OUT.DBF"},
    {"jsonstat", "OUT.json"},
    {"sqlite", "OUT.sqlite"},
    {"parquet", "OUT.parquet"},
    {"csv", "OUT.csv"},
};

void WriteTable(const TempDir& dir, int areas) {
  TestProgram writer("");
  WriteLargeTable(writer.program, dir, areas, kCells);
}

ChildUsage Export(const CapCase& c, const TempDir& data, const TempDir& out) {
  return RunProgram(TBX_BINARY,
                    {"export", "--data", data.path(), "--db", "test", "--table", "1", "--chars",
                     "all", "--areas", "all", "--format", c.format, "--out", c.file},
                    out.path());
}

TEST(PeakMemory, LargeTablesAreWrittenInTheMemoryOfSmallOnes) {
  TempDir small, large;
  WriteTable(small, kSmallAreas);
  WriteTable(large, kAreas);
  for (const CapCase& c : kCases) {
    SCOPED_TRACE(c.format);
    TempDir smallOut, largeOut;
    const ChildUsage base = Export(c, small, smallOut);
    const ChildUsage run = Export(c, large, largeOut);
    ASSERT_EQ(base.status, 0);
    ASSERT_EQ(run.status, 0);
    EXPECT_GT(ReadWholeFile(largeOut.path() + c.file).size(), size_t{kAreas} * kCells)
        << "every value written";
    EXPECT_LT(run.peakKilobytes, base.peakKilobytes + kMarginKilobytes)
        << "the small table's run took " << base.peakKilobytes << " kB";
  }
}

}  // namespace
}  // namespace tbx
