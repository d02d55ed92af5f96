// F1 on every menu and prompt of a whole run, in both languages: each shows its own topic of
// the help file the build compiles, and every topic of the file belongs to some screen.
#include "ui/help_topics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "cli/cli_fixture.h"
#include "machine/cp437.h"
#include "host/screen_dump.h"
#include "startup/startup.h"
#include "support/working_directory.h"
#include "ui/help_source.h"

namespace tbx {
namespace {

// Where a case starts: the folder of its database, and whether TBX was started by MAPVIEWER
// (a language switch, which offers Chart/Map and takes the areas from a file of codes).
// (Product: the cells' database with a product description, a page shown before the first menu.)
enum class Start { Cells, Flat, FromMapviewer, Product };

struct WalkCase {
  int16_t topic;
  Start start;
  std::string english;  // the keys from the first menu to the F1 that asks for help
  std::string french;   // "" when the same keys reach the French screen
};

// The databases of the walk, each in a folder of its own: an indexed geography with two
// dimensions, and a flat table over a text geography. The run's own files (the help file, a
// file of codes, an earlier output) are in the current directory.
class HelpTopicsTest : public InTempDir {
 protected:
  TempDir cells, flat, product;
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(TBX_BINARY).parent_path() / "TBX.HLP",
                               dir.path() + "TBX.HLP");
    WriteCliDatabase(cells);
    WriteFlatCliDatabase(flat);
    WriteCliDatabase(product);
    WriteTextFile(product.path(), "PRODUCT.E", "A product\r\n");
    WriteTextFile(product.path(), "PRODUCT.F", "Un produit\r\n");
    WriteTextFile(dir.path(), "CODES.TXT", "3501\r\n");
    WriteTextFile(dir.path(), "OUT.DIF", "an earlier output");
  }
  std::string ScreenAfter(const WalkCase& c, bool english) const;
};

// The selection of every cell and every area, after which the Retrieval menu opens.
const std::string kSelection = "C<Enter><Ins><Enter><Enter><Ins><Enter><Enter>G*<Enter><Enter>";
const std::string kSelectionFr = "c<Enter><Ins><Enter><Enter><Ins><Enter><Enter>g*<Enter><Enter>";

std::vector<WalkCase> Walk() {
  using namespace help;
  const std::string s = kSelection, f = kSelectionFr;
  return {
      {kSelectionMenu, Start::Cells, "<F1>", ""},
      {kRetrievalMenu, Start::Cells, "<Right><F1>", ""},
      {kExitMenu, Start::Cells, "<Right><Right><F1>", ""},
      {kConfigurationMenu, Start::Cells, "<Left><F1>", ""},
      {kDataPath, Start::Cells, "<Left><Enter><F1>", ""},
      {kPrinterPort, Start::Cells, "<Left><Down><Enter><F1>", ""},
      {kTextLanguage, Start::Cells, "<Left><Down><Down><Enter><F1>", ""},
      {kDatabaseList, Start::Cells, "D<F1>", "b<F1>"},
      {kTableList, Start::Cells, "T<F1>", "s<F1>"},
      {kDimensionMenu, Start::Cells, "C<F1>", "c<F1>"},
      {kDimensionMenu, Start::Cells, "C<Enter><F1>", "c<Enter><F1>"},  // a level's items
      {kCharacteristicList, Start::Flat, "C<F1>", "c<F1>"},
      {kGeographyList, Start::Flat, "G<F1>", "g<F1>"},
      {kIndexedGeography, Start::Cells, "G<F1>", "g<F1>"},
      {kCodeFileName, Start::Cells, "G<F5><F1>", "g<F5><F1>"},
      {kOutputMenu, Start::Cells, s + "<Enter><F1>", f + "<Enter><F1>"},
      {kOutputFileName, Start::Cells, s + "<Enter>D<F1>", f + "<Enter>D<F1>"},
      {kGeographicOrder, Start::Cells, s + "<Enter>DNEW<Enter><F1>", f + "<Enter>DNEW<Enter><F1>"},
      {kReplaceFile, Start::Cells, s + "<Enter>DOUT<Enter><F1>", f + "<Enter>DOUT<Enter><F1>"},
      {kOtherFormats, Start::Cells, s + "<Enter>O<F1>", f + "<Enter>A<F1>"},
      {kStatisticsPackage, Start::Cells, s + "<Enter>OS<F1>", f + "<Enter>AS<F1>"},
      {kCsvLayout, Start::Cells, s + "<Enter>OC<F1>", f + "<Enter>AC<F1>"},
      {kMapFileName, Start::Cells, s + "<Enter>MNEW<Enter><F1>", f + "<Enter>CNEW<Enter><F1>"},
      {kChartMapMenu, Start::FromMapviewer,
       "C<Enter><Ins><Enter><Enter><Ins><Enter><Enter>GCODES.TXT<Enter><Enter>C<F1>",
       "c<Enter><Ins><Enter><Enter><Ins><Enter><Enter>gCODES.TXT<Enter><Enter>g<F1>"},
      {kWorksheetMenu, Start::Cells, s + "W<F1>", f + "t<F1>"},
      {kEraseWorksheet, Start::Cells, s + "W<Esc><F1>", f + "t<Esc><F1>"},
      {kManipulationMenu, Start::Cells, s + "WM<F1>", f + "tM<F1>"},
      {kCharacteristicManipulation, Start::Cells, s + "WMC<F1>", f + "tMc<F1>"},
      {kComputedDescription, Start::Cells, s + "WMC<Ins>#1<Enter><F1>",
       f + "tMc<Ins>#1<Enter><F1>"},
      {kGeographyManipulation, Start::Cells, s + "WMG<F1>", f + "tMg<F1>"},
      {kGlobalOperations, Start::Cells, s + "WMO<F1>", f + "tMO<F1>"},
      {kReplacementValue, Start::Cells, s + "WMON<F1>", f + "tMON<F1>"},
      {kWorksheetOptions, Start::Cells, s + "WO<F1>", f + "tO<F1>"},
      {kDecimals, Start::Cells, s + "WOD<F1>", f + "tON<F1>"},
      {kColumnWidth, Start::Cells, s + "WOC<F1>", f + "tOc<F1>"},
      {kStubWidth, Start::Cells, s + "WOS<F1>", f + "tOt<F1>"},
      {kOrientation, Start::Cells, s + "WD<F1>", f + "tA<F1>"},
      {kWorksheetDisplay, Start::Cells, s + "WD<Enter><F1>", f + "tA<Enter><F1>"},
      {kWorksheetToFile, Start::Cells, s + "WW<F1>", f + "tf<F1>"},
      {kOtherFormats, Start::Cells, s + "WWO<F1>", f + "tfA<F1>"},
      {kMultipleCharacteristics, Start::Cells, s + "WW/<F1>", f + "tf/<F1>"},
      {kMultipleCharacteristics, Start::Cells, s + "WW/S<F1>", f + "tf/C<F1>"},  // the marks
      {kDisplayType, Start::Cells, s + "WW/A<F1>", f + "tf/A<F1>"},
      {kProductInformation, Start::Product, "<Space><Right><Right>P<F1>",
       "<Space><Right><Right>I<F1>"},
  };
}

// The keys of a whole run: the language (unless a switch gave it), the data path, then the
// case's own.
std::string RunKeys(const WalkCase& c, const std::string& folder, bool english) {
  const std::string language = c.start == Start::FromMapviewer ? "" : english ? "e" : "f";
  const std::string own = english || c.french.empty() ? c.english : c.french;
  return language + folder + "<Enter>" + own;
}

std::string HelpTopicsTest::ScreenAfter(const WalkCase& c, bool english) const {
  const TempDir& data = c.start == Start::Flat ? flat : c.start == Start::Product ? product : cells;
  TestProgram t(RunKeys(c, data.path(), english));
  const char* tail = c.start != Start::FromMapviewer ? "" : english ? "LAN=E" : "LAN=F";
  EXPECT_THROW(RunTbx(t.program, tail), ScriptEnded);
  return ScreenText(t.screen());
}

TEST_F(HelpTopicsTest, EveryMenuAndPromptShowsItsOwnTopic) {
  const HelpSources sources = ReadHelpSources(std::string(TBX_SOURCE_DIR) + "/data/help");
  ASSERT_TRUE(sources.errors.empty());
  std::set<int> walked;
  for (const WalkCase& c : Walk()) {
    walked.insert(c.topic);
    const HelpTopic& topic = sources.topics[c.topic - 1];
    for (bool english : {true, false}) {
      const std::string title = english ? topic.titleEnglish : topic.titleFrench;
      SCOPED_TRACE(Cp437ToUtf8(title) + " from " +
                   (english || c.french.empty() ? c.english : c.french));
      const std::string screen = ScreenAfter(c, english);
      EXPECT_NE(screen.find("┤" + Cp437ToUtf8(title) + "├"), std::string::npos) << screen;
    }
  }
  for (int k = 1; k <= kHelpTopicCount; ++k) EXPECT_TRUE(walked.count(k)) << "topic " << k;
}

}  // namespace
}  // namespace tbx
