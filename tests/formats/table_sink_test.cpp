// Every format's sink driven from a table in memory, as the worksheet will drive it, against
// the same format run over the selection: the same files, byte for byte, whether the run ends
// or Esc stops it at any row of any pass, with the same progress.
#include "formats/table_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "output/output_menu.h"
#include "output_run/run_streams.h"
#include "formats/selection_output.h"
#include "retrieval/extraction.h"
#include "support/binary_output.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

struct FormatCase {
  const char* name;
  int format;
  const char* binaryName;  // nullptr: a text file
  bool labelFile;
  bool writesValues;  // the code list writes the areas' codes alone
  bool measures;      // a pass over every value comes before the rows
};

const FormatCase kFormats[] = {
    {"DIF", kDifFormat, nullptr, false, true, false},
    {"comma-delimited", kCommaFormat, nullptr, true, true, false},
    {"print image", kPrintImageFormat, nullptr, false, true, false},
    {"Lotus", kLotusFormat, "OUT.WK1", false, true, false},
    {"DBF", kDbfFormat, "OUT.DBF", true, true, true},
    {"code list", kCodeListFormat, nullptr, false, false, false},
};

WrittenFiles RunFormat(Program& p, const TempDir& dir, const FormatCase& format,
                       const SelectionWriter& writer) {
  return format.binaryName ? RunBinaryWriter(p, dir, format.binaryName, writer, format.labelFile)
                           : RunWriter(p, dir, writer, format.labelFile);
}

// Three areas "A001- Name 001".. of a table, with what a worksheet would know of its labels
// and layout.
struct TableCase {
  const char* what;
  std::vector<FixtureDimension> dimensions;  // none: a flat list of flatCount
  int flatCount;
  std::vector<std::vector<double>> blocks;
  std::string labelFile;  // of the lines: "TS" for the list, else the level's
  bool labelledCells;     // a list's cells carry their lines; a single level's carry none
  int decimals;           // as the first area's fractions settle them
  PrintLayout print;
};

const TableCase kTables[] = {
    {"a list of three: a line per area, one decimal, a value wider than the fields",
     {},
     3,
     {{1.5, NA, -7}, {-2500000000.0, 0, 12345}, {NA, 2.25, -0.5}},
     "TS",
     true,
     1,
     {.innerLabelCount = 3, .outerLabelWidth = 10, .areaLabelWidth = 18, .flat = true}},
    {"a list of nine: a page per area, a line per cell",
     {},
     9,
     {{1, 2, 3, 4, 5, 6, 7, 8, 9},
      {10, 20, 30, 40, NA, 60, 70, 80, 90},
      {-1, -2, -3, -4, -5, -6, -7, -8, -9}},
     "TS",
     true,
     0,
     {.innerLabelCount = 0, .outerLabelWidth = 10, .areaLabelWidth = 18, .flat = true}},
    {"a level of labels wider than the columns: numbered headers and a legend",
     {{"LONG", 2, "Level", "Niveau"}},
     0,
     {{-5, 5}, {NA, 0}, {3, 4}},
     "TSLONG",
     false,
     0,
     {.innerLabelCount = 2, .outerLabelWidth = 10, .areaLabelWidth = 18, .flat = false}},
};

SinkTable TableOf(const TableCase& c) {
  SinkTable table;
  const int columns = static_cast<int>(c.blocks[0].size());
  for (int i = 1; i <= columns; ++i)
    table.columnLabels.push_back(FixtureItemText(c.labelFile, i, true));
  if (c.labelledCells) table.cellLabels = table.columnLabels;
  for (const FixtureArea& area : SequentialAreas(static_cast<int>(c.blocks.size())))
    table.rowLabels.push_back(area.code + kAreaNameJoin + area.name);
  table.value = [&c](int row, int column) { return c.blocks[row][column]; };
  return table;
}

SinkSetup SetupOf(const TableCase& c, const TableSink& sink, const OutputRun& run) {
  SinkSetup setup;
  setup.startedAt = run.startedAt;
  setup.title = "Writer table";
  setup.order = AreaOrderValue(sink.format, false);
  setup.codeWidth = 4;
  setup.numbers = FixedNumberFormat(10, c.decimals);
  setup.print = c.print;
  return setup;
}

struct PacedRun {
  WrittenFiles files;
  std::vector<int> progress;
};

// One run of a writer into dir with Esc pressed at poll escapeAt (0: never).
PacedRun RunOnce(Program& p, const TempDir& dir, const FormatCase& format, int escapeAt,
                 const SelectionWriter& writer) {
  PacedRun run;
  int polls = 0;
  const SelectionWriter paced = [&](Program& program, OutputRun output) {
    output.progress = [&run](int percent) { run.progress.push_back(percent); };
    output.escapePressed = [&polls, escapeAt] { return ++polls == escapeAt; };
    return writer(program, output);
  };
  run.files = RunFormat(p, dir, format, paced);
  return run;
}

TEST(TableSink, TableInMemoryWritesWhatTheSelectionWrites) {
  for (const TableCase& c : kTables) {
    for (const FormatCase& format : kFormats) {
      for (int escapeAt : {0, 1, 2, 5}) {
        SCOPED_TRACE(std::string(c.what) + "; " + format.name + "; Esc at poll " +
                     std::to_string(escapeAt));
        TempDir dir, tableDir;
        TestProgram t("");
        Program& p = t.program;
        const int areas = static_cast<int>(c.blocks.size());
        WriteWriterDatabase(p, dir, WriterDatabase(c.dimensions, c.flatCount),
                            SequentialAreas(areas), c.blocks);
        std::vector<int> items;
        for (int i = 1; i <= static_cast<int>(c.blocks[0].size()); ++i) items.push_back(i);
        if (c.dimensions.empty())
          MarkCharacteristics(p, items);
        else
          MarkLevelItems(p, 1, items);
        MarkAllAreas(p, areas);

        const PacedRun selection = RunOnce(p, dir, format, escapeAt, FormatWriter(format.format));
        ASSERT_EQ(p.state.decimals, c.decimals);
        const SinkTable table = TableOf(c);
        const PacedRun fromTable =
            RunOnce(p, tableDir, format, escapeAt, [&](Program& program, OutputRun& output) {
              const RunStreams streams(program.machine.files);
              output.format = format.format;
              const TableSink sink = SelectionSink(SessionOf(program), output, streams.Files());
              return DriveSinkFromTable(table, SetupOf(c, sink, output), output.progress,
                                        output.escapePressed, sink)
                  .completed;
            });
        if (escapeAt == 0) {
          EXPECT_TRUE(selection.files.completed) << p.state.messageLine;
          EXPECT_FALSE(selection.files.output.empty());
        }
        EXPECT_EQ(fromTable.files.completed, selection.files.completed);
        EXPECT_EQ(fromTable.files.output, selection.files.output);
        EXPECT_EQ(fromTable.files.labels, selection.files.labels);
        EXPECT_EQ(fromTable.progress, selection.progress);
      }
    }
  }
}

// What a run reports for the message that ends it: the areas written whole, and the cells the
// data file ends before, which the values written hold as 0, counted once however many
// passes read them. Here the data file ends where the third area's block would start.
TEST(TableSink, RunReportsTheAreasWrittenAndTheCellsPastTheEnd) {
  const std::vector<std::vector<double>> blocks{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  for (const FormatCase& format : kFormats) {
    for (bool stopped : {false, true}) {
      SCOPED_TRACE(std::string(format.name) + (stopped ? ", Esc after one area" : ""));
      TempDir dir;
      TestProgram t("");
      Program& p = t.program;
      WriteWriterDatabase(p, dir, WriterDatabase({}, 3), SequentialAreas(3), blocks);
      const std::string data = dir.path() + "TS.DAT";
      std::filesystem::resize_file(
          data, std::filesystem::file_size(data) - AreaBlock(1, blocks[2], -8).size());
      MarkCharacteristics(p, {1, 2, 3});
      MarkAllAreas(p, 3);
      const int escapeAt = stopped ? (format.measures ? 3 : 0) + 2 : 0;
      RunReport report;
      const WrittenFiles w =
          RunFormat(p, dir, format, StoppedAt(FormatWriter(format.format), escapeAt, report));
      EXPECT_EQ(w.completed, !stopped);
      EXPECT_EQ(report.rowsWritten, stopped ? 1 : 3);
      EXPECT_EQ(report.cellsPastEnd, !stopped && format.writesValues ? 3 : 0);
      if (!format.binaryName) {
        EXPECT_TRUE(w.output.ends_with("\r\n")) << "no line left open";
      }
    }
  }
}

// A sink that measures reads each value once, the measuring pass's values standing for the
// rows' while they fit the bound; beyond it the rows pass reads them again. Either way the sink
// is given every row's values, in order, and they are what the table holds.
TEST(TableSink, MeasuredValuesAreReadOnceWithinTheBound) {
  for (const int rows : {3, static_cast<int>(kMostKeptValues / 100) + 1}) {
    SCOPED_TRACE(std::to_string(rows) + " rows of 100 values");
    SinkTable table;
    table.columnLabels.assign(100, "C");
    for (int r = 0; r < rows; ++r) table.rowLabels.push_back("R" + std::to_string(r));
    int64_t reads = 0;
    table.value = [&](int r, int c) {
      ++reads;
      return r * 1000.0 + c;
    };
    std::vector<double> measured, written;
    std::vector<std::string> rowsGiven;
    TableSink sink;
    sink.measure = [&](int, double value) { measured.push_back(value); };
    sink.row = [&](const std::string& label) { rowsGiven.push_back(label); };
    sink.cells = [&](const double* values, int count) {
      written.insert(written.end(), values, values + count);
    };
    EXPECT_TRUE(DriveSinkFromTable(table, {}, nullptr, nullptr, sink).completed);
    const bool kept = size_t{100} * rows <= kMostKeptValues;
    EXPECT_EQ(reads, int64_t{100} * rows * (kept ? 1 : 2));
    EXPECT_EQ(rowsGiven, table.rowLabels);
    ASSERT_EQ(written.size(), size_t{100} * rows);
    EXPECT_EQ(written, measured);
    for (size_t i = 0; i < written.size(); i += 997)
      ASSERT_EQ(written[i], table.value(static_cast<int>(i / 100), static_cast<int>(i % 100)));
  }
}

// The first area's 1.2E11 and .5 settle the run's format, which the sink gets before its
// rows; the program keeps the places and the width without the wide values' extra.
TEST(TableSink, TheSelectionsNumberFormatTravelsInTheSetup) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteWriterDatabase(p, dir, WriterDatabase({}, 2), SequentialAreas(2), {{1.2e11, .5}, {3, 4}});
  MarkCharacteristics(p, {1, 2});
  MarkAllAreas(p, 2);
  p.state.decimals = 0;
  p.state.columnWidth = 10;
  NumberFormat given;
  TableSink sink;
  sink.beforeRows = [&](const SinkSetup& setup) { given = setup.numbers; };
  const WrittenFiles w = RunWriter(
      p, dir,
      [&](Program& q, OutputRun& run) {
        const Result<bool> written = ExtractIntoSink(DataOf(q), run, sink);
        return written.ok() && written.value();
      },
      false);
  EXPECT_TRUE(w.completed) << p.state.messageLine;
  EXPECT_EQ(given.decimals, 1);
  EXPECT_EQ(given.columnWidth, 12);
  EXPECT_EQ(given.picture, "#############.#");
  EXPECT_EQ(p.state.decimals, 1);
  EXPECT_EQ(p.state.columnWidth, 12);
}

}  // namespace
}  // namespace tbx
