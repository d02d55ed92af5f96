// A whole run through the menus on a database with dimensions and indexed geography: a
// table, items of two dimensions, areas from a file of codes and by a typed pattern.
#include <gtest/gtest.h>

#include <string>

#include "host/screen_dump.h"
#include "startup/startup.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"

namespace tbx {
namespace {

TEST(SelectionRun, TableCharacteristicsAndAreasReachTheStatusPanel) {
  TempDir dir;
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.codeWidthParts = {2, 4, 0};
  db.nameWidth = 12;
  db.areaCount = 6;
  db.dimensions = {{"AG", 3, "Age", "Âge"}, {"SX", 2, "Sex", "Sexe"}};
  db.tables = {{"T1", 3, 0, {1}, "Age", "Âge"},
               {"T2", 6, 0, {1, 2}, "Age by sex", "Âge selon le sexe"}};
  WriteDefinitionFile(dir.path(), db);
  WriteDimensionDescriptorFiles(dir.path(), db);
  WriteIndexedGeography(dir.path(), db,
                        {{"3501", "Toronto", {}, {}},
                         {"350101", "Tor Bay", {}, {}},
                         {"3502", "Hamilton", {}, {}},
                         {"3503", "Kingston", {}, {}},
                         {"3504", "Ottawa", {}, {}},
                         {"3601", "Winnipeg", {}, {}}});
  WriteTextFile(dir.path(), "CODES.TXT", "3502\r\n3601\r\n");
  TestProgram t("e" + dir.path() +
                "<Enter>"                       // language, then the data path: one database
                "T<Down><Enter>"                // Select a Table: the second
                "C"                             // Select Characteristics
                "<Enter><Space><Space><Enter>"  // Age: items 1 and 2
                "<Enter><Ins><Enter>"           // Sex: both
                "<Enter>"                       // selection complete
                "G"                             // Select Geography
                "<F5>" +
                dir.path() +
                "CODES.TXT<Enter>"  // two areas from a file of codes
                "tor*<Enter>"       // names beginning with Tor: two more
                "<Enter>"           // back to the menus
                "<Esc><Esc>");      // leave the program
  EXPECT_EQ(RunTbx(t.program, ""), 0);
  EXPECT_TRUE(t.backend.finished());
  const std::string screen = ScreenText(t.screen());
  for (const char* line : {" Active table:                #2       Age by sex",
                           " Characteristics selected:    4", " Geographic areas selected:   4"})
    EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
  EXPECT_EQ(t.program.selection.firstMarkedArea, 1);
  EXPECT_EQ(t.program.selection.lastMarkedArea, 6);
}

}  // namespace
}  // namespace tbx
