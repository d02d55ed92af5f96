// Where the figures come from travels with them: the first lines of the product description's
// source section (or the product file's name when it has none) in the notes of every format
// that carries notes, each read back by a program written without this one, and in the
// provenance record.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "formats/selection_output.h"
#include "formats/sink_notes.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "session/session.h"
#include "session/session_records.h"
#include "support/binary_output.h"
#include "support/independent_reader.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

// Each case gets a fresh folder holding only its own files. A heading is matched whatever its
// case, singular or plural, with or without a colon or a space before it, but not as the start of
// a longer word. The section's lines are trimmed and joined by one space up to the first blank
// line, so "  Census 2021," and "  table 7" give "Census 2021, table 7" and "More" stays out.
TEST(ProductSource, TheSourceSectionsFirstLinesOrTheFilesName) {
  // Ends in a blank line, so the text a case appends starts a line of its own; with no source
  // heading in it, page alone gives the file's name.
  const std::string page = "DEMO DATA\r\n\r\nSome words.\r\n\r\n";
  const struct {
    const char* what;
    std::string english, french;  // PRODUCT.E and PRODUCT.F; "" none
    bool textEnglish;
    std::string source;
  } cases[] = {
      {"a heading on a line of its own",
       page + "SOURCES\r\n  Census 2021,\r\n  table 7\r\n\r\nMore", "", true,
       "Census 2021, table 7"},
      {"the heading's own text first", page + "Source: Census 2021,\r\ntable 7\r\n", "", true,
       "Census 2021, table 7"},
      {"at most four lines", page + "Sources :\r\n1\r\n2\r\n3\r\n4\r\n5\r\n", "", true, "1 2 3 4"},
      {"the text language's file", page + "Sources: English\r\n",
       Cp437("Sources : données françaises\r\n"), false, Cp437("données françaises")},
      {"the other language's when the text language has none", page + "Source: only English\r\n",
       "", false, "only English"},
      {"a word that is no heading", page + "Sourcebook of the survey\r\n", "", true, "PRODUCT.E"},
      {"no section: the file's name", page, "", true, "PRODUCT.E"},
      {"no product description", "", "", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // An empty string leaves the file out altogether, which is what the fallbacks to the other
    // language and to an empty source depend on.
    if (!c.english.empty()) WriteTextFile(dir.path(), "PRODUCT.E", c.english);
    if (!c.french.empty()) WriteTextFile(dir.path(), "PRODUCT.F", c.french);
    ProgramState state;
    state.dataPath = dir.path();
    state.textEnglish = c.textEnglish;
    EXPECT_EQ(ProductSource(state), c.source);
  }
}

// A source long enough that SPSS keeps it on two lines of its documents.
const std::string kSource =
    "U.S. Census Bureau, American Community Survey 2013 (3-year estimates), table B19001, "
    "released in 2014";

// The base is constructed first, so its folder exists when the description is written there. The
// blank line before "More" ends the section, leaving kSource as the whole source.
struct SourcedTable : ReaderTable {
  SourcedTable() {
    WriteTextFile(dir.path(), "PRODUCT.E",
                  "TEST\r\n\r\nSources:\r\n" + kSource + "\r\n\r\nMore\r\n");
  }
};

TEST(ProductSource, EveryFormatWithNotesCarriesIt) {
  // A missing reader fails the test instead of skipping it, so a pass means that the files were
  // read back. FAIL returns from the whole test, also from inside the blocks below.
  if (auto why = MissingModernReader()) FAIL() << *why;
  if (auto why = MissingStatsReader()) FAIL() << *why;
  SourcedTable f;
  Program& p = f.t.program;
  const std::string dir = f.dir.path();
  {
    SCOPED_TRACE("the workbook's Notes sheet, read by openpyxl");
    ASSERT_TRUE(RunBinaryWriter(p, f.dir, "OUT.XLSX", FormatWriter(kXlsxFormat), false).completed);
    const Rows notes = LinesOf(ReadWorkbookSheet(dir + "OUT.XLSX", 2), "row");
    EXPECT_NE(
        std::find(notes.begin(), notes.end(), std::vector<std::string>{"s:Source", "s:" + kSource}),
        notes.end());
  }
  {
    SCOPED_TRACE("the SQLite database's metadata, read by sqlite3");
    ASSERT_TRUE(
        RunBinaryWriter(p, f.dir, "OUT.SQLITE", FormatWriter(kSqliteFormat), false).completed);
    // Comparing with a single row also shows that the key is there just once.
    EXPECT_EQ(QueryDatabase(dir + "OUT.SQLITE", "SELECT value FROM metadata WHERE key = 'source'"),
              Rows{{kSource}});
  }
  {
    SCOPED_TRACE("the Parquet file's key-value metadata, read by DuckDB and hyparquet");
    if (auto why = MissingParquetReader()) FAIL() << *why;
    ASSERT_TRUE(
        RunBinaryWriter(p, f.dir, "OUT.parquet", FormatWriter(kParquetFormat), false).completed);
    for (const char* reader : kParquetReaders)
      EXPECT_EQ(ReadParquet(reader, dir + "OUT.parquet")["metadata"]["source"], kSource) << reader;
  }
  {
    SCOPED_TRACE("the JSON-stat dataset's note");
    ASSERT_TRUE(RunWriter(p, f.dir, FormatWriter(kJsonStatFormat), false).completed);
    const nlohmann::json dataset = nlohmann::json::parse(ReadWholeFile(dir + "OUT.PRN"));
    // back() needs an element, so an empty note has to stop the test here.
    ASSERT_FALSE(dataset["note"].empty());
    EXPECT_EQ(dataset["note"].back(), "Source: " + kSource);
  }
  {
    SCOPED_TRACE("the SPSS file's documents, read by PSPP");
    // The same writer makes the SPSS file here and the Stata file below; only the extension of the
    // output's name differs.
    ASSERT_TRUE(RunBinaryWriter(p, f.dir, "OUT.SAV", FormatWriter(kStatsFormat), false).completed);
    WriteTextFile(dir, "documents.sps", "GET FILE='" + dir + "OUT.SAV'.\nDISPLAY DOCUMENTS.\n");
    // A command that gives no output becomes an empty text, which the search below then reports as
    // a failure.
    const std::string shown =
        CommandOutput("pspp -O format=txt '" + dir + "documents.sps'").value_or("");
    // the words of the table PSPP draws, whose lines it breaks as its width asks
    std::string words;
    // Runs of spaces, line ends and bars shrink to one space and leading ones vanish: "| Source:
    // U.S.", a line end and "| Census |" become "Source: U.S. Census ".
    for (char ch : shown) {
      const bool blank = ch == ' ' || ch == '\n' || ch == '|';
      if (!blank) words += ch;
      if (blank && !words.empty() && words.back() != ' ') words += ' ';
    }
    EXPECT_NE(words.find("Source: " + kSource), std::string::npos) << shown;
  }
  {
    SCOPED_TRACE("the Stata file's note, among its characteristics");
    ASSERT_TRUE(RunBinaryWriter(p, f.dir, "OUT.DTA", FormatWriter(kStatsFormat), false).completed);
    // The search is over raw bytes, so the note must stand in the file in one unbroken piece.
    EXPECT_NE(ReadWholeFile(dir + "OUT.DTA").find("Source: " + kSource), std::string::npos);
  }
}

TEST(ProductSource, TheProvenanceRecordSaysIt) {
  SourcedTable f;
  TempDir out;
  SessionRecords records;
  records.state.writeProvenance = true;
  Session session(records.Context());
  // The list is built in order before the loop starts, so all four steps have run when the first
  // is checked; the first failure is the one reported.
  for (const Result<void> step : {session.OpenDataPath(f.dir.path()), session.ChooseTable("1"),
                                  session.MarkCharacteristics("all"), session.MarkAreas("all")})
    ASSERT_TRUE(step.ok()) << step.error().english;
  // The name is given without an extension; the run adds .DIF, and the record's name is that full
  // name with .provenance.json after it.
  ASSERT_TRUE(session.WriteOutput({.format = kDifFormat, .name = out.path() + "OUT"}).ok());
  const nlohmann::json record =
      nlohmann::json::parse(ReadWholeFile(out.path() + "OUT.DIF.provenance.json"));
  EXPECT_EQ(record["source"], kSource);
}

}  // namespace
}  // namespace tbx
