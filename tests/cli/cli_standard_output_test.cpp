// --out -: each text format through a pipe gives the bytes of its file (the comma-delimited
// file without its label file), and every other format is refused before anything is read or
// written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/exit_codes.h"
#include "cli_fixture.h"

namespace tbx {
namespace {

const std::string kSelection = "--db test --table 1 --chars '1:1,3;2:*' --areas '35*,-3502' ";

// tbx with the arguments in folder, its standard output through a pipe into PIPED; its exit
// status.
int RunPiped(const std::string& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder + "' && ('" TBX_BINARY "' " + arguments +
                              "; echo $? > STATUS) | cat > PIPED";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string status = ReadWholeFile(folder + "STATUS");
  std::remove((folder + "STATUS").c_str());
  return status.empty() ? -1 : std::stoi(status);
}

TEST(CliStandardOutput, ATextFormatPipedIsItsFileByteForByte) {
  TempDir data;
  WriteCliDatabase(data);
  const struct {
    const char* arguments;
    const char* file;  // what --out OUT writes
  } cases[] = {
      {"--format csv", "OUT.csv"},
      {"--format comma", "OUT.PRN"},
      {"--format comma --encoding utf-8 --lang fr", "OUT.PRN"},
      {"--format dif", "OUT.DIF"},
      {"--format prn --order name", "OUT.PRN"},
      {"--format loc", "OUT.LOC"},
      {"--format jsonstat", "OUT.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempDir toFile, piped;
    const std::string run = "export --data '" + data.path() + "' " + kSelection + c.arguments;
    ASSERT_EQ(RunCli(toFile.path(), run + " --out OUT").status, kExitOk);
    ASSERT_EQ(RunPiped(piped.path(), run + " --out -"), kExitOk);
    const std::string bytes = ReadWholeFile(toFile.path() + c.file);
    EXPECT_NE(bytes, "");
    EXPECT_EQ(ReadWholeFile(piped.path() + "PIPED"), bytes);
    EXPECT_EQ(FilesIn(piped.path()), std::vector<std::string>{"PIPED"}) << "nothing else written";
  }
}

TEST(CliStandardOutput, EveryOtherFormatIsRefused) {
  TempDir data, out;
  WriteCliDatabase(data);
  for (const char* format :
       {"wks", "wk1", "dbf", "xlsx", "dta", "sav", "sqlite", "graph", "subset", "map"}) {
    SCOPED_TRACE(format);
    const CliRun r = RunCli(out.path(), "export --data '" + data.path() + "' " + kSelection +
                                            "--map-file CANADA --format " + format + " --out -");
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tbx: --out - takes a text format: dif, csv, comma, loc, prn, jsonstat, not " +
                         std::string(format) + " (tbx --help shows the usage)\n");
    EXPECT_TRUE(FilesIn(out.path()).empty());
  }
  const CliRun all = RunCli(out.path(), "export --all --data '" + data.path() +
                                            "' --format csv --out -");
  EXPECT_EQ(all.status, kExitUsage);
  EXPECT_EQ(all.err, "tbx: --out - does not go with --all (tbx --help shows the usage)\n");
}

}  // namespace
}  // namespace tbx
