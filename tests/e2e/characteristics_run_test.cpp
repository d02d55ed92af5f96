// A whole run on the headless backend that marks the characteristics of a table with
// dimensions through the menus.
#include <gtest/gtest.h>

#include <string>

#include "host/screen_dump.h"
#include "startup/startup.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"

namespace tbx {
namespace {

TEST(CharacteristicsRun, ItemsOfTwoDimensionsGiveTheirProduct) {
  TempDir dir;
  FixtureDatabase db;
  db.dimensions = {
      {"AG", 3, "Age", "Âge"}, {"SX", 2, "Sex", "Sexe"}, {"ED", 4, "Schooling", "Scolarité"}};
  db.tables = {{"T1", 6, 0, {1, 2}, "Age by sex", "Âge selon le sexe"},
               {"T2", 8, 0, {3, 2}, "Schooling by sex", "Scolarité selon le sexe"}};
  WriteDefinitionFile(dir.path(), db);
  WriteDimensionDescriptorFiles(dir.path(), db);
  TestProgram t(dir.path() +
                "<Enter>"                              // the data path; its one database opens
                "<Enter><Down><Enter>"                 // Select a Table: the second
                "C"                                    // Select Characteristics
                "<Enter><Space><Space><Space><Enter>"  // Schooling, first on offer: items 1 to 3
                "<Enter><Ins><Enter>"                  // then Sex: both
                "<Enter>"                              // selection complete
                "<Esc><Esc>");                         // leave the program
  EXPECT_EQ(RunTbx(t.program, "LAN=E"), 0);
  EXPECT_TRUE(t.backend.finished());
  const std::string screen = ScreenText(t.screen());
  for (const char* line : {" Active table:                #2       Schooling by sex",
                           " Characteristics selected:    6"})
    EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
  EXPECT_EQ(t.program.selection.levelOrder, (std::vector<int16_t>{0, 1, 2}));
  EXPECT_EQ(t.program.selection.charItemsSelectedTotal, 5);
}

}  // namespace
}  // namespace tbx
