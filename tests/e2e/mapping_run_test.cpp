// A whole run started by the mapping program (a language on the command line): the selection
// charted from the Chart/Map menu, then two characteristics of the worksheet marked in the
// pick list and charted, the mapping program run on PLOTS.DAT each time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "database/data_file_writer.h"
#include "host/headless_backend.h"
#include "startup/startup.h"
#include "support/data_file_builder.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"
#include "support/working_directory.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

class MappingRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(inWork.entered());  // the viewer writes into the current directory
    const std::string viewer = work.path() + "viewer";
    WriteTextFile(work.path(), "viewer",
                  "#!/bin/sh\necho \"$*\" >> runs\ncp PLOTS.DAT plots$(wc -l < runs)\n");
    ASSERT_EQ(chmod(viewer.c_str(), 0755), 0);
    setenv("TBX_MAPVIEWER", viewer.c_str(), 1);
  }
  void TearDown() override { unsetenv("TBX_MAPVIEWER"); }
  TempDir data, work;
  ChangedDirectory inWork{work.path()};  // after work: left before work is removed
};

TEST_F(MappingRun, ChartedFromTheMenuAndFromTheWorksheet) {
  FixtureDatabase db = WriterDatabase({}, 3);
  db.areaCount = 2;
  WriteDefinitionFile(data.path(), db);
  WriteDescriptorFiles(data.path(), db, "TS", 3);
  std::vector<FixtureArea> areas = {{"A001", "North", {}, {}}, {"A002", "South", {}, {}}};
  DataFileBuilder cells;
  for (int n = 0; n < 2; ++n)
    areas[n].pointers = {{cells.Append(AreaBlock(1, {1.0 + n, 2.0 + n, 3.0 + n}, 1)), 1}};
  WriteIndexedGeography(data.path(), db, areas);
  WriteTextFile(data.path(), "TS.DAT", cells.bytes);
  WriteTextFile(work.path(), "CODES.TXT", "A001\r\nA002\r\n");
  // The run polls for Esc as it writes: each script ends with the run it starts.
  const std::string selected = data.path() +
                               "<Enter>"        // the data path: one database, one table
                               "C<Ins><Enter>"  // every characteristic
                               "GCODES.TXT<Enter><Enter>";  // the areas from a file of codes
  TestProgram chart(selected + "CC");                       // Chart/Map, Chart
  EXPECT_THROW(RunTbx(chart.program, "LAN=E"), ScriptEnded);
  TestProgram sheet(selected +
                    "W"                                        // the worksheet
                    "W/S<Space><Down><Down><Space><Enter>G");  // items 1 and 3 charted
  EXPECT_THROW(RunTbx(sheet.program, "LAN=E"), ScriptEnded);
  EXPECT_EQ(ReadWholeFile(work.path() + "runs"), "PLOTS.DAT /L:E\nPLOTS.DAT\n");
  const std::string selection = ReadWholeFile(work.path() + "plots1");
  EXPECT_NE(selection.find("TS item 1        TS item 2        TS item 3"), std::string::npos)
      << selection;
  const std::string charted = ReadWholeFile(work.path() + "plots2");
  EXPECT_NE(charted.find("TS item 1        TS item 3        \r\n"), std::string::npos) << charted;
}

}  // namespace
}  // namespace tbx
