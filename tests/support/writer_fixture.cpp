/*
 * Prepares a small database with known cell values, runs one output writer over it and hands back
 * the bytes it wrote. SelectionWriter is the common shape: FormatWriter makes one for a format,
 * StoppedAt wraps another to press Esc, and RunWriter runs either between opening and closing the
 * files.
 */
#include "support/writer_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "machine/dos_files.h"
#include "output_run/output_run.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"

namespace tbx {

constexpr int kDoubleCells = -8;

// Dimensions of 2 and 3 items give 1 * 2 * 3 = 6 cells and levels {1, 2}; without dimensions the
// cell count is flatCount and levels stays empty.
FixtureDatabase WriterDatabase(const std::vector<FixtureDimension>& dimensions, int flatCount) {
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.storageMode = 1;
  db.codeWidthParts = {4, 0, 0};
  db.nameWidth = 12;
  db.dimensions = dimensions;
  int cells = dimensions.empty() ? flatCount : 1;
  std::vector<int> levels;
  for (size_t d = 0; d < dimensions.size(); ++d) {
    cells *= dimensions[d].itemCount;
    levels.push_back(static_cast<int>(d + 1));
  }
  db.tables = {{"T1", cells, 0, levels, "Writer table", "Tableau d'essai"}};
  return db;
}

// Needs a block for each area: blocks.at throws when there are fewer. The blocks are appended
// first, as the position Append returns goes into the area's pointer before the geography is
// written.
void WriteWriterDatabase(Program& p, const TempDir& dir, const FixtureDatabase& db,
                         const std::vector<FixtureArea>& areas,
                         const std::vector<std::vector<double>>& blocks) {
  FixtureDatabase withAreas = db;
  withAreas.areaCount = static_cast<int>(areas.size());
  std::vector<FixtureArea> pointed = areas;
  DataFileBuilder data;
  for (size_t n = 0; n < pointed.size(); ++n)
    pointed[n].pointers = {{data.Append(AreaBlock(1, blocks.at(n), kDoubleCells)), kDoubleCells}};
  OpenFixtureDatabase(p, dir, withAreas);
  WriteIndexedGeography(dir.path(), withAreas, pointed);
  if (db.dimensions.empty())
    WriteDescriptorFiles(dir.path(), withAreas, "TS", db.tables[0].cellsPerArea);
  WriteTextFile(dir.path(), "TS.DAT", data.bytes);
}

void MarkAllAreas(Program& p, int areaCount) {
  std::vector<int32_t> all;
  for (int32_t n = 1; n <= areaCount; ++n) all.push_back(n);
  MarkAreas(p, all);
}

// A map file name already in the run is kept. A run that returns false without an error leaves the
// message line alone.
SelectionWriter FormatWriter(int format) {
  return [format](Program& p, OutputRun& run) {
    run.format = format;
    if (run.mapFileName.empty()) run.mapFileName = p.areaChooser.mapFileName;
    const Result<bool> written = RunWriter(SessionOf(p), run);
    if (!written.ok()) p.state.messageLine = written.error().In(p.state.uiEnglish);
    return written.ok() && written.value();
  };
}

// The result holds its own copy of writer but only a reference to report, which must outlive it.
SelectionWriter StoppedAt(const SelectionWriter& writer, int escapeAt, RunReport& report) {
  return [writer, escapeAt, &report](Program& p, OutputRun& run) {
    int polls = 0;
    // True at one poll only: with escapeAt 3 the answers are false, false, true, false. The count
    // starts at 1, so 0 never matches.
    run.escapePressed = [&polls, escapeAt] { return ++polls == escapeAt; };
    const bool completed = writer(p, run);
    // The callback refers to the local polls, so it must not stay in run after the return.
    run.escapePressed = nullptr;
    report = {run.rowsWritten, run.cellsPastEnd};
    return completed;
  };
}

std::optional<std::string> CommandOutput(const std::string& command) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return std::nullopt;
  }
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // Any status but 0 counts as a failure, even when the command printed something.
  if (pclose(pipe) != 0) {
    ADD_FAILURE() << command << ":\n" << out;
    return std::nullopt;
  }
  return out;
}

// The files are read back by name after they are closed, so the result includes whatever closing
// writes.
WrittenFiles RunWriter(Program& p, const TempDir& dir, const SelectionWriter& writer,
                       bool labelFile, bool nameOrder) {
  DosFiles& files = p.machine.files;
  EXPECT_EQ(OpenChecked(files, dir.path() + "OUT.PRN", kOutputFile, 1), 0);
  if (labelFile) {
    EXPECT_EQ(OpenChecked(files, dir.path() + "OUT.TXT", kLabelFile, 1), 0);
  }
  OutputRun run;
  run.startedAt = kWriterRunTime;
  run.fileName = dir.path() + "OUT.PRN";
  run.nameOrder = nameOrder;
  WrittenFiles written;
  written.completed = writer(p, run);
  EXPECT_EQ(CloseFile(files, kOutputFile), 0);
  if (labelFile) {
    EXPECT_EQ(CloseFile(files, kLabelFile), 0);
  }
  written.output = ReadWholeFile(dir.path() + "OUT.PRN");
  if (labelFile) written.labels = ReadWholeFile(dir.path() + "OUT.TXT");
  return written;
}

}  // namespace tbx
