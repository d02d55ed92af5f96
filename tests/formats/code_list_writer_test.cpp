// The list of geographic codes, read back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/output_menu.h"
#include "formats/selection_output.h"
#include "machine/dos_files.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/writer_fixture.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Codes shorter than the code field (5), listed in code order; by name they come 3, 1, 2, 4.
const std::vector<FixtureArea> kAreas = {{"100", "Ontario", {}, {}},
                                         {"20000", "Yukon", {}, {}},
                                         {"3", "Alberta", {}, {}},
                                         {"4", "Zanzibar", {}, {}}};

// Builds a one-table database from kAreas, whose array order sets the area numbers, 1 to 4, that
// the test marks.
void WriteDatabase(Program& p, const TempDir& dir) {
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.nameWidth = 12;
  db.areaCount = static_cast<int>(kAreas.size());
  db.dimensions = {{"A", 2, "Dimension A", "Dimension A"}};
  db.tables = {{"T1", 2, 0, {1}, "Two values", "Deux valeurs"}};
  OpenFixtureDatabase(p, dir, db);
  WriteIndexedGeography(dir.path(), db, kAreas);
  std::string data;
  // Every area gets the same two values, since the test compares only codes.
  for (size_t n = 0; n < kAreas.size(); ++n) data += AreaBlock(1, {1, 2}, 2);
  WriteTextFile(dir.path(), "TS.DAT", data);
}

// Runs the code list writer over the marked areas and returns the file's bytes. A failed step is
// reported but does not stop the function, so the text may then be partial.
std::string WriteCodeList(Program& p, const TempDir& dir, bool nameOrder) {
  const std::string path = dir.path() + "AREAS.LOC";
  EXPECT_EQ(OpenChecked(p.machine.files, path, kOutputFile, 1), 0);
  OutputRun run;
  run.nameOrder = nameOrder;
  EXPECT_TRUE(FormatWriter(kCodeListFormat)(p, run)) << p.state.messageLine;
  // Closed before the separate stream below opens the same path, so the text read does not depend
  // on output still pending.
  EXPECT_EQ(CloseFile(p.machine.files, kOutputFile), 0);
  // Binary mode keeps the CR LF pairs that the test compares.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Code order compares text, not numbers: 20000 comes before 3. Area 4 stays unmarked, so its code
// must appear in neither list.
TEST(CodeListWriter, OneTrimmedCodePerLineInTheChosenOrder) {
  TempDir dir;
  TestProgram t("");
  WriteDatabase(t.program, dir);
  MarkLevelItems(t.program, 1, {2});
  MarkAreas(t.program, {1, 2, 3});
  EXPECT_EQ(WriteCodeList(t.program, dir, false), "100\r\n20000\r\n3\r\n");
  EXPECT_EQ(WriteCodeList(t.program, dir, true), "3\r\n100\r\n20000\r\n")
      << "by name: Alberta, Ontario, Yukon";
}

}  // namespace
}  // namespace tbx
