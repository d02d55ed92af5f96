// The JSON-stat dataset read by jsonstat-toolkit: every value found by its area and its
// characteristic categories is the comma-delimited file's, the cells not available are null,
// French labels keep their accents; the value array runs the first dimension taken up
// slowest; Esc leaves a dataset of the areas written.
#include "output/output_menu.h"
#include "formats/jsonstat_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "formats/selection_output.h"
#include "retrieval/extraction.h"
#include "support/binary_output.h"
#include "support/extraction_fixture.h"
#include "support/independent_reader.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

bool WriteJsonStat(Program& p, OutputRun& run) {
  return FormatWriter(kJsonStatFormat)(p, run);
}

WrittenFiles Write(Program& p, const TempDir& dir, const SelectionWriter& writer = WriteJsonStat) {
  return RunWriter(p, dir, writer, false);
}

std::string Path(const TempDir& dir) {
  return dir.path() + "OUT.PRN";
}

// The comma-delimited file's value of an area's cell, as a number's text or "null".
std::string CommaValue(const Rows& comma, size_t area, size_t cell) {
  std::string field = comma.at(area + 1).at(cell + 1);
  if (!field.empty() && field.back() == '\r') field.pop_back();
  if (field == "@NA") return "null";
  for (char& ch : field)
    if (ch == 'D') ch = 'E';
  return ::testing::PrintToString(std::stod(field));
}

TEST(JsonStatWriter, EveryValueFoundByItsCategoriesIsTheCommaDelimitedValue) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f("", true);
  ASSERT_TRUE(Write(f.t.program, f.dir).completed);
  const Rows lines = ReadJsonStat(Path(f.dir));
  const WrittenFiles comma = RunWriter(f.t.program, f.dir, FormatWriter(kCommaFormat), true);
  const Rows commaRows = CsvRows(comma.output);

  const Rows cells = LinesOf(lines, "cell");
  ASSERT_EQ(cells.size(), 8u);
  for (const std::vector<std::string>& cell : cells) {
    SCOPED_TRACE(cell[0] + " " + cell[1] + " " + cell[2]);
    const size_t area = cell[0] == "0022" ? 0 : 1;
    const size_t c = (std::stoul(cell[1]) - 1) * 2 + std::stoul(cell[2]) - 1;
    const std::string value =
        cell[3] == "null" ? "null" : ::testing::PrintToString(std::stod(cell[3]));
    EXPECT_EQ(value, CommaValue(commaRows, area, c));
  }
  EXPECT_EQ(cells[4], (std::vector<std::string>{"A002", "1", "1", "null"}));

  const Rows datasets = LinesOf(lines, "dataset");
  ASSERT_EQ(datasets.size(), 1u);
  EXPECT_EQ(datasets[0][0], "Tableau d'essai");
  EXPECT_TRUE(std::regex_match(datasets[0][1], std::regex("\\d{4}-\\d\\d-\\d\\d")));
  // The reader takes the dimensions given no role for classifications.
  EXPECT_EQ(LinesOf(lines, "role"), (Rows{{"geo", "area"}, {"classification", "A", "B"}}));
  EXPECT_EQ(LinesOf(lines, "dimension"),
            (Rows{{"area", "Lieu géographique"}, {"A", "Dimension A"}, {"B", "Dimension B"}}));
  EXPECT_EQ(LinesOf(lines, "category"), (Rows{{"area", "0022", "Ottawa"},
                                              {"area", "A002", "Montréal"},
                                              {"A", "1", "TSA élément 1"},
                                              {"A", "2", "TSA élément 2"},
                                              {"B", "1", "TSB élément 1"},
                                              {"B", "2", "TSB élément 2"}}));
  const Rows extension = LinesOf(lines, "extension");
  EXPECT_NE(
      std::find(extension.begin(), extension.end(), std::vector<std::string>{"database", "TS"}),
      extension.end());
}

// Dimension B taken up before A runs slowest: the values of B's first item come first, A's
// items turning within it.
TEST(JsonStatWriter, TheFirstDimensionTakenUpRunsSlowest) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteWriterDatabase(p, dir,
                      WriterDatabase({{"A", 2, "Dimension A", "Dimension A"},
                                      {"B", 3, "Dimension B", "Dimension B"}}),
                      {{"X001", "One", {}, {}}}, {{11, 12, 13, 21, 22, 23}});
  MarkLevelItems(p, 2, {1, 3});
  MarkLevelItems(p, 1, {1, 2});
  MarkAllAreas(p, 1);
  ASSERT_TRUE(Write(p, dir).completed);
  const nlohmann::json dataset = nlohmann::json::parse(ReadWholeFile(Path(dir)));
  EXPECT_EQ(dataset["version"], "2.0");
  EXPECT_EQ(dataset["class"], "dataset");
  EXPECT_EQ(dataset["id"], nlohmann::json({"area", "B", "A"}));
  EXPECT_EQ(dataset["size"], nlohmann::json({1, 2, 2}));
  EXPECT_EQ(dataset["dimension"]["B"]["category"]["index"], nlohmann::json({"1", "3"}));
  EXPECT_EQ(dataset["value"], nlohmann::json({11, 21, 13, 23}));
  if (auto why = MissingModernReader()) FAIL() << *why;
  EXPECT_EQ(LinesOf(ReadJsonStat(Path(dir)), "cell"), (Rows{{"X001", "1", "1", "11"},
                                                            {"X001", "1", "2", "21"},
                                                            {"X001", "3", "1", "13"},
                                                            {"X001", "3", "2", "23"}}));
}

// A table without dimensions has one, characteristic, of the characteristics selected.
TEST(JsonStatWriter, AFlatTableHasOneDimensionOfItsCharacteristics) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteWriterDatabase(p, dir, WriterDatabase({}, 3), {{"X001", "One", {}, {}}}, {{7, 8, 9}});
  MarkCharacteristics(p, {1, 3});
  MarkAllAreas(p, 1);
  ASSERT_TRUE(Write(p, dir).completed);
  const nlohmann::json dataset = nlohmann::json::parse(ReadWholeFile(Path(dir)));
  EXPECT_EQ(dataset["id"], nlohmann::json({"area", "characteristic"}));
  EXPECT_EQ(dataset["size"], nlohmann::json({1, 2}));
  const nlohmann::json& category = dataset["dimension"]["characteristic"]["category"];
  EXPECT_EQ(category["index"], nlohmann::json({"1", "3"}));
  EXPECT_EQ(category["label"]["3"], "TS item 3");
  EXPECT_EQ(dataset["value"], nlohmann::json({7, 9}));
}

TEST(JsonStatWriter, EscLeavesADatasetOfTheAreasWritten) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f;
  RunReport report;
  EXPECT_FALSE(Write(f.t.program, f.dir, StoppedAt(WriteJsonStat, 2, report)).completed);
  EXPECT_EQ(report.rowsWritten, 1);
  const Rows lines = ReadJsonStat(Path(f.dir));
  EXPECT_EQ(LinesOf(lines, "category")[0], (std::vector<std::string>{"area", "0022", "Ottawa"}));
  const Rows cells = LinesOf(lines, "cell");
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(cells[3].begin(), cells[3].begin() + 3),
            (std::vector<std::string>{"0022", "2", "2"}));
  EXPECT_DOUBLE_EQ(std::stod(cells[3][3]), 1.5e20);
}

}  // namespace
}  // namespace tbx
