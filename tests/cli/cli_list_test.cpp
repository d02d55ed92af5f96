// tbx list, and the forms that only print: --help, -h, --version, and a command line that is
// not understood.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "cli_fixture.h"

namespace tbx {
namespace {

// Each test gets its own folder, filled with the database before the body runs. The tests run the
// binary inside it, so "--data ." names that folder.
class CliList : public ::testing::Test {
 protected:
  void SetUp() override { WriteCliDatabase(data); }
  TempDir data;
};

TEST_F(CliList, ListsEachDatabaseWithItsTablesInBothLanguages) {
  // The option stands before the command here, and the JSON run below leaves it out: both must
  // list the database of the working folder.
  const CliRun text = RunCli(data.path(), "--data . list");
  ASSERT_EQ(text.status, kExitOk) << text.err;
  // The 6 cells are 3 ages times 2 sexes. The fixture stores "Groupe d'âge" in code page 437, so
  // the match also covers its conversion to UTF-8.
  EXPECT_EQ(text.out,
            "TEST  9103  Test database / Base d'essai\n"
            "  table 1  T1  6 cells, 6 areas  Writer table / Tableau d'essai\n"
            "    dimension AG  3 items  Age / Groupe d'âge\n"
            "    dimension SX  2 items  Sex / Sexe\n");
  const CliRun json = RunCli(data.path(), "list --json");
  ASSERT_EQ(json.status, kExitOk) << json.err;
  // Comparing parsed values ignores spacing, but ordered_json still compares the order of the
  // keys.
  EXPECT_EQ(nlohmann::ordered_json::parse(json.out), nlohmann::ordered_json::parse(R"({
      "databases": [{"name": "TEST", "formatVersion": 9103,
                     "title": {"en": "Test database", "fr": "Base d'essai"},
                     "tables": [{"number": 1, "code": "T1", "cells": 6, "areas": 6,
                                 "title": {"en": "Writer table", "fr": "Tableau d'essai"},
                                 "dimensions": [
                                   {"code": "AG", "items": 3,
                                    "title": {"en": "Age", "fr": "Groupe d'âge"}},
                                   {"code": "SX", "items": 2,
                                    "title": {"en": "Sex", "fr": "Sexe"}}]}]}]})"));
  // Parsing would accept line breaks anywhere, so the single newline is checked on the raw text.
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1) << "one line";
}

// A subset's definition stores no cell count for its table with dimensions (combined tables'
// 0): the list counts the combinations of the items the subset kept.
TEST_F(CliList, ASubsetListsTheCellsOfItsDimensions) {
  // A folder of its own keeps the full database out of the second listing.
  TempDir subset;
  const CliRun written =
      RunCli(subset.path(), "export --data '" + data.path() +
                                "' --db test --table 1 --chars '1:1,3;2:*' --areas all "
                                "--format subset --out SUB");
  ASSERT_EQ(written.status, kExitOk) << written.err;
  const CliRun text = RunCli(subset.path(), "--data . list");
  ASSERT_EQ(text.status, kExitOk) << text.err;
  // Ages 1 and 3 with both sexes give 2 x 2 = 4 cells instead of 6, while all six areas stay.
  EXPECT_NE(text.out.find("  table 1  T1  4 cells, 6 areas  "), std::string::npos) << text.out;
}

TEST_F(CliList, HelpVersionAndWrongArguments) {
  const struct {
    const char* arguments;
    int code;
    // Only a prefix is compared, so the help text and the rest of the version number can change
    // freely.
    const char* out;  // the beginning of standard output
    // An unknown option after a command is named in the message; without a command the usage text
    // comes instead.
    const char* err;  // of standard error
  } cases[] = {{"--help", kExitOk, "usage: tbx", ""},
               {"-h", kExitOk, "usage: tbx", ""},
               {"--version", kExitOk, "tbx 1", ""},
               {"list --bogus", kExitUsage, "", "tbx: unknown option --bogus"},
               {"list --data", kExitUsage, "", "tbx: --data needs a value"},
               {"export --all --format dif --out x --jobs 0", kExitUsage, "",
                "tbx: --jobs takes a number from 1"},
               {"--bogus", kExitUsage, "", "usage: tbx"},
               {"list --data nowhere", kExitOpenError, "", "tbx: "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The working folder holds a good database, so the "nowhere" case fails because of the folder
    // it names.
    const CliRun r = RunCli(data.path(), c.arguments);
    EXPECT_EQ(r.status, c.code);
    EXPECT_TRUE(r.out.starts_with(c.out)) << r.out;
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
  }
}

}  // namespace
}  // namespace tbx
