// The command line's own texts, byte for byte: the usage that --help and -h print (the golden
// text of golden/usage.txt), the version, and what each form of the command line says of
// arguments it cannot take, with its exit code and the whole of both outputs.
#include <gtest/gtest.h>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "core/program_state.h"

namespace tbx {
namespace {

// An empty out or err is an expectation too: that stream has to stay silent.
struct GoldenCase {
  std::string arguments;
  int code;
  std::string out;  // the whole of standard output
  std::string err;  // the whole of standard error
};

class CliCommandLine : public ::testing::Test {
 protected:
  // The empty key script ends as soon as it is read, so kExitScriptEnded shows that a command line
  // was accepted and a session began. It also serves as a readable file that is not JSON for
  // verify.
  void SetUp() override {
    WriteCliDatabase(dir);
    WriteTextFile(dir.path(), "keys.txt", "");
  }

  void ExpectGolden(const std::vector<GoldenCase>& cases) {
    for (const GoldenCase& c : cases) {
      SCOPED_TRACE(c.arguments);
      // Standard input is never a terminal here, however the tests are started; the cases
      // expecting the "needs a terminal" message depend on it. The expectations do not stop the
      // loop, so one run reports each case that differs, named by its trace.
      const CliRun r = RunCli(dir.path(), c.arguments + " < /dev/null");
      EXPECT_EQ(r.status, c.code);
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.err, c.err);
    }
  }

  // The one line of a command line refused, pointing to the usage.
  static std::string Refused(const std::string& why) {
    // Errors met after the arguments are accepted, such as a missing data path, do not have this
    // ending, so their cases spell out the whole line.
    return "tbx: " + why + " (tbx --help shows the usage)\n";
  }

  TempDir dir;
  // Read from the source tree, as the tests run the program in the temporary folder.
  const std::string usage = ReadWholeFile(TBX_SOURCE_DIR "/tests/cli/golden/usage.txt");
};

TEST_F(CliCommandLine, HelpAndVersionPrintTheirTextWhateverFollows) {
  // Stops here if the golden text could not be read, since an empty one would make the comparisons
  // below meaningless.
  ASSERT_TRUE(usage.starts_with("usage: tbx ")) << "the golden text is read";
  const std::string version = std::string("tbx ") + kProgramVersion + "\n";
  ExpectGolden({{"--help", kExitOk, usage, ""},
                {"-h", kExitOk, usage, ""},
                {"--help --bogus", kExitOk, usage, ""},
                {"-h list", kExitOk, usage, ""},
                {"--data . --help", kExitOk, usage, ""},
                {"--version", kExitOk, version, ""},
                {"--version extra", kExitOk, version, ""}});
}

// A session's switches: a double-dash word that is none of them, or one without its value,
// prints the whole usage; a value is taken whatever it looks like; the last of a switch given
// twice counts; any other word goes to the command tail.
TEST_F(CliCommandLine, SessionSwitchesNotUnderstoodPrintTheUsage) {
  // Getting this message means the words themselves were accepted: "-x" and "/NOVGA" pass into the
  // command tail and only the terminal is lacking.
  const std::string noTerminal =
      "tbx: this program needs a terminal (or --keys FILE to run without one)\n";
  // A switch and its value are two words, so "--keys=keys.txt" is not understood, and "--keys
  // --record" looks for a script named --record. --data belongs to the commands and is not
  // understood in a session. A plain word leading the tail is taken for a mistyped command, even
  // after --keys, and an empty word before it does not hide it; after LAN=F the same word passes.
  // With --keys given twice, the missing second file is reported although the first is good.
  ExpectGolden(
      {{"--bogus", kExitUsage, "", usage},
       {"--keys", kExitUsage, "", usage},
       {"--keys keys.txt --dump-screen", kExitUsage, "", usage},
       {"--keys keys.txt --dump-cells", kExitUsage, "", usage},
       {"--keys keys.txt --dump-picture", kExitUsage, "", usage},
       {"--keys keys.txt --record", kExitUsage, "", usage},
       {"--keys=keys.txt", kExitUsage, "", usage},
       {"--keys keys.txt --", kExitUsage, "", usage},
       {"--keys keys.txt --help", kExitUsage, "", usage},
       {"--keys keys.txt --data .", kExitUsage, "", usage},
       {"--data .", kExitUsage, "", usage},
       {"LAN=F --bogus --keys keys.txt", kExitUsage, "", usage},
       {"", kExitUsage, "", noTerminal},
       {"-x", kExitUsage, "", noTerminal},
       {"/NOVGA", kExitUsage, "", noTerminal},
       {"--keys keys.txt -x -", kExitScriptEnded, "", ""},
       {"--keys keys.txt list", kExitUsage, "", Refused("unknown command list")},
       {"--keys keys.txt LAN=F bogus", kExitScriptEnded, "", ""},
       {"--keys keys.txt '' bogus", kExitUsage, "", Refused("unknown command bogus")},
       {"--keys missing.txt", kExitUsage, "", "tbx: the key script missing.txt cannot be read\n"},
       {"--keys keys.txt --keys missing.txt", kExitUsage, "",
        "tbx: the key script missing.txt cannot be read\n"},
       {"--keys --record", kExitUsage, "", "tbx: the key script --record cannot be read\n"},
       {"--keys .", kExitUsage, "", "tbx: the key script . is not a regular file\n"}});
}

TEST_F(CliCommandLine, AWordThatIsNoCommandIsRefused) {
  // Command names are matched by case, so "List" is not list. The command word is judged before
  // what follows it, which is why "bogus --help" does not print the usage. Options in front are
  // handed to the command: "--data . verify" gets as far as verify, which has no such option.
  ExpectGolden({{"bogus", kExitUsage, "", Refused("unknown command bogus")},
                {"bogus --help", kExitUsage, "", Refused("unknown command bogus")},
                {"List", kExitUsage, "", Refused("unknown command List")},
                {"--data . bogus", kExitUsage, "", Refused("unknown command bogus")},
                {"--data . verify", kExitUsage, "", Refused("unknown option --data")}});
}

TEST_F(CliCommandLine, ListRefusesWhatItDoesNotTake) {
  // The cases fix the order of the checks. Options are read from left to right and the first
  // unknown one or missing value is reported, even after an operand; then come operands, then the
  // languages, and last the data path. So "list --lang xx extra" complains of the operand. Only
  // the last --lang counts, which makes the missing path's message French after "--lang xx --lang
  // fr". The final case compares with a plain "list --json", showing that a later --data replaces
  // an earlier one and that the current folder is the default.
  ExpectGolden(
      {{"list --bogus", kExitUsage, "", Refused("unknown option --bogus")},
       {"list -x", kExitUsage, "", Refused("unknown option -x")},
       {"list -", kExitUsage, "", Refused("unknown option -")},
       {"list --", kExitUsage, "", Refused("unknown option --")},
       {"list -5", kExitUsage, "", Refused("unknown option -5")},
       {"list ---json", kExitUsage, "", Refused("unknown option ---json")},
       {"list --lang=fr", kExitUsage, "", Refused("unknown option --lang=fr")},
       {"list --json=yes", kExitUsage, "", Refused("unknown option --json=yes")},
       {"list --format dif", kExitUsage, "", Refused("unknown option --format")},
       {"list --help", kExitUsage, "", Refused("unknown option --help")},
       {"list --data", kExitUsage, "", Refused("--data needs a value")},
       {"list --json --lang", kExitUsage, "", Refused("--lang needs a value")},
       {"list --bogus --data", kExitUsage, "", Refused("unknown option --bogus")},
       {"list --lang xx --bogus", kExitUsage, "", Refused("unknown option --bogus")},
       {"list extra", kExitUsage, "", Refused("list takes no operand")},
       {"list export", kExitUsage, "", Refused("list takes no operand")},
       {"list extra --data", kExitUsage, "", Refused("--data needs a value")},
       {"list extra --bogus", kExitUsage, "", Refused("unknown option --bogus")},
       {"list --lang xx extra", kExitUsage, "", Refused("list takes no operand")},
       {"list --lang de", kExitUsage, "", Refused("--lang and --text-lang take en or fr")},
       {"list --text-lang EN", kExitUsage, "", Refused("--lang and --text-lang take en or fr")},
       {"list --lang fr --lang xx", kExitUsage, "",
        Refused("--lang and --text-lang take en or fr")},
       {"list --lang xx --lang fr --data nowhere", kExitOpenError, "",
        "tbx: Aucune donnée n'a été trouvée sur nowhere\\\n"},
       {"list --data nowhere", kExitOpenError, "", "tbx: No data on specified path nowhere\\\n"},
       {"list --data --json", kExitOpenError, "", "tbx: No data on specified path --json\\\n"},
       {"--data nowhere list", kExitOpenError, "", "tbx: No data on specified path nowhere\\\n"},
       {"--data nowhere list --data . --json --json", kExitOk,
        RunCli(dir.path(), "list --json").out, ""}});
}

TEST_F(CliCommandLine, ExportRefusesWhatItDoesNotTake) {
  // A complete selection from the fixture's database, so that a case built on it has only the
  // faults it adds.
  const std::string data = "--data . --db test --table 1 --chars all --areas all";
  const std::string run = "export " + data + " --format dif --out x";
  // Names no data path: the refusals built on this have to come before any data is looked for.
  const std::string all = "export --all --format dif --out x";
  // What is missing is asked for in a fixed order: format, out, data, db, table, chars, areas. An
  // empty --format counts as missing, but an empty --jobs counts as given and is refused either
  // for lacking --all or for not being a number. Bad values have an order too: --lang comes before
  // --order, --encoding before --order, and --order before an unknown format, whatever their
  // places on the line. Unknown databases and tables are found only once the data is open, and
  // have exit codes of their own.
  ExpectGolden(
      {{"export", kExitUsage, "", Refused("--format is needed")},
       {"export --format dif", kExitUsage, "", Refused("--out is needed")},
       {"export --format '' --out x", kExitUsage, "", Refused("--format is needed")},
       {"export --format dif --out x", kExitUsage, "", Refused("--data is needed")},
       {"export --format dif --out x --data .", kExitUsage, "", Refused("--db is needed")},
       {"export --format dif --out x --data . --db test", kExitUsage, "",
        Refused("--table is needed")},
       {"export --format dif --out x --data . --db test --table 1", kExitUsage, "",
        Refused("--chars is needed")},
       {"export --format dif --out x --data . --db test --table 1 --chars all", kExitUsage, "",
        Refused("--areas is needed")},
       {run + " --bogus", kExitUsage, "", Refused("unknown option --bogus")},
       {run + " --provenance=yes", kExitUsage, "", Refused("unknown option --provenance=yes")},
       {run + " --out=y", kExitUsage, "", Refused("unknown option --out=y")},
       {run + " --json", kExitUsage, "", Refused("unknown option --json")},
       {run + " extra", kExitUsage, "", Refused("export takes no operand")},
       {"export extra", kExitUsage, "", Refused("export takes no operand")},
       {run + " --map-file", kExitUsage, "", Refused("--map-file needs a value")},
       {"export --format", kExitUsage, "", Refused("--format needs a value")},
       {"export --bogus --format", kExitUsage, "", Refused("unknown option --bogus")},
       {run + " --jobs 2", kExitUsage, "", Refused("--jobs goes with --all")},
       {run + " --jobs ''", kExitUsage, "", Refused("--jobs goes with --all")},
       {all + " --table 1", kExitUsage, "", Refused("--table does not go with --all")},
       {all + " --chars all", kExitUsage, "", Refused("--chars does not go with --all")},
       {all + " --areas all", kExitUsage, "", Refused("--areas does not go with --all")},
       {all + " --jobs 0", kExitUsage, "", Refused("--jobs takes a number from 1")},
       {all + " --jobs x", kExitUsage, "", Refused("--jobs takes a number from 1")},
       {all + " --jobs ''", kExitUsage, "", Refused("--jobs takes a number from 1")},
       {run + " --lang de", kExitUsage, "", Refused("--lang and --text-lang take en or fr")},
       {run + " --lang xx --order size", kExitUsage, "",
        Refused("--lang and --text-lang take en or fr")},
       {run + " --order size", kExitUsage, "", Refused("--order takes code or name")},
       {run + " --encoding latin1", kExitUsage, "", Refused("--encoding takes cp437 or utf-8")},
       {run + " --order size --encoding latin1", kExitUsage, "",
        Refused("--encoding takes cp437 or utf-8")},
       {"export " + data + " --format bogus --out x", kExitUsage, "",
        Refused("unknown format bogus")},
       {"export " + data + " --format bogus --out x --order size", kExitUsage, "",
        Refused("--order takes code or name")},
       {"export " + data + " --format map --out x", kExitUsage, "",
        Refused("--map-file is needed for map")},
       {"export --data . --db nosuch --table 1 --chars all --areas all --format dif "
        "--out x",
        kExitUnknownDatabase, "", "tbx: No such database: nosuch\n"},
       {"export --data . --db test --table 9 --chars all --areas all --format dif "
        "--out x",
        kExitUnknownTable, "", "tbx: No such table: 9\n"},
       {"export --data nowhere --all --format dif --out x", kExitOpenError, "",
        "tbx: No data on specified path nowhere\\\n"}});
}

TEST_F(CliCommandLine, VerifyTakesOneRecord) {
  // Options are judged before the number of records, and neither "-" nor "--" is spared: a lone
  // dash does not mean standard input, and a double one does not end the options. A record that
  // cannot be used is reported on standard output without the "tbx: " prefix, yet with the same
  // exit code as a wrong command line.
  ExpectGolden({{"verify", kExitUsage, "", Refused("verify takes one record")},
                {"verify a b", kExitUsage, "", Refused("verify takes one record")},
                {"verify -x", kExitUsage, "", Refused("unknown option -x")},
                {"verify --bogus a", kExitUsage, "", Refused("unknown option --bogus")},
                {"verify a -", kExitUsage, "", Refused("unknown option -")},
                {"verify -- a", kExitUsage, "", Refused("unknown option --")},
                {"verify missing.json", kExitUsage,
                 "the provenance record missing.json cannot be read\n", ""},
                {"verify keys.txt", kExitUsage,
                 "the provenance record keys.txt is not a JSON object\n", ""}});
}

}  // namespace
}  // namespace tbx
