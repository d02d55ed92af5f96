// Output that cannot be written: a full device, a folder that goes away while the file is
// written, a folder that cannot hold files. Every format reports it on the message line in
// the interface language, and none of them says "Output completed" over a partial file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/output_menu.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "support/extraction_fixture.h"
#include "support/forwarding_backend.h"
#include "support/test_program.h"
#include "support/working_directory.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

namespace fs = std::filesystem;

// The file name and the order menu; the same with Y to replace the file of an earlier run.
const std::string kRunKeys = "<Enter><Enter>";
const std::string kReplacingRunKeys = "<Enter>Y<Enter>";

struct Format {
  const char* what;
  int format;
  const char* output;        // the name typed and the file it makes
  const char* labels;        // the companion label file, or nullptr
  const char* package = "";  // the statistics package's menu, answered before the name
};

// The formats written by a library (the workbook, Stata, SPSS, SQLite) fail as the others do.
const Format kFormats[] = {
    {"DIF", kDifFormat, "OUT.DIF", nullptr},
    {"comma-delimited", kCommaFormat, "OUT.PRN", "OUT.TXT"},
    {"Lotus WK1", kLotusFormat, "OUT.WK1", nullptr},
    {"Lotus WKS", kLotusFormat, "OUT.WKS", nullptr},
    {"code list", kCodeListFormat, "OUT.LOC", nullptr},
    {"print image", kPrintImageFormat, "OUT.PRN", nullptr},
    {"dBASE", kDbfFormat, "OUT.DBF", "OUT.TXT"},
    {"Excel workbook", kXlsxFormat, "OUT.XLSX", nullptr},
    {"Stata", kStatsFormat, "OUT.DTA", nullptr, "S"},
    {"SPSS", kStatsFormat, "OUT.SAV", nullptr, "P"},
    {"SQLite", kSqliteFormat, "OUT.SQLITE", nullptr},
    {"JSON-stat", kJsonStatFormat, "OUT.JSON", nullptr},
};

// The keys of a run of format f into answer (its output file unless said otherwise).
std::string Keys(const Format& f, const std::string& runKeys, const std::string& answer = "") {
  return f.package + (answer.empty() ? f.output : answer) + runKeys;
}

// Answers are typed relative to the scratch directory, the current one.
class WriteErrorsTest : public InTempDir {
 protected:
  // A flat table of three characteristics over two areas, everything marked.
  void Select(Program& p) {
    std::vector<std::vector<double>> blocks = {{1.5, 2, 3}, {4, 5, 6}};
    WriteWriterDatabase(p, dir, WriterDatabase({}, 3), SequentialAreas(2), blocks);
    MarkCharacteristics(p, {1, 2, 3});
    MarkAllAreas(p, 2);
  }

  // Runs the format's output as the menu does, message settled.
  std::string Run(TestProgram& t, const Format& f) {
    Select(t.program);
    WriteSelection(t.program, f.format);
    EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
    EXPECT_FALSE(IsOpen(t.machine().files, kLabelFile));
    SettleOutputMessage(t.program.state);
    return t.program.state.messageLine;
  }
};

TEST_F(WriteErrorsTest, AFullDeviceIsAWriteErrorInEveryFormat) {
  for (const Format& f : kFormats) {
    // The output file, then the label file, on the full device.
    for (const char* full : {f.output, f.labels}) {
      if (!full) continue;
      SCOPED_TRACE(std::string(f.what) + ", " + full);
      for (const char* name : {f.output, f.labels})
        if (name) fs::remove(name);
      fs::create_symlink("/dev/full", full);
      TestProgram t(Keys(f, kRunKeys));
      EXPECT_EQ(Run(t, f), "Error writing output file");
    }
  }
  TestProgram french(std::string("OUT.DBF") + kRunKeys);
  fs::remove("OUT.DBF");
  fs::create_symlink("/dev/full", "OUT.DBF");
  french.program.state.uiEnglish = false;
  EXPECT_EQ(Run(french, kFormats[6]), Cp437("Erreur d'écriture du fichier"));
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
    TestProgram t(Keys(f, kRunKeys, answer));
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
      TestProgram t(Keys(f, kRunKeys, answer));
      EXPECT_EQ(Run(t, f), "Error opening output file");
      EXPECT_FALSE(fs::exists(answer));
    }
  }
  TestProgram french(std::string("PLAIN/OUT.DIF") + kRunKeys);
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
    TestProgram t(Keys(f, kReplacingRunKeys));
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
    TestProgram t(Keys(f, kReplacingRunKeys));
    EXPECT_EQ(Run(t, f), "    Output completed    ");
    EXPECT_GT(fs::file_size(f.output), 3u);
    if (f.labels) {
      EXPECT_GT(fs::file_size(f.labels), 3u);
    }
  }
}

}  // namespace
}  // namespace tbx
