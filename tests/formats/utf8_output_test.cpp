// Text outputs in UTF-8 (TBX_ENCODING=utf-8): the same files as in code page 437, their
// accented letters in UTF-8; the comma-delimited file headed by its columns' labels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "formats/selection_output.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "host/headless_backend.h"
#include "startup/startup.h"
#include "support/extraction_fixture.h"
#include "support/independent_reader.h"
#include "support/test_program.h"
#include "support/working_directory.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

// A flat table of two characteristics with French labels, one area code and name accented.
struct FrenchTable {
  TempDir dir;
  TestProgram t{""};
  explicit FrenchTable(bool utf8) {
    Program& p = t.program;
    const FixtureDatabase db = WriterDatabase({}, 2);
    const std::vector<FixtureArea> areas = {{"A001", Cp437("Trois-Rivières"), {}, {}},
                                            {Cp437("É002"), "Laval", {}, {}}};
    WriteWriterDatabase(p, dir, db, areas, {{1.5, NA}, {-2, 3}});
    WriteTextFile(dir.path(), "TS" + FixtureDescriptorExtension(db, true),
                  Cp437("Montréal\r\nQuébec \"centre\"\r\n"));
    MarkCharacteristics(p, {1, 2});
    MarkAllAreas(p, 2);
    p.state.activeTableTitle = Cp437("Tableau général");
    p.machine.files.utf8Text = utf8;
  }
  WrittenFiles Run(const SelectionWriter& writer, bool labelFile = false) {
    return RunWriter(t.program, dir, writer, labelFile);
  }
};

TEST(Utf8Output, CommaFileIsHeadedByItsLabelsAndKeepsTheirAccents) {
  FrenchTable utf8(true);
  const WrittenFiles w = utf8.Run(FormatWriter(kCommaFormat), true);
  EXPECT_TRUE(w.completed);
  EXPECT_EQ(w.output,
            "\"Code\",\"Montr\xC3\xA9"
            "al\",\"Qu\xC3\xA9"
            "bec \"\"centre\"\"\"\r\n"
            "\"A001\",1.5,\"@NA\"\r\n"
            "\"\xC3\x89"
            "002\",-2,3\r\n");
  EXPECT_EQ(w.labels,
            "Montr\xC3\xA9"
            "al\r\nQu\xC3\xA9"
            "bec \"centre\"\r\n");
  std::string lines = w.output;
  std::erase(lines, '\r');
  const Rows rows = CsvRows(lines);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Code", "Montréal", "Québec \"centre\""}));
  EXPECT_EQ(rows[2][0], "É002");

  FrenchTable cp437(false);  // the default file is as it always was
  const WrittenFiles d = cp437.Run(FormatWriter(kCommaFormat), true);
  EXPECT_EQ(d.output,
            "Geos:,#1,#2\r\n\"A001\",1.5,\"@NA\"\r\n\"\x90"
            "002\",-2,3\r\n");
  EXPECT_EQ(d.labels,
            "Montr\x82"
            "al\r\nQu\x82"
            "bec \"centre\"\r\n");
}

// Every other text format writes in UTF-8 what it writes in code page 437, character for
// character: widths and alignments count characters, not bytes.
TEST(Utf8Output, TextFormatsWriteTheirCodePageTextInUtf8) {
  const struct {
    const char* what;
    SelectionWriter writer;
  } cases[] = {{"DIF", FormatWriter(kDifFormat)},
               {"print image", FormatWriter(kPrintImageFormat)},
               {"code list", FormatWriter(kCodeListFormat)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrenchTable cp437(false), utf8(true);
    const std::string plain = cp437.Run(c.writer).output;
    EXPECT_NE(plain.find('\x90'), std::string::npos) << "the accented code";
    EXPECT_EQ(utf8.Run(c.writer).output, Cp437ToUtf8(plain));
  }
}

// A DIF file cut short by Esc has its count of tuples set where it lies in the UTF-8 bytes,
// after a title that takes more bytes than characters.
TEST(Utf8Output, AStoppedDifFileCountsItsTuplesInItsOwnBytes) {
  FrenchTable utf8(true);
  RunReport report;
  const WrittenFiles w = utf8.Run(StoppedAt(FormatWriter(kDifFormat), 2, report));
  EXPECT_FALSE(w.completed);
  EXPECT_TRUE(w.output.starts_with("TABLE\r\n0,1\r\n\"Tableau g\xC3\xA9n\xC3\xA9ral\"\r\n"));
  EXPECT_NE(w.output.find("\r\nTUPLES\r\n0,2\r\n\"\"\r\nDATA\r\n"), std::string::npos);
  EXPECT_TRUE(w.output.ends_with("-1,0\r\nEOD\r\n"));
}

// TBX_ENCODING, read at start-up, sets the program's choice and the file table's.
TEST(Utf8Output, TheEnvironmentChoosesTheEncodingAtStartUp) {
  const struct {
    const char* setting;
    bool utf8;
  } cases[] = {{nullptr, false}, {"utf-8", true}, {"UTF8", true}, {"cp437", false}};
  TempDir dir;
  FixtureDatabase db;
  db.tables = {{"T1", 4, 0, {}, "Only table", "Seul tableau"}};
  WriteDefinitionFile(dir.path(), db);
  const ChangedDirectory inDir(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "unset");
    if (c.setting)
      setenv("TBX_ENCODING", c.setting, 1);
    else
      unsetenv("TBX_ENCODING");
    TestProgram t("<Enter>");  // the data path: the current directory
    try {
      RunTbx(t.program, "lan=e");
    } catch (const ScriptEnded&) {
    }
    EXPECT_EQ(t.program.state.utf8Text, c.utf8);
    EXPECT_EQ(t.program.machine.files.utf8Text, c.utf8);
  }
  unsetenv("TBX_ENCODING");
}

}  // namespace
}  // namespace tbx
