// The session's output with no screen: the files it writes and the errors it returns, run once
// through the session and once through the command line, which must agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli_fixture.h"
#include "cli/format_names.h"
#include "cli/table_export.h"
#include "formats/table_sink.h"
#include "host/output_stream.h"
#include "retrieval/extraction.h"
#include "session/session.h"
#include "session/session_records.h"
#include "support/random_session.h"

namespace tbx {
namespace {

namespace fs = std::filesystem;

struct OutputCase {
  std::string name;
  const char* format = "comma";
  std::string dir{};  // the data path; "" the test database's
  std::string database = "test";
  std::string out;  // in the output folder unless it starts with "/"
  std::string areas = "all";
  std::vector<std::string> files{};  // written, in the output folder
  std::optional<ErrorCode> error{};
  int exitCode = kExitOk;
  std::string message{};  // the session's, in English; the command line may add the name
};

Result<OutputDone> WriteThroughSession(const std::string& dir, const OutputCase& c,
                                       const std::string& out) {
  SessionRecords records;
  Session session(records.Context());
  const FormatName& format = *FindFormatName(c.format);
  for (Result<void> step : {session.OpenDataPath(dir), session.ChooseDatabase(c.database),
                            session.ChooseTable("1"),
                            session.MarkCharacteristics("all"), session.MarkAreas(c.areas)})
    if (!step.ok()) return step.error();
  EXPECT_EQ(records.state.messageLine, "") << "the message line is the screens'";
  return session.WriteOutput(
      {.format = format.format, .name = out, .extension = OwnExtension(records.state, format)});
}

// Table 1 of the test database opened through the session and marked; whether all went well.
bool OpenMarked(Session& session, const std::string& dir, const std::string& chars,
                const std::string& areas) {
  return session.OpenDataPath(dir).ok() && session.ChooseTable("1").ok() &&
         session.MarkCharacteristics(chars).ok() && session.MarkAreas(areas).ok();
}

TEST(SessionOutput, WritesAndRefusesAsTheCommandLineDoes) {
  TempDir data, viaSession, viaCli;
  WriteCliDatabase(data);
  fs::create_directory(viaSession.path() + "FOLDER.PRN");
  fs::create_directory(viaCli.path() + "FOLDER.PRN");
  const OutputCase cases[] = {
      {.name = "comma-delimited and its labels", .out = "OUT", .files = {"OUT.PRN", "OUT.TXT"}},
      {.name = "DIF of a few areas", .format = "dif", .out = "OUT", .areas = "35*",
       .files = {"OUT.DIF"}},
      {.name = "DBF and its labels", .format = "dbf", .out = "T", .files = {"T.DBF", "T.TXT"}},
      {.name = "a workbook", .format = "xlsx", .out = "BOOK", .files = {"BOOK.xlsx"}},
      {.name = "an SQLite database", .format = "sqlite", .out = "DB", .files = {"DB.sqlite"}},
      {.name = "a subset database", .format = "subset", .out = "SUB",
       .files = {"SUB.DAT", "SUB.DEF", "SUB.GEO", "SUB.LOC", "SUBAG.EC", "SUBAG.FC", "SUBSX.EC",
                 "SUBSX.FC"}},
      {.name = "a folder", .out = "FOLDER.PRN", .error = ErrorCode::kCannotOpenFile,
       .exitCode = kExitOpenError, .message = "This is a folder, not a file"},
      {.name = "labels over the values", .out = "OUT.TXT", .error = ErrorCode::kCannotOpenFile,
       .exitCode = kExitUsage},
      {.name = "a file of the database", .format = "dif", .out = "/TEST.FC",
       .error = ErrorCode::kOutputFileRefused, .exitCode = kExitOpenError,
       .message = "This file belongs to the database"},
      {.name = "the source database as a subset", .format = "subset", .out = "/TEST",
       .error = ErrorCode::kOutputFileRefused, .exitCode = kExitOpenError,
       .message = "This base may not be subset"},
      // the demo's population table has more characteristics than these formats hold columns
      {.name = "comma-delimited of too many columns", .dir = kDemoDataDir, .database = "pop",
       .out = "BIG", .error = ErrorCode::kSelectionTooLarge, .exitCode = kExitSizeLimit,
       .message = "Selection exceeds maximum allowable size"},
      {.name = "DBF of too many columns", .format = "dbf", .dir = kDemoDataDir, .database = "pop",
       .out = "BIG", .error = ErrorCode::kSelectionTooLarge, .exitCode = kExitSizeLimit,
       .message = "Selection exceeds maximum allowable size"},
      {.name = "Lotus of too many columns", .format = "wk1", .dir = kDemoDataDir,
       .database = "pop", .out = "BIG", .error = ErrorCode::kSelectionTooLarge,
       .exitCode = kExitSizeLimit, .message = "Selection exceeds maximum allowable size"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto place = [&](const TempDir& folder) {
      return c.out.starts_with("/") ? data.path() + c.out.substr(1) : folder.path() + c.out;
    };
    const std::string dir = c.dir.empty() ? data.path() : c.dir;
    const Result<OutputDone> done = WriteThroughSession(dir, c, place(viaSession));
    EXPECT_EQ(done.ok(), !c.error);
    if (!done.ok() && c.error) {
      EXPECT_EQ(done.error().code, *c.error);
      EXPECT_TRUE(done.error().english.starts_with(c.message)) << done.error().english;
    }
    const ExportResult cli = ExportTable({.dataDir = dir},
                                         {.database = c.database,
                                          .table = "1",
                                          .areas = c.areas,
                                          .format = FindFormatName(c.format),
                                          .outFile = place(viaCli)});
    EXPECT_EQ(cli.status.code, c.exitCode) << cli.status.message;
    if (done.ok()) EXPECT_EQ(done.value().rowsWritten, cli.areas);
    for (const std::string& file : c.files) {
      SCOPED_TRACE(file);
      ASSERT_TRUE(fs::exists(viaSession.path() + file));
      if (std::string(c.format) != "xlsx" && std::string(c.format) != "sqlite")
        EXPECT_EQ(ReadWholeFile(viaSession.path() + file), ReadWholeFile(viaCli.path() + file));
    }
  }
  // Nothing but the files of the cases that wrote: a refused output leaves none.
  size_t written = 0;
  for (const OutputCase& c : cases) written += c.files.size();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(viaSession.path()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left.size(), written + 1) << ::testing::PrintToString(left);  // and the folder
}

// An existing file is replaced only when the request says so or the question is answered yes.
TEST(SessionOutput, AnExistingFileIsReplacedOnlyWhenAskedTo) {
  TempDir data, out;
  WriteCliDatabase(data);
  WriteTextFile(out.path(), "OLD.DIF", "old");
  SessionRecords records;
  Session session(records.Context());
  ASSERT_TRUE(OpenMarked(session, data.path(), "all", "all"));
  int asked = 0;
  const auto request = [&](bool yes) {
    return OutputRequest{.format = kDifFormat,
                         .name = out.path() + "OLD.DIF",
                         .existing = ExistingFiles::Ask,
                         .replace = [&asked, yes] { ++asked; return yes; }};
  };
  const Result<OutputDone> refused = session.WriteOutput(request(false));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, ErrorCode::kCancelled);
  EXPECT_EQ(ReadWholeFile(out.path() + "OLD.DIF"), "old");
  ASSERT_TRUE(session.WriteOutput(request(true)).ok());
  EXPECT_NE(ReadWholeFile(out.path() + "OLD.DIF"), "old");
  EXPECT_EQ(asked, 2);
}

// Any sink takes the selection from the session, on streams of its caller's: a DIF in memory
// holds the bytes of the file the session writes.
TEST(SessionOutput, ExtractsIntoAnySink) {
  TempDir data, out;
  WriteCliDatabase(data);
  SessionRecords records;
  Session session(records.Context());
  ASSERT_TRUE(OpenMarked(session, data.path(), "2:1", "35*"));
  MemoryStream memory;
  OutputRun run;
  const Result<bool> written = session.ExtractInto(DifSink({.output = &memory}), run);
  ASSERT_TRUE(written.ok() && written.value());
  ASSERT_EQ(memory.Flush(), 0);
  EXPECT_EQ(run.rowsWritten, 5);
  ASSERT_TRUE(session.WriteOutput({.format = kDifFormat, .name = out.path() + "OUT"}).ok());
  EXPECT_EQ(memory.Bytes(), ReadWholeFile(out.path() + "OUT.DIF"));
}

// The standard output takes the text formats alone: a binary one is refused before anything
// is read, nothing named or written.
TEST(SessionOutput, TheStandardOutputTakesOnlyTextFormats) {
  TempDir data, out;
  WriteCliDatabase(data);
  SessionRecords records;
  Session session(records.Context());
  ASSERT_TRUE(OpenMarked(session, data.path(), "all", "all"));
  const Result<OutputDone> refused = session.WriteOutput(
      {.format = kXlsxFormat, .name = out.path() + "OUT", .standardOutput = true});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, ErrorCode::kNotToStandardOutput);
  EXPECT_TRUE(FilesIn(out.path()).empty());
}

}  // namespace
}  // namespace tbx
