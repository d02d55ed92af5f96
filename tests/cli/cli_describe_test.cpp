// tbx describe: every item a screen's list shows, with the same texts, in both languages, for
// every demo database; the plain text against its golden copy; and its refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "host/screen_dump.h"
#include "startup/startup.h"

namespace tbx {
namespace {

using Json = nlohmann::json;

const std::string kDemo = std::string(TBX_SOURCE_DIR) + "/data/demo/";
const std::string kGolden = std::string(TBX_SOURCE_DIR) + "/tests/cli/golden/";

Json Describe(const std::string& database) {
  TempDir out;
  const CliRun r =
      RunCli(out.path(), "describe --data '" + kDemo + "' --db " + database + " --json");
  EXPECT_EQ(r.status, kExitOk) << r.err;
  return Json::parse(r.out);
}

// The rows of the pick list at the top of the screen: its title and its lines, without the
// frame and the blanks at their ends.
struct ShownList {
  std::string title;
  std::vector<std::string> lines;
};

std::string WithoutEnds(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

ShownList ListOnScreen(const TextScreen& screen) {
  ShownList list;
  const std::string top = ScreenRowText(screen, 1);
  const size_t open = top.find("┤"), close = top.find("├");
  if (open != std::string::npos && close != std::string::npos)
    list.title = top.substr(open + 3, close - open - 3);
  for (int row = 2; row <= 24; ++row) {
    const std::string text = ScreenRowText(screen, row);
    if (!text.starts_with("│")) break;
    list.lines.push_back(WithoutEnds(text.substr(3, text.rfind("│") - 3)));
  }
  return list;
}

// The keys from the language prompt to the list of a dimension's items: the database and the
// table by their places in their lists (a database of one table has it chosen), and the
// dimension's in the dimension menu (a flat table shows its list at once).
std::string KeysToList(bool english, size_t database, const Json& db, size_t table,
                       size_t dimension) {
  // the product description (two pages in French) and the message file, then the database list
  std::string keys = std::string(english ? "e" : "f") + kDemo + "<Enter><Space><Space>" +
                     (english ? "" : "<Space>") + "<Enter>";
  for (size_t k = 0; k < database; ++k) keys += "<Down>";
  keys += "<Enter>";
  if (db["tables"].size() > 1) {
    keys += "<Enter>";
    for (size_t k = 0; k < table; ++k) keys += "<Down>";
    keys += "<Enter>";
  }
  keys += english ? "C" : "c";
  if (!db["tables"][table]["flat"].get<bool>()) {
    for (size_t k = 0; k < dimension; ++k) keys += "<Down>";
    keys += "<Enter>";
  }
  return keys;
}

TEST(CliDescribe, EveryItemAScreenListsWithItsTexts) {
  const std::vector<std::string> databases = {"GAP", "INC", "POP", "ZIP"};  // the list's order
  for (size_t d = 0; d < databases.size(); ++d) {
    const Json db = Describe(databases[d]);
    for (size_t t = 0; t < db["tables"].size(); ++t) {
      const Json& table = db["tables"][t];
      for (size_t dim = 0; dim < table["dimensions"].size(); ++dim) {
        const Json& dimension = table["dimensions"][dim];
        for (const bool english : {true, false}) {
          const std::string language = english ? "en" : "fr";
          SCOPED_TRACE(databases[d] + " table " + std::to_string(t + 1) + " dimension " +
                       std::to_string(dim + 1) + " " + language);
          TestProgram run(KeysToList(english, d, db, t, dim));
          EXPECT_THROW(RunTbx(run.program, ""), ScriptEnded);
          const ShownList shown = ListOnScreen(run.screen());
          std::vector<std::string> described;
          for (const Json& item : dimension["items"]) {
            EXPECT_EQ(item["number"], described.size() + 1);
            described.push_back(item["text"][language]);
          }
          EXPECT_EQ(shown.lines, described) << ScreenText(run.screen());
          if (!table["flat"].get<bool>()) EXPECT_EQ(shown.title, dimension["title"][language]);
        }
      }
    }
  }
}

// The plain text of a database of two dimensions and a hierarchy, in English, and of a flat
// table over a text geography with its areas, in French.
TEST(CliDescribe, ThePlainTextIsTheGoldenOne) {
  TempDir flat, out;
  WriteFlatCliDatabase(flat);
  const CliRun gap = RunCli(out.path(), "describe --data '" + kDemo + "' --db gap");
  EXPECT_EQ(gap.status, kExitOk) << gap.err;
  EXPECT_EQ(gap.out, ReadWholeFile(kGolden + "describe_gap.txt"));
  const CliRun text = RunCli(out.path(), "--data '" + flat.path() +
                                             "' describe --db test --table T1 --areas "
                                             "--lang fr");
  EXPECT_EQ(text.status, kExitOk) << text.err;
  EXPECT_EQ(text.out, ReadWholeFile(kGolden + "describe_flat_fr.txt"));
}

TEST(CliDescribe, RefusesWhatItCannotDescribe) {
  TempDir out;
  const std::string run = "describe --data '" + kDemo + "' ";
  const struct {
    std::string arguments;
    int code;
    std::string err;
  } cases[] = {
      {run + "--db none", kExitUnknownDatabase, "tbx: No such database: none\n"},
      {run + "--db GAP --table T9", kExitUnknownTable, "tbx: No such table: T9\n"},
      {run, kExitUsage, "tbx: --db is needed (tbx --help shows the usage)\n"},
      {run + "--db GAP extra", kExitUsage,
       "tbx: describe takes no operand (tbx --help shows the usage)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun r = RunCli(out.path(), c.arguments);
    EXPECT_EQ(r.status, c.code);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace tbx
