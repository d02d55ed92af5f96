// Marks by the table's own words: a dimension by its code, items by their texts, patterns,
// first and last, and areas by the hierarchy, each giving the file of the positional marks it
// stands for, on the demo data.
#include <gtest/gtest.h>

#include <string>

#include "cli/exit_codes.h"
#include "cli_fixture.h"

namespace tbx {
namespace {

const std::string kDemo = std::string(TBX_SOURCE_DIR) + "/data/demo";

struct MarksCase {
  const char* database;
  const char* words;      // --chars and --areas in the table's words
  const char* positions;  // the same selection by numbers and codes
};

TEST(CliMarks, WordsGiveTheFilesOfThePositionsTheyStandFor) {
  const MarksCase cases[] = {
      {"GAP", "--chars 'YR:11;IND:2' --areas all", "--chars '1:11;2:2' --areas all"},
      {"GAP", "--chars 'yr:\"2005\";ind:\" Life expectancy at birth (years) \"' --areas all",
       "--chars '1:11;2:2' --areas all"},
      {"GAP", "--chars 'YR:last;IND:first' --areas all", "--chars '1:11;2:1' --areas all"},
      {"GAP", "--chars 'YR:first-3,last;IND:*' --areas all", "--chars '1:1-3,11;2:*' --areas all"},
      {"GAP", "--chars 'YR:\"19?5\";IND:*EXPECTANCY*' --areas all",
       "--chars '1:1,3,5,7,9;2:2' --areas all"},
      {"GAP", "--chars 'IND:fertility*;YR:\"2000\",\"2005\"' --areas all",
       "--chars '2:3;1:10,11' --areas all"},
      // an item whose text holds a comma, in quotes
      {"INC", "--chars 'GRP:\"$10,000 to $14,999\",\"less than*\"' --areas all",
       "--chars '1:2,3' --areas all"},
      // areas by the hierarchy, the level by its label in either language or its number
      {"INC", "--chars all --areas 'within:Northeast'", "--chars all --areas @DEMO/NE.LST"},
      {"INC", "--chars all --areas 'within:Région:\"northeast\",within:1:West'",
       "--chars all --areas @DEMO/NE.LST,@DEMO/WE.LST"},
      {"ZIP", "--chars all --areas 'within:\"Delaware\"'", "--chars all --areas @DEMO/ZIPDE.LST"},
      {"ZIP", "--chars all --areas 'within:State:Rhode*'", "--chars all --areas @DEMO/ZIPRI.LST"},
      {"ZIP", "--chars all --areas 'within:County:\"Kent, DE\"'",
       "--chars all --areas 19901,19902,19903,19904,19905,19934,19936,19938,19943,19946,19952,"
       "19953,19954,19955,19961,19962,19964,19977,19979,19980"},
  };
  for (const MarksCase& c : cases) {
    SCOPED_TRACE(std::string(c.database) + " " + c.words);
    TempDir words, positions;
    const std::string run =
        "export --data '" + kDemo + "' --db " + c.database + " --table 1 --format csv --out OUT ";
    const CliRun byWords = RunCli(words.path(), run + c.words);
    ASSERT_EQ(byWords.status, kExitOk) << byWords.err;
    std::string numbered = c.positions;
    for (size_t at; (at = numbered.find("DEMO/")) != std::string::npos;)
      numbered.replace(at, 4, kDemo);
    const CliRun byPositions = RunCli(positions.path(), run + numbered);
    ASSERT_EQ(byPositions.status, kExitOk) << byPositions.err;
    const std::string file = ReadWholeFile(words.path() + "OUT.csv");
    EXPECT_NE(file.find("\r\n"), file.rfind("\r\n")) << "a row of values under the header";
    EXPECT_EQ(file, ReadWholeFile(positions.path() + "OUT.csv"));
  }
}

// A word that names nothing is refused with the five items, areas or larger areas nearest it,
// in the interface language.
TEST(CliMarks, AWordThatNamesNothingListsTheNearest) {
  const struct {
    const char* arguments;
    const char* err;
  } cases[] = {
      {"--db GAP --chars 'YR:\"2006\"' --areas all",
       "No such characteristic: YR:\"2006\" (dimension 1 has no item \"2006\"; the nearest: "
       "\"2000\", \"2005\", \"1955\", \"1960\", \"1965\")"},
      {"--db GAP --chars 'YR:2005' --areas all",
       "No such characteristic: YR:2005 (dimension 1 has items 1 to 11; in quotes, \"2005\" names "
       "item 11 by its text)"},
      {"--db GAP --chars 'AN:1' --areas all",
       "No such characteristic: AN:1 (the table's dimensions are 1 YR, 2 IND)"},
      {"--db GAP --lang fr --chars all --areas AFG,Frnace",
       "Lieu géographique inconnu: Frnace (les plus proches: \"France\", \"FRA\", \"Greece\", "
       "\"BRA\", \"FIN\")"},
      {"--db ZIP --chars all --areas within:Delawre",
       "No area lies within Delawre (the nearest: \"Delaware\", \"Maine\", \"Delaware, NY\", "
       "\"Delaware, PA\", \"Delaware, OH\")"},
      {"--db ZIP --chars all --areas within:Town:Delaware",
       "No such level of the hierarchy: Town (its levels are 1 State/État, 2 County/Comté)"},
      {"--db GAP --chars all --areas within:Mars",
       "No area lies within Mars (the nearest: \"America\", \"South Asia\", "
       "\"Sub-Saharan Africa\", \"East Asia & Pacific\", \"Europe & Central Asia\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempDir out;
    const CliRun r = RunCli(out.path(), "export --data '" + kDemo + "' --table 1 --format csv " +
                                            "--out OUT " + c.arguments);
    EXPECT_EQ(r.status, kExitUnknownItem);
    EXPECT_EQ(r.err, "tbx: " + std::string(c.err) + "\n");
    EXPECT_TRUE(FolderFiles(out.path()).empty());
  }
}

}  // namespace
}  // namespace tbx
