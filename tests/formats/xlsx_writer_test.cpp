// The Excel workbook read back by openpyxl, by SheetJS and by pandas: the bold header of the
// labels in the first row, with its autofilter and the panes frozen below it and right of the
// code and name, the codes as text, the values as numbers showing every place, the cells not
// available left empty, the notes sheet with the title and what a blank cell is, the title in
// the document's properties; the sheet's name as Excel takes it; Esc; and a selection too
// large for a sheet refused before any file is named.
#include "formats/xlsx_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "output/output_menu.h"
#include "formats/selection_output.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "support/binary_output.h"
#include "support/independent_reader.h"
#include "support/working_directory.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

bool WriteXlsx(Program& p, OutputRun& run) {
  return FormatWriter(kXlsxFormat)(p, run);
}

WrittenFiles Write(ReaderTable& f, const SelectionWriter& writer = WriteXlsx) {
  return RunBinaryWriter(f.t.program, f.dir, "OUT.XLSX", writer, false);
}

std::string Path(const ReaderTable& f) {
  return f.dir.path() + "OUT.XLSX";
}

// openpyxl's row for an area: its code and name as text, its values as numbers, nothing for a
// value not available.
void ExpectAreaRow(const std::vector<std::string>& row, const ReaderTable& f, size_t area) {
  SCOPED_TRACE("area " + f.codes[area]);
  ASSERT_EQ(row.size(), f.values[area].size() + 2);
  EXPECT_EQ(row[0], "s:" + f.codes[area]);
  EXPECT_EQ(row[1], "s:" + f.names[area]);
  for (size_t c = 0; c < f.values[area].size(); ++c) {
    const double value = f.values[area][c];
    if (value == NA) {
      EXPECT_EQ(row[c + 2], "");
    } else {
      ASSERT_TRUE(row[c + 2].starts_with("n:")) << row[c + 2];
      EXPECT_DOUBLE_EQ(std::stod(row[c + 2].substr(2)), value);
    }
  }
}

TEST(XlsxWriter, OpenpyxlReadsTheTableTheHeaderAndTheNotes) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f("", true);
  ASSERT_TRUE(Write(f).completed);
  const Rows lines = ReadWorkbookSheet(Path(f), 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], (std::vector<std::string>{"sheets", "Tableau d'essai", "Notes"}));
  EXPECT_EQ(LinesOf(lines, "document"), (Rows{{"Tableau d'essai", "Base d'essai"}}));
  EXPECT_EQ(LinesOf(lines, "freeze"), Rows{{"C2"}});
  EXPECT_EQ(LinesOf(lines, "filter"), Rows{{"A1:F3"}});
  const Rows rows = LinesOf(lines, "row");
  ASSERT_EQ(rows.size(), 3u);
  std::vector<std::string> header{"s:Code", "s:Nom"};
  for (size_t c = 0; c < 4; ++c) header.push_back("s:" + f.Label(c));
  EXPECT_EQ(rows[0], header);
  EXPECT_EQ(header[2], "s:TSA élément 1 ∙ TSB élément 1") << "the accents and the bullet in UTF-8";
  for (size_t area = 0; area < 2; ++area) ExpectAreaRow(rows[area + 1], f, area);
  // The header bold; the values shown with the run's one decimal.
  const Rows styles = LinesOf(lines, "style");
  ASSERT_EQ(styles.size(), 3u);
  EXPECT_EQ(styles[0][0], "b|General");
  EXPECT_EQ(styles[1][2], "|0.0");
  // The columns as wide as their labels.
  const Rows widths = LinesOf(lines, "width");
  ASSERT_EQ(widths.size(), 1u);
  ASSERT_EQ(widths[0].size(), 6u);
  // Excel's widths hold a padding of their own beyond the characters asked for.
  EXPECT_EQ(std::floor(std::stod(widths[0][2])), 29 + 2) << "TSA élément 1 ∙ TSB élément 1";
  EXPECT_EQ(std::floor(std::stod(widths[0][1])), 8 + 2) << "Montréal";

  const Rows notes = LinesOf(ReadWorkbookSheet(Path(f), 2), "row");
  auto has = [&notes](const std::vector<std::string>& row) {
    return std::find(notes.begin(), notes.end(), row) != notes.end();
  };
  EXPECT_TRUE(has({"s:Base de données", "s:Base d'essai"}));
  EXPECT_TRUE(has({"s:Tableau", "s:Tableau d'essai"}));
  EXPECT_TRUE(has({"s:Chemin des données", "s:" + f.dir.path()}));
  EXPECT_TRUE(has({"s:Dimension A", "s:TSA élément 2"}));
  EXPECT_TRUE(has({"s:Dimension B", "s:TSB élément 1"}));
  EXPECT_TRUE(has({"s:Lieux", "s:2"}));
  EXPECT_TRUE(has({"s:Ordre", "s:Code géographique"}));
  EXPECT_TRUE(has({"s:Cellule vide", "s:Non disponible"}));
  const auto date =
      std::find_if(notes.begin(), notes.end(), [](const auto& row) { return row[0] == "s:Date"; });
  ASSERT_NE(date, notes.end());
  EXPECT_TRUE(std::regex_match((*date)[1], std::regex("s:\\d{4}-\\d\\d-\\d\\d"))) << (*date)[1];
}

// Each value's format shows every place it has, whatever the first area settles for the run
// (no decimals here: its values are whole); one of more places than a format shows takes the E
// form with all its digits.
TEST(XlsxWriter, EveryPlaceOfAValueShows) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f("", false, {{1, 2, 3, 4}, {.125, 30000.5, 3000.05, 1.25e-40}});
  ASSERT_TRUE(Write(f).completed);
  const Rows styles = LinesOf(ReadWorkbookSheet(Path(f), 1), "style");
  ASSERT_EQ(styles.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(styles[1].begin() + 2, styles[1].end()),
            (std::vector<std::string>{"|0", "|0", "|0", "|0"}));
  EXPECT_EQ(std::vector<std::string>(styles[2].begin() + 2, styles[2].end()),
            (std::vector<std::string>{"|0.000", "|0.0", "|0.00", "|0.00E+00"}));
}

TEST(XlsxWriter, SheetJsReadsTheSameValuesAndCodes) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f;
  ASSERT_TRUE(Write(f).completed);
  const Rows rows = ReadBack(Path(f));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], "Code");
  EXPECT_EQ(rows[0][2], f.Label(0));
  for (size_t area = 0; area < 2; ++area) {
    const std::vector<std::string>& row = rows[area + 1];
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[0], f.codes[area]);
    EXPECT_EQ(row[1], f.names[area]);
    for (size_t c = 0; c < 4; ++c) {
      const double value = f.values[area][c];
      if (value == NA)
        EXPECT_EQ(row[c + 2], "");
      else
        EXPECT_DOUBLE_EQ(std::stod(row[c + 2]), value) << row[c + 2];
    }
  }
}

// pandas.read_excel, given no option, takes the first row for the columns' names: the code
// comes back as text with its leading zero, the values as numbers, a blank cell as NaN.
TEST(XlsxWriter, PandasReadsTheHeaderWithItsDefaults) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  if (auto why = MissingStatsReader()) FAIL() << *why;
  ReaderTable f;
  ASSERT_TRUE(Write(f).completed);
  const Rows lines = ReadExcelFrame(Path(f));
  std::vector<std::string> columns{"Code", "Name"};
  for (size_t c = 0; c < 4; ++c) columns.push_back(f.Label(c));
  EXPECT_EQ(LinesOf(lines, "columns"), Rows{columns});
  EXPECT_EQ(LinesOf(lines, "types"),
            (Rows{{"object", "object", "float64", "int64", "float64", "float64"}}))
      << "a column of whole values and none blank as integers";
  const Rows rows = LinesOf(lines, "row");
  ASSERT_EQ(rows.size(), 2u);
  for (size_t area = 0; area < 2; ++area) {
    SCOPED_TRACE("area " + f.codes[area]);
    ASSERT_EQ(rows[area].size(), 6u);
    EXPECT_EQ(rows[area][0], f.codes[area]);
    EXPECT_EQ(rows[area][1], f.names[area]);
    for (size_t c = 0; c < 4; ++c) {
      if (f.values[area][c] == NA)
        EXPECT_EQ(rows[area][c + 2], "");
      else
        EXPECT_DOUBLE_EQ(std::stod(rows[area][c + 2]), f.values[area][c]);
    }
  }
}

TEST(XlsxWriter, TheSheetIsNamedAsExcelTakesIt) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  const struct {
    std::string title;
    std::string sheet;
  } cases[] = {
      {"Age: by [sex]/region*?", "Age  by  sex  region"},
      {std::string(40, 'x'), std::string(31, 'x')},
      {std::string(30, 'a') + Cp437("éèà"), std::string(30, 'a') + "é"},  // characters, not bytes
      {"'Quoted'", "Quoted"},
      {"Notes", "T1"},  // the other sheet's name: the table's code instead
      {"???", "T1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ReaderTable f;
    f.t.program.state.activeTableTitle = c.title;
    ASSERT_TRUE(Write(f).completed);
    const Rows lines = ReadWorkbookSheet(Path(f), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (std::vector<std::string>{"sheets", c.sheet, "Notes"}));
  }
}

// Esc before the second area leaves a workbook of the first; before the first, the driver
// keeps no file.
TEST(XlsxWriter, EscLeavesAWorkbookOfTheAreasWritten) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f;
  RunReport report;
  EXPECT_FALSE(Write(f, StoppedAt(WriteXlsx, 2, report)).completed);
  EXPECT_EQ(report.rowsWritten, 1);
  const Rows rows = LinesOf(ReadWorkbookSheet(Path(f), 1), "row");
  ASSERT_EQ(rows.size(), 2u);
  ExpectAreaRow(rows[1], f, 0);
  const Rows notes = LinesOf(ReadWorkbookSheet(Path(f), 2), "row");
  EXPECT_NE(std::find(notes.begin(), notes.end(), std::vector<std::string>{"s:Areas", "s:1"}),
            notes.end());
}

// A sheet holds 1,048,576 rows and 16,384 columns: the header takes a row, the code and the
// name two columns.
TEST(XlsxWriter, ASelectionOverTheSheetsLimitsIsRefusedBeforeAnyFile) {
  const struct {
    int32_t areas;
    int32_t characteristics;
    bool fits;
  } cases[] = {{1048575, 16382, true}, {1048576, 1, false}, {1, 16383, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.areas) + " areas, " + std::to_string(c.characteristics));
    SelectionState s;
    s.geoSelectedCount = c.areas;
    s.charSelectedCount = c.characteristics;
    EXPECT_EQ(WithinSizeLimits(s, kXlsxFormat).ok(), c.fits);
  }
  // From the menu: O then E choose the workbook, and a name asked would wait for keys the script
  // does not have.
  TempDir dir;
  const ChangedDirectory inDir(dir.path());
  TestProgram t("OE");
  t.program.selection.geoSelectedCount = 2;
  t.program.selection.charSelectedCount = 16383;
  OutputMenu(t.program);
  EXPECT_EQ(t.program.state.messageLine, "Selection exceeds maximum allowable size");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace tbx
