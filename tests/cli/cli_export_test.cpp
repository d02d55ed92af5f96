// tbx export: the same files as the menus write for the same selection, the area entries
// marking what the area list marks, and every failure with its code and no file left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "cli/selection_marks.h"
#include "cli_fixture.h"
#include "selection/geography_selection.h"
#include "startup/startup.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/scoped_env.h"
#include "support/sqlite_connection.h"
#include "support/test_program.h"

namespace tbx {
namespace {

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
      {"comma", "C@OUT.PRN<Enter><Enter>", "--out OUT"},
      {"comma", "C@OUT.PRN<Enter>N", "--out OUT.PRN --order name"},
      {"wk1", "W@OUT.WK1<Enter><Enter>", "--out OUT"},
      {"wks", "W@OUT.WKS<Enter>N", "--out OUT.WKS --order name"},
      {"loc", "L@OUT.LOC<Enter><Enter>", "--out OUT.LOC"},
      {"prn", "P@OUT.PRN<Enter>N", "--out OUT.PRN --order name"},
      {"dbf", "B@OUT.DBF<Enter><Enter>", "--out OUT"},
      {"graph", "G@OUT.DAT<Enter>", "--out OUT.DAT"},
      {"map", "M@OUT.DAT<Enter>CANADA<Enter>", "--out OUT.DAT --map-file CANADA"},
      {"subset", "X@SUB<Enter>", "--out SUB"},
      {"xlsx", "OE@OUT.xlsx<Enter><Enter>", "--out OUT"},
      {"dta", "OSS@OUT.dta<Enter><Enter>", "--out OUT"},
      {"sav", "OSP@OUT.SAV<Enter>N", "--out OUT.SAV --order name"},
      {"sqlite", "OQ@OUT.sqlite<Enter><Enter>", "--out OUT"},
      {"jsonstat", "OJ@OUT.JSON<Enter><Enter>", "--out OUT.JSON"},
      {"csv", "OCW@OUT.csv<Enter><Enter>", "--out OUT"},
      {"csv", "OCW@OUT.csv<Enter>N", "--out OUT.csv --order name"},
      {"csv", "OCL@OUT.csv<Enter><Enter>", "--out OUT --layout long"},
      // in French, the texts and the extension of the code list with it
      {"comma", "v@OUT.PRN<Enter><Enter>", "--out OUT --lang fr", "f"},
      {"csv", "ACO@OUT.csv<Enter><Enter>", "--out OUT --lang fr --layout long", "f"},
      {"loc", "L@OUT<Enter><Enter>", "--out OUT --lang fr", "f"},
      // the text outputs in UTF-8
      {"comma", "C@OUT.PRN<Enter><Enter>", "--out OUT --encoding utf-8", "e", "utf-8"},
      {"prn", "P@OUT.PRN<Enter><Enter>", "--out OUT --encoding utf-8", "e", "utf-8"},
  };
  // The workbook, Stata and SPSS files hold the time of their run, to the second: both runs are
  // given the same one.
  const ScopedEnv runTime("SOURCE_DATE_EPOCH", "1718445600");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.arguments);
    // Both runs over one database, each into a folder of its own: what each folder holds.
    TempDir data, menuOut, cliOut;
    std::string keys = c.menuKeys;
    keys.replace(keys.find('@'), 1, menuOut.path());
    TestProgram t(c.language + data.path() + "<Enter>" + kMenuSelection + "<Enter>" + keys +
                  "<Esc><Esc><Esc>");
    WriteCliDatabase(data);
    ::setenv("TBX_ENCODING", c.encoding, 1);
    EXPECT_EQ(RunTbx(t.program, ""), 0);
    ::unsetenv("TBX_ENCODING");
    const CliRun r = RunCli(cliOut.path(), "export --data '" + data.path() + "' " + kCliSelection +
                                               " --format " + c.format + " " + c.arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto written = FolderFiles(cliOut.path()), menus = FolderFiles(menuOut.path());
    ASSERT_FALSE(written.empty());
    EXPECT_FALSE(written.begin()->second.empty());
    EXPECT_EQ(written, menus);
  }
}

// A flat table over a text-form geography: both lists are the pick list, which the command
// line fills as Ins fills it, the list's own measure of its lines kept for the print image;
// single areas, which Space marks on the list, are marked by their codes, names or patterns.
TEST(CliExport, AFlatTableOverATextGeographyWritesWhatTheMenusWrite) {
  TempDir data;
  WriteFlatCliDatabase(data);
  const struct {
    const char* format;
    const char* geography;  // the keys on the list of areas
    const char* areas;
  } cases[] = {
      {"comma", "<Ins>", "all"},
      {"prn", "<Ins>", "all"},
      {"comma", "<Down><Space>", "20000"},
      {"comma", "<Down><Space>", "yukon"},
      {"prn", "<Space><Down><Down><Space>", "'1*,\"Alberta\"'"},
      {"comma", "<Space><Down><Down><Space>", "'all,-2????'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.areas);
    TempDir menuOut, cliOut;
    const std::string letter = std::string(c.format) == "comma" ? "C" : "P";
    TestProgram t("e" + data.path() + "<Enter>C<Ins><Enter>G" + c.geography + "<Enter><Enter>" +
                  letter + menuOut.path() + "OUT.PRN<Enter><Enter><Esc><Esc><Esc>");
    EXPECT_EQ(RunTbx(t.program, ""), 0);
    const CliRun r = RunCli(cliOut.path(), "export --data '" + data.path() +
                                               "' --db test --table 1 --chars all --areas " +
                                               c.areas + " --format " + c.format +
                                               " --out OUT.PRN");
    ASSERT_EQ(r.status, kExitOk) << r.err;
    EXPECT_NE(ReadWholeFile(cliOut.path() + "OUT.PRN"), "");
    EXPECT_EQ(FolderFiles(cliOut.path()), FolderFiles(menuOut.path()));
  }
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
    EXPECT_EQ(screen.program.selection.geoSelectedCount, c.marked);
    EXPECT_EQ(cli.program.selection.geoSelectedCount, c.marked);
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
    EXPECT_EQ(t.program.selection.charSelectedCount, c.cells);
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
  WriteTextFile(data.path(), "LONG.TXT", "3501\r\n3501011\r\n");
  WriteTextFile(data.path(), "BIG.TXT", "3501\r\n");
  std::filesystem::resize_file(data.path() + "BIG.TXT", (16 << 20) + 1);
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
      {base + "--db test --table 1 --chars all --areas @" + data.path() + "LONG.TXT",
       kExitUnknownItem,
       "Line 2 of " + data.path() + "LONG.TXT is longer than a code (6 characters)"},
      {base + "--db test --table 1 --chars all --areas @" + data.path() + "BIG.TXT", kExitOpenError,
       data.path() + "BIG.TXT is larger than 16 MiB"},
      {"export --data '" + demo +
           "' --db pop --table 1 --chars all --areas all --format comma "
           "--out OUT.PRN",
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

// An SQLite database named for the output is added to through SQLite: several exports at once
// each add their tables, one after the other; one locked by another program is a run to try
// again, and a file that begins as an SQLite database but cannot be read is refused as such,
// both left as they were.
TEST(CliExport, AnSqliteDatabaseIsAddedToOnceByEachExportOrLeftAsItWas) {
  TempDir data, out;
  WriteCliDatabase(data);
  const std::string path = out.path() + "SHARED.SQLITE";
  {
    SqliteConnection c(path);
    ASSERT_EQ(c.Exec("CREATE TABLE others (x)"), SQLITE_OK);
  }
  const std::string run = "export --data '" + data.path() +
                          "' --db test --table 1 --chars all --areas all --format sqlite ";
  const std::string together = "cd '" + out.path() +
                               "' && for n in 1 2 3 4; do ('" TBX_BINARY "' " + run +
                               "--out SHARED.SQLITE; echo $? > status$n) & done; wait";
  ASSERT_EQ(std::system(together.c_str()), 0);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(ReadWholeFile(out.path() + "status" + std::to_string(n)), "0\n") << n;
    std::filesystem::remove(out.path() + "status" + std::to_string(n));
  }
  EXPECT_EQ(
      SqliteConnection(path).Query("SELECT count(*) FROM sqlite_master WHERE name LIKE 'cells%'"),
      Rows{{"4"}});
  EXPECT_EQ(IntegrityCheck(path), "ok");

  const std::string before = ReadWholeFile(path);
  {
    SqliteShell other(path);
    EXPECT_EQ(other.Run("BEGIN IMMEDIATE; INSERT INTO others VALUES (1);"), "");
    const CliRun locked = RunCli(out.path(), run + "--out SHARED.SQLITE --lang fr");
    EXPECT_EQ(locked.status, kExitOutputLocked);
    EXPECT_EQ(locked.err, "tbx: La base de données est verrouillée par un autre programme\n");
  }
  EXPECT_EQ(ReadWholeFile(path), before);
  WriteTextFile(out.path(), "BAD.SQLITE", std::string("SQLite format 3\0junk", 20));
  const CliRun damaged = RunCli(out.path(), run + "--out BAD.SQLITE");
  EXPECT_EQ(damaged.status, kExitOpenError);
  EXPECT_EQ(damaged.err, "tbx: BAD.SQLITE is damaged or is not an SQLite database\n");
  EXPECT_EQ(ReadWholeFile(out.path() + "BAD.SQLITE"), std::string("SQLite format 3\0junk", 20));
  EXPECT_EQ(FilesIn(out.path()), (std::vector<std::string>{"BAD.SQLITE", "SHARED.SQLITE"}));
}

// Names that are not plain files: a device is written as named, without an extension added; a
// folder, a link to nothing and a FIFO that nothing reads are refused, nothing made beside them.
TEST(CliExport, NamesThatAreNotPlainFiles) {
  TempDir data, out;
  WriteCliDatabase(data);
  std::filesystem::create_directory(out.path() + "sub");
  std::filesystem::create_symlink("/dev/null", out.path() + "NUL");
  std::filesystem::create_symlink("nowhere", out.path() + "dangling");
  ASSERT_EQ(::mkfifo((out.path() + "FIFO").c_str(), 0600), 0);
  const std::vector<std::string> before = FilesIn(out.path());
  const std::string base =
      "export --data '" + data.path() + "' --db test --table 1 --chars all --areas all --out ";
  const struct {
    std::string arguments;
    int code;
    std::string err;
  } cases[] = {
      {"NUL --format dif", kExitOk, ""},
      {"sub --format dif", kExitOpenError, "tbx: This is a folder, not a file: sub\n"},
      {"sub --format dif --lang fr", kExitOpenError,
       "tbx: C'est un dossier, pas un fichier: sub\n"},
      {"dangling --format dif", kExitOpenError, "tbx: The link points to nothing: dangling\n"},
      {"FIFO --format dif", kExitOpenError, "tbx: Error opening output file: FIFO\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun r = RunCli(out.path(), base + c.arguments);
    EXPECT_EQ(r.status, c.code);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(FilesIn(out.path()), before);
  }
}

// A FIFO whose reader goes away in the middle of the output: a write error like any other,
// rather than the end of the program by SIGPIPE.
TEST(CliExport, AFifoWhoseReaderGoesAwayIsAWriteError) {
  TempDir out;
  const std::string fifo = out.path() + "OUT.DIF";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // there before the program
  ASSERT_GE(reader, 0);
  // Every ZIP code: far more than the pipe and the output's buffer hold.
  const std::string command = "cd '" + out.path() + "' && exec '" TBX_BINARY "' export --data '" +
                              TBX_SOURCE_DIR + "/data/demo' --db zip --table 1 --chars all " +
                              "--areas all --format dif --out OUT.DIF 2>cli.err";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(reader);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  // The first byte, once it comes (unless the program ends without writing), then no reader.
  int status = 0;
  pid_t ended = 0;
  pollfd ready{reader, POLLIN, 0};
  while (::poll(&ready, 1, 100) == 0 && (ended = ::waitpid(child, &status, WNOHANG)) == 0) {
  }
  char first = 0;
  EXPECT_EQ(::read(reader, &first, 1), 1);
  ::close(reader);
  if (ended == 0) {
    ASSERT_EQ(::waitpid(child, &status, 0), child);
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kExitWriteError);
  EXPECT_EQ(ReadWholeFile(out.path() + "cli.err"), "tbx: Error writing output file\n");
  EXPECT_EQ(FilesIn(out.path()), (std::vector<std::string>{"OUT.DIF", "cli.err"}));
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

// --provenance writes the record beside the file, and verify checks the files against it,
// and the record itself, wherever the two are moved together.
TEST(CliExport, TheProvenanceRecordIsWrittenAndVerified) {
  TempDir data;
  WriteCliDatabase(data);
  const CliRun r = RunCli(
      data.path(), "export --data . " + kCliSelection + " --format dif --out OUT --provenance");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  ASSERT_NE(ReadWholeFile(data.path() + "OUT.DIF.provenance.json"), "");
  EXPECT_EQ(RunCli(data.path(), "verify OUT.DIF.provenance.json").status, 0);
  std::filesystem::create_directory(data.path() + "sub");
  for (const char* name : {"OUT.DIF", "OUT.DIF.provenance.json"})
    std::filesystem::rename(data.path() + name, data.path() + "sub/" + name);
  const CliRun moved = RunCli(data.path(), "verify sub/OUT.DIF.provenance.json");
  EXPECT_EQ(moved.status, 0) << moved.out;
  WriteTextFile(data.path(), "sub/OUT.DIF", "changed");
  const CliRun changed = RunCli(data.path(), "verify sub/OUT.DIF.provenance.json");
  EXPECT_EQ(changed.status, 1) << changed.out;
  const std::string real = std::filesystem::canonical(data.path()).string();
  EXPECT_NE(changed.out.find("CHANGED  " + real + "/sub/OUT.DIF\n"), std::string::npos)
      << changed.out;
  EXPECT_EQ(RunCli(data.path(), "verify MISSING.provenance.json").status, 2);
  EXPECT_EQ(RunCli(data.path(), "verify").status, kExitUsage);

  // A record that cannot be written (its name is a folder's) takes the output with it.
  std::filesystem::create_directory(data.path() + "NEW.DIF.provenance.json");
  const CliRun failed = RunCli(
      data.path(), "export --data . " + kCliSelection + " --format dif --out NEW --provenance");
  EXPECT_EQ(failed.status, kExitWriteError) << failed.err;
  EXPECT_NE(failed.err.find("Error writing provenance record"), std::string::npos) << failed.err;
  EXPECT_FALSE(std::filesystem::exists(data.path() + "NEW.DIF"));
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
      {"--db test --chars é --areas all", kExitUnknownItem,
       "tbx: Caractéristique inconnue: é (les caractéristiques s'écrivent après le numéro ou le "
       "code de leur dimension: 1:é)\n"},
      {"--db test --chars all --areas 'Montréal*'", kExitUnknownItem,
       "tbx: Lieu géographique inconnu: Montréal* (les plus proches: \"Tor Bay\", \"Kingston\", "
       "\"Toronto\", \"Winnipeg\", \"3501\")\n"},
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
