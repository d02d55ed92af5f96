// The files meant for other programs, read back by one: SheetJS (the npm package xlsx, pinned
// in tests/readers) through tests/readers/to_csv.js. Skipped where node or the package is
// missing; CI installs both.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "output/selection_output.h"
#include "platform/cp437.h"
#include "support/binary_output.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

const std::string kReaderDir = std::string(TBX_SOURCE_DIR) + "/tests/readers";

std::optional<std::string> MissingReader() {
  if (std::system("node --version > /dev/null 2>&1") != 0)
    return "node is not installed, so the files cannot be read by SheetJS";
  if (!std::filesystem::exists(kReaderDir + "/node_modules/xlsx/package.json"))
    return "the xlsx package is missing: npm install --prefix tests/readers xlsx@0.18.5";
  return std::nullopt;
}

using Rows = std::vector<std::vector<std::string>>;

// The reader's CSV: fields in double quotes when they hold commas or quotes ("" for a quote).
Rows CsvRows(const std::string& text) {
  Rows rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    std::string& field = rows.back().back();
    if (quoted && ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (ch == '"') {
      quoted = !quoted;
    } else if (!quoted && ch == ',') {
      rows.back().emplace_back();
    } else if (!quoted && ch == '\n') {
      rows.emplace_back(1);
    } else {
      field += ch;
    }
  }
  while (!rows.empty() && rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

// Runs the reader on a file, with the reader's options ("codepage 437") when given; a failure
// to read it fails the test.
Rows ReadBack(const std::string& path, const std::string& options = "") {
  const std::string command =
      "node '" + kReaderDir + "/to_csv.js' '" + path + "' " + options + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  return CsvRows(out);
}

// The reader takes the files' bytes for Latin-1 and answers in UTF-8.
std::string AsReaderSees(const std::string& cp437) {
  std::string utf8;
  for (unsigned char byte : cp437) AppendUtf8(utf8, byte);
  return utf8;
}

// Levels A and B of 2 items, all selected, A slowest; the first code has a leading zero that
// a reader taking it for a number would lose.
struct ReaderFixture {
  TempDir dir;
  TestProgram t{""};
  const std::vector<std::string> codes{"0022", "A002"};
  const std::vector<std::vector<double>> values{{-5, 5, .5, 1.5e20}, {NA, 0, 12345678, .001}};
  std::vector<std::string> labels;

  ReaderFixture() {
    Program& p = t.program;
    const FixtureDatabase db = WriterDatabase(
        {{"A", 2, "Dimension A", "Dimension A"}, {"B", 2, "Dimension B", "Dimension B"}});
    WriteWriterDatabase(p, dir, db, {{codes[0], "Ottawa", {}, {}}, {codes[1], "Hull", {}, {}}},
                        values);
    MarkLevelItems(p, 1, {1, 2});
    MarkLevelItems(p, 2, {1, 2});
    MarkAllAreas(p, 2);
    for (int a = 1; a <= 2; ++a)
      for (int b = 1; b <= 2; ++b)
        labels.push_back(FixtureItemText("TSA", a, true) + Cp437(" ∙ ") +
                         FixtureItemText("TSB", b, true));
  }
};

// A field the reader gave as a number; anything else (text such as "1.5D+20") fails.
double NumberRead(const std::string& field) {
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(field, &used);
  } catch (const std::logic_error&) {
  }
  EXPECT_TRUE(used > 0 && used == field.size()) << "not a number: " << field;
  return value;
}

// Each value in its row and column of the reader's table, the first value of a row in
// column firstColumn; a not-available cell as the text the reader found there.
void ExpectValues(const Rows& rows, const std::vector<std::vector<double>>& values,
                  const std::string& naText, size_t firstColumn = 1) {
  ASSERT_EQ(rows.size(), values.size() + 1);
  for (size_t area = 0; area < values.size(); ++area) {
    const std::vector<std::string>& row = rows[area + 1];
    ASSERT_EQ(row.size(), values[area].size() + firstColumn) << "area " << area + 1;
    for (size_t c = 0; c < values[area].size(); ++c) {
      SCOPED_TRACE("area " + std::to_string(area + 1) + ", column " + std::to_string(c + 1));
      const std::string& field = row[c + firstColumn];
      if (values[area][c] == NA)
        EXPECT_EQ(field, naText);
      else
        EXPECT_DOUBLE_EQ(NumberRead(field), values[area][c]) << field;
    }
  }
}

TEST(IndependentReader, CommaDelimitedValuesAndLabelFile) {
  if (auto why = MissingReader()) GTEST_SKIP() << *why;
  ReaderFixture f;
  const WrittenFiles w = RunWriter(f.t.program, f.dir, WriteCommaSelection, true);
  ASSERT_TRUE(w.completed);
  const Rows rows = ReadBack(f.dir.path() + "OUT.PRN");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Geos:", "#1", "#2", "#3", "#4"}));
  ExpectValues(rows, f.values, "@NA");
  // The reader makes a number of a quoted code, so the codes are checked in the file itself.
  for (const std::string& code : f.codes)
    EXPECT_NE(w.output.find("\r\n\"" + code + "\","), std::string::npos) << code;

  const Rows labelRows = ReadBack(f.dir.path() + "OUT.TXT");
  ASSERT_EQ(labelRows.size(), f.labels.size());
  for (size_t c = 0; c < f.labels.size(); ++c)
    EXPECT_EQ(labelRows[c], std::vector<std::string>{AsReaderSees(f.labels[c])});
}

TEST(IndependentReader, DifValuesAndLabels) {
  if (auto why = MissingReader()) GTEST_SKIP() << *why;
  ReaderFixture f;
  const WrittenFiles w = RunWriter(f.t.program, f.dir, WriteDifSelection, false);
  ASSERT_TRUE(w.completed);
  const Rows rows = ReadBack(f.dir.path() + "OUT.PRN");
  ASSERT_FALSE(rows.empty());
  std::vector<std::string> header{"Geos:"};
  for (const std::string& label : f.labels) header.push_back(AsReaderSees(label));
  EXPECT_EQ(rows[0], header);
  // The reader gives a not-available cell as 0: the file must say NA for it, V for real zeros.
  ExpectValues(rows, f.values, "0");
  EXPECT_NE(w.output.find("\"A002\"\r\n0,0\r\nNA\r\n0,0\r\nV\r\n"), std::string::npos);
  for (const std::string& code : f.codes)
    EXPECT_NE(w.output.find("BOT\r\n1,0\r\n\"" + code + "\"\r\n"), std::string::npos) << code;
}

// The binary formats store the values floored to the decimals of the run: the pre-scan of the
// first area (which holds .5) sets one, so .001 is stored as 0.
const std::vector<std::vector<double>> kFlooredValues{{-5, 5, .5, 1.5e20}, {NA, 0, 12345678, 0}};

TEST(IndependentReader, LotusWorksheetsOfBothReleases) {
  if (auto why = MissingReader()) GTEST_SKIP() << *why;
  for (const char* name : {"OUT.WK1", "OUT.WKS"}) {
    SCOPED_TRACE(name);
    ReaderFixture f;
    ASSERT_TRUE(RunBinaryWriter(f.t.program, f.dir, name, WriteLotusSelection, false).completed);
    const Rows rows = ReadBack(f.dir.path() + name);
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> header{"Geos:", ""};
    for (const std::string& label : f.labels) header.push_back(AsReaderSees(label));
    EXPECT_EQ(rows[0], header);
    // Not available is stored as minus infinity, which the reader shows as it is.
    ExpectValues(rows, kFlooredValues, "-Infinity", 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(rows[1].begin(), rows[1].begin() + 2),
              (std::vector<std::string>{"0022", "- Ottawa"}));
    EXPECT_EQ(std::vector<std::string>(rows[2].begin(), rows[2].begin() + 2),
              (std::vector<std::string>{"A002", "- Hull"}));
  }
}

TEST(IndependentReader, DbaseTableAndLabelFile) {
  if (auto why = MissingReader()) GTEST_SKIP() << *why;
  ReaderFixture f;
  const WrittenFiles w = RunBinaryWriter(f.t.program, f.dir, "OUT.DBF", WriteDbfSelection, true);
  ASSERT_TRUE(w.completed);
  const Rows rows = ReadBack(f.dir.path() + "OUT.DBF", "codepage 437");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"GEOGRAPHY", "FIELD_1", "FIELD_2", "FIELD_3", "FIELD_4"}));
  ExpectValues(rows, kFlooredValues, "");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][0], "0022");
  EXPECT_EQ(rows[2][0], "A002");
  std::string labels;
  for (const std::string& label : f.labels) labels += label + "\r\n";
  EXPECT_EQ(w.labels, labels);
}

}  // namespace
}  // namespace tbx
