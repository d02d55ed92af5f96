#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "formats/dbf_records.h"
#include "formats/selection_output.h"
#include "support/binary_output.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

uint32_t Little(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// A flat table of `count` characteristics, all selected, over areas with seven-character
// codes.
struct DbfFixture {
  TempDir dir;
  TestProgram t{""};
  Program& p = t.program;

  DbfFixture(int count, const std::vector<std::vector<double>>& blocks) {
    FixtureDatabase db = WriterDatabase({}, count);
    db.codeWidthParts = {7, 0, 0};
    std::vector<FixtureArea> areas;
    for (size_t n = 1; n <= blocks.size(); ++n)
      areas.push_back({"C00000" + std::to_string(n), "Area " + std::to_string(n), {}, {}});
    WriteWriterDatabase(p, dir, db, areas, blocks);
    std::vector<int> items;
    for (int i = 1; i <= count; ++i) items.push_back(i);
    MarkCharacteristics(p, items);
    MarkAllAreas(p, static_cast<int>(blocks.size()));
  }

  WrittenFiles Run() { return RunBinaryWriter(p, dir, "OUT.DBF", FormatWriter(kDbfFormat), true); }
};

std::string Descriptor(const std::string& name11, char type, int width, int decimals) {
  return name11 + type + std::string(4, '\0') + Bytes({width, decimals}) + std::string(14, '\0');
}

// The fields take the places the values have, whatever the run's decimals: 3 here, with room
// for 1234567890 and its places.
TEST(DbfWriter, HeaderDescriptorsRecordsAndLabels) {
  DbfFixture f(2, {{12.345, -12.345}, {NA, 1234567890}});
  f.p.state.decimals = 2;
  const DbfDate today = DbfDateOf(kWriterRunTime);
  const WrittenFiles w = f.Run();
  EXPECT_TRUE(w.completed) << f.p.state.messageLine;
  const std::string& out = w.output;
  ASSERT_EQ(out.size(), 129u + 2 * 36 + 1);
  EXPECT_EQ(out.substr(0, 4), Bytes({3, today.year - 1900, today.month, today.day}));
  EXPECT_EQ(Little(out, 4, 4), 2u);
  EXPECT_EQ(Little(out, 8, 2), 129u);  // 2 x 32 + 65
  EXPECT_EQ(Little(out, 10, 2), 36u);  // 2 x 14 + 7 + 1
  EXPECT_EQ(out.substr(12, 20), std::string(20, '\0'));
  EXPECT_EQ(out.substr(32, 32), Descriptor(std::string("GEOGRAPHY\0\0", 11), 'C', 7, 0));
  EXPECT_EQ(out.substr(64, 32), Descriptor(std::string("FIELD_1\0\0\0\0", 11), 'N', 14, 3));
  EXPECT_EQ(out.substr(96, 32), Descriptor(std::string("FIELD_2\0\0\0\0", 11), 'N', 14, 3));
  EXPECT_EQ(out.substr(128), std::string("\r"
                                         " C000001        12.345       -12.345"
                                         " C000002              1234567890.000"
                                         "\x1A"));
  EXPECT_EQ(w.labels, "TS item 1\r\nTS item 2\r\n");
}

// The fields take as many places as the values have and room for every value; only beyond
// dBASE's 19 positions and 15 places are places given up, rounded to nearest and the whole
// parts kept, and a whole part that no field holds takes its E form, rounded to fit.
TEST(DbfWriter, FieldsHoldEveryValueWithinTheLimitsOfDbase) {
  const struct {
    const char* what;
    std::vector<double> values;
    int width, decimals;
    std::vector<std::string> fields;
  } cases[] = {
      {"fractions after whole numbers",
       {1, 7.9, 0.5, -12.345, -2.61},
       10,
       3,
       {"     1.000", "     7.900", "     0.500", "   -12.345", "    -2.610"}},
      {"places as the values read, not as the digits of their binary values",
       {9.3, 99.99, 8.7},
       10,
       2,
       {"      9.30", "     99.99", "      8.70"}},
      {"whole numbers wider than the columns",
       {-2500000000.0, 12345678901.0, NA},
       11,
       0,
       {"-2500000000", "12345678901", "           "}},
      {"sixteen places",
       {0.1234567890123456, -0.5},
       18,
       15,
       {" 0.123456789012346", "-0.500000000000000"}},
      {"a whole part that leaves three places",
       {123456789012345.0, 0.123456789012345},
       19,
       3,
       {"123456789012345.000", "              0.123"}},
      {"beyond any field",
       {1.5e20, -1.234567890123456e25, -2.5e-20, 3},
       19,
       15,
       {"            1.5E+20", "-1.234567890123E+25", "  0.000000000000000",
        "  3.000000000000000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DbfNumberNeeds needs;
    for (double value : c.values) MeasureDbfNumber(needs, value);
    const DbfNumberShape shape = DbfFieldShape(needs, 10);
    EXPECT_EQ(shape.width, c.width);
    EXPECT_EQ(shape.decimals, c.decimals);
    for (size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(DbfNumberField(c.values[i], shape.width, shape.decimals), c.fields[i]);
  }
}

// The name field is 11 bytes however long the name: FIELD_10 is completed by three zero bytes
// and the field type follows, then four more zero bytes before the width.
TEST(DbfWriter, TenthFieldName) {
  DbfFixture f(10, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
  const WrittenFiles w = f.Run();
  ASSERT_EQ(Little(w.output, 8, 2), 10u * 32 + 65);
  EXPECT_EQ(w.output.substr(32 * 10, 18), std::string("FIELD_9\0\0\0\0N\0\0\0\0\x0A\0", 18));
  EXPECT_EQ(w.output.substr(32 * 11, 18), std::string("FIELD_10\0\0\0N\0\0\0\0\x0A\0", 18));
  EXPECT_EQ(w.output[32 * 12], '\r');
}

// Literally the fields keep columnWidth from the pre-scan of the first area, and a later value
// is cut to its last 10 characters: -2500000000 would be stored as 2500000000 and 12345678901
// as 2345678901, with nothing to tell. The fields are widened to the widest value instead.
TEST(DbfWriter, FieldsWidenedForTheWidestValueOfAnyArea) {
  DbfFixture f(2, {{1, 2}, {-2500000000.0, 12345678901.0}, {NA, -7}});
  const WrittenFiles w = f.Run();
  EXPECT_TRUE(w.completed);
  EXPECT_EQ(f.p.state.columnWidth, 10);
  const std::string& out = w.output;
  EXPECT_EQ(Little(out, 10, 2), 2u * 11 + 7 + 1);
  EXPECT_EQ(static_cast<int>(out[64 + 16]), 11);
  EXPECT_EQ(static_cast<int>(out[96 + 16]), 11);
  EXPECT_EQ(out.substr(129), std::string(" C000001          1          2"
                                         " C000002-250000000012345678901"
                                         " C000003                    -7"
                                         "\x1A"));
}

// A table stopped by Esc still reads as a table: the header counts the records written and the
// end byte follows them, where the run's own order would leave it counting every area with no
// end byte after the records. Esc while the values are measured leaves a table of no records.
TEST(DbfWriter, EscLeavesATableOfTheRecordsWritten) {
  const struct {
    int escapeAt;  // two polls measure the values, the next two come before the records
    const char* records;
  } cases[] = {{1, ""}, {3, ""}, {4, " C000001         1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("Esc at poll " + std::to_string(c.escapeAt));
    DbfFixture f(1, {{1}, {2}});
    RunReport report;
    const WrittenFiles w = RunBinaryWriter(
        f.p, f.dir, "OUT.DBF", StoppedAt(FormatWriter(kDbfFormat), c.escapeAt, report), true);
    EXPECT_FALSE(w.completed);
    const uint32_t written = *c.records == '\0' ? 0 : 1;
    EXPECT_EQ(report.rowsWritten, static_cast<int32_t>(written));
    EXPECT_EQ(Little(w.output, 4, 4), written);
    EXPECT_EQ(w.output.substr(Little(w.output, 8, 2)), std::string(c.records) + "\x1A");
    EXPECT_EQ(w.labels, "TS item 1\r\n");
  }
}

// Debian's dbview, a reader of dBASE III tables written without this program, takes the
// table as the header describes it: fields, widths, records, values and the date.
TEST(DbfWriter, ReadByDbview) {
  if (std::system("command -v dbview > /dev/null 2>&1") != 0)
    FAIL() << "dbview is not installed (tools/setup.sh installs it), so no outside reader";
  DbfFixture f(2, {{12.345, -12.345}, {NA, -2500000000.0}});
  const DbfDate today = DbfDateOf(kWriterRunTime);
  ASSERT_TRUE(f.Run().completed);
  const std::string table = "'" + f.dir.path() + "OUT.DBF'";
  EXPECT_EQ(CommandOutput("dbview -b -t -d, " + table),
            "C000001,12.345,-12.345,\n"
            "C000002,,-2500000000.000,\n");
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%04d", today.month, today.day, today.year);
  EXPECT_EQ(CommandOutput("dbview -i -e -o " + table),
            "File version  : 3\n"
            "Last update   : " +
                std::string(date) +
                "\n"
                "Number of recs: 2\n"
                "Header length : 129\n"
                "Record length : 38\n"
                "Field Name\tType\tLength\tDecimal Pos\n"
                "Geography \t  C\t    7\t    0\n"
                "Field 1   \t  N\t   15\t    3\n"
                "Field 2   \t  N\t   15\t    3\n");
}

}  // namespace
}  // namespace tbx
