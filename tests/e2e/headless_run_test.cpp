// Whole runs of the program binary on the headless backend.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "support/file_watch.h"
#include "support/fixture_builder.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

struct RunResult {
  int status = -1;
  std::string screen;
  std::string output;  // standard output and error
};

// Runs tbx in dir with a key script and the given switches.
RunResult RunTbx(const TempDir& dir, const std::string& keys, const std::string& switches) {
  WriteTextFile(dir.path(), "keys.txt", keys);
  std::string command = "cd '" + dir.path() + "' && '" TBX_BINARY "' --keys keys.txt --dump-screen screen.txt " +
                        switches + " > output.txt 2>&1";
  RunResult r;
  int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.screen = ReadWholeFile(dir.path() + "screen.txt");
  r.output = ReadWholeFile(dir.path() + "output.txt");
  return r;
}

TEST(HeadlessRun, LoneDatabaseStartsActive) {
  TempDir dir;
  FixtureDatabase db;
  db.defName = "CENSUS";
  db.titleEn = "Census of the sample";
  db.tables = {{"T1", 4, 0, {}, "Persons by age", "Personnes selon l'âge"}};
  WriteDefinitionFile(dir.path(), db);
  RunResult r = RunTbx(dir, "<Enter><Esc><Esc>", "LAN=E");  // Esc twice leaves the menus
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.screen.find("CENSUS   "), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Active database:"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Census of the sample"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("#1"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Persons by age"), std::string::npos) << r.screen;
}

TEST(HeadlessRun, PicksADatabaseAndATableFromTheMenus) {
  TempDir dir;
  FixtureDatabase census;
  census.defName = "CENSUS";
  census.tables = {{"T1", 4, 0, {}, "Persons by age", "Personnes selon l'âge"}};
  FixtureDatabase labour;
  labour.defName = "LABOUR";
  labour.titleEn = "Labour force survey";
  labour.tables = {{"T1", 4, 0, {}, "Workers by industry", "Travailleurs selon l'industrie"},
                   {"T2", 6, 0, {}, "Hours worked", "Heures travaillées"}};
  WriteDefinitionFile(dir.path(), census);
  WriteDefinitionFile(dir.path(), labour);
  RunResult r = RunTbx(dir,
                       "<Enter>"               // the data are in the current directory
                       "<Enter><Down><Enter>"  // Select a Database: the second one
                       "<Enter><Down><Enter>"  // Select a Table: the second one
                       "<Esc><Esc>",
                       "LAN=E");
  EXPECT_EQ(r.status, 0) << r.output;
  const char* expected[] = {
      "   Select    Retrieve    Exit    Configure",
      " Active database:            LABOUR    Labour force survey",
      " Active table:                #2       Hours worked",
      " Characteristics selected:    0",
      " Geographic areas selected:   0",
  };
  for (const char* line : expected) EXPECT_NE(r.screen.find(line), std::string::npos) << line << "\n" << r.screen;
}

TEST(HeadlessRun, PathWithoutDataEndsWithItsMessage) {
  TempDir dir;
  RunResult r = RunTbx(dir, "E<Enter>", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.screen.find("No data on specified path"), std::string::npos) << r.screen;
  EXPECT_NE(r.output.find("No data on specified path"), std::string::npos) << r.output;

  RunResult typed = RunTbx(dir, "F" + dir.path() + "<Enter>", "");
  EXPECT_NE(typed.screen.find(std::string("Aucune donnée n'a été trouvée sur ") + dir.path()),
            std::string::npos)
      << typed.screen;
}

TEST(HeadlessRun, MalformedDefinitionEndsWithTheErrorReport) {
  TempDir dir;
  WriteTextFile(dir.path(), "BROKEN.DEF", "9101,7,30,3,1,0,1,2\r\n\"BR\",\"Broken\",\"Cassé\"\r\n\"T1\",many\r\n");
  RunResult r = RunTbx(dir, "<Enter>", "LAN=E");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Error 13 occurred"), std::string::npos) << r.output;
  EXPECT_NE(r.screen.find("Error 13 occurred"), std::string::npos) << r.screen;
}

TEST(HeadlessRun, ScriptThatRunsOutIsReported) {
  TempDir dir;
  RunResult r = RunTbx(dir, "", "");
  // the language prompt times out; the data-path prompt then waits with no keys left
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.screen.find("Drive and Path for data?"), std::string::npos) << r.screen;
}

// A script that cannot be read, missing or a folder, is said as such (usage, exit 2): a folder
// opens as a stream of nothing, which would otherwise run as a script of no keys.
TEST(HeadlessRun, AScriptThatCannotBeReadIsSaid) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "keys");
  const struct {
    const char* script;
    const char* message;
  } cases[] = {{"keys", "tbx: the key script keys is not a regular file\n"},
               {"missing.txt", "tbx: the key script missing.txt cannot be read\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string command =
        "cd '" + dir.path() + "' && '" TBX_BINARY "' --keys " + c.script + " > output.txt 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(ReadWholeFile(dir.path() + "output.txt"), c.message);
  }
}

// A run that ends on a chart dumps the chart's text: its title, axis values, the value line
// of the bar under the cursor and the key line.
TEST(HeadlessRun, ChartDumpsItsText) {
  TempDir dir;
  RunResult r = RunTbx(dir,
                       "e" TBX_SOURCE_DIR "/data/demo/<Enter>"
                       "<Space><Space>"                            // the product and message files
                       "<Enter><Down><Enter><Enter><Down><Enter>"  // INC, Households
                       "C<Enter><Ins><Enter><Enter>"               // every income group
                       "G01<Enter><Space>56<Enter><Space><Enter>"  // Alabama and Wyoming
                       "WD<Enter><S-Right><Space><Right>",         // Alabama's chart
                       "");
  EXPECT_EQ(r.status, 3) << r.output;
  const char* expected[] = {"\n                                  01- Alabama\n", "\n       2M\n",
                            "\n        0\n", "\n     1.8M  All households\n",
                            "\n←→ to identify bars,   Esc to get back to worksheet\n"};
  for (const char* line : expected)
    EXPECT_NE(r.screen.find(line), std::string::npos) << line << "\n" << r.screen;
}

// With no graphics screen shown (LAN= skips the title), no picture is written, and the run
// says so and ends as it would have.
TEST(HeadlessRun, NoPictureWithoutAGraphicsScreen) {
  TempDir dir;
  const RunResult plain = RunTbx(dir, "<Enter>", "LAN=E");
  const RunResult r = RunTbx(dir, "<Enter>", "LAN=E --dump-picture none.png");
  EXPECT_EQ(r.status, plain.status);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "none.png"));
  EXPECT_NE(r.output.find("tbx: no graphics screen was shown, so no picture was written to "
                          "none.png\n"),
            std::string::npos)
      << r.output;
}

struct KilledRun {
  bool writing = false;  // whether the file was written to before the signal
  int status = 0;
};

// tbx run in dir with the arguments, given SIGTERM once it writes to a file whose name begins
// with prefix.
KilledRun KillOnceWriting(const TempDir& dir, std::vector<std::string> args,
                          const std::string& prefix) {
  const int watch = inotify_init1(IN_CLOEXEC);
  EXPECT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_MODIFY), 0);
  std::vector<char*> argv = {const_cast<char*>("tbx")};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) == 0 && freopen("/dev/null", "w", stdout))
      execv(TBX_BINARY, argv.data());
    _exit(127);
  }
  KilledRun r;
  r.writing = WaitForEventOn(watch, prefix);
  kill(pid, SIGTERM);
  waitpid(pid, &r.status, 0);
  close(watch);
  return r;
}

// Killed once the output (every ZIP code of the demo data, as a print image) has begun to
// write its replacement, the run leaves neither the output nor the replacement.
TEST(HeadlessRun, KilledInTheMiddleOfAnOutputLeavesNoFileBehind) {
  TempDir dir;
  std::filesystem::copy(std::string(TBX_SOURCE_DIR) + "/data/demo", dir.path() + "demo");
  WriteTextFile(dir.path(), "keys.txt",
                "Edemo<Enter><Space><Space><Enter><End><Enter><Enter>*<Enter><Enter>C<Ins>"
                "<Enter><Enter>Pzip.txt<Enter><Enter>");
  const KilledRun r = KillOnceWriting(dir, {"--keys", "keys.txt"}, ".tbx-");
  ASSERT_TRUE(r.writing) << "no replacement was written";
  EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGTERM) << "status " << r.status;
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"demo", "keys.txt"}));
}

// Killed while it adds every ZIP code to an SQLite database, the run leaves the database as it
// was or with the whole retrieval added, and sound, once SQLite has opened it again (rolling
// back the journal of a transaction cut short); no pending file is left, and a journal only
// for SQLite to remove at its next write.
TEST(HeadlessRun, KilledWhileAddingToAnSqliteDatabaseLeavesItOldOrNew) {
  TempDir dir;
  const std::string path = dir.path() + "ZIP.SQLITE";
  ASSERT_TRUE(CommandOutput("sqlite3 '" + path +
                            "' 'CREATE TABLE others (x); INSERT INTO others"
                            " VALUES (1)'"));
  const KilledRun r = KillOnceWriting(
      dir,
      {"export", "--data", std::string(TBX_SOURCE_DIR) + "/data/demo", "--db", "zip", "--table",
       "1", "--chars", "all", "--areas", "all", "--format", "sqlite", "--out", "ZIP.SQLITE"},
      "ZIP.SQLITE");
  ASSERT_TRUE(r.writing) << "the database was not written to";
  const std::optional<std::string> tables =
      CommandOutput("sqlite3 '" + path +
                    "' 'PRAGMA integrity_check; SELECT count(*) FROM sqlite_master;"
                    " SELECT x FROM others'");
  EXPECT_TRUE(tables == "ok\n1\n1\n" || tables == "ok\n5\n1\n") << tables.value_or("");
  if (tables == "ok\n5\n1\n") {
    EXPECT_EQ(CommandOutput("sqlite3 '" + path + "' 'SELECT count(*) FROM cells'"), "84098\n");
  }
  EXPECT_TRUE(CommandOutput("sqlite3 '" + path + "' 'BEGIN; CREATE TABLE t (x); ROLLBACK'"));
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"ZIP.SQLITE"});
}

}  // namespace
}  // namespace tbx
