// What the command line says of what it cannot take: a word that is no command, marks not
// written as the table takes them, an output name whose extension says another format. Each
// with its exit code and its one line on standard error.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/exit_codes.h"
#include "cli_fixture.h"

namespace tbx {
namespace {

struct MessageCase {
  std::string arguments;
  int code;
  std::string err;  // the whole of standard error; "" none
};

void ExpectMessages(const std::string& folder, const std::vector<MessageCase>& cases) {
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun r = RunCli(folder, c.arguments);
    EXPECT_EQ(r.status, c.code) << r.err;
    EXPECT_EQ(r.err, c.err);
  }
}

// A first word that holds no "/" or "=" can only be a command; the switches a session takes
// go on working, in any order and case, with or without the other options (an empty script:
// the session runs until it waits for a key).
TEST(CliMessages, AWordThatIsNoCommandIsSaidToBeOne) {
  TempDir dir;
  WriteTextFile(dir.path(), "keys.txt", "");
  const std::string unknown = " (tbx --help shows the usage)\n";
  ExpectMessages(dir.path(),
                 {{"bogus", kExitUsage, "tbx: unknown command bogus" + unknown},
                  {"expor --db test", kExitUsage, "tbx: unknown command expor" + unknown},
                  {"--data . lst", kExitUsage, "tbx: unknown command lst" + unknown},
                  {"--keys keys.txt keys.txt", kExitUsage, "tbx: unknown command keys.txt" + unknown},
                  {"X LAN=F", kExitUsage, "tbx: unknown command X" + unknown},
                  {"--keys keys.txt LAN=E", kExitScriptEnded, ""},
                  {"--keys keys.txt /NOVGA", kExitScriptEnded, ""},
                  {"--keys keys.txt /novga lan=f", kExitScriptEnded, ""},
                  {"LAN=F /NOVGA --keys keys.txt", kExitScriptEnded, ""},
                  {"--keys keys.txt LAN=", kExitScriptEnded, ""}});
}

// A table of one dimension, and a flat one: marks that name no item say how they are written
// and what the table has.
TEST(CliMessages, MarksThatNameNoItemSayHowTheyAreWritten) {
  TempDir oneDimension, flat;
  for (auto [dir, db] : {std::pair{&oneDimension, WriterDatabase({{"AG", 3, "Age", "Âge"}})},
                         std::pair{&flat, WriterDatabase({}, 2)}}) {
    TestProgram writer("");
    WriteWriterDatabase(writer.program, *dir, db, {{"3501", "Toronto", {}, {}}}, {{1, 2, 3}});
  }
  const std::string run = "export --data . --db test --table 1 --areas all --format dif --out X ";
  ExpectMessages(
      oneDimension.path(),
      {{run + "--chars 1-3", kExitUnknownItem,
        "tbx: No such characteristic: 1-3 (items are written after their dimension's number or "
        "code: 1:1-3)\n"},
       {run + "--chars x:2", kExitUnknownItem,
        "tbx: No such characteristic: x:2 (the table's dimensions are 1 AG)\n"},
       {run + "--chars 1:1-4", kExitUnknownItem,
        "tbx: No such characteristic: 1:1-4 (dimension 1 has items 1 to 3)\n"},
       {run + "--chars 2:1", kExitUnknownItem,
        "tbx: No such characteristic: 2:1 (the table has 1 dimension)\n"},
       {run + "--chars '1:1;1:2'", kExitUnknownItem,
        "tbx: No such characteristic: 1:2 (dimension 1 is named twice)\n"},
       {run + "--lang fr --chars 1-3", kExitUnknownItem,
        "tbx: Caractéristique inconnue: 1-3 (les caractéristiques s'écrivent après le numéro ou "
        "le code de leur dimension: 1:1-3)\n"},
       {run + "--lang fr --chars 1:0", kExitUnknownItem,
        "tbx: Caractéristique inconnue: 1:0 (la dimension 1 a les caractéristiques 1 à 3)\n"},
       // items by their texts: the nearest named when none answers
       {run + "--chars 'ag:\"TSAG item 4\"'", kExitUnknownItem,
        "tbx: No such characteristic: ag:\"TSAG item 4\" (dimension 1 has no item \"TSAG item 4\"; "
        "the nearest: \"TSAG item 1\", \"TSAG item 2\", \"TSAG item 3\")\n"},
       {run + "--lang fr --chars 'AG:tsag*5'", kExitUnknownItem,
        "tbx: Caractéristique inconnue: AG:tsag*5 (la dimension 1 n'a pas de caractéristique "
        "\"tsag*5\"; les plus proches: \"TSAG élément 1\", \"TSAG élément 2\", \"TSAG élément "
        "3\")\n"},
       {run + "--chars 1:1-3", kExitOk, ""}});
  ExpectMessages(flat.path(),
                 {{run + "--chars 1-3", kExitUnknownItem,
                   "tbx: No such characteristic: 1-3 (the table has items 1 to 2)\n"},
                  {run + "--chars 1-2", kExitOk, ""}});
}

// An extension that says another format, in any case, is refused before anything is read or
// written; one that says none, or the format's own, is taken.
TEST(CliMessages, AnExtensionOfAnotherFormatIsRefused) {
  TempDir data;
  WriteCliDatabase(data);
  const struct {
    std::string format;  // --format, and what goes with it
    std::string out;
    std::string err;  // "" the file of that name is written
  } cases[] = {
      {"--format xlsx", "a.dif",
       "Output in xlsx cannot end in .dif, the extension of dif files: a.dif"},
      {"--format comma", "a.XLSX",
       "Output in comma cannot end in .XLSX, the extension of xlsx files: a.XLSX"},
      {"--format prn", "a.Wk1",
       "Output in prn cannot end in .Wk1, the extension of wk1 files: a.Wk1"},
      {"--format wk1", "a.wks",
       "Output in wk1 cannot end in .wks, the extension of wks files: a.wks"},
      {"--format dif", "a.dbf",
       "Output in dif cannot end in .dbf, the extension of dbf files: a.dbf"},
      {"--format loc", "a.sqlite",
       "Output in loc cannot end in .sqlite, the extension of sqlite files: a.sqlite"},
      {"--format graph", "a.json",
       "Output in graph cannot end in .json, the extension of jsonstat files: a.json"},
      {"--format map --map-file CANADA", "a.dta",
       "Output in map cannot end in .dta, the extension of dta files: a.dta"},
      {"--format jsonstat", "a.sav",
       "Output in jsonstat cannot end in .sav, the extension of sav files: a.sav"},
      {"--format subset", "SUB.xlsx",
       "Output in subset cannot end in .xlsx, the extension of xlsx files: SUB.xlsx"},
      {"--format comma", "a.Parquet",
       "Output in comma cannot end in .Parquet, the extension of parquet files: a.Parquet"},
      {"--format xlsx", "a.b.dbf",
       "Output in xlsx cannot end in .dbf, the extension of dbf files: a.b.dbf"},
      {"--format dbf", "a.txt",
       "Output in dbf cannot end in .txt, the extension of its label file: a.txt"},
      {"--format sav", "a.dta", "The file name's extension must be .sav"},
      {"--format wks", "a.wks", "The file name's extension must be .WKS, in capitals"},
      {"--format dbf --lang fr", "a.json",
       "Une sortie en dbf ne peut finir par .json, l'extension des fichiers jsonstat: a.json"},
      {"--format xlsx", "a.csv",
       "Output in xlsx cannot end in .csv, the extension of csv files: a.csv"},
      {"--format comma", "a.CSV", ""},
      {"--format csv", "a.CSV", ""},
      {"--format csv", "a.txt", ""},
      {"--format csv", "a.prn", ""},
      {"--format csv", "a.dif",
       "Output in csv cannot end in .dif, the extension of dif files: a.dif"},
      {"--format xlsx", "a.XLSX", ""},
      {"--format xlsx", "a.dbf.xlsx", ""},
      {"--format dta", "a.dta", ""},
      {"--format sav", "a.sav", ""},
      {"--format prn", "a.txt", ""},
      {"--format comma", "a.prn", ""},
      {"--format comma", "a.b.txt", ""},
      {"--format jsonstat", "a.JSON", ""},
      {"--format dif", "a.data", ""},
      {"--format loc --lang fr", "a.lie", ""},
      {"--format graph", "a.DAT", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format + " --out " + c.out);
    TempDir out;
    const CliRun r = RunCli(out.path(), "export --data '" + data.path() +
                                            "' --db test --table 1 --chars all --areas all " +
                                            c.format + " --out " + c.out);
    if (c.err.empty()) {
      EXPECT_EQ(r.status, kExitOk) << r.err;
      EXPECT_TRUE(std::filesystem::exists(out.path() + c.out));
    } else {
      EXPECT_EQ(r.status, kExitUsage);
      EXPECT_EQ(r.err, "tbx: " + c.err + "\n");
      EXPECT_TRUE(std::filesystem::is_empty(out.path())) << "nothing is written";
    }
  }
}

}  // namespace
}  // namespace tbx
