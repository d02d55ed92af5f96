// Every format stopped by Esc and failing to write, from one table of the formats: through
// memory streams, where a run stopped after an area leaves exactly the file of that area, and a
// failed stream fails it; and through files, where a full device, a folder that goes away or
// one that cannot hold the file is reported on the message line in the interface language,
// none of them says "Output completed" over a partial file, and a run stopped after an area
// puts in place the bytes the memory stream holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/selection_output.h"
#include "host/output_stream.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "output/output_menu.h"
#include "retrieval/extraction.h"
#include "support/extraction_fixture.h"
#include "support/forwarding_backend.h"
#include "support/scoped_env.h"
#include "support/test_program.h"
#include "support/working_directory.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

namespace fs = std::filesystem;

// The answers after a file's name: the order menu; the same with Y to replace the file of an
// earlier run. The mapping data have no order menu.
std::string RunKeys(bool ordered, bool replacing) {
  return std::string("<Enter>") + (replacing ? "Y" : "") + (ordered ? "<Enter>" : "");
}

struct Format {
  const char* what;
  int format;
  const char* output;        // the name typed and the file it makes
  const char* labels;        // the companion label file, or nullptr
  const char* package = "";  // the format's question (package, layout), answered before the name
  bool library = false;      // written by a library at the file's path, not through the stream
  int measuredPolls = 0;     // the polls of a pass that measures every area before the rows
  bool ordered = true;
  bool longLayout = false;  // the CSV's layout the question answered
};

// The formats written by a library (the workbook, SQLite) fail as the others do.
const Format kFormats[] = {
    {"DIF", kDifFormat, "OUT.DIF", nullptr},
    {"comma-delimited", kCommaFormat, "OUT.PRN", "OUT.TXT"},
    {"Lotus WK1", kLotusFormat, "OUT.WK1", nullptr},
    {"Lotus WKS", kLotusFormat, "OUT.WKS", nullptr},
    {"code list", kCodeListFormat, "OUT.LOC", nullptr},
    {"print image", kPrintImageFormat, "OUT.PRN", nullptr},
    {"dBASE", kDbfFormat, "OUT.DBF", "OUT.TXT", "", false, 2},
    {"graph data", kGraphFormat, "OUT.DAT", nullptr, "", false, 0, false},
    {"map data", kMapFormat, "OUT.DAT", nullptr, "", false, 0, false},
    {"Excel workbook", kXlsxFormat, "OUT.XLSX", nullptr, "", true},
    {"Stata", kStatsFormat, "OUT.DTA", nullptr, "S", false, 2},
    {"SPSS", kStatsFormat, "OUT.SAV", nullptr, "P", false, 2},
    {"SQLite", kSqliteFormat, "OUT.SQLITE", nullptr, "", true},
    {"JSON-stat", kJsonStatFormat, "OUT.JSON", nullptr},
    {"CSV for data tools", kCsvFormat, "OUT.csv", nullptr, "W"},
    {"CSV for data tools, long", kCsvFormat, "OUT.csv", nullptr, "L", false, 0, true, true},
};
const Format& kDbf = kFormats[6];

// The keys of a run of format f into answer (its output file unless said otherwise).
std::string Keys(const Format& f, bool replacing, const std::string& answer = "") {
  return f.package + (answer.empty() ? f.output : answer) + RunKeys(f.ordered, replacing);
}

// A flat table of three characteristics over two areas, the values of each area as wide as
// the other's, so that the fields measured over both are those of the first alone.
const std::vector<std::vector<double>> kBlocks = {{1.5, 2, 3}, {4.5, 5, 6}};

// The first `marked` areas of the table selected, with every characteristic, and the map file
// the geography selection gives.
void Select(Program& p, const TempDir& dir, int marked) {
  WriteWriterDatabase(p, dir, WriterDatabase({}, 3), SequentialAreas(2), kBlocks);
  MarkCharacteristics(p, {1, 2, 3});
  MarkAllAreas(p, marked);
  p.areaChooser.mapFileName = "CANADA";
}

// A memory stream whose every delivery fails as a full disk does.
class FullStream final : public MemoryStream {
  int Deliver(std::string_view) override { return failure::kDiskFull; }
};

struct MemoryRun {
  bool completed = false;
  int32_t rowsWritten = -1;
  int error = 0;  // the output stream's failure
  std::string output, labels;
};

// A format's sink over the selection of a database written into data, into memory streams
// (or, for a library, into a file at path), Esc pressed at poll escapeAt (0: never), as the
// run's driver runs it.
MemoryRun RunInMemory(const Format& f, const TempDir& data, int marked, int escapeAt,
                      OutputStream& output, OutputStream& labels, const std::string& path) {
  TestProgram t("");
  Program& p = t.program;
  Select(p, data, marked);
  const SinkFiles files{&output, f.labels ? &labels : nullptr, false, path, "", [] {}};
  OutputRun run;
  run.format = f.format;
  run.fileName = f.output;
  run.mapFileName = p.areaChooser.mapFileName;
  run.longLayout = f.longLayout;
  run.startedAt = kWriterRunTime;
  int polls = 0;
  run.escapePressed = [&] { return ++polls == escapeAt; };
  MemoryRun r;
  const Result<bool> written = ExtractIntoSink(DataOf(p), run, SelectionSink(SessionOf(p), run, files));
  r.completed = written.ok() && written.value();
  r.rowsWritten = run.rowsWritten;
  r.error = output.Flush();
  labels.Flush();
  return r;
}

MemoryRun RunInMemory(const Format& f, const TempDir& data, int marked, int escapeAt) {
  TempDir dir;
  MemoryStream output, labels;
  const std::string path = dir.path() + f.output;
  MemoryRun r = RunInMemory(f, data, marked, escapeAt, output, labels, path);
  r.output = f.library ? ReadWholeFile(path) : output.Bytes();
  r.labels = labels.Bytes();
  return r;
}

// Esc after the first area leaves the file a run over that area alone writes: its header's
// counts and its end say what it holds. Esc before the first area writes none.
TEST(EveryFormat, EscLeavesInMemoryTheFileOfTheAreasWritten) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.what);
    const TempDir data;  // the notes of a workbook or an SQLite database name its folder
    const MemoryRun first = RunInMemory(f, data, 1, 0);
    ASSERT_TRUE(first.completed);
    EXPECT_EQ(first.rowsWritten, 1);
    ASSERT_FALSE(first.output.empty());
    const MemoryRun stopped = RunInMemory(f, data, 2, f.measuredPolls + 2);
    EXPECT_FALSE(stopped.completed);
    EXPECT_EQ(stopped.rowsWritten, 1);
    EXPECT_EQ(stopped.output, first.output);
    EXPECT_EQ(stopped.labels, first.labels);
    for (int escapeAt : {1, f.measuredPolls + 1}) {
      const MemoryRun atOnce = RunInMemory(f, data, 2, escapeAt);
      EXPECT_FALSE(atOnce.completed);
      EXPECT_EQ(atOnce.rowsWritten, 0);
    }
  }
}

// A stream that cannot deliver its bytes keeps the failure for the run's end, which then
// reports it; a library that cannot write its file (a folder has taken its place) fails the
// stream the same way.
TEST(EveryFormat, AStreamThatFailsFailsTheRun) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.what);
    TempDir data, dir;
    FullStream output;
    MemoryStream labels;
    const std::string path = dir.path() + f.output;
    if (f.library) std::filesystem::create_directory(path);
    EXPECT_NE(RunInMemory(f, data, 2, 0, output, labels, path).error, 0);
  }
}

// Answers are typed relative to the scratch directory, the current one, which holds the
// database too.
class EveryFormatRun : public InTempDir {
 protected:
  // Runs the format's output as the menu does over both areas, message settled.
  std::string Run(TestProgram& t, const Format& f) {
    Select(t.program, dir, 2);
    WriteSelection(t.program, f.format);
    EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
    EXPECT_FALSE(IsOpen(t.machine().files, kLabelFile));
    SettleOutputMessage(t.program.state);
    return t.program.state.messageLine;
  }
};

// Esc after the first area puts in place of the old files what the memory streams hold after
// the same run: the streams over files write what the formats give them.
TEST_F(EveryFormatRun, EscAfterAnAreaPutsInPlaceTheFileOfThatArea) {
  const ScopedEnv runTime("SOURCE_DATE_EPOCH", std::to_string(kWriterRunTime));
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.what);
    for (const char* name : {f.output, f.labels})
      if (name) WriteTextFile(dir.path(), name, "old");
    const int escapeAt = f.measuredPolls + 2;
    TestProgram t(Keys(f, true) + "<Interrupt " + std::to_string(escapeAt) + ">");
    EXPECT_EQ(Run(t, f), "Output interrupted: 1 of 2 areas written");
    const MemoryRun memory = RunInMemory(f, dir, 2, escapeAt);
    EXPECT_EQ(ReadWholeFile(f.output), memory.output);
    if (f.labels) {
      EXPECT_EQ(ReadWholeFile(f.labels), memory.labels);
    }
  }
}

class WriteErrorsTest : public EveryFormatRun {};

TEST_F(WriteErrorsTest, AFullDeviceIsAWriteErrorInEveryFormat) {
  for (const Format& f : kFormats) {
    // The output file, then the label file, on the full device.
    for (const char* full : {f.output, f.labels}) {
      if (!full) continue;
      SCOPED_TRACE(std::string(f.what) + ", " + full);
      for (const char* name : {f.output, f.labels})
        if (name) fs::remove(name);
      fs::create_symlink("/dev/full", full);
      TestProgram t(Keys(f, false));
      EXPECT_EQ(Run(t, f), "Error writing output file");
    }
  }
  TestProgram french(Keys(kDbf, false));
  fs::remove("OUT.DBF");
  fs::create_symlink("/dev/full", "OUT.DBF");
  french.program.state.uiEnglish = false;
  EXPECT_EQ(Run(french, kDbf), Cp437("Erreur d'écriture du fichier"));
}

// The test's own backend, which removes a folder the first time the program waits for a
// key with the output file open (the order menu, or the run's first poll for Esc).
class FolderRemover final : public ForwardingBackend {
 public:
  FolderRemover(Backend& inner, std::string folder)
      : ForwardingBackend(inner), folder(std::move(folder)) {}
  void Present(Machine& m) override {
    if (IsOpen(m.files, kOutputFile)) fs::remove_all(folder);
    inner.Present(m);
  }
  void PollInput(Machine& m, int poll) override {
    if (IsOpen(m.files, kOutputFile)) fs::remove_all(folder);
    inner.PollInput(m, poll);
  }

 private:
  std::string folder;
};

// Writes into a folder removed after the file was opened all succeed, and the file is gone
// with the folder.
TEST_F(WriteErrorsTest, AFolderRemovedDuringTheRunIsAWriteError) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.what);
    fs::create_directory("GONE");
    const std::string answer = std::string("GONE/") + f.output;
    TestProgram t(Keys(f, false, answer));
    FolderRemover remover(*t.machine().backend, "GONE");
    t.machine().backend = &remover;
    EXPECT_EQ(Run(t, f), "Error writing output file");
    EXPECT_FALSE(fs::exists("GONE"));
  }
}

// A folder that is a file, or one in which no file can be made even by root: nothing is
// written and the open is what failed.
TEST_F(WriteErrorsTest, AFolderThatCannotHoldTheFileIsAnOpenError) {
  WriteTextFile(dir.path(), "PLAIN", "a file, not a folder");
  for (const Format& f : kFormats) {
    for (const std::string folder : {"PLAIN/", "/proc/"}) {
      SCOPED_TRACE(std::string(f.what) + " in " + folder);
      const std::string answer = folder + f.output;
      TestProgram t(Keys(f, false, answer));
      EXPECT_EQ(Run(t, f), "Error opening output file");
      EXPECT_FALSE(fs::exists(answer));
    }
  }
  TestProgram french(Keys(kFormats[0], false, "PLAIN/OUT.DIF"));
  french.program.state.uiEnglish = false;
  EXPECT_EQ(Run(french, kFormats[0]), Cp437("Erreur d'ouverture du fichier"));
}

// Nothing is put in place after a failure: when the label file cannot be written, the output
// file of the same run does not replace the old one either.
TEST_F(WriteErrorsTest, AFailedRunLeavesTheOldFiles) {
  for (const Format& f : kFormats) {
    if (!f.labels) continue;
    SCOPED_TRACE(f.what);
    WriteTextFile(dir.path(), f.output, "old");
    fs::remove(f.labels);
    fs::create_symlink("/dev/full", f.labels);
    TestProgram t(Keys(f, true));
    EXPECT_EQ(Run(t, f), "Error writing output file");
    EXPECT_EQ(ReadWholeFile(f.output), "old");
  }
}

// The same runs into a sound folder complete, so the failures above are the folder's; the
// files of earlier runs are replaced once the user says so.
TEST_F(WriteErrorsTest, EveryFormatCompletesIntoASoundFolder) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.what);
    for (const char* name : {f.output, f.labels})
      if (name) WriteTextFile(dir.path(), name, "old");
    TestProgram t(Keys(f, true));
    EXPECT_EQ(Run(t, f), "    Output completed    ");
    EXPECT_GT(fs::file_size(f.output), 3u);
    if (f.labels) {
      EXPECT_GT(fs::file_size(f.labels), 3u);
    }
  }
}

}  // namespace
}  // namespace tbx
