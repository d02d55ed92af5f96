/*
 * Walks the geography files from the record where the last call stopped, keeps the marked areas
 * and gives each its label and its block in the data file. LoadAreaBatch resets the walk at the
 * start of a run, then picks the loader for the text form, name order or code order. Where the
 * other geography file is needed too, FetchSorted completes the entries without changing their
 * order. nextRecord, and for the text form the read position of kCodeFile, carry over between
 * calls, so one batch object must serve a whole run.
 */
#include "retrieval/area_batch.h"

#include <algorithm>
#include <numeric>

#include "core/contexts.h"
#include "database/area_marks.h"
#include "database/geography_files.h"
#include "machine/cp437.h"

namespace tbx {
namespace {

// The text form marks a whole word per line.
bool TextAreaMarked(const std::vector<int16_t>& areaMarks, int32_t line) {
  return line >= 1 && static_cast<size_t>(line) < areaMarks.size() && areaMarks[line] != 0;
}

bool IndexedAreaMarked(const DataContext& db, int32_t ordinal) {
  return ordinal >= 1 && TestAreaMark(db.selection.areaMarks, ordinal);
}

// Storage mode 0 finds a block by the area's ordinal; the others by the table's pointer.
void SetBlock(const DataContext& db, const CodeRecord& record, AreaEntry& entry) {
  if (db.definition.storageMode == 0) {
    entry.areaPosition = entry.ordinal;
    return;
  }
  AreaPointer pointer = TableAreaPointer(record, db.state.activeTable);
  entry.areaPosition = pointer.position;
  entry.areaCellType = pointer.cellType;
}

void LoadTextAreas(const DataContext& db, size_t count, AreaBatch& batch) {
  DosFiles& files = db.files;
  if (!IsOpen(files, kCodeFile)) return;
  while (batch.entries.size() < count && !AtEndOfFile(files, kCodeFile)) {
    AreaEntry entry;
    entry.areaLabel = LineInput(files, kCodeFile);
    // The number goes up for unmarked lines too, so it stays the line's place in the file and
    // matches the marks.
    entry.ordinal = entry.areaPosition = batch.nextRecord++;
    if (TextAreaMarked(db.selection.areaMarks, entry.ordinal)) batch.entries.push_back(entry);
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

void LoadCodeOrder(const DataContext& db, int order, size_t count, AreaBatch& batch) {
  while (batch.entries.size() < count && batch.nextRecord <= db.state.activeAreaCount) {
    AreaEntry entry;
    entry.ordinal = batch.nextRecord++;
    // Tested before the code record is read, so an unselected area costs no read here.
    if (!IndexedAreaMarked(db, entry.ordinal)) continue;
    const CodeRecord record = ReadCodeRecord(db, entry.ordinal);
    entry.areaLabel = record.code;
    entry.otherRecord = record.nameLink;
    SetBlock(db, record, entry);
    batch.entries.push_back(entry);
  }
  if (order != kCodesWithNames) return;
  FetchSorted<NameRecord>(
      batch, &AreaEntry::otherRecord, [&](int32_t n) { return ReadNameRecord(db, n); },
      [](AreaEntry& entry, const NameRecord& name) {
        entry.areaLabel += kAreaNameJoin + WithoutTrailingBlanks(name.name);
      });
}

void LoadNameOrder(const DataContext& db, size_t count, AreaBatch& batch) {
  while (batch.entries.size() < count && batch.nextRecord <= db.state.activeAreaCount) {
    AreaEntry entry;
    entry.otherRecord = batch.nextRecord++;
    const NameRecord name = ReadNameRecord(db, entry.otherRecord);
    entry.ordinal = name.ordinal;
    // The marks go by ordinal, which is known only from the name record, so unlike the code order
    // this one reads each record before it can skip it.
    if (!IndexedAreaMarked(db, entry.ordinal)) continue;
    entry.areaLabel = WithoutTrailingBlanks(name.name);  // the code goes before it below
    batch.entries.push_back(entry);
  }
  FetchSorted<CodeRecord>(
      batch, &AreaEntry::ordinal, [&](int32_t n) { return ReadCodeRecord(db, n); },
      [&](AreaEntry& entry, const CodeRecord& code) {
        entry.areaLabel = code.code + kAreaNameJoin + entry.areaLabel;
        SetBlock(db, code, entry);
      });
}

void StartRun(const DataContext& db, int order, AreaBatch& batch) {
  batch.entries.clear();
  if (db.definition.textGeography) {
    batch.nextRecord = 1;
    // Lines are read in sequence, so the file must go back to its start together with nextRecord,
    // or the ordinals would no longer match their lines.
    if (IsOpen(db.files, kCodeFile)) RewindFile(db.files, kCodeFile);
    return;
  }
  // No area lies before the lowest one ever marked, so the code order starts there.
  batch.nextRecord = order == kNames ? 1 : std::max<int32_t>(db.selection.firstMarkedArea, 1);
}

}  // namespace

// Only positions are sorted, so the caller's list keeps its order: records {30, 10, 20} give {1,
// 2, 0}. For no record or a single one the first gap is 0 and the starting order is returned.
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

int LoadAreaBatch(const DataContext& db, bool& firstBatch, int order, int batchSize,
                  AreaBatch& batch) {
  if (firstBatch) {
    StartRun(db, order, batch);
    firstBatch = false;
  }
  batch.entries.clear();
  // A negative size becomes 0 before the cast, which would otherwise turn it into a huge count.
  const size_t count = static_cast<size_t>(std::max(batchSize, 0));
  if (db.definition.textGeography)
    LoadTextAreas(db, count, batch);
  else if (order == kNames)
    LoadNameOrder(db, count, batch);
  else
    LoadCodeOrder(db, order, count, batch);
  return static_cast<int>(batch.entries.size());
}

}  // namespace tbx
