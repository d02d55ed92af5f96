// The Output to File menu and the runs it starts: start item, size limits, cancelling, the
// printer, the messages after a run (write failures included), and a whole run from the
// main menu that writes a DIF file and a code list.
#include "output/output_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/not_available.h"
#include "menus/main_menu.h"
#include "formats/selection_output.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "retrieval/data_file.h"
#include "retrieval/extraction.h"
#include "startup/startup.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/forwarding_backend.h"
#include "support/screen_expect.h"
#include "support/test_program.h"
#include "support/working_directory.h"

namespace tbx {
namespace {

constexpr int kAges = 3, kSexes = 2;

// Areas by code; by name Hamilton, Kingston, Toronto.
const std::vector<FixtureArea> kAreas = {
    {"3501", "Toronto", {}, {}}, {"3502", "Hamilton", {}, {}}, {"3503", "Kingston", {}, {}}};

// The value of cell k (1-based, age slowest) of area n: distinct, with a fraction and one
// cell not available.
double CellValue(int n, int k) {
  if (n == 2 && k == 4) return NA;
  return n * 100 + k + (k == 1 ? 0.5 : 0);
}

FixtureDatabase AgeBySex() {
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.codeWidthParts = {2, 4, 0};
  db.nameWidth = 12;
  db.areaCount = static_cast<int>(kAreas.size());
  db.widthCode = -4;  // single-precision cells in fixed blocks, one file per table
  db.dimensions = {{"AG", kAges, "Age", "Âge"}, {"SX", kSexes, "Sex", "Sexe"}};
  db.tables = {{"T1", kAges, 0, {1}, "Age", "Âge"},
               {"T2", kAges * kSexes, 0, {1, 2}, "Age by sex", "Âge selon le sexe"}};
  return db;
}

void WriteAgeBySexFiles(const TempDir& dir, const FixtureDatabase& db) {
  WriteDefinitionFile(dir.path(), db);
  WriteDimensionDescriptorFiles(dir.path(), db);
  WriteIndexedGeography(dir.path(), db, kAreas);
  std::string data;
  for (int n = 1; n <= db.areaCount; ++n) {
    std::vector<double> cells;
    for (int k = 1; k <= kAges * kSexes; ++k) cells.push_back(CellValue(n, k));
    data += AreaBlock(1, cells, -4);
  }
  WriteTextFile(dir.path(), "TST2.DAT", data);
}

// Answers are typed relative to the scratch directory, the current one.
class OutputMenuTest : public InTempDir {
 protected:
  void TearDown() override { unsetenv("TBX_LPT1"); }
  // Table 2 open, ages 1 and 2 by both sexes, areas 1 and 2 marked.
  void Select(Program& p) {
    const FixtureDatabase db = AgeBySex();
    WriteAgeBySexFiles(dir, db);
    OpenFixtureDatabase(p, dir, db, 2);
    MarkLevelItems(p, 1, {1, 2});
    MarkLevelItems(p, 2, {1, 2});
    MarkAreas(p, {1, 2});
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The prompt shown when F1 is pressed in it.
struct PromptWatch {
  std::vector<std::string> rows;
  explicit PromptWatch(Machine& m) {
    m.onHelp = [this](Machine& machine) { rows.push_back(RowText(machine.screen, 15)); };
  }
};

bool OffersPrinter(const std::string& row) {
  return row.find("(or * for printer)") != std::string::npos;
}

TEST_F(OutputMenuTest, StartsOnPrintImageThenOnTheFormatUsedLast) {
  // Enter takes the start item (Print Image, whose prompt offers the printer); W then
  // chooses the Lotus sheet (no printer); the menu reopens there.
  TestProgram t(
      "<Enter><F1><Esc>"
      "W<Esc>"
      "<Enter><F1><Esc>"
      "<Esc>");
  PromptWatch watch(t.machine());
  OutputMenu(t.program);
  ASSERT_EQ(watch.rows.size(), 2u);
  EXPECT_TRUE(OffersPrinter(watch.rows[0])) << watch.rows[0];
  EXPECT_FALSE(OffersPrinter(watch.rows[1])) << watch.rows[1];
  EXPECT_EQ(t.program.state.lastOutputFormat, kLotusFormat);
  EXPECT_EQ(t.program.state.messageLine, "") << "a cancelled prompt leaves no message";

  TestProgram again("<Enter><F1><Esc><Esc>");  // the next time: still the sheet
  again.program.state.lastOutputFormat = t.program.state.lastOutputFormat;
  PromptWatch second(again.machine());
  OutputMenu(again.program);
  ASSERT_EQ(second.rows.size(), 1u);
  EXPECT_FALSE(OffersPrinter(second.rows[0]));
}

TEST_F(OutputMenuTest, ASelectionTooLargeLeavesBeforeAnyNameIsAsked) {
  TestProgram t("C");  // a prompt would wait for keys the script does not have
  t.program.selection.charSelectedCount = 256;
  t.program.selection.geoSelectedCount = 1;
  OutputMenu(t.program);
  EXPECT_EQ(t.program.state.messageLine, "Selection exceeds maximum allowable size");
  EXPECT_EQ(t.program.state.lastOutputFormat, 0);
  EXPECT_TRUE(Files().empty());
}

TEST_F(OutputMenuTest, MappingAndSubsetFormatsAskForTheirFile) {
  TestProgram t("<Esc><Esc>*<Enter>");
  Select(t.program);
  const std::vector<std::string> before = Files();
  WriteSelection(t.program, kGraphFormat);
  EXPECT_EQ(t.program.state.messageLine, " ") << "the prompt given up";
  WriteSelection(t.program, kMapFormat);
  EXPECT_EQ(t.program.state.messageLine, " ");
  t.program.state.uiEnglish = false;
  WriteSelection(t.program, kSubsetFormat);
  EXPECT_EQ(t.program.state.messageLine, Cp437("L'imprimante ne peut être utilisée ici"));
  EXPECT_EQ(Files(), before);
}

// A name that cannot be opened (a folder that is not there, a file name longer than the
// system takes) is said under the menu that comes back, as the command line says it.
TEST_F(OutputMenuTest, ANameThatCannotBeOpenedIsSaidUnderTheMenu) {
  const struct {
    std::string answer;
    bool english;
    const char* shown;
  } cases[] = {
      {"nowhere/OUT", true, "                           Error opening output file"},
      {std::string(300, 'N'), true, "                           Error opening output file"},
      {"nowhere/OUT", false, "                         Erreur d'ouverture du fichier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    TestProgram t("D" + c.answer + "<Enter>");
    Select(t.program);
    t.program.state.uiEnglish = c.english;
    const std::vector<std::string> before = Files();
    EXPECT_THROW(OutputMenu(t.program), ScriptEnded) << "the menu waits again";
    EXPECT_TRUE(ScreenRowIs(t.screen(), 25, c.shown));
    EXPECT_EQ(Files(), before);
  }
}

// The screen the user sees once the keys are typed from the main menu, the selection made:
// the script ends with the last menu open.
const TextScreen& MenusAfter(TestProgram& t, bool english, std::function<void(Program&)> select) {
  t.program.state.uiEnglish = english;
  t.program.state.screenMode = 12;  // colours
  select(t.program);
  EXPECT_THROW(RunMainMenu(t.program), ScriptEnded);
  return t.screen();
}

// Both output menus keep the formats of the disc's time as they were, Print Image highlighted
// the first time; the formats of today are one last item, "Other formats...", whose menu
// stands just above it. No box reaches the status panel on rows 20 to 23.
TEST_F(OutputMenuTest, TheOutputMenusAndTheirOtherFormatsLeaveTheStatusPanelClear) {
  const std::vector<std::string> englishPanel = {
      " Active database:            TEST      Test database",
      " Active table:                #2       Age by sex", " Characteristics selected:    4",
      " Geographic areas selected:   2"};
  const std::vector<std::string> frenchPanel = {
      " Base de données active:     TEST      Test database",
      " Tableau actif:               #2       Age by sex", " Caractéristiques choisies:   4",
      " Lieux géographiques choisis: 2"};
  const struct {
    const char* what;
    bool english;
    const char* keys;
    int firstRow;
    std::vector<std::string> rows;
    int hotRow, hotCol, background;  // the hot letter of Other formats, or of its first format
  } cases[] = {
      {"Output to File",
       true,
       "<Right><Enter>",
       5,
       {"            └───────────┌─────╢Output to File╟──────┐",
        "                        │Return to Main Menu        │",
        "                        │D.I.F. file                │",
        "                        │Comma-Delimited file       │",
        "                        │.WKS file for 123          │",
        "                        │.LOC (Geographic code) only│",
        "                        │Print Image                │",
        "                        │.DBF file for DBase        │",
        "                        │Graphics via MAPVIEWER     │",
        "                        │Map via MAPVIEWER          │",
        "                        │Subset TBX database        │",
        "                        │Other formats...           │",
        "                        └───────────────────────────┘", "", ""},
       16,
       26,
       2},
      {"Sortie sur fichier",
       false,
       "<Right><Enter>",
       5,
       {"            └───────────┌───────────╢Sortie sur fichier╟────────────┐",
        "                        │Retour au menu principal                   │",
        "                        │Fichier D.I.F.                             │",
        "                        │Champs séparés par des virgules            │",
        "                        │Fichier .WKS pour 123                      │",
        "                        │.LIE (Code géographique standard) seulement│",
        "                        │Image prête-à-imprimer                     │",
        "                        │Fichier .DBF pour DBase                    │",
        "                        │Graphique via MAPVIEWER                    │",
        "                        │Carte géographique via MAPVIEWER           │",
        "                        │Base compatible avec TBX                   │",
        "                        │Autres formats...                          │",
        "                        └───────────────────────────────────────────┘", "", ""},
       16,
       26,
       2},
      {"Other formats of Output to File",
       true,
       "<Right><Enter>O",
       7,
       {"                        │D.I.F. file   ┌────╢Other formats╟────┐",
        "                        │Comma-Delimite│Return to previous menu│",
        "                        │.WKS file for │Excel workbook (.xlsx) │",
        "                        │.LOC (Geograph│Stata or SPSS file     │",
        "                        │Print Image   │SQLite database        │",
        "                        │.DBF file for │JSON-stat file         │",
        "                        │Graphics via M│Parquet file (.parquet)│",
        "                        │Map via MAPVIE│CSV for data tools     │",
        "                        │Subset TBX dat└───────────────────────┘",
        "                        │Other formats...           │"},
       9,
       41,
       2},
      {"Autres formats de Sortie sur fichier",
       false,
       "<Right><Enter>A",
       7,
       {"                        │Fichier D.I.F.┌─────╢Autres formats╟─────┐ │",
        "                        │Champs séparés│Retour au menu précédent  │ │",
        "                        │Fichier .WKS p│Classeur Excel (.xlsx)    │ │",
        "                        │.LIE (Code géo│Fichier Stata ou SPSS     │t│",
        "                        │Image prête-à-│Base de données SQLite    │ │",
        "                        │Fichier .DBF p│Fichier JSON-stat         │ │",
        "                        │Graphique via │Fichier Parquet (.parquet)│ │",
        "                        │Carte géograph│CSV pour outils de données│ │",
        "                        │Base compatibl└──────────────────────────┘ │",
        "                        │Autres formats...                          │"},
       9,
       50,
       2},
      {"Worksheet to File",
       true,
       "<Right>WW",
       10,
       {"              │Worksheet┌──╢Worksheet to File╟───┐                │",
        "              └─────────│Return to Worksheet Menu│────────────────┘",
        "                        │D.I.F. file             │",
        "                        │Comma-Delimited file    │",
        "                        │.WKS file for 123       │",
        "                        │.DBF file for DBase     │",
        "                        │Print Image             │",
        "                        │Map/Graph via Mapviewer │",
        "                        │Other formats...        │",
        "                        └────────────────────────┘"},
       18,
       26,
       5},
      {"Sortie sur fichier du tableur",
       false,
       "<Right>tf",
       10,
       {"              │Options -┌─────╢Sortie sur fichier╟──────┐                  │",
        "              └─────────│Retour au menu du tableur      │──────────────────┘",
        "                        │Fichier D.I.F.                 │",
        "                        │Champs séparés par des virgules│",
        "                        │Fichier .WKS pour 123          │",
        "                        │Fichier .DBF pour DBase        │",
        "                        │Image prêt-à-Imprimer          │",
        "                        │Carte/graph via Mapviewer      │",
        "                        │Autres formats...              │",
        "                        └───────────────────────────────┘"},
       18,
       26,
       5},
      {"Other formats of Worksheet to File",
       true,
       "<Right>WWO",
       9,
       {"              │Write worksheet to a Fil┌────╢Other formats╟────┐  │",
        "              │Worksheet┌──╢Worksheet t│Return to previous menu│  │",
        "              └─────────│Return to Work│Excel workbook (.xlsx) │──┘",
        "                        │D.I.F. file   │Stata or SPSS file     │",
        "                        │Comma-Delimite│SQLite database        │",
        "                        │.WKS file for │JSON-stat file         │",
        "                        │.DBF file for │Parquet file (.parquet)│",
        "                        │Print Image   │CSV for data tools     │",
        "                        │Map/Graph via └───────────────────────┘",
        "                        │Other formats...        │"},
       11,
       41,
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t(c.keys);
    const TextScreen& screen = MenusAfter(t, c.english, [this](Program& p) { Select(p); });
    EXPECT_TRUE(ScreenRowsAre(screen, c.firstRow, c.rows));
    EXPECT_TRUE(ScreenRowsAre(screen, 20, c.english ? englishPanel : frenchPanel));
    EXPECT_TRUE(AttrIs(screen, c.hotRow, c.hotCol, c.hotCol, {14, c.background}));
  }
  TestProgram first("<Right><Enter>");
  EXPECT_TRUE(
      AttrIs(MenusAfter(first, true, [this](Program& p) { Select(p); }), 11, 27, 52, {15, 0}))
      << "Print Image highlighted";
}

// A format of the Other formats menu is written as any other; both menus then open on their
// Other formats item and that menu on the format. Leaving it goes back to the menu that
// opened it, with nothing written.
TEST_F(OutputMenuTest, TheOtherFormatsMenuWritesItsFormatAndIsRememberedByBoth) {
  TestProgram t(
      "O<Esc>"  // opened and left: back on Other formats
      "<Enter>QOUT<Enter><Enter>"  // SQLite, in code order
      "<Esc>");
  Select(t.program);
  std::vector<std::string> files = Files();
  OutputMenu(t.program);
  EXPECT_TRUE(t.backend.finished());
  files.insert(files.begin(), "OUT.sqlite");
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(t.program.state.lastOutputFormat, kOtherFormatChosen);
  EXPECT_EQ(t.program.state.lastOtherFormat, 3);
  EXPECT_EQ(LastOutputItem(t.program.state, 10), 10);
  EXPECT_EQ(LastOutputItem(t.program.state, 7), 7);
  // the next time: Enter opens Other formats, whose Enter takes SQLite again
  TestProgram again("<Enter><Enter>");
  again.program.state = t.program.state;
  EXPECT_THROW(OutputMenu(again.program), ScriptEnded);
  const std::string prompt = RowText(again.screen(), 15);
  EXPECT_NE(prompt.find("Output file name: "), std::string::npos) << prompt;
  EXPECT_FALSE(OffersPrinter(prompt)) << "SQLite's prompt, which offers no printer";
}

TEST_F(OutputMenuTest, CompletionMessageRule) {
  const struct {
    const char* left;
    const char* shown;
  } cases[] = {{"", "    Output completed    "},
               {" ", ""},  // a cancelled prompt
               {"Error opening output file   ", "Error opening output file"}};
  for (const auto& c : cases) {
    ProgramState s;
    s.messageLine = c.left;
    SettleOutputMessage(s);
    EXPECT_EQ(s.messageLine, c.shown) << '"' << c.left << '"';
  }
  ProgramState s;
  s.uiEnglish = false;
  SettleOutputMessage(s);
  EXPECT_EQ(s.messageLine, Cp437("    Opération complétée    "));
}

TEST_F(OutputMenuTest, EscOnTheGeographicOrderLeavesNoFile) {
  TestProgram t("OUT<Enter><Esc>");
  Select(t.program);
  const std::vector<std::string> before = Files();
  WriteSelection(t.program, kCommaFormat);
  EXPECT_EQ(t.program.state.messageLine, " ");
  EXPECT_EQ(Files(), before) << "neither OUT.PRN nor OUT.TXT";
  EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
  EXPECT_FALSE(IsOpen(t.machine().files, kLabelFile));
}

// How a run ends, from what its writer did. A run that wrote areas leaves a valid file and
// puts it in place of the old one; one stopped before its first area, or that could not start,
// leaves the old files as they were. Read literally, every run that was not refused says
// "Output completed", over a file cut short or over zeros read past the data file's end.
TEST_F(OutputMenuTest, TheEndOfARunKeepsWhatItWroteAndSaysHowFarItWent) {
  DosFiles noDataFile;
  const std::string shortDataFile = ShortDataFile(noDataFile, 7).english;
  const struct {
    const char* what;
    bool completed;
    int32_t rowsWritten;
    int64_t cellsPastEnd;
    std::string writerMessage;
    std::string message;
    bool kept;
  } cases[] = {
      {"completed", true, 2, 0, "", "", true},
      {"interrupted", false, 1, 0, "", "Output interrupted: 1 of 2 areas written", true},
      {"stopped at once", false, 0, 0, "", " ", false},
      {"could not start", false, 0, 0, "Unable to open data file TS.DAT",
       "Unable to open data file TS.DAT", false},
      {"short data file", true, 2, 7, "", shortDataFile, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTextFile(dir.path(), "OUT.PRN", "old");
    WriteTextFile(dir.path(), "OUT.TXT", "old");
    TestProgram t("");
    ProgramState& s = t.program.state;
    DosFiles& files = t.machine().files;
    ASSERT_EQ(OpenReplacement(files, "OUT.PRN", kOutputFile, FileMode::Output), 0);
    ASSERT_EQ(OpenReplacement(files, "OUT.TXT", kLabelFile, FileMode::Output), 0);
    WriteText(files, kOutputFile, "new");
    WriteText(files, kLabelFile, "new");
    const Result<bool> written =
        c.writerMessage.empty()
            ? Result<bool>(c.completed)
            : Result<bool>(Error{ErrorCode::kCannotOpenFile, c.writerMessage, c.writerMessage});
    OutputRun run;
    run.rowsToWrite = 2;
    run.rowsWritten = c.rowsWritten;
    run.cellsPastEnd = c.cellsPastEnd;
    EXPECT_EQ(ShowRunEnd(t.program, run, written), c.kept);
    EXPECT_EQ(s.messageLine, c.message);
    EXPECT_FALSE(IsOpen(files, kOutputFile));
    EXPECT_FALSE(IsOpen(files, kLabelFile));
    EXPECT_EQ(ReadWholeFile("OUT.PRN"), c.kept ? "new" : "old");
    EXPECT_EQ(ReadWholeFile("OUT.TXT"), c.kept ? "new" : "old");
    EXPECT_EQ(Files(), (std::vector<std::string>{"OUT.PRN", "OUT.TXT"}));
  }
  TestProgram french("");
  french.program.state.uiEnglish = false;
  OutputRun run;
  run.rowsToWrite = 3;
  run.rowsWritten = 2;
  ShowRunEnd(french.program, run, false);
  EXPECT_EQ(french.program.state.messageLine, Cp437("Sortie interrompue: 2 de 3 lieux écrits"));
}

// A flat table whose list file is gone by the time of the run: its labels come out blank, the
// values are written all the same, and the message line says the list is missing.
TEST_F(OutputMenuTest, AFlatTableWithoutItsListIsWrittenAndSaysSo) {
  FixtureDatabase db = AgeBySex();
  db.dimensions.clear();
  db.tables = {{"T1", 2, 0, {}, "Flat", "Plat"}};
  WriteDefinitionFile(dir.path(), db);
  WriteIndexedGeography(dir.path(), db, kAreas);
  WriteDescriptorFiles(dir.path(), db, "TS", 2);
  std::string data;
  for (int n = 1; n <= db.areaCount; ++n) data += AreaBlock(1, {n * 1.0, n * 2.0}, -4);
  WriteTextFile(dir.path(), "TST1.DAT", data);
  TestProgram t("OUT<Enter><Enter>");
  OpenFixtureDatabase(t.program, dir, db);
  MarkCharacteristics(t.program, {1, 2});
  MarkAreas(t.program, {1, 2});
  std::filesystem::remove(dir.path() + "TS.EC");
  WriteSelection(t.program, kCommaFormat);
  EXPECT_EQ(t.program.state.messageLine, "SYST.ERR");
  EXPECT_NE(ReadWholeFile("OUT.PRN"), "");
}

// Esc during a whole run: before the first area (the DBF's measuring pass included) nothing is
// written and nothing said; after it, the areas written are kept and counted.
TEST_F(OutputMenuTest, EscDuringTheRunKeepsOnlyAreasWritten) {
  const struct {
    const char* what;
    int format;
    const char* file;
    const char* esc;    // after the order menu: the poll that sees it
    const char* shown;  // the settled message
  } cases[] = {
      {"DIF, at once", kDifFormat, "OUT.DIF", "<Interrupt>", ""},
      {"DIF, after one area", kDifFormat, "OUT.DIF", "<Interrupt 2>",
       "Output interrupted: 1 of 2 areas written"},
      {"DBF, measuring", kDbfFormat, "OUT.DBF", "<Interrupt 2>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTextFile(dir.path(), c.file, "old");
    TestProgram t(std::string("OUT<Enter>Y<Enter>") + c.esc);
    Select(t.program);
    const std::vector<std::string> before = Files();
    WriteSelection(t.program, c.format);
    SettleOutputMessage(t.program.state);
    EXPECT_EQ(t.program.state.messageLine, c.shown);
    EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
    EXPECT_EQ(Files(), before) << "no temporary file left, no label file made";
    const std::string written = ReadWholeFile(c.file);
    if (*c.shown == '\0') {
      EXPECT_EQ(written, "old");
      continue;
    }
    EXPECT_NE(written.find("3501"), std::string::npos) << written;
    EXPECT_EQ(written.find("3502"), std::string::npos) << written;
  }
}

// An Esc typed during a run stops it where the script says; the keys the script has after
// it, and an Esc after a run that was not stopped, are the menu's.
TEST_F(OutputMenuTest, AnInterruptStopsTheRunAndTheKeysAfterItReachTheMenu) {
  TestProgram t("DOUT<Enter><Enter><Interrupt 2>LAREAS<Enter>N<Esc>");
  Select(t.program);
  OutputMenu(t.program);
  EXPECT_TRUE(t.backend.finished());
  const std::string dif = ReadWholeFile("OUT.DIF");
  EXPECT_NE(dif.find("3501"), std::string::npos) << dif;
  EXPECT_EQ(dif.find("3502"), std::string::npos) << dif;
  EXPECT_EQ(ReadWholeFile("AREAS.LOC"), "3502\r\n3501\r\n");
}

TEST_F(OutputMenuTest, CommaOutputToThePrinterKeepsItsLabelsInTxt) {
  setenv("TBX_LPT1", ("cat > " + dir.path() + "PRINTED").c_str(), 1);
  TestProgram t("*<Enter><Enter>");
  Select(t.program);
  WriteSelection(t.program, kCommaFormat);
  EXPECT_EQ(t.program.state.messageLine, "");
  EXPECT_TRUE(ReadWholeFile("PRINTED").starts_with(" \r\n")) << ReadWholeFile("PRINTED");
  EXPECT_NE(ReadWholeFile("PRINTED").find("3502"), std::string::npos) << ReadWholeFile("PRINTED");
  EXPECT_TRUE(ReadWholeFile("TXT").starts_with(FixtureItemText("TSAG", 1, true)));
}

TEST_F(OutputMenuTest, ThePrinterIsRefusedForDbfAndNothingIsWritten) {
  TestProgram t("*<Enter>");
  Select(t.program);
  const std::vector<std::string> before = Files();
  WriteSelection(t.program, kDbfFormat);
  EXPECT_EQ(t.program.state.messageLine, "PRINTER is not a valid file name here");
  EXPECT_EQ(Files(), before);
}

// The binary writers patch their headers in place once the records are in: the file must be
// open for binary writing, not only for output.
TEST_F(OutputMenuTest, BinaryFormatsWriteTheirReopenedFile) {
  const struct {
    int format;
    const char* file;
    const char* labels;
  } cases[] = {{kLotusFormat, "SHEET.WK1", nullptr}, {kDbfFormat, "SHEET.DBF", "SHEET.TXT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TestProgram t("SHEET<Enter><Enter>");
    Select(t.program);
    WriteSelection(t.program, c.format);
    EXPECT_EQ(t.program.state.messageLine, "");
    EXPECT_GT(std::filesystem::file_size(c.file), 0u);
    if (c.labels) {
      EXPECT_TRUE(ReadWholeFile(c.labels).starts_with(FixtureItemText("TSAG", 1, true)));
    }
  }
}

// Read literally, the run closes its files without looking and says "Output completed"
// over a file that a full disk cut short, or over labels that were never written.
TEST_F(OutputMenuTest, AWriteFailureIsNotReportedAsCompleted) {
  const struct {
    const char* what;
    int format;
    const char* answer;
    const char* full;  // the name that leads to a full device
  } cases[] = {{"the output file", kDifFormat, "FULL", "FULL.DIF"},
               {"the label file", kCommaFormat, "OUT", "OUT.TXT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(c.full);
    std::filesystem::create_symlink("/dev/full", c.full);
    TestProgram t(std::string(c.answer) + "<Enter><Enter>");
    Select(t.program);
    WriteSelection(t.program, c.format);
    EXPECT_EQ(t.program.state.messageLine, "Error writing output file");
    EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
    EXPECT_FALSE(IsOpen(t.machine().files, kLabelFile));
    std::filesystem::remove(c.full);
  }
  TestProgram french("FULL<Enter><Enter>");
  std::filesystem::create_symlink("/dev/full", "FULL.DIF");
  Select(french.program);
  french.program.state.uiEnglish = false;
  WriteSelection(french.program, kDifFormat);
  EXPECT_EQ(french.program.state.messageLine, Cp437("Erreur d'écriture du fichier"));
}

// A print command that fails is the printer that could not be opened, whenever the failure
// shows: read literally, only a missing command is caught and a failed print "completes".
TEST_F(OutputMenuTest, AFailingPrintCommandIsAnOpenError) {
  setenv("TBX_LPT1", "false", 1);
  TestProgram t("*<Enter><Enter>");
  Select(t.program);
  WriteSelection(t.program, kDifFormat);
  EXPECT_EQ(t.program.state.messageLine, "Error opening output file");
  EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
}

// What the DIF file of the selection holds, from the fixture's own description: ages 1 and
// 2 by both sexes, areas 3501 and 3502 in code order.
std::vector<std::string> ExpectedDif() {
  std::vector<std::string> lines = {
      "TABLE", "0,1", "\"Age by sex\"", "VECTORS", "0,5", "\"\"", "TUPLES",   "0,3", "\"\"",
      "DATA",  "0,0", "\"\"",           "-1,0",    "BOT", "1,0",  "\"Geos:\""};
  for (int a = 1; a <= 2; ++a)
    for (int s = 1; s <= kSexes; ++s) {
      lines.push_back("1,0");
      lines.push_back("\"" + FixtureItemText("TSAG", a, true) + Cp437(" ∙ ") +
                      FixtureItemText("TSSX", s, true) + "\"");
    }
  for (int n = 1; n <= 2; ++n) {
    for (const char* line : {"-1,0", "BOT", "1,0"}) lines.push_back(line);
    lines.push_back("\"" + kAreas[n - 1].code + "  \"");  // the whole code field of 6
    for (int a = 1; a <= 2; ++a)
      for (int s = 1; s <= kSexes; ++s) {
        const double value = CellValue(n, (a - 1) * kSexes + s);
        if (value == NA) {
          lines.push_back("0,0");
          lines.push_back("NA");
          continue;
        }
        std::ostringstream number;
        number << value;
        lines.push_back("0," + number.str());
        lines.push_back("V");
      }
  }
  lines.push_back("-1,0");
  lines.push_back("EOD");
  return lines;
}

std::string JoinedCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST_F(OutputMenuTest, AWholeRunWritesADifFileAndACodeList) {
  const FixtureDatabase db = AgeBySex();
  WriteAgeBySexFiles(dir, db);
  WriteTextFile(dir.path(), "CODES.TXT", "3501\r\n3502\r\n");
  TestProgram t("e" + dir.path() +
                "<Enter>"                       // language, then the data path: one database
                "T<Down><Enter>"                // Select a Table: the second
                "C"                             // Select Characteristics
                "<Enter><Space><Space><Enter>"  // Age: items 1 and 2
                "<Enter><Ins><Enter>"           // Sex: both
                "<Enter>"                       // selection complete
                "G<F5>" +
                dir.path() +
                "CODES.TXT<Enter>"  // two areas from a file of codes
                "<Enter>"           // back to the menus: Retrieval opens
                "F"                 // Output selected data to File
                "D"
                "OUT<Enter>"
                "<Enter>"  // DIF, in code order
                "L"
                "AREAS<Enter>"
                "N"             // the code list, in name order
                "<Esc>"         // back to the main menu
                "<Esc><Esc>");  // leave the program
  EXPECT_EQ(RunTbx(t.program, ""), 0);
  EXPECT_TRUE(t.backend.finished());
  EXPECT_EQ(ReadWholeFile("OUT.DIF"), JoinedCrLf(ExpectedDif()));
  EXPECT_EQ(ReadWholeFile("AREAS.LOC"), "3502\r\n3501\r\n") << "Hamilton before Toronto";
  EXPECT_EQ(t.program.state.lastOutputFormat, kCodeListFormat);
}

}  // namespace
}  // namespace tbx
