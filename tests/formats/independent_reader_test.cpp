// The files meant for other programs, read back by programs written without this one: SheetJS
// (the npm package xlsx, pinned in tests/readers) through tests/readers/to_csv.js, and for the
// dBASE tables Debian's dbview as well. Skipped where node or the package is missing; CI
// installs both.
#include "support/independent_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "formats/selection_output.h"
#include "output/worksheet_output.h"
#include "machine/cp437.h"
#include "support/binary_output.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

// The full labels of the four cells of levels A and B, their parts joined by join.
std::vector<std::string> CellLabels(const std::string& join) {
  std::vector<std::string> labels;
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 2; ++b)
      labels.push_back(FixtureItemText("TSA", a, true) + join + FixtureItemText("TSB", b, true));
  return labels;
}

const std::vector<std::vector<double>> kValues{{-5, 5, .5, 1.5e20}, {NA, 0, 12345678, .001}};

// Levels A and B of 2 items, all selected, A slowest, over two areas; the first code has a
// leading zero that a reader taking it for a number would lose, and the second name a letter
// that French has not.
struct ReaderFixture {
  TempDir dir;
  TestProgram t{""};
  const std::vector<std::string> codes{"0022", "A002"};
  std::vector<std::vector<double>> values;
  const std::vector<std::string> labels = CellLabels(Cp437(" ∙ "));

  explicit ReaderFixture(const std::vector<std::vector<double>>& areaValues = kValues)
      : values(areaValues) {
    Program& p = t.program;
    const FixtureDatabase db = WriterDatabase(
        {{"A", 2, "Dimension A", "Dimension A"}, {"B", 2, "Dimension B", "Dimension B"}});
    WriteWriterDatabase(
        p, dir, db, {{codes[0], "Ottawa", {}, {}}, {codes[1], Cp437("Zürich"), {}, {}}}, values);
    MarkLevelItems(p, 1, {1, 2});
    MarkLevelItems(p, 2, {1, 2});
    MarkAllAreas(p, 2);
  }
};

// A worksheet of these rows and columns, labelled.
void FillWorksheet(Worksheet& w, const std::vector<std::vector<double>>& values,
                   const std::vector<std::string>& rowLabels,
                   const std::vector<std::string>& colLabels) {
  const auto rows = static_cast<int16_t>(values.size());
  const auto cols = static_cast<int16_t>(values[0].size());
  AllocateWorksheet(w, rows, cols);
  w.rowCount = rows;
  w.colCount = cols;
  for (int r = 1; r <= rows; ++r) {
    w.rowLabels[r] = rowLabels[r - 1];
    for (int c = 1; c <= cols; ++c) SheetCell(w, r, c) = values[r - 1][c - 1];
  }
  for (int c = 1; c <= cols; ++c) w.colLabels[c] = colLabels[c - 1];
}

std::vector<std::vector<double>> Transposed(const std::vector<std::vector<double>>& values) {
  std::vector<std::vector<double>> turned(values[0].size(), std::vector<double>(values.size()));
  for (size_t r = 0; r < values.size(); ++r)
    for (size_t c = 0; c < values[r].size(); ++c) turned[c][r] = values[r][c];
  return turned;
}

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

// One format as the readers take it back.
struct ReadFormat {
  const char* name;
  SelectionWriter writer;
  const char* file;  // the text formats write OUT.PRN
  bool binary;
  bool labelFile;
  const char* options;  // SheetJS's
  size_t firstValueColumn;
  const char* naText;  // what SheetJS finds for a value that is not available
  int measuringPolls;  // the Esc polls of the pass that measures every value first
};

const ReadFormat kDif{"DIF", FormatWriter(kDifFormat), "OUT.PRN", false, false, "", 1, "0", 0};
const ReadFormat kComma{
    "comma", FormatWriter(kCommaFormat), "OUT.PRN", false, true, "", 1, "@NA", 0};
const ReadFormat kWk1{
    "WK1", FormatWriter(kLotusFormat), "OUT.WK1", true, false, "", 2, "-Infinity", 0};
const ReadFormat kWks{
    "WKS", FormatWriter(kLotusFormat), "OUT.WKS", true, false, "", 2, "-Infinity", 0};
const ReadFormat kDbf{
    "DBF", FormatWriter(kDbfFormat), "OUT.DBF", true, true, "codepage 437", 1, "", 2};

WrittenFiles Write(ReaderFixture& f, const ReadFormat& format, const SelectionWriter& writer) {
  if (format.binary)
    return RunBinaryWriter(f.t.program, f.dir, format.file, writer, format.labelFile);
  return RunWriter(f.t.program, f.dir, writer, format.labelFile);
}

using tbx::ReadBack;  // the reader's own, beside the fixture's below

Rows ReadBack(const ReaderFixture& f, const ReadFormat& format) {
  return ReadBack(f.dir.path() + format.file, format.options);
}

// Each value in its row and column of the reader's table, and no more rows; a not-available
// cell as the text the reader found there.
void ExpectValues(const Rows& rows, const std::vector<std::vector<double>>& values,
                  const ReadFormat& format) {
  ASSERT_EQ(rows.size(), values.size() + 1);
  for (size_t area = 0; area < values.size(); ++area) {
    const std::vector<std::string>& row = rows[area + 1];
    ASSERT_EQ(row.size(), values[area].size() + format.firstValueColumn) << "area " << area + 1;
    for (size_t c = 0; c < values[area].size(); ++c) {
      SCOPED_TRACE("area " + std::to_string(area + 1) + ", column " + std::to_string(c + 1));
      const std::string& field = row[c + format.firstValueColumn];
      if (values[area][c] == NA)
        EXPECT_EQ(field, format.naText);
      else
        EXPECT_DOUBLE_EQ(NumberRead(field), values[area][c]) << field;
    }
  }
}

TEST(IndependentReader, CommaDelimitedValuesAndLabelFile) {
  if (auto why = MissingReader()) FAIL() << *why;
  ReaderFixture f;
  const WrittenFiles w = Write(f, kComma, kComma.writer);
  ASSERT_TRUE(w.completed);
  const Rows rows = ReadBack(f, kComma);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Geos:", "#1", "#2", "#3", "#4"}));
  ExpectValues(rows, f.values, kComma);
  // The reader makes a number of a quoted code, so the codes are checked in the file itself.
  for (const std::string& code : f.codes)
    EXPECT_NE(w.output.find("\r\n\"" + code + "\","), std::string::npos) << code;

  const Rows labelRows = ReadBack(f.dir.path() + "OUT.TXT");
  ASSERT_EQ(labelRows.size(), f.labels.size());
  for (size_t c = 0; c < f.labels.size(); ++c)
    EXPECT_EQ(labelRows[c], std::vector<std::string>{AsReaderSees(f.labels[c])});
}

TEST(IndependentReader, DifValuesAndLabels) {
  if (auto why = MissingReader()) FAIL() << *why;
  ReaderFixture f;
  const WrittenFiles w = Write(f, kDif, kDif.writer);
  ASSERT_TRUE(w.completed);
  const Rows rows = ReadBack(f, kDif);
  ASSERT_FALSE(rows.empty());
  std::vector<std::string> header{"Geos:"};
  for (const std::string& label : f.labels) header.push_back(AsReaderSees(label));
  EXPECT_EQ(rows[0], header);
  // The reader gives a not-available cell as 0: the file must say NA for it, V for real zeros.
  ExpectValues(rows, f.values, kDif);
  EXPECT_NE(w.output.find("\"A002\"\r\n0,0\r\nNA\r\n0,0\r\nV\r\n"), std::string::npos);
  for (const std::string& code : f.codes)
    EXPECT_NE(w.output.find("BOT\r\n1,0\r\n\"" + code + "\"\r\n"), std::string::npos) << code;
}

// 1-2-3 reads its labels in Latin-1: the join of the labels' parts comes back as the middle
// dot it looks like, and a name's letters as they are, beyond those of French too.
TEST(IndependentReader, LotusWorksheetsOfBothReleases) {
  if (auto why = MissingReader()) FAIL() << *why;
  for (const ReadFormat& format : {kWk1, kWks}) {
    SCOPED_TRACE(format.name);
    ReaderFixture f;
    ASSERT_TRUE(Write(f, format, format.writer).completed);
    const Rows rows = ReadBack(f, format);
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> header{"Geos:", ""};
    for (const std::string& label : CellLabels(" · ")) header.push_back(label);
    EXPECT_EQ(rows[0], header);
    // Not available is stored as minus infinity, which the reader shows as it is.
    ExpectValues(rows, f.values, format);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(rows[1].begin(), rows[1].begin() + 2),
              (std::vector<std::string>{"0022", "- Ottawa"}));
    EXPECT_EQ(std::vector<std::string>(rows[2].begin(), rows[2].begin() + 2),
              (std::vector<std::string>{"A002", "- Zürich"}));
  }
}

TEST(IndependentReader, DbaseTableAndLabelFile) {
  if (auto why = MissingReader()) FAIL() << *why;
  ReaderFixture f;
  const WrittenFiles w = Write(f, kDbf, kDbf.writer);
  ASSERT_TRUE(w.completed);
  const Rows rows = ReadBack(f, kDbf);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"GEOGRAPHY", "FIELD_1", "FIELD_2", "FIELD_3", "FIELD_4"}));
  ExpectValues(rows, f.values, kDbf);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1][0], "0022");
  EXPECT_EQ(rows[2][0], "A002");
  std::string labels;
  for (const std::string& label : f.labels) labels += label + "\r\n";
  EXPECT_EQ(w.labels, labels);
}

// The first area holds whole numbers only, so the run settles no decimals; the later
// fractions are stored all the same, and read back as they are.
TEST(IndependentReader, LotusAndDbaseKeepTheFractionsOfLaterAreas) {
  if (auto why = MissingReader()) FAIL() << *why;
  for (const ReadFormat& format : {kWk1, kWks, kDbf}) {
    SCOPED_TRACE(format.name);
    ReaderFixture f({{1, 2, 3, 4}, {7.9, 0.5, -12.345, -2.61}});
    ASSERT_TRUE(Write(f, format, format.writer).completed);
    EXPECT_EQ(f.t.program.state.decimals, 0);
    ExpectValues(ReadBack(f, format), f.values, format);
  }
}

// The count a DIF header gives after its topic ("VECTORS", "TUPLES"); -1 without the topic.
int DifCount(const std::string& file, const std::string& topic) {
  const std::string item = topic + "\r\n0,";
  const size_t at = file.find(item);
  return at == std::string::npos ? -1 : std::stoi(file.substr(at + item.size()));
}

// Esc at each poll of each pass leaves a file that holds the areas written whole, with the
// counts of its header and its end as the readers want them, and reports how many there are.
// The DBF measures every value before it writes its header; Esc there leaves a table of no
// records.
TEST(IndependentReader, EscLeavesAWholeFileOfTheAreasWritten) {
  if (auto why = MissingReader()) FAIL() << *why;
  for (const ReadFormat& format : {kDif, kComma, kWk1, kWks, kDbf}) {
    for (int escapeAt = 1; escapeAt <= format.measuringPolls + 2; ++escapeAt) {
      SCOPED_TRACE(std::string(format.name) + ", Esc at poll " + std::to_string(escapeAt));
      ReaderFixture f;
      RunReport report;
      const WrittenFiles w = Write(f, format, StoppedAt(format.writer, escapeAt, report));
      EXPECT_FALSE(w.completed);
      const int areas = std::max(escapeAt - format.measuringPolls - 1, 0);
      EXPECT_EQ(report.rowsWritten, areas);
      const std::vector<std::vector<double>> written(f.values.begin(), f.values.begin() + areas);
      ExpectValues(ReadBack(f, format), written, format);
      if (format.name == std::string(kDif.name)) {
        EXPECT_EQ(DifCount(w.output, "VECTORS"), 5);
        EXPECT_EQ(DifCount(w.output, "TUPLES"), areas + 1);
        EXPECT_TRUE(w.output.ends_with("\r\n-1,0\r\nEOD\r\n"));
      } else if (format.name == std::string(kDbf.name)) {
        const std::string records =
            CommandOutput("dbview -b -t -d, '" + f.dir.path() + format.file + "'").value_or("?");
        EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), areas) << records;
      }
    }
  }
}

// A quote inside a string is doubled, as the readers of both formats take it: a lone one would
// run the string on through the rest of the file.
TEST(IndependentReader, QuotesInsideLabelsAndCodes) {
  if (auto why = MissingReader()) FAIL() << *why;
  for (const ReadFormat& format : {kDif, kComma}) {
    SCOPED_TRACE(format.name);
    TempDir dir;
    TestProgram t("");
    WriteWriterDatabase(t.program, dir, WriterDatabase({}, 2),
                        {{"A\"01", "Zinc", {}, {}}, {"A002", "Iron", {}, {}}}, {{1, 2}, {3, 4}});
    WriteTextFile(dir.path(), "TS.EC", "5\" discs\r\nTS item 2\r\n");
    MarkCharacteristics(t.program, {1, 2});
    MarkAllAreas(t.program, 2);
    const WrittenFiles w = RunWriter(t.program, dir, format.writer, format.labelFile);
    ASSERT_TRUE(w.completed);
    const Rows rows = ReadBack(dir.path() + "OUT.PRN");
    ASSERT_EQ(rows.size(), 3u);
    if (format.labelFile)
      EXPECT_EQ(w.labels, "5\" discs\r\nTS item 2\r\n");
    else
      EXPECT_EQ(rows[0], (std::vector<std::string>{"Geos:", "5\" discs", "TS item 2"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"A\"01", "1", "2"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"A002", "3", "4"}));
  }
}

// The worksheet's files, read back as the selection's are: the same values, and a sheet of
// fewer areas than characteristics with its areas as the columns.
TEST(IndependentReader, WorksheetFilesOfEveryFormat) {
  if (auto why = MissingReader()) FAIL() << *why;
  const struct {
    const ReadFormat& format;
    void (*writer)(Program&);
    const char* file;
    bool turned;
  } cases[] = {{kDif, WriteWorksheetDif, "WS.DIF", false},
               {kComma, WriteWorksheetComma, "WS.PRN", false},
               {kWk1, WriteWorksheetWks, "WS.WK1", true},
               {kDbf, WriteWorksheetDbf, "WS.DBF", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format.name);
    TempDir dir;
    TestProgram t(dir.path() + c.file + "<Enter>");
    Program& p = t.program;
    p.definition.codeWidth = 4;
    p.state.columnWidth = 12;
    p.state.decimals = 3;
    FillWorksheet(p.worksheet, kValues, {"0022 - Ottawa", "A002 - Zurich"}, CellLabels(" - "));
    c.writer(p);
    EXPECT_EQ(p.state.messageLine, "");
    ReadFormat format = c.format;
    format.firstValueColumn = c.turned ? 1 : format.firstValueColumn;
    ExpectValues(ReadBack(dir.path() + c.file, format.options),
                 c.turned ? Transposed(kValues) : kValues, format);
  }
}

}  // namespace
}  // namespace tbx
