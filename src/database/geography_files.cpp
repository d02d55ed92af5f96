#include "database/geography_files.h"

#include "core/contexts.h"
#include "core/program_state.h"
#include "machine/cp437.h"
#include "machine/fatal.h"

namespace tbx {
namespace {

constexpr int kReadSequentially = 0;

void OpenTextGeography(const DataContext& db, const std::string& base,
                       const std::string& tableCode) {
  DosFiles& files = db.files;
  for (const std::string& candidate : {base, base + tableCode}) {
    if (OpenChecked(files, candidate + ".GEO", kCodeFile, kReadSequentially) == 0) {
      db.geography.codeFileBase = candidate;
      return;
    }
  }
}

bool CanRead(DosFiles& files, const std::string& name) {
  bool found = OpenChecked(files, name, kCodeFile, kReadSequentially) == 0;
  CloseFile(files, kCodeFile);
  return found;
}

// A width or count from the definition: a negative one describes no record layout at all.
int CheckedSize(int size) {
  if (size < 0) Fatal(failure::kSubscriptOutOfRange);
  return size;
}

// A file of fixed records is whole when it holds a whole number of records, at least one per
// area; one cut short or mid-record would give areas of blank codes and zero pointers. The
// name of a damaged one, or "".
std::string ClosedUnlessWhole(const DataContext& db, int file, int64_t recordLength) {
  DosFiles& files = db.files;
  if (!IsOpen(files, file) || recordLength <= 0) return {};
  const int64_t length = FileLength(files, file);
  if (length % recordLength == 0 && length / recordLength >= db.definition.areaCount) return {};
  return files.slots[file]->name;
}

std::string OpenIndexedGeography(const DataContext& db, const std::string& base,
                                 const std::string& tableCode) {
  DosFiles& files = db.files;
  GeographyState& geo = db.geography;
  CloseFile(files, kNameFile);
  // A missing name file stays closed; its records then read blank.
  OpenFile(files, base + ".GEO", kNameFile, FileMode::Binary);
  geo.codeFileBase = base;
  geo.perTableCodeFile = !CanRead(files, base + ".LOC");
  if (geo.perTableCodeFile) geo.codeFileBase = base + tableCode;
  // Without any code file the flag of file 2 stays clear, so the next visit looks again.
  OpenFile(files, geo.codeFileBase + ".LOC", kCodeFile, FileMode::Binary);
  geo.listOrder = kCodeOrder;
  std::string damaged = ClosedUnlessWhole(
      db, kCodeFile, CheckedSize(db.definition.codeWidth) + 2 + CodeTailLength(db));
  if (damaged.empty())
    damaged = ClosedUnlessWhole(db, kNameFile, CheckedSize(db.definition.nameWidth) + 2);
  // Neither file stays open beside a damaged one: the next visit looks at both again.
  if (!damaged.empty()) CloseFiles(files, kCodeFile, kNameFile);
  return damaged;
}

// Record n of a file of fixed records, or nothing when n is not an area's record number or
// the file is not open. Bytes the file does not hold come back as zeros; the first
// textWidth of them, the record's text field, as blanks.
std::string ReadRecord(const DataContext& db, int file, int32_t n, int64_t length,
                       int64_t textWidth) {
  if (n < 1 || n > db.definition.areaCount || !IsOpen(db.files, file)) return {};
  std::string record(static_cast<size_t>(length), '\0');
  int64_t got = static_cast<int64_t>(
      ReadBytesAt(db.files, file, (n - 1) * length, record.data(), record.size()));
  for (int64_t i = got; i < textWidth; ++i) record[static_cast<size_t>(i)] = ' ';
  return record;
}

int32_t UnsignedWordAt(std::string_view bytes, size_t at) {
  if (bytes.size() < at + 2) return 0;
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}

// A field of a record that may be shorter than its layout (a record that was not read).
std::string TextField(const std::string& record, int width) {
  return record.size() >= static_cast<size_t>(width) ? record.substr(0, width)
                                                     : std::string(width, ' ');
}

int32_t TailLength(const DatabaseDefinition& d, bool perTableCodeFile) {
  if (d.storageMode == 0) return 2;
  if (d.combinedTables || perTableCodeFile) return kAreaPointerBytes;
  return kAreaPointerBytes * CheckedSize(d.tableCount);
}

// Whether the file open under number holds count records of recordLength bytes, or does not
// end on a record's end at all.
bool HoldsRecords(DosFiles& files, int number, int64_t recordLength, int32_t count) {
  if (!IsOpen(files, number)) return true;
  const int64_t length = FileLength(files, number);
  return length % recordLength != 0 || length / recordLength == count;
}

}  // namespace

Result<void> OpenGeography(const DataContext& db, const std::string& base,
                           const std::string& activeTableCode) {
  if (IsOpen(db.files, kCodeFile)) return {};
  // Nothing of an earlier database may stand for files not found this time.
  db.geography.codeFileBase.clear();
  db.geography.perTableCodeFile = false;
  if (db.definition.textGeography) {
    OpenTextGeography(db, base, activeTableCode);
    return {};
  }
  const std::string damaged = OpenIndexedGeography(db, base, activeTableCode);
  if (damaged.empty()) return {};
  const std::string name = damaged.substr(damaged.find_last_of("\\/:") + 1);
  return Error{ErrorCode::kDamagedDatabase, "Geography file " + name + " is damaged",
               Cp437("Le fichier géographique ") + name + Cp437(" est endommagé")};
}

int32_t CodeTailLength(const DataContext& db) {
  return TailLength(db.definition, db.geography.perTableCodeFile);
}

bool GeographyFitsDefinition(const std::string& base, const DatabaseDefinition& d) {
  if (d.textGeography || d.codeWidth < 0 || d.nameWidth < 0) return true;
  DosFiles probe;
  if (OpenFile(probe, base + ".LOC", kCodeFile, FileMode::Input) != 0) return true;
  OpenFile(probe, base + ".GEO", kNameFile, FileMode::Input);
  return HoldsRecords(probe, kCodeFile, d.codeWidth + 2 + TailLength(d, false), d.areaCount) &&
         HoldsRecords(probe, kNameFile, d.nameWidth + 2, d.areaCount);
}

CodeRecord ReadCodeRecord(const DataContext& db, int32_t n) {
  const int codeWidth = CheckedSize(db.definition.codeWidth);
  const int32_t tailLength = CodeTailLength(db);
  std::string record = ReadRecord(db, kCodeFile, n, codeWidth + 2 + tailLength, codeWidth);
  CodeRecord out;
  out.code = TextField(record, codeWidth);
  out.nameLink = UnsignedWordAt(record, codeWidth);
  if (record.empty()) return out;
  out.tail = record.substr(codeWidth + 2);
  if (db.definition.storageMode != 0)
    for (size_t at = 0; at + kAreaPointerBytes <= out.tail.size(); at += kAreaPointerBytes)
      out.pointers.push_back(
          DecodeAreaPointer(std::string_view(out.tail).substr(at, kAreaPointerBytes)));
  return out;
}

NameRecord ReadNameRecord(const DataContext& db, int32_t n) {
  const int nameWidth = CheckedSize(db.definition.nameWidth);
  std::string record = ReadRecord(db, kNameFile, n, nameWidth + 2, nameWidth);
  return {TextField(record, nameWidth), UnsignedWordAt(record, nameWidth)};
}

AreaPointer DecodeAreaPointer(std::string_view bytes) {
  if (bytes.size() < kAreaPointerBytes) return {};
  uint32_t position = 0;
  for (int i = 3; i >= 0; --i) position = position << 8 | static_cast<uint8_t>(bytes[i]);
  return {static_cast<int32_t>(position), static_cast<int8_t>(bytes[4])};
}

AreaPointer TableAreaPointer(const CodeRecord& record, int table) {
  if (record.pointers.size() == 1) return record.pointers[0];
  if (table < 1 || static_cast<size_t>(table) > record.pointers.size()) return {};
  return record.pointers[table - 1];
}

}  // namespace tbx
