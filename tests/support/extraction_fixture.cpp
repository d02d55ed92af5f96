/*
 * Builds the program state that the extraction passes start from, then runs those passes in their
 * order. The database is opened first, because MarkAreas reads the opened definition to choose the
 * form of its marks. The marking functions and the passes meet only in the Program's shared state,
 * so a test can mark by hand and then extract.
 */
#include "support/extraction_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "database/area_marks.h"
#include "database/catalogue.h"
#include "session/characteristic_marks.h"
#include "session/open_database.h"

namespace tbx {

// The files are written before the scan that has to find them. A failed scan leaves this function
// at the ASSERT, but the calling test runs on with no database open.
void OpenFixtureDatabase(Program& p, const TempDir& dir, const FixtureDatabase& db, int table) {
  WriteDefinitionFile(dir.path(), db);
  WriteDimensionDescriptorFiles(dir.path(), db);
  p.state.dataPath = dir.path();
  ASSERT_TRUE(ScanDataPath(p.machine.files, p.state.dataPath, true, p.catalogue).ok());
  OpenDatabase(SessionOf(p), 1);
  ChooseTable(SessionOf(p), table);
}

// Element 0 gathers the bits of the levels marked so far. The level goes into the first zero of
// levelOrder from index 1 on, so {x, 2, 0, 0} with level 1 becomes {x, 2, 1, 0}; a full order
// stays as it is.
void MarkLevelItems(Program& p, int level, const std::vector<int>& items) {
  SelectionState& sel = p.selection;
  for (int item : items) sel.itemMarks[item] |= LevelBit(level);
  sel.itemMarks[0] |= LevelBit(level);
  auto slot = std::find(sel.levelOrder.begin() + 1, sel.levelOrder.end(), 0);
  if (slot != sel.levelOrder.end()) *slot = static_cast<int16_t>(level);
  CountLevelSelections(DataOf(p));
}

// Here element 0 holds the count, not level bits. The count is the length of the list, so items
// must not repeat.
void MarkCharacteristics(Program& p, const std::vector<int>& items) {
  for (int item : items) p.selection.itemMarks[item] = -1;
  p.selection.itemMarks[0] = static_cast<int16_t>(items.size());
  p.selection.charSelectedCount = static_cast<int32_t>(items.size());
}

// The bounds only widen, while the count is replaced, so all areas belong in a single call.
void MarkAreas(Program& p, const std::vector<int32_t>& ordinals) {
  SelectionState& sel = p.selection;
  for (int32_t n : ordinals) {
    if (p.definition.textGeography)
      sel.areaMarks[n] = -1;
    else
      SetAreaMark(sel.areaMarks, n);
    sel.firstMarkedArea = std::min(sel.firstMarkedArea, n);
    sel.lastMarkedArea = std::max(sel.lastMarkedArea, n);
  }
  p.selection.geoSelectedCount = static_cast<int32_t>(ordinals.size());
  if (p.definition.textGeography) sel.areaMarks[0] = static_cast<int16_t>(ordinals.size());
}

// Three digits keep the codes in order up to 999; "A1000" would sort before "A999".
std::vector<FixtureArea> SequentialAreas(int count) {
  std::vector<FixtureArea> areas;
  for (int n = 1; n <= count; ++n) {
    char code[16], name[24];
    std::snprintf(code, sizeof code, "A%03d", n);
    std::snprintf(name, sizeof name, "Name %03d", n);
    areas.push_back({code, name, {}, {}});
  }
  return areas;
}

ExtractionOutcome ExtractSelection(const DataContext& data, const ExtractionRequest& request) {
  ExtractionRun run;
  const ExtractionWriter& writer = request.writer;
  const bool withLabels = writer.headerColumn || request.cellLabelStyle;
  if (Result<void> started = StartExtraction(data, request.order, withLabels, run); !started.ok()) {
    data.state.messageLine = started.error().In(data.state.uiEnglish);
    return ExtractionOutcome::Refused;
  }
  if (writer.headerColumn) RunHeaderPass(data, run, request.headerStyle, writer.headerColumn);
  // The number settings found by the pre-scan are stored before the main pass begins.
  KeepNumberSettings(data.state, PreScan(data, run));
  return RunMainPass(data, run, request) ? ExtractionOutcome::Completed
                                         : ExtractionOutcome::Escaped;
}

}  // namespace tbx
