/*
 * Runs the commands of tbx. IsCommand tells the caller whether the arguments ask for a command;
 * RunCommand then puts the command word second, finds its function in Commands and returns that
 * function's result as the exit code. The functions for list, describe and export share one path:
 * Parse sorts the arguments, the checks leave a complaint in an error string, the settings are
 * read, and the work starts only when nothing was refused. A usage error prints one line and gives
 * kExitUsage, while a failure of the work goes through Fail with its own code.
 */
#include "cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/argument_parser.h"
#include "cli/catalogue_listing.h"
#include "cli/cli_program.h"
#include "cli/table_describe.h"
#include "cli/table_export.h"
#include "formats/mapping_data.h"
#include "output_run/output_names.h"
#include "output_run/provenance.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

struct Parsed : ParsedArguments {
  std::string error;  // the first argument not understood; "" none
};

// A command's options, from the argument after the command's name: a word that looks like an
// option it does not take is refused, then one of its options left without a value; the
// other words are its operands.
Parsed Parse(int argc, char** argv, const std::vector<std::string_view>& withValue,
             const std::vector<std::string_view>& flags) {
  // argv[0] is the program and argv[1] the command, so the options start at argv[2]. argc must be
  // at least 2, or the range would end before it starts; for "tbx list --json" it holds --json
  // alone.
  Parsed parsed{ParseArguments({argv + 2, argv + argc}, {withValue, flags}), ""};
  const auto& words = parsed.words;
  // A word is neither an option the command takes nor the value of one, so the "-" in "--out -"
  // never gets here, while a "-" or "-5" standing alone is refused as an option.
  const auto option = std::find_if(words.begin(), words.end(),
                                   [](const std::string& word) { return word.starts_with('-'); });
  if (option != words.end())
    parsed.error = "unknown option " + *option;
  else if (!parsed.lacksValue.empty())
    parsed.error = parsed.lacksValue + " needs a value";
  return parsed;
}

// A status carries its message in CP437, so it is converted here, on the way out.
int Fail(std::ostream& err, const CliStatus& status) {
  err << "tbx: " << Cp437ToUtf8(status.message) << "\n";
  return status.code;
}

// why is printed as it is, without the conversion Fail makes, so it must not be CP437 text: it is
// put together from fixed texts and arguments as typed.
int UsageError(std::ostream& err, const std::string& why) {
  err << "tbx: " << why << " (tbx --help shows the usage)\n";
  return kExitUsage;
}

// --lang, --text-lang and --data, shared by list and export.
bool ReadSettings(const Parsed& parsed, CliSettings& settings, std::string& error) {
  const std::string lang = parsed.get("--lang", "en");
  // The text language follows --lang unless it is given: "--lang fr" alone makes both French, and
  // "--lang fr --text-lang en" a French interface with English texts.
  const std::string textLang = parsed.get("--text-lang", lang);
  if ((lang != "en" && lang != "fr") || (textLang != "en" && textLang != "fr")) {
    error = "--lang and --text-lang take en or fr";
    return false;
  }
  settings.uiEnglish = lang == "en";
  settings.textEnglish = textLang == "en";
  settings.dataDir = parsed.get("--data");
  return true;
}

int RunList(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const Parsed parsed = Parse(argc, argv, {"--data", "--lang", "--text-lang"}, {"--json"});
  CliSettings settings;
  std::string error = parsed.error;
  if (error.empty() && !parsed.words.empty()) error = "list takes no operand";
  // The order of the two tests matters: ReadSettings runs only when no complaint stands yet, so it
  // cannot replace an earlier one, and it fills error itself before UsageError prints it.
  if (!error.empty() || !ReadSettings(parsed, settings, error)) return UsageError(err, error);
  const CliStatus status = ListCatalogue(settings, parsed.has("--json"), out);
  return status.ok() ? kExitOk : Fail(err, status);
}

int RunDescribe(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const Parsed parsed = Parse(argc, argv, {"--data", "--db", "--table", "--lang", "--text-lang"},
                              {"--json", "--areas"});
  CliSettings settings;
  std::string error = parsed.error;
  if (error.empty() && !parsed.words.empty()) error = "describe takes no operand";
  // get gives "" for an option left out, so a --db with an empty value counts as missing too.
  // --table may stay empty.
  if (error.empty() && parsed.get("--db").empty()) error = "--db is needed";
  if (!error.empty() || !ReadSettings(parsed, settings, error)) return UsageError(err, error);
  const CliStatus status = DescribeTables(settings,
                                          {.database = parsed.get("--db"),
                                           .table = parsed.get("--table"),
                                           .json = parsed.has("--json"),
                                           .areas = parsed.has("--areas")},
                                          out);
  return status.ok() ? kExitOk : Fail(err, status);
}

bool ReadExportSettings(const Parsed& parsed, CliSettings& settings, std::string& error) {
  if (!ReadSettings(parsed, settings, error)) return false;
  const std::string order = parsed.get("--order", "code");
  const std::string encoding = parsed.get("--encoding", "cp437");
  const std::string layout = parsed.get("--layout", "wide");
  // The checks from here on do not stop at the first bad value. Each writes over error, so with
  // both "--order x" and "--encoding y" the message names --encoding. The settings are filled in
  // either way, and the caller must drop them when the result is false.
  if (order != "code" && order != "name") error = "--order takes code or name";
  if (layout != "wide" && layout != "long") error = "--layout takes wide or long";
  settings.longLayout = layout == "long";
  if (encoding != "cp437" && encoding != "utf-8") error = "--encoding takes cp437 or utf-8";
  settings.nameOrder = order == "name";
  settings.utf8Text = encoding == "utf-8";
  settings.provenance = parsed.has("--provenance");
  // Descriptor 2 is standard error, so the bar is shown on a terminal and stays out of a log or a
  // pipe.
  settings.progress = ::isatty(2) != 0;
  return error.empty();
}

int ParseJobs(const std::string& text) {
  int jobs = 0;
  // No valid count is 0, so 0 can stand for a refusal: "0" fails the second test, and a text
  // WholeNumber refuses fails the first.
  return WholeNumber(text, jobs) && jobs >= 1 ? jobs : 0;
}

// Checks which options must or must not go together and returns the first complaint, "" for none.
// Except for --jobs, an option with an empty value counts as left out.
std::string MissingExportOption(const Parsed& parsed) {
  const bool all = parsed.has("--all");
  for (const char* option : {"--format", "--out"})
    if (parsed.get(option).empty()) return std::string(option) + " is needed";
  // Under --all the options that pick out part of one table are refused rather than ignored, and
  // --data and --db become optional.
  if (all) {
    for (const char* option : {"--table", "--chars", "--areas"})
      if (!parsed.get(option).empty()) return std::string(option) + " does not go with --all";
    return "";
  }
  for (const char* option : {"--data", "--db", "--table", "--chars", "--areas"})
    if (parsed.get(option).empty()) return std::string(option) + " is needed";
  // Tested by presence and not by value, so even an empty --jobs is refused without --all.
  return parsed.values.contains("--jobs") ? "--jobs goes with --all" : "";
}

// Every usage check comes before the call of ExportTable or ExportAllTables, so bad arguments
// never start an export.
int RunExport(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const Parsed parsed =
      Parse(argc, argv,
            {"--data", "--db", "--table", "--chars", "--areas", "--order", "--format", "--out",
             "--lang", "--text-lang", "--encoding", "--jobs", "--map-file", "--layout"},
            {"--all", "--provenance"});
  std::string error = parsed.error;
  if (error.empty() && !parsed.words.empty()) error = "export takes no operand";
  if (error.empty()) error = MissingExportOption(parsed);
  CliSettings settings;
  if (!error.empty() || !ReadExportSettings(parsed, settings, error)) return UsageError(err, error);
  // An unknown name gives a null pointer, so the test below must stay ahead of the checks that
  // read format->format and of the request that carries the pointer on.
  const FormatName* format = FindFormatName(parsed.get("--format"));
  if (!format) return UsageError(err, "unknown format " + parsed.get("--format"));
  // longLayout is set by "long" alone, so "--layout wide" is accepted with any format.
  if (settings.longLayout && format->format != kCsvFormat)
    return UsageError(err, "--layout goes with --format csv");
  // The menus always ask for the map file a map's data name.
  if (format->format == kMapFormat && parsed.get("--map-file").empty())
    return UsageError(err, "--map-file is needed for map");
  if (!IsMapFileName(parsed.get("--map-file")))
    return UsageError(err, "--map-file takes no quote or control character");
  if (parsed.get("--out") == kStandardOutput) {
    // With --all, --out names a folder for many files, which a single stream cannot stand in for.
    if (parsed.has("--all")) return UsageError(err, "--out - does not go with --all");
    if (!GoesToStandardOutput(format->format))
      return UsageError(err, "--out - takes a text format: " + StreamedFormatNames() + ", not " +
                                 parsed.get("--format"));
  }
  // The fallback "all" serves --all, where --chars and --areas are left out; for a single table
  // MissingExportOption has already made sure that both have a value.
  const ExportRequest request{.database = parsed.get("--db"),
                              .table = parsed.get("--table"),
                              .characteristics = parsed.get("--chars", "all"),
                              .areas = parsed.get("--areas", "all"),
                              .format = format,
                              .outFile = parsed.get("--out"),
                              .mapFile = parsed.get("--map-file")};
  if (parsed.has("--all")) {
    // One job is the default. The number is checked only on this branch, since --jobs without
    // --all was refused earlier.
    const int jobs = ParseJobs(parsed.get("--jobs", "1"));
    if (jobs == 0) return UsageError(err, "--jobs takes a number from 1");
    const CliStatus status = ExportAllTables(settings, request, jobs, out);
    return status.ok() ? kExitOk : Fail(err, status);
  }
  const ExportResult result = ExportTable(settings, request);
  return result.status.ok() ? kExitOk : Fail(err, result.status);
}

// The record's own check answers: 0 the record and every file match, 1 the record was edited
// or some files differ or are missing, 2 the record cannot be read.
int RunVerify(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const Parsed parsed = Parse(argc, argv, {}, {});
  // An option of any kind is refused by its name, and no operand or more than one gets the general
  // message. A record whose name starts with "-" has to be given as "./-name".
  if (!parsed.error.empty() || parsed.words.size() != 1)
    return UsageError(err, parsed.error.empty() ? "verify takes one record" : parsed.error);
  return VerifyProvenance(parsed.words[0], out);
}

// Further arguments are not looked at, so "tbx --help list" prints the same text.
int RunHelp(int, char**, std::ostream& out, std::ostream&) {
  out << UsageText();
  return kExitOk;
}

using Command = std::function<int(int, char**, std::ostream&, std::ostream&)>;

// The map is built at the first call and shared from then on. Its keys are matched exactly, and a
// command added here is found by both IsCommand and RunCommand, but UsageText needs its own line
// for it.
const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"list", RunList},
      {"describe", RunDescribe},
      {"export", RunExport},
      {"verify", RunVerify},
      {"--help", RunHelp},
      {"-h", RunHelp},
      {"--version", [](int, char**, std::ostream& out, std::ostream&) {
         // The comma operator drops the stream and returns 0 as the exit code.
         return out << "tbx " << kProgramVersion << "\n", 0;
       }}};
  return commands;
}

// The arguments with the command second: "tbx --data DIR list" is "tbx list --data DIR".
std::vector<char*> CommandFirst(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  // Indexes 1 to 3 hold --data, DIR and the command. The rotation brings index 3 to the front of
  // the three and moves the other two back by one, so "--data DIR list --json" becomes "list
  // --data DIR --json". When argc is below 4 no command can follow DIR, and nothing moves.
  if (argc >= 4 && std::string_view(argv[1]) == "--data")
    std::rotate(args.begin() + 1, args.begin() + 3, args.begin() + 4);
  return args;
}

}  // namespace

// Also true for an unknown word with the form of a command, such as "lsit", so that RunCommand can
// refuse it by name. A first argument such as --keys or LAN=F gives false. args[1] is read only
// once argc is known to be at least 2.
bool IsCommand(int argc, char** argv) {
  const std::vector<char*> args = CommandFirst(argc, argv);
  return argc >= 2 && (Commands().contains(args[1]) || IsCommandWord(args[1]));
}

// Reads args[1] unchecked, so argc must be at least 2, which a true result of IsCommand ensures.
int RunCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  RemoveReplacementsOnSignal();  // from the start, whatever the command goes on to open
  std::vector<char*> args = CommandFirst(argc, argv);
  const auto command = Commands().find(args[1]);
  if (command == Commands().end()) return ReportUnknownCommand(args[1], err);
  // The command gets the reordered arguments and not argv, because Parse skips the first two. The
  // pointers still lead to the caller's strings, and the vector holding them lives until the
  // command returns.
  return command->second(argc, args.data(), out, err);
}

bool IsCommandWord(std::string_view word) {
  // "export" and "foo" pass; "", "--json", "/NOVGA" and "LAN=F" do not. The "/" or "=" may stand
  // anywhere in the word, so a path such as "a/b" fails as well.
  return !word.empty() && !word.starts_with('-') && word.find_first_of("/=") == word.npos;
}

int ReportUnknownCommand(std::string_view word, std::ostream& err) {
  return UsageError(err, "unknown command " + std::string(word));
}

std::string UsageText() {
  std::string formats;
  // The separator goes before each name but the first, so names a and b give "a, b" with no comma
  // at the end.
  for (std::string_view name : FormatNames())
    formats += (formats.empty() ? "" : ", ") + std::string(name);
  // The format names are put in at run time and follow the program's own lists. The options and
  // exit codes are fixed text: a change to the lists given to Parse or to the exit code constants
  // has to be made here by hand as well.
  return "usage: tbx [--keys FILE] [--dump-screen FILE] [--dump-cells FILE]\n"
         "           [--dump-picture FILE] [--record FILE] [/NOVGA] [LAN=E|LAN=F]\n"
         "       tbx [--data DIR] list [--json] [--lang en|fr]\n"
         "       tbx [--data DIR] describe --db NAME [--table N|CODE] [--json] [--areas]\n"
         "           [--lang en|fr]\n"
         "       tbx export --data DIR --db NAME --table N|CODE --chars MARKS --areas MARKS\n"
         "           --format FORMAT --out FILE [--order code|name] [--lang en|fr]\n"
         "           [--text-lang en|fr] [--encoding cp437|utf-8] [--provenance]\n"
         "           [--map-file NAME] [--layout wide|long]\n"
         "       tbx export --all [--data DIR] [--db NAME] --format FORMAT --out FOLDER [--jobs "
         "N]\n"
         "       tbx verify FILE.provenance.json\n"
         "       tbx --help | -h | --version\n"
         "  --keys FILE         run without a terminal, reading the keys from FILE\n"
         "  --dump-screen FILE  at the end, write the screen's text to FILE\n"
         "  --dump-cells FILE   at the end, write the screen with its colours to FILE\n"
         "  --dump-picture FILE at the end, write the last graphics screen as a PNG to FILE\n"
         "  --record FILE       write the session's keys to FILE, a script for --keys\n"
         "  --chars MARKS       all, or items after their dimension's number or code, joined\n"
         "                      by ;: 1:2,5;2:* (one dimension: 1:1-3; a table without:\n"
         "                      1-3,7); items by their texts and patterns, first, last:\n"
         "                      'YR:\"2005\";IND:\"Life*\"' 'YR:first-3,last'\n"
         "  --areas MARKS       all, or entries as the area list takes them, joined by commas:\n"
         "                      35* -3502 35??01 tor* 3501 @codes.txt; within:NAME or\n"
         "                      within:LEVEL:NAME the areas of a larger area of the\n"
         "                      hierarchy: 'within:\"Delaware\"' 'within:County:\"Kent, DE\"'\n"
         "  --out FILE          the format's extension is added when FILE has none; one that\n"
         "                      names another format is refused: .DIF .WKS .WK1 .DBF .XLSX\n"
         "                      .DTA .SAV .SQLITE .JSON .PARQUET .CSV in any case; wks, wk1,\n"
         "                      dta and sav take only their own, comma and dbf not .TXT\n"
         "                      (labels); - writes a text format to the standard output\n"
         "                      (" +
         StreamedFormatNames() +
         "; comma without its labels)\n"
         "  --provenance        write FILE.provenance.json beside each file (see verify)\n"
         "  FORMAT              " +
         formats +
         "\n"
         "                      csv is the CSV for data tools (UTF-8, a header of code,\n"
         "                      name and the labels); the comma-delimited file of the\n"
         "                      disc's time, csv before, is comma; --layout long writes\n"
         "                      csv a row per area and characteristic, the columns of\n"
         "                      parquet\n"
         "A first word that is no command and holds no / or = (as /NOVGA and LAN=F do) is\n"
         "refused as an unknown command.\n"
         "Exit codes: 0 done, 1 damaged database file, 2 bad arguments, 3 key script ended,\n"
         "4 unknown database, 5 unknown table, 6 unknown item or area or nothing selected,\n"
         "7 selection too large for the format, 8 a file could not be opened, 9 write error,\n"
         "10 the data file ended early (the file is written, the missing cells as 0),\n"
         "11 the SQLite database written to is locked by another program.\n"
         "verify: 0 the record and every file match, 1 the record was edited or some files\n"
         "differ or are missing, 2 unreadable or malformed record.\n";
}

}  // namespace tbx
