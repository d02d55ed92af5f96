// tbx export --all: one file per table of the data path, each readable, and the same files
// whatever the number of processes writing them.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/exit_codes.h"
#include "cli_fixture.h"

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
      out.path(), "export --all --data '" + kDemo + "' --db pop --format csv --out pop --jobs 2");
  EXPECT_EQ(r.status, kExitSizeLimit);
  EXPECT_EQ(r.out, "POP T1: Selection exceeds maximum allowable size\n");
  EXPECT_TRUE(FolderFiles(out.path() + "pop").empty());
  const CliRun inc = RunCli(
      out.path(), "export --all --data '" + kDemo + "' --db INC --format csv --out inc --jobs 2");
  EXPECT_EQ(inc.status, kExitOk) << inc.err;
  EXPECT_EQ(FolderFiles(out.path() + "inc").size(), 4u) << "two tables, each with its labels";
}

}  // namespace
}  // namespace tbx
