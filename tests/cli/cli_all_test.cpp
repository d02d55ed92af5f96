// tbx export --all: one file per table of the data path, each readable, and the same files
// whatever the number of processes writing them.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <fstream>
#include <regex>
#include <sstream>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "support/file_watch.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

const std::string kDemo = std::string(TBX_SOURCE_DIR) + "/data/demo";

// A DIF file's own account of its shape, checked against its rows: "VECTORS" the columns (the
// codes and the cells), "TUPLES" the rows (the header and the areas), a "BOT" per row, "EOD"
// last.
void ExpectDifOfShape(const std::string& dif, int areas, int cells) {
  EXPECT_NE(dif.find("VECTORS\r\n0," + std::to_string(cells + 1) + "\r\n"), std::string::npos);
  EXPECT_NE(dif.find("TUPLES\r\n0," + std::to_string(areas + 1) + "\r\n"), std::string::npos);
  size_t rows = 0;
  for (size_t at = dif.find("\r\nBOT\r\n"); at != std::string::npos;
       at = dif.find("\r\nBOT\r\n", at + 1))
    ++rows;
  EXPECT_EQ(rows, static_cast<size_t>(areas + 1));
  EXPECT_TRUE(dif.ends_with("EOD\r\n"));
}

TEST(CliAll, EveryTableOfTheDemoDataIsWrittenOnceAndTheSameWithFourJobs) {
  TempDir out;
  const std::string base = "export --all --data '" + kDemo + "' --format dif --out ";
  const CliRun one = RunCli(out.path(), base + "one --jobs 1");
  ASSERT_EQ(one.status, kExitOk) << one.err;
  const CliRun four = RunCli(out.path(), base + "four --jobs 4");
  ASSERT_EQ(four.status, kExitOk) << four.err;
  std::string summary = one.out;
  for (size_t at; (at = summary.find("one/")) != std::string::npos;)
    summary.replace(at, 4, "four/");
  EXPECT_EQ(four.out, summary) << "the summary in the catalogue's order";

  const std::regex line(R"((\w+) (\w+) -> one/(\w+\.DIF): (\d+) areas, (\d+) cells each)");
  std::istringstream lines(one.out);
  std::vector<std::string> names;
  for (std::string text; std::getline(lines, text);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, line)) << text;
    EXPECT_EQ(m[3].str(), m[1].str() + "_" + m[2].str() + ".DIF");
    SCOPED_TRACE(m[3].str());
    ExpectDifOfShape(ReadWholeFile(out.path() + "one/" + m[3].str()), std::stoi(m[4]),
                     std::stoi(m[5]));
    names.push_back(m[3]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"GAP_T1.DIF", "INC_T1.DIF", "INC_T2.DIF", "POP_T1.DIF",
                                             "ZIP_LL.DIF"}));
  EXPECT_EQ(FolderFiles(out.path() + "four"), FolderFiles(out.path() + "one"));
}

// A table the format cannot hold is reported on its line and in the exit code; the others
// are written.
TEST(CliAll, ATableTooLargeForTheFormatFailsAloneAndSetsTheCode) {
  TempDir out;
  const CliRun r = RunCli(
      out.path(), "export --all --data '" + kDemo + "' --db pop --format comma --out pop --jobs 2");
  EXPECT_EQ(r.status, kExitSizeLimit);
  EXPECT_EQ(r.out, "POP T1: Selection exceeds maximum allowable size\n");
  EXPECT_TRUE(FolderFiles(out.path() + "pop").empty());
  const CliRun inc = RunCli(
      out.path(), "export --all --data '" + kDemo + "' --db INC --format comma --out inc --jobs 2");
  EXPECT_EQ(inc.status, kExitOk) << inc.err;
  EXPECT_EQ(FolderFiles(out.path() + "inc").size(), 4u) << "two tables, each with its labels";
}

// The processes whose command line holds text.
std::vector<pid_t> ProcessesNaming(const std::string& text) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    const std::string cmdline{std::istreambuf_iterator<char>(in), {}};
    if (cmdline.find(text) != std::string::npos) found.push_back(std::stoi(name));
  }
  return found;
}

// A TERM to the parent while its workers write: each worker has begun its output (one of them
// waits for ever on a data file that is a FIFO no one writes), and none is left behind, nor
// any file being written, once the parent has ended by the signal. In a Parquet dataset the
// file being written is in its partition's folder, and a partition written before the signal
// is whole.
TEST(CliAll, ATermToTheParentEndsEveryWorkerAndLeavesNoReplacement) {
  const struct {
    const char* format;
    std::string watched;  // where the waiting worker writes, in the output folder
  } cases[] = {{"dif", ""}, {"parquet", "/database=INC/table=T1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    TempDir dir;
    std::filesystem::copy(kDemo, dir.path() + "data");
    ASSERT_EQ(mkfifo((dir.path() + "data/INCT1.DAT").c_str(), 0600), 0);
    const std::string folder = dir.path() + "out";
    std::filesystem::create_directories(folder + c.watched);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, (folder + c.watched).c_str(), IN_CREATE), 0);
    const std::string data = dir.path() + "data", err = dir.path() + "err.txt";
    const pid_t pid = fork();
    if (pid == 0) {
      if (freopen("/dev/null", "w", stdout) && freopen(err.c_str(), "w", stderr))
        execl(TBX_BINARY, "tbx", "export", "--all", "--data", data.c_str(), "--db", "INC",
              "--format", c.format, "--out", folder.c_str(), "--jobs", "2",
              static_cast<char*>(nullptr));
      _exit(127);
    }
    const bool writing = WaitForEventOn(watch, ".tbx-");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(watch);
    const std::vector<pid_t> left = ProcessesNaming(folder);
    for (pid_t worker : left) kill(worker, SIGKILL);
    ASSERT_TRUE(writing) << "no worker began its output";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_TRUE(left.empty()) << left.size() << " workers left running";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.starts_with(".tbx-")) << entry.path();
      if (entry.is_regular_file() && name.ends_with(".parquet")) {
        EXPECT_TRUE(CommandOutput("node " + std::string(TBX_SOURCE_DIR) +
                                  "/tests/readers/parquet_table.mjs duckdb '" +
                                  entry.path().string() + "'"))
            << entry.path() << " is not whole";
      }
    }
    EXPECT_NE(ReadWholeFile(err).find("tbx: interrupted"), std::string::npos)
        << ReadWholeFile(err);
  }
}

// The demo data as a Parquet dataset that DuckDB reads whole: one partition per table, named
// database=DB/table=TABLE, the partition columns as text, a row per area and cell.
TEST(CliAll, AParquetDatasetIsReadWholeByDuckDb) {
  TempDir out;
  const CliRun r = RunCli(
      out.path(), "export --all --data '" + kDemo + "' --format parquet --out set --jobs 3");
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::optional<std::string> read = CommandOutput(
      "node " + std::string(TBX_SOURCE_DIR) + "/tests/readers/parquet_dataset.mjs '" +
      out.path() + "set'");
  ASSERT_TRUE(read);
  const nlohmann::json dataset = nlohmann::json::parse(*read);
  const std::regex line(R"((\w+) (\w+) -> set/database=(\w+)/table=(\w+)/part-0\.parquet: )"
                        R"((\d+) areas, (\d+) cells each)");
  std::istringstream lines(r.out);
  size_t n = 0;
  for (std::string text; std::getline(lines, text); ++n) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, line)) << text;
    ASSERT_LT(n, dataset["tables"].size());
    const nlohmann::json& table = dataset["tables"][n];
    EXPECT_EQ(table["database"], m[1].str());
    EXPECT_EQ(table["table"], m[2].str());
    EXPECT_EQ(table["rows"].get<long>(), std::stol(m[5]) * std::stol(m[6])) << text;
  }
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(n, dataset["tables"].size());
  for (const nlohmann::json& column : dataset["columns"]) {
    if (column["name"] == "database" || column["name"] == "table") {
      EXPECT_EQ(column["type"], "VARCHAR");
    }
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out.path() + "set")) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(entry.path().filename(), "part-0.parquet");
    }
  }
}

}  // namespace
}  // namespace tbx
