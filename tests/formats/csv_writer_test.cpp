// The CSV for data tools: its bytes (a header of the labels, RFC 4180 quoting, UTF-8 whatever
// the text outputs' encoding, an empty field where a value is not available, each value read
// back as the same number), and a table of cases read by pandas with its defaults, which finds
// the table the workbook of the same selection holds.
#include "formats/csv_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/not_available.h"
#include "formats/selection_output.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "support/binary_output.h"
#include "support/extraction_fixture.h"
#include "support/independent_reader.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

// A flat table of three characteristics over three areas whose names hold what a CSV must
// quote, and an accented letter.
struct FlatTable {
  TempDir dir;
  TestProgram t{""};
  explicit FlatTable(bool french = false) {
    Program& p = t.program;
    p.state.textEnglish = !french;
    p.state.uiEnglish = !french;
    const std::vector<FixtureArea> areas{
        {"35", "Tor, \"Bay\"", {}, {}}, {"36", Cp437("Lévis"), {}, {}}, {"37", "Line", {}, {}}};
    WriteWriterDatabase(p, dir, WriterDatabase({}, 3), areas,
                        {{1.5, -2, 1e-7}, {NA, 0, 123456789012.5}, {3, 4, 5}});
    MarkCharacteristics(p, {1, 2, 3});
    MarkAllAreas(p, 3);
  }
};

TEST(CsvWriter, HeaderQuotingEncodingAndValues) {
  FlatTable f;
  f.t.program.machine.files.utf8Text = false;  // the CSV is UTF-8 all the same
  const WrittenFiles written = RunWriter(f.t.program, f.dir, FormatWriter(kCsvFormat), false);
  EXPECT_TRUE(written.completed);
  EXPECT_EQ(written.output,
            "code,name,TS item 1,TS item 2,TS item 3\r\n"
            "35,\"Tor, \"\"Bay\"\"\",1.5,-2,1e-07\r\n"
            "36,Lévis,,0,123456789012.5\r\n"
            "37,Line,3,4,5\r\n");
}

TEST(CsvWriter, EscLeavesTheHeaderAndTheAreasWritten) {
  FlatTable f;
  RunReport report;
  const WrittenFiles written =
      RunWriter(f.t.program, f.dir, StoppedAt(FormatWriter(kCsvFormat), 2, report), false);
  EXPECT_FALSE(written.completed);
  EXPECT_EQ(report.rowsWritten, 1);
  EXPECT_EQ(written.output,
            "code,name,TS item 1,TS item 2,TS item 3\r\n"
            "35,\"Tor, \"\"Bay\"\"\",1.5,-2,1e-07\r\n");
}

// The CSV and the workbook of one selection, compared by pandas (tests/readers).
void ExpectSameTableAsWorkbook(Program& p, const TempDir& dir) {
  ASSERT_TRUE(RunBinaryWriter(p, dir, "OUT.XLSX", FormatWriter(kXlsxFormat), false).completed);
  ASSERT_TRUE(RunWriter(p, dir, FormatWriter(kCsvFormat), false).completed);
  WriteTextFile(dir.path(), "OUT.csv", ReadWholeFile(dir.path() + "OUT.PRN"));
  EXPECT_EQ(CompareCsvWithWorkbook(dir.path() + "OUT.csv", dir.path() + "OUT.XLSX"), "same\n");
}

TEST(CsvWriter, PandasReadsTheWorkbooksTable) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  if (auto why = MissingModernReader()) FAIL() << *why;
  for (const bool french : {false, true}) {
    SCOPED_TRACE(french ? "French" : "English");
    {
      SCOPED_TRACE("dimensioned, a code a number would lose, an accented name, a value N/A");
      ReaderTable table("", french);
      ExpectSameTableAsWorkbook(table.t.program, table.dir);
    }
    {
      SCOPED_TRACE("flat, names to quote");
      FlatTable flat(french);
      ExpectSameTableAsWorkbook(flat.t.program, flat.dir);
    }
  }
}

}  // namespace
}  // namespace tbx
