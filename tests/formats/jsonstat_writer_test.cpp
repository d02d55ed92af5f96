// The JSON-stat dataset read by jsonstat-toolkit: every value found by its area and its
// characteristic categories is the comma-delimited file's, the cells not available are null,
// French labels keep their accents, the source and the notes are in the text language; the
// value array runs the first dimension taken up slowest; Esc leaves a dataset of the areas
// written; each value is the shortest text that reads back as it; 65,535 areas take a few
// megabytes.
#include "output/output_menu.h"
#include "formats/jsonstat_writer.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "formats/selection_output.h"
#include "machine/dos_files.h"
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
  EXPECT_FALSE(nlohmann::json::parse(ReadWholeFile(Path(f.dir))).contains("status"));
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
  EXPECT_EQ(LinesOf(lines, "source"), Rows{{"Base d'essai"}});
  EXPECT_EQ(LinesOf(lines, "note"), (Rows{{"Tableau T1 : Tableau d'essai"},
                                         {"Langue des textes : français"},
                                         {"Une valeur null n'est pas disponible."}}));
  // No product description on the data path: the database is the product.
  EXPECT_EQ(LinesOf(lines, "extension"), (Rows{{"database", "TS"},
                                              {"databaseTitle", "Base d'essai"},
                                              {"product", "Base d'essai"},
                                              {"table", "T1"}}));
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

// Whole values and those of one or two places take a quicker way to their text than the
// others: every one comes out as std::to_chars writes it, the E form where it is shorter and
// the sign of a negative zero included.
TEST(JsonStatWriter, EveryValueIsTheShortestTextThatReadsBackAsIt) {
  std::vector<double> values{0,     -0.0,  1e6,   -3e7,   1e14, 999999999999999, 1e15,  1e16,
                             .5,    -.05,  .1 + .2, 12.25, 1e-5, 1.5e20,        2.675, -123.4,
                             99.99, 1234567890123.45,   123456789012345.6};
  for (int i = -20000; i <= 20000; i += 7)
    for (double scale : {1.0, 10.0, 100.0, 1000.0, .001}) values.push_back(i / scale);
  for (int e = 0; e < 60; ++e) values.push_back(std::pow(10.0, e) * (e % 2 == 0 ? 7 : -1));
  SinkTable table;
  table.rowLabels = {"A001- Zinc"};
  table.columnLabels.assign(values.size(), "label");
  table.value = [&values](int, int column) { return values[column]; };
  MemoryStream out;
  SinkFiles files;
  files.output = &out;
  SinkSetup setup;
  setup.codeWidth = 4;
  DriveSinkFromTable(table, setup, nullptr, nullptr, JsonStatSink(files));
  out.Flush();
  std::string expected = "\"value\":[";
  for (size_t i = 0; i < values.size(); ++i) {
    char text[32];
    expected += (i > 0 ? "," : "") +
                std::string(text, std::to_chars(text, text + sizeof text, values[i]).ptr);
  }
  EXPECT_NE(out.Bytes().find(expected + "]"), std::string::npos);
}

// The process's resident memory in kB, now ("VmRSS") or at its peak ("VmHWM").
long MemoryKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// The sanitizers' allocator keeps what is freed for a while, so its peak says nothing of the
// writer's: there the run is checked whole and its memory not counted.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryCounted = false;
#else
constexpr bool kMemoryCounted = true;
#endif

// The file of a large selection, written in a child process whose peak memory is counted from
// the moment the database is open: the areas wait for their dimension as their bytes, not as
// a JSON value each (some 800 bytes an area), and no value is kept once written.
TEST(JsonStatWriter, SixtyFiveThousandAreasWithinAMemoryCap) {
  constexpr int kAreas = 65535, kCells = 20;
  constexpr long kCapKb = 8 * 1024;
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  FixtureDatabase db = WriterDatabase({{"D", kCells, "Item", "Article"}});
  db.codeWidthParts = {5, 0, 0};
  std::vector<FixtureArea> areas;
  std::vector<std::vector<double>> blocks;
  for (int n = 1; n <= kAreas; ++n) {
    char code[8];
    std::snprintf(code, sizeof code, "%05d", n);
    areas.push_back({code, "Area " + std::string(code), {}, {}});
    blocks.emplace_back();
    for (int k = 1; k <= kCells; ++k) blocks.back().push_back(n % 97 == k ? NA : n + k / 4.0);
  }
  WriteWriterDatabase(p, dir, db, areas, blocks);
  areas.clear();
  blocks.clear();
  std::vector<int> items;
  for (int k = 1; k <= kCells; ++k) items.push_back(k);
  MarkLevelItems(p, 1, items);
  MarkAllAreas(p, kAreas);
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    OutputRun run;
    run.fileName = dir.path() + "BIG.JSON";
    bool written = OpenChecked(p.machine.files, run.fileName, kOutputFile, 1) == 0;
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak counted again from here
    const long before = MemoryKb("VmRSS");
    written = written && FormatWriter(kJsonStatFormat)(p, run);
    written = CloseFile(p.machine.files, kOutputFile) == 0 && written;
    const long grew = written ? MemoryKb("VmHWM") - before : -1;
    (void)!::write(pipe[1], &grew, sizeof grew);
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  ::close(pipe[1]);
  long grew = -2;
  EXPECT_EQ(::read(pipe[0], &grew, sizeof grew), static_cast<ssize_t>(sizeof grew));
  ::close(pipe[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_GE(grew, 0) << "the run failed";
  if (kMemoryCounted) {
    EXPECT_LT(grew, kCapKb) << "kB above the memory held before the run";
  }
  const nlohmann::json dataset = nlohmann::json::parse(ReadWholeFile(dir.path() + "BIG.JSON"));
  EXPECT_EQ(dataset["size"], nlohmann::json({kAreas, kCells}));
  ASSERT_EQ(dataset["value"].size(), size_t{kAreas} * kCells);
  EXPECT_EQ(dataset["value"][kCells], 2.25);  // the second area's first cell
  EXPECT_EQ(dataset["dimension"]["area"]["category"]["label"]["65535"], "Area 65535");
}

}  // namespace
}  // namespace tbx
