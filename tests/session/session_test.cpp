// The session with no screen and no machine: opening and marking give the counts and the
// errors that the command line gives for the same texts.
#include "session/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>

#include "cli/cli_fixture.h"
#include "cli/format_names.h"
#include "cli/table_export.h"
#include "machine/cp437.h"
#include "session/session_records.h"

namespace tbx {

// GoogleTest finds this through argument-dependent lookup when a comparison of counts fails, so it
// stands in tbx itself; moved into the unnamed namespace below, it would not be found.
void PrintTo(const SelectionCounts& counts, std::ostream* out) {
  *out << counts.areas << " areas, " << counts.cellsPerArea << " cells each";
}

namespace {

// The defaults mark everything in table 1 of the test database, so a case gives only the texts
// that differ. An empty error means that the marks succeed and counts is compared; otherwise the
// error code and the message are. The exit code belongs to the command line and is compared either
// way.
struct SelectionCase {
  std::string name;
  std::string dir{};  // the data path; "" the test database's
  std::string database = "test";
  std::string table = "1";
  std::string chars = "all";
  std::string areas = "all";
  SelectionCounts counts{};  // when the marks succeed
  std::optional<ErrorCode> error{};
  int exitCode = kExitOk;
  std::string message{};  // the start of the message, in English
};

// The first failure of opening the table and marking it, through the session alone.
Result<void> OpenAndMark(Session& session, const std::string& dir, const SelectionCase& c) {
  // Each step works on what the one before it opened or chose. The first failure is handed back
  // unchanged, so a case with two wrong texts would show only the earlier one.
  if (Result<void> step = session.OpenDataPath(dir); !step.ok()) return step;
  if (Result<void> step = session.ChooseDatabase(c.database); !step.ok()) return step;
  if (Result<void> step = session.ChooseTable(c.table); !step.ok()) return step;
  if (Result<void> step = session.MarkCharacteristics(c.chars); !step.ok()) return step;
  return session.MarkAreas(c.areas);
}

TEST(Session, MarksCountAndFailAsTheCommandLineDoes) {
  TempDir data, damaged, empty, out;
  WriteCliDatabase(data);
  // This leaves 3501 and 350201 marked, the 2 areas expected below. Unmarking 3502 while it is not
  // marked is no error, and neither is the empty line at the end.
  WriteTextFile(data.path(), "CODES.TXT", "3501\r\n-3502\r\n350201\r\n\r\n");
  // The entry fails although 3501 is found, and the message has to name the file.
  WriteTextFile(data.path(), "SOME.TXT", "3501\r\n9999\r\n");
  WriteTextFile(data.path(), "LONG.TXT", "3501\r\n3501011\r\n");
  // A definition cut after its title: the catalogue lists it, but it cannot be read.
  WriteCliDatabase(damaged);
  const std::string definition = ReadWholeFile(damaged.path() + "TEST.DEF");
  // The inner find ends the first line and the outer one the second, so cut is the length of the
  // first two lines with their newlines: for "ab\ncd\nef" the finds give 2 and 5, and cut is 6.
  // The definition must hold two newlines, or the sum wraps round to 0 and nothing is kept.
  size_t cut = definition.find('\n', definition.find('\n') + 1) + 1;
  WriteTextFile(damaged.path(), "TEST.DEF", definition.substr(0, cut));
  const std::string codes = "@" + data.path() + "CODES.TXT";
  // The cells of an area are the product of the items marked in each dimension. Dimension 1 has 3
  // items and dimension 2 has 2, so "all" gives 3 x 2 = 6 and "1:1,3;2:*" gives 2 x 2 = 4. A
  // dimension that is not named counts whole, so "2:1" gives 3 x 1 = 3. Area entries add up from
  // left to right: "all,-*" ends with no area, which is an error.
  const SelectionCase cases[] = {
      {.name = "all", .counts = {6, 6}},
      {.name = "items and a prefix less an area",
       .chars = "1:1,3;2:*",
       .areas = "35*,-3502",
       .counts = {3, 4}},
      {.name = "codes", .chars = "2:1", .areas = "3501,3601", .counts = {2, 3}},
      {.name = "wildcards", .areas = "35??01", .counts = {2, 6}},
      {.name = "names", .table = "t1", .areas = "tor*", .counts = {2, 6}},
      {.name = "a file of codes", .areas = codes, .counts = {2, 6}},
      {.name = "a file of codes, then all", .areas = codes + ",all", .counts = {6, 6}},
      {.name = "an unknown code",
       .areas = "3501,9999",
       .error = ErrorCode::kAreaNotFound,
       .exitCode = kExitUnknownItem,
       .message = "No such area: 9999"},
      {.name = "a file naming an unknown code",
       .areas = "@" + data.path() + "SOME.TXT",
       .error = ErrorCode::kAreaNotFound,
       .exitCode = kExitUnknownItem,
       .message = "Some of the requested areas were not found: " + data.path() + "SOME.TXT"},
      {.name = "a file that is missing",
       .areas = "@" + data.path() + "NONE.TXT",
       .error = ErrorCode::kCannotOpenFile,
       .exitCode = kExitOpenError,
       .message = "Cannot open " + data.path() + "NONE.TXT"},
      {.name = "a file with a line longer than a code",
       .areas = "@" + data.path() + "LONG.TXT",
       .error = ErrorCode::kCodeLineTooLong,
       .exitCode = kExitUnknownItem,
       .message = "Line 2 of " + data.path() + "LONG.TXT is longer than a code (6 characters)"},
      {.name = "every area unmarked again",
       .areas = "all,-*",
       .error = ErrorCode::kNothingSelected,
       .exitCode = kExitUnknownItem,
       .message = "No area selected"},
      {.name = "an unknown item",
       .chars = "1:4",
       .error = ErrorCode::kItemNotFound,
       .exitCode = kExitUnknownItem,
       .message = "No such characteristic: 1:4 (dimension 1 has items 1 to 3)"},
      {.name = "an item by a text no item has",
       .chars = "1:\"Aged 80\"",
       .error = ErrorCode::kItemNotFound,
       .exitCode = kExitUnknownItem,
       .message = "No such characteristic: 1:\"Aged 80\" (dimension 1 has no item \"Aged 80\"; the "
                  "nearest: \"TSAG item 1\", \"TSAG item 2\", \"TSAG item 3\")"},
      {.name = "an unknown table",
       .table = "T9",
       .error = ErrorCode::kTableNotFound,
       .exitCode = kExitUnknownTable,
       .message = "No such table: T9"},
      {.name = "an unknown database",
       .database = "none",
       .error = ErrorCode::kDatabaseNotFound,
       .exitCode = kExitUnknownDatabase,
       .message = "No such database: none"},
      {.name = "no data",
       .dir = empty.path(),
       .error = ErrorCode::kNoDataOnPath,
       .exitCode = kExitOpenError,
       .message = "No data on specified path " + empty.path()},
      {.name = "a damaged definition",
       .dir = damaged.path(),
       .error = ErrorCode::kDamagedDatabase,
       .exitCode = kExitFatal,
       .message = damaged.path() + "TEST.DEF is damaged"},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Records and session are new for each case, since the marks and the chosen table live on in
    // them.
    SessionRecords records;
    Session session(records.Context());
    const std::string dir = c.dir.empty() ? data.path() : c.dir;
    const Result<void> marked = OpenAndMark(session, dir, c);
    EXPECT_EQ(marked.ok(), !c.error);
    if (c.error) {
      EXPECT_EQ(marked.error().code, *c.error);
      // Only the start is compared with the case; the whole text is held against the command
      // line's further down.
      EXPECT_TRUE(marked.error().english.starts_with(c.message)) << marked.error().english;
    } else {
      EXPECT_EQ(session.Counts(), c.counts);
    }
    EXPECT_EQ(records.state.messageLine, "") << "the message line is the screens'";

    // The command line receives the folder and the same texts, not the session, so it opens and
    // marks for itself and the two results can be compared.
    const ExportResult cli = ExportTable({.dataDir = dir}, {.database = c.database,
                                                            .table = c.table,
                                                            .characteristics = c.chars,
                                                            .areas = c.areas,
                                                            .format = FindFormatName("comma"),
                                                            .outFile = out.path() + "OUT",
                                                            .mapFile = ""});
    EXPECT_EQ(cli.status.code, c.exitCode);
    if (c.error) {
      EXPECT_EQ(cli.status.message, marked.error().english);
    } else {
      // The cells reported here are those of one area, like cellsPerArea, and not the total of the
      // table.
      EXPECT_EQ((SelectionCounts{cli.areas, cli.cells}), c.counts);
    }
    // The comma format adds .PRN to the name given. The file goes after each case so that the next
    // one does not meet it; after a failed case there may be none, and remove then just returns
    // false.
    std::filesystem::remove(out.path() + "OUT.PRN");
  }
}

TEST(Session, ErrorsComeInBothLanguages) {
  TempDir data;
  WriteCliDatabase(data);
  SessionRecords records;
  // With the screens in French the error must still carry its English text: both are filled in
  // whatever the language of the interface.
  records.state.uiEnglish = false;
  Session session(records.Context());
  ASSERT_TRUE(session.OpenDataPath(data.path()).ok());
  // The name goes in as code page 437 bytes and must come back in the message with the same bytes,
  // so the expected texts are converted too.
  const Result<void> chosen = session.ChooseDatabase(Cp437("Ré"));
  ASSERT_FALSE(chosen.ok());
  EXPECT_EQ(chosen.error().english, Cp437("No such database: Ré"));
  EXPECT_EQ(chosen.error().french, Cp437("Base de données inconnue: Ré"));
  // A refused name does not spoil the session: the right one can be chosen afterwards without
  // opening the path again.
  ASSERT_TRUE(session.ChooseDatabase("TEST").ok());
  ASSERT_TRUE(session.ChooseTable("1").ok());
  const Result<void> marked = session.MarkCharacteristics("3:1");
  ASSERT_FALSE(marked.ok());
  EXPECT_EQ(marked.error().english, "No such characteristic: 3:1 (the table has 2 dimensions)");
  EXPECT_EQ(marked.error().french,
            Cp437("Caractéristique inconnue: 3:1 (le tableau a 2 dimensions)"));
}

// The texts of the data files come in the language asked for, those read already as well; the
// marks stay.
TEST(Session, TheTextLanguageRereadsWhatWasRead) {
  TempDir data;
  WriteCliDatabase(data);
  SessionRecords records;
  Session session(records.Context());
  ASSERT_TRUE(session.OpenDataPath(data.path()).ok());
  ASSERT_TRUE(session.ChooseTable("1").ok());
  ASSERT_TRUE(session.MarkCharacteristics("1:2").ok());
  EXPECT_EQ(records.definition.dimensions[1].dimensionTitle, "Age");
  // False asks for French. The title checked above was read in English, so it changes only if the
  // definition already in the records is read again.
  ASSERT_TRUE(session.SetTextLanguage(false).ok());
  EXPECT_EQ(records.definition.dimensions[1].dimensionTitle, Cp437("Groupe d'âge"));
  EXPECT_EQ(records.state.textEnglish, false);
  // One item of dimension 1 by both items of dimension 2, as before the change of language.
  EXPECT_EQ(session.Counts().cellsPerArea, 2);
}

// Marks made one by one add up as the area list adds them up.
TEST(Session, EntriesFilesAndAllMarkOneAfterAnother) {
  TempDir data;
  WriteCliDatabase(data);
  // The line of blanks is skipped, and -3501 takes away a mark made before the file was read.
  WriteTextFile(data.path(), "TWO.TXT", "3601\r\n  \r\n-3501\r\n");
  SessionRecords records;
  Session session(records.Context());
  ASSERT_TRUE(session.OpenDataPath(data.path()).ok());
  ASSERT_TRUE(session.ChooseTable("1").ok());
  ASSERT_TRUE(session.MarkAreaEntry("3501*").ok());
  EXPECT_EQ(session.Counts().areas, 2);
  // The count stays at 2 because the file adds one area and removes one: 2 + 1 - 1.
  ASSERT_TRUE(session.MarkAreasFromCodeFile(data.path() + "TWO.TXT").ok());
  EXPECT_EQ(session.Counts().areas, 2);  // 350101 and 3601
  ASSERT_TRUE(session.MarkAllAreas().ok());
  EXPECT_EQ(session.Counts().areas, 6);
  // An unmarking entry that matches no area is an error as well, and it leaves the marks as they
  // were.
  EXPECT_EQ(session.MarkAreaEntry("-9*").error().code, ErrorCode::kAreaNotFound);
  EXPECT_EQ(session.Counts().areas, 6);
}

// The areas within a larger area of the hierarchy files, by its name.
TEST(Session, AreasWithinALargerAreaOfTheHierarchy) {
  TempDir data, plain;
  WriteCliDatabase(data);
  WriteCliDatabase(plain);
  std::vector<FixtureArea> areas = CliAreas();
  // The numbers are places in the names below, counted from 1, with one for each level. A code
  // starting with 35 gets 1 and 3, Ontario and Canada; 3601 gets 2 and 3, Manitoba and Canada.
  for (FixtureArea& area : areas) area.containers = {area.code.starts_with("35") ? 1 : 2, 3};
  WriteHierarchyFiles(data.path(), "TS",
                      {.nameWidth = 12,
                       .labels = {{"Province", "Province"}, {"Country", "Pays"}},
                       .names = {"Ontario", "Manitoba", "Canada"}},
                      areas);
  const struct {
    const TempDir& dir;
    // Names match in either case and with blanks around them.
    std::vector<std::string> within;
    int32_t areas;
    std::optional<ErrorCode> error;
  } cases[] = {
      {data, {"ontario"}, 5, std::nullopt},
      {data, {"Ontario", " MANITOBA "}, 6, std::nullopt},
      {data, {"Canada"}, 6, std::nullopt},  // a level above
      {data, {"Manitoba", "Quebec"}, 1, ErrorCode::kAreaNotFound},
      {plain, {"Ontario"}, 0, ErrorCode::kCannotOpenFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.within.back());
    SessionRecords records;
    Session session(records.Context());
    ASSERT_TRUE(session.OpenDataPath(c.dir.path()).ok());
    ASSERT_TRUE(session.ChooseTable("1").ok());
    Result<void> marked;
    // Marks add up from name to name, Ontario's 5 and Manitoba's 1 making 6, but only the last
    // result is kept. A name that is expected to fail must therefore come last.
    for (const std::string& name : c.within) marked = session.MarkAreasWithin(name);
    EXPECT_EQ(marked.ok(), !c.error);
    if (c.error) {
      EXPECT_EQ(marked.error().code, *c.error);
    }
    // This is checked after a failure too: the area marked for Manitoba stays when Quebec is not
    // found.
    EXPECT_EQ(session.Counts().areas, c.areas);
  }
}

}  // namespace
}  // namespace tbx
