// tbx export: the same files as the menus write for the same selection, the area entries
// marking what the area list marks, and every failure with its code and no file left.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/selection_marks.h"
#include "cli_fixture.h"
#include "selection/geography_selection.h"
#include "startup/startup.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"

namespace tbx {
namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Ages 1 and 3, both sexes; the areas beginning with 35 but those beginning with 3502.
const std::string kMenuSelection =
    "C<Enter><Space><Down><Space><Enter>"  // Age: items 1 and 3
    "<Enter><Ins><Enter><Enter>"           // Sex: both; selection complete
    "G35*<Enter>-3502<Enter><Enter>";      // areas
const std::string kCliSelection = "--db test --table 1 --chars '1:1,3;2:*' --areas '35*,-3502'";

// Each format from the command line and from the output menu, over the same selection: the
// same files, byte for byte.
TEST(CliExport, EveryFormatWritesTheFilesTheMenusWrite) {
  const struct {
    const char* format;
    const char* menuKeys;  // from the output menu's letter; "@" stands for the output folder
    const char* arguments;
    const char* language = "e";  // the answer to the language prompt
    const char* encoding = "";   // TBX_ENCODING for the menus' run
  } cases[] = {
      {"dif", "D@OUT.DIF<Enter><Enter>", "--out OUT.DIF"},
      {"csv", "C@OUT.PRN<Enter><Enter>", "--out OUT"},
      {"csv", "C@OUT.PRN<Enter>N", "--out OUT.PRN --order name"},
      {"wk1", "W@OUT.WK1<Enter><Enter>", "--out OUT"},
      {"wks", "W@OUT.WKS<Enter>N", "--out OUT.WKS --order name"},
      {"loc", "L@OUT.LOC<Enter><Enter>", "--out OUT.LOC"},
      {"prn", "P@OUT.PRN<Enter>N", "--out OUT.PRN --order name"},
      {"dbf", "B@OUT.DBF<Enter><Enter>", "--out OUT"},
      {"graph", "G@OUT.DAT<Enter>", "--out OUT.DAT"},
      {"map", "M@OUT.DAT<Enter>CANADA<Enter>", "--out OUT.DAT --map-file CANADA"},
      {"subset", "X@SUB<Enter>", "--out SUB"},
      {"xlsx", "OE@OUT.XLSX<Enter><Enter>", "--out OUT"},
      {"dta", "OSS@OUT.DTA<Enter><Enter>", "--out OUT"},
      {"sav", "OSP@OUT.SAV<Enter>N", "--out OUT.SAV --order name"},
      {"sqlite", "OQ@OUT.SQLITE<Enter><Enter>", "--out OUT"},
      {"jsonstat", "OJ@OUT.JSON<Enter><Enter>", "--out OUT.JSON"},
      // in French, the texts and the extension of the code list with it
      {"csv", "v@OUT.PRN<Enter><Enter>", "--out OUT --lang fr", "f"},
      {"loc", "L@OUT<Enter><Enter>", "--out OUT --lang fr", "f"},
      // the text outputs in UTF-8
      {"csv", "C@OUT.PRN<Enter><Enter>", "--out OUT --encoding utf-8", "e", "utf-8"},
      {"prn", "P@OUT.PRN<Enter><Enter>", "--out OUT --encoding utf-8", "e", "utf-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.arguments);
    // Both runs over one database, each into a folder of its own: what each folder holds.
    auto runBoth = [&c] {
      TempDir data, menuOut, cliOut;
      std::string keys = c.menuKeys;
      keys.replace(keys.find('@'), 1, menuOut.path());
      TestProgram t(c.language + data.path() + "<Enter>" + kMenuSelection + "<Enter>" + keys +
                    kRunEscapeLooks + "<Esc><Esc><Esc>");
      WriteCliDatabase(data);
      ::setenv("TBX_ENCODING", c.encoding, 1);
      EXPECT_EQ(RunTbx(t.program, ""), 0);
      ::unsetenv("TBX_ENCODING");
      const CliRun r =
          RunCli(cliOut.path(), "export --data '" + data.path() + "' " + kCliSelection +
                                    " --format " + c.format + " " + c.arguments);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      return std::pair{FolderFiles(cliOut.path()), FolderFiles(menuOut.path())};
    };
    auto [written, menus] = runBoth();
    // The workbook, Stata and SPSS files hold the time they were written, to the second: two
    // runs that straddle a change of the clock's second are taken again.
    if (written != menus && std::string_view("xlsx dta sav").find(c.format) != std::string::npos)
      std::tie(written, menus) = runBoth();
    ASSERT_FALSE(written.empty());
    EXPECT_FALSE(written.begin()->second.empty());
    EXPECT_EQ(written, menus);
  }
}

// A flat table over a text-form geography: both lists are the pick list, which the command
// line fills as Ins fills it, the list's own measure of its lines kept for the print image.
TEST(CliExport, AFlatTableOverATextGeographyWritesWhatTheMenusWrite) {
  TempDir data;
  const FixtureDatabase db = WriteFlatCliDatabase(data);
  for (const char* format : {"csv", "prn"}) {
    SCOPED_TRACE(format);
    TempDir menuOut, cliOut;
    const std::string letter = std::string(format) == "csv" ? "C" : "P";
    TestProgram t("e" + data.path() + "<Enter>C<Ins><Enter>G<Ins><Enter><Enter>" + letter +
                  menuOut.path() + "OUT.PRN<Enter><Enter><Wait 1ms><Wait 1ms><Esc><Esc><Esc>");
    EXPECT_EQ(RunTbx(t.program, ""), 0);
    const CliRun r = RunCli(cliOut.path(), "export --data '" + data.path() +
                                               "' --db test --table 1 --chars all --areas all "
                                               "--format " +
                                               format + " --out OUT.PRN");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_NE(ReadWholeFile(cliOut.path() + "OUT.PRN"), "");
    EXPECT_EQ(FolderFiles(cliOut.path()), FolderFiles(menuOut.path()));
  }
  TestProgram cli("");
  OpenFixtureDatabase(cli.program, data, db, 1);
  EXPECT_EQ(MarkAreas(cli.program, "1000*").code, kExitUnknownItem)
      << "the text form takes all only";
}

// Each form of entry marks the areas the indexed list marks for the same typing; a code alone
// marks its area as a line of a file of codes does.
TEST(CliExport, AreaEntriesMarkWhatTheAreaListMarks) {
  TempDir data;
  WriteTextFile(data.path(), "CODES.TXT", "3501\r\n-3502\r\n350201\r\n");
  WriteTextFile(data.path(), "TWO.TXT", "3501\r\n3601\r\n");
  const struct {
    std::string marks;
    std::string screenKeys;
    int32_t marked;
  } cases[] = {{"35*", "35*<Enter>", 5},
               {"35*,-3502", "35*<Enter>-3502<Enter>", 3},
               {"35??01", "35??01<Enter>", 2},
               {"tor*", "tor*<Enter>", 2},
               {"all", "*<Enter>", 6},
               {"all,-*", "*<Enter>-*<Enter>-*<Enter>", 0},
               {"@" + data.path() + "CODES.TXT", "<F5>" + data.path() + "CODES.TXT<Enter>", 2},
               {"3501,3601", "<F5>" + data.path() + "TWO.TXT<Enter>", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marks);
    TestProgram screen(c.screenKeys + "<Enter>");
    WriteCliDatabase(screen.program, data);
    SelectAreas(screen.program);
    TestProgram cli("");
    WriteCliDatabase(cli.program, data);
    const CliStatus status = MarkAreas(cli.program, c.marks);
    EXPECT_EQ(status.code, c.marked > 0 ? kExitOk : kExitUnknownItem) << status.message;
    EXPECT_EQ(screen.program.state.geoSelectedCount, c.marked);
    EXPECT_EQ(cli.program.state.geoSelectedCount, c.marked);
    EXPECT_EQ(cli.program.selection.areaMarks, screen.program.selection.areaMarks);
  }
}

TEST(CliExport, CharacteristicMarksTakeTheirItemsInTheirOrder) {
  TempDir data;
  const struct {
    const char* marks;
    int32_t cells;
    std::vector<int16_t> levelOrder;
  } cases[] = {{"all", 6, {0, 0, 0}},
               {"1:2", 2, {0, 1, 0}},  // sex, not named, takes both items
               {"2:*;1:1-2", 4, {0, 2, 1}},
               {"1:1,3;2:2", 2, {0, 1, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marks);
    TestProgram t("");
    WriteCliDatabase(t.program, data);
    ASSERT_TRUE(MarkCharacteristics(t.program, c.marks).ok());
    EXPECT_EQ(t.program.state.charSelectedCount, c.cells);
    EXPECT_EQ(t.program.selection.levelOrder, c.levelOrder);
  }
  for (const char* wrong : {"1:4", "3:1", "1:0", "1:2-1", "1:x", "1", "1:1;1:2"}) {
    TestProgram t("");
    WriteCliDatabase(t.program, data);
    EXPECT_EQ(MarkCharacteristics(t.program, wrong).code, kExitUnknownItem) << wrong;
  }
}

// Each failure: its exit code, one line on standard error, and no file left behind, an
// existing file of the name kept as it was.
TEST(CliExport, EveryFailureHasItsCodeAndLeavesNoFile) {
  TempDir data, out, full, damaged;
  WriteCliDatabase(data);
  WriteCliDatabase(damaged);
  std::filesystem::resize_file(damaged.path() + "TS.LOC", 5);
  std::filesystem::create_symlink("/dev/full", full.path() + "OUT.DIF");  // a disk full
  const std::string demo = std::string(TBX_SOURCE_DIR) + "/data/demo";
  const std::string base = "export --data '" + data.path() + "' --format dif --out OUT.DIF ";
  const std::string map = "export --data '" + data.path() +
                          "' --db test --table 1 --chars all --areas all --format map "
                          "--out OUT.DAT --map-file ";
  const struct {
    std::string arguments;
    int code;
    std::string message;
  } cases[] = {
      {base + "--db none --table 1 --chars all --areas all", kExitUnknownDatabase,
       "No such database: none"},
      {base + "--db test --table T9 --chars all --areas all", kExitUnknownTable,
       "No such table: T9"},
      {base + "--db test --table 1 --chars 1:4 --areas all", kExitUnknownItem,
       "No such characteristic: 1:4"},
      {base + "--db test --table 1 --chars all --areas 9999", kExitUnknownItem,
       "No such area: 9999"},
      {base + "--db test --table 1 --chars all --areas @MISSING.TXT", kExitOpenError,
       "Cannot open MISSING.TXT"},
      {"export --data '" + demo +
           "' --db pop --table 1 --chars all --areas all --format csv "
           "--out OUT.DIF",
       kExitSizeLimit, "Selection exceeds maximum allowable size"},
      {base + "--db test --table 1 --chars all --areas all --out NOFOLDER/OUT.DIF", kExitOpenError,
       "Error opening output file: NOFOLDER/OUT.DIF"},
      {base + "--db test --table 1 --chars all --areas all --out '" + full.path() + "OUT.DIF'",
       kExitWriteError, "Error writing output file"},
      {"export --data '" + data.path() +
           "' --db test --table 1 --chars all --areas all --format wks --out OUT.WK1",
       kExitUsage, "The file name's extension must be .WKS"},
      {"export --data '" + damaged.path() +
           "' --db test --table 1 --chars all --areas all --format dif --out OUT.DIF",
       kExitFatal, "Geography file TS.LOC is damaged"},
      {base + "--db test --table 1 --chars all", kExitUsage, "--areas is needed"},
      // the map data's line of the map file's name holds it whole or not at all
      {map + "'A\"B'", kExitUsage, "--map-file takes no quote or control character"},
      {map + "'A\nB'", kExitUsage, "--map-file takes no quote or control character"},
      {base + "--db test --table 1 --chars all --areas all --format gif", kExitUsage,
       "unknown format gif"},
      {"export --data '" + out.path() +
           "' --db test --table 1 --chars all --areas all "
           "--format dif --out OUT.DIF",
       kExitOpenError, "No data on specified path"},
  };
  WriteTextFile(out.path(), "OUT.DIF", "old");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun r = RunCli(out.path(), c.arguments);
    EXPECT_EQ(r.status, c.code);
    EXPECT_TRUE(r.err.starts_with("tbx: ")) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"OUT.DIF"});
    EXPECT_EQ(ReadWholeFile(out.path() + "OUT.DIF"), "old");
  }
}

// A data file cut short still gives its file, the cells it lacks as 0, under a code of its
// own; when that file cannot be written (a full disk) nothing is put in place and the run is
// a write error, however short the data file was.
TEST(CliExport, AShortDataFileIsReportedOnlyOverAFileWritten) {
  const struct {
    bool diskFull;
    int code;
    std::string message;
  } cases[] = {
      {false, kExitShortDataFile, "Data file TS.DAT is shorter than the table needs: 1 cells"},
      {true, kExitWriteError, "Error writing output file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diskFull ? "disk full" : "sound folder");
    TempDir data, out;
    WriteCliDatabase(data);
    const std::string dataFile = data.path() + "TS.DAT";
    std::filesystem::resize_file(dataFile, std::filesystem::file_size(dataFile) - 8);
    if (c.diskFull) std::filesystem::create_symlink("/dev/full", out.path() + "OUT.DIF");
    const CliRun r = RunCli(out.path(), "export --data '" + data.path() +
                                            "' --db test --table 1 --chars all --areas all "
                                            "--format dif --out OUT.DIF");
    EXPECT_EQ(r.status, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"OUT.DIF"});
    EXPECT_EQ(std::filesystem::is_symlink(out.path() + "OUT.DIF"), c.diskFull);
    if (!c.diskFull) {
      EXPECT_NE(ReadWholeFile(out.path() + "OUT.DIF").find("3601"), std::string::npos);
    }
  }
}

// --provenance writes the record beside the file, and verify checks the files against it.
TEST(CliExport, TheProvenanceRecordIsWrittenAndVerified) {
  TempDir data;
  WriteCliDatabase(data);
  const CliRun r = RunCli(
      data.path(), "export --data . " + kCliSelection + " --format dif --out OUT --provenance");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  ASSERT_NE(ReadWholeFile(data.path() + "OUT.DIF.provenance.json"), "");
  EXPECT_EQ(RunCli(data.path(), "verify OUT.DIF.provenance.json").status, 0);
  WriteTextFile(data.path(), "OUT.DIF", "changed");
  const CliRun changed = RunCli(data.path(), "verify OUT.DIF.provenance.json");
  EXPECT_EQ(changed.status, 1) << changed.out;
  EXPECT_EQ(RunCli(data.path(), "verify MISSING.provenance.json").status, 2);
  EXPECT_EQ(RunCli(data.path(), "verify").status, kExitUsage);
}

TEST(CliExport, MessagesComeInTheInterfaceLanguage) {
  TempDir data;
  WriteCliDatabase(data);
  const CliRun r = RunCli(data.path(),
                          "export --lang fr --data . --db test --table 9 --chars all "
                          "--areas all --format dif --out X");
  EXPECT_EQ(r.status, kExitUnknownTable);
  EXPECT_EQ(r.err, "tbx: Tableau inconnu: 9\n");
}

// A name the command line gave comes back in the message as it was typed, accents and all.
TEST(CliExport, MessagesEchoTheAccentedNamesAsTyped) {
  TempDir data;
  WriteCliDatabase(data);
  const struct {
    const char* arguments;
    int code;
    const char* err;
  } cases[] = {
      {"--db Bâse --chars all --areas all", kExitUnknownDatabase,
       "tbx: Base de données inconnue: Bâse\n"},
      {"--db test --chars é --areas all", kExitUnknownItem, "tbx: Caractéristique inconnue: é\n"},
      {"--db test --chars all --areas 'Montréal*'", kExitUnknownItem,
       "tbx: Lieu géographique inconnu: Montréal*\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun r = RunCli(data.path(), std::string("export --lang fr --data . --table 1 ") +
                                             c.arguments + " --format dif --out X");
    EXPECT_EQ(r.status, c.code);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace tbx
