#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "formats/selection_output.h"
#include "machine/cp437.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

// Two areas whose names sort the other way round from their codes.
const std::vector<FixtureArea> kAreas = {{"A001", "Zinc", {}, {}}, {"A002", "Iron", {}, {}}};

// Retrieval writes a value's sign only when it is negative (-5 and 5, not " 5"), and
// not-available cells as a text the reading program can tell from a number. The number text's
// D exponent of a double would be read as text by a spreadsheet: the file says E.
TEST(CommaWriter, ValuesWithoutSignBlankAndLabelsInTheirOwnFile) {
  const struct {
    const char* what;
    bool nameOrder;
    const char* lines;
  } cases[] = {
      {"code order", false,
       "Geos:,#1,#2,#3,#4\r\n"
       "\"A001\",-5,5,.5,1.5E+20\r\n"
       "\"A002\",\"@NA\",0,12345678,-2.5E-20\r\n"},
      {"name order: still the code alone", true,
       "Geos:,#1,#2,#3,#4\r\n"
       "\"A002\",\"@NA\",0,12345678,-2.5E-20\r\n"
       "\"A001\",-5,5,.5,1.5E+20\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TestProgram t("");
    Program& p = t.program;
    WriteWriterDatabase(p, dir, WriterDatabase({}, 5), kAreas,
                        {{-5, 5, 9, 0.5, 1.5e20}, {NA, 0, 9, 12345678, -2.5e-20}});
    MarkCharacteristics(p, {1, 2, 4, 5});
    MarkAllAreas(p, 2);
    const WrittenFiles w = RunWriter(p, dir, FormatWriter(kCommaFormat), true, c.nameOrder);
    EXPECT_TRUE(w.completed) << p.state.messageLine;
    EXPECT_EQ(w.output, c.lines);
    EXPECT_EQ(w.labels, "TS item 1\r\nTS item 2\r\nTS item 4\r\nTS item 5\r\n");
  }
}

TEST(CommaWriter, LabelFileHoldsTheFullLabelOfEveryColumn) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  const FixtureDatabase db = WriterDatabase(
      {{"A", 2, "Dimension A", "Dimension A"}, {"B", 3, "Dimension B", "Dimension B"}});
  // Block cell 1 + (a - 1) x 3 + (b - 1) holds 10a + b.
  WriteWriterDatabase(p, dir, db, SequentialAreas(1), {{11, 12, 13, 21, 22, 23}});
  MarkLevelItems(p, 2, {1, 3});
  MarkLevelItems(p, 1, {1, 2});
  MarkAllAreas(p, 1);
  const WrittenFiles w = RunWriter(p, dir, FormatWriter(kCommaFormat), true);
  EXPECT_TRUE(w.completed);
  EXPECT_EQ(w.output, "Geos:,#1,#2,#3,#4\r\n\"A001\",11,21,13,23\r\n");
  EXPECT_EQ(w.labels, Cp437("TSB item 1 ∙ TSA item 1\r\nTSB item 1 ∙ TSA item 2\r\n"
                            "TSB item 3 ∙ TSA item 1\r\nTSB item 3 ∙ TSA item 2\r\n"));
}

}  // namespace
}  // namespace tbx
