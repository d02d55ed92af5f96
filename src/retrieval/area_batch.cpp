#include "retrieval/area_batch.h"

#include <algorithm>
#include <numeric>

#include "database/area_marks.h"
#include "database/geography_files.h"
#include "platform/cp437.h"
#include "startup/program.h"

namespace tbx {
namespace {

// The text form marks a whole word per line.
bool TextAreaMarked(const std::vector<int16_t>& areaMarks, int32_t line) {
  return line >= 1 && static_cast<size_t>(line) < areaMarks.size() && areaMarks[line] != 0;
}

bool IndexedAreaMarked(const Program& p, int32_t ordinal) {
  return ordinal >= 1 && TestAreaMark(p.selection.areaMarks, ordinal);
}

// Storage mode 0 finds a block by the area's ordinal; the others by the table's pointer.
void SetBlock(const Program& p, const CodeRecord& record, AreaEntry& entry) {
  if (p.definition.storageMode == 0) {
    entry.areaPosition = entry.ordinal;
    return;
  }
  AreaPointer pointer = TableAreaPointer(record, p.state.activeTable);
  entry.areaPosition = pointer.position;
  entry.areaCellType = pointer.cellType;
}

void LoadTextAreas(Program& p, size_t count, AreaBatch& batch) {
  DosFiles& files = p.machine.files;
  if (!IsOpen(files, kCodeFile)) return;
  while (batch.entries.size() < count && !AtEndOfFile(files, kCodeFile)) {
    AreaEntry entry;
    entry.areaLabel = LineInput(files, kCodeFile);
    entry.ordinal = entry.areaPosition = batch.nextRecord++;
    if (TextAreaMarked(p.selection.areaMarks, entry.ordinal)) batch.entries.push_back(entry);
  }
}

// Reads the batch's records of the second file in ascending record number, the records
// named by recordOf, and hands each to its own entry.
template <typename Record, typename Read, typename Use>
void FetchSorted(AreaBatch& batch, int32_t AreaEntry::*recordOf, Read read, Use use) {
  std::vector<int32_t> records;
  for (const AreaEntry& entry : batch.entries) records.push_back(entry.*recordOf);
  for (int i : FetchOrder(records)) {
    const Record record = read(records[i]);
    use(batch.entries[i], record);
  }
}

void LoadCodeOrder(Program& p, int order, size_t count, AreaBatch& batch) {
  while (batch.entries.size() < count && batch.nextRecord <= p.state.activeAreaCount) {
    AreaEntry entry;
    entry.ordinal = batch.nextRecord++;
    if (!IndexedAreaMarked(p, entry.ordinal)) continue;
    const CodeRecord record = ReadCodeRecord(p, entry.ordinal);
    entry.areaLabel = record.code;
    entry.otherRecord = record.nameLink;
    SetBlock(p, record, entry);
    batch.entries.push_back(entry);
  }
  if (order != kCodesWithNames) return;
  FetchSorted<NameRecord>(
      batch, &AreaEntry::otherRecord, [&](int32_t n) { return ReadNameRecord(p, n); },
      [](AreaEntry& entry, const NameRecord& name) {
        entry.areaLabel += kAreaNameJoin + WithoutTrailingBlanks(name.name);
      });
}

void LoadNameOrder(Program& p, size_t count, AreaBatch& batch) {
  while (batch.entries.size() < count && batch.nextRecord <= p.state.activeAreaCount) {
    AreaEntry entry;
    entry.otherRecord = batch.nextRecord++;
    const NameRecord name = ReadNameRecord(p, entry.otherRecord);
    entry.ordinal = name.ordinal;
    if (!IndexedAreaMarked(p, entry.ordinal)) continue;
    entry.areaLabel = WithoutTrailingBlanks(name.name);  // the code goes before it below
    batch.entries.push_back(entry);
  }
  FetchSorted<CodeRecord>(
      batch, &AreaEntry::ordinal, [&](int32_t n) { return ReadCodeRecord(p, n); },
      [&](AreaEntry& entry, const CodeRecord& code) {
        entry.areaLabel = code.code + kAreaNameJoin + entry.areaLabel;
        SetBlock(p, code, entry);
      });
}

void StartRun(Program& p, int order, AreaBatch& batch) {
  batch.entries.clear();
  if (p.definition.textGeography) {
    batch.nextRecord = 1;
    if (IsOpen(p.machine.files, kCodeFile)) RewindFile(p.machine.files, kCodeFile);
    return;
  }
  // No area lies before the lowest one ever marked, so the code order starts there.
  batch.nextRecord = order == kNames ? 1 : std::max<int32_t>(p.selection.firstMarkedArea, 1);
}

}  // namespace

std::vector<int> FetchOrder(const std::vector<int32_t>& records) {
  const int n = static_cast<int>(records.size());
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  for (int gap = n / 2; gap > 0; gap /= 2)
    for (int i = gap; i < n; ++i)
      for (int j = i; j >= gap && records[order[j - gap]] > records[order[j]]; j -= gap)
        std::swap(order[j - gap], order[j]);
  return order;
}

int LoadAreaBatch(Program& p, bool& firstBatch, int order, int batchSize, AreaBatch& batch) {
  if (firstBatch) {
    StartRun(p, order, batch);
    firstBatch = false;
  }
  batch.entries.clear();
  const size_t count = static_cast<size_t>(std::max(batchSize, 0));
  if (p.definition.textGeography)
    LoadTextAreas(p, count, batch);
  else if (order == kNames)
    LoadNameOrder(p, count, batch);
  else
    LoadCodeOrder(p, order, count, batch);
  return static_cast<int>(batch.entries.size());
}

}  // namespace tbx
