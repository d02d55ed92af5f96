#include "database/descriptor_files.h"

#include "core/contexts.h"
#include "machine/fatal.h"

namespace tbx {
namespace {

constexpr int kReadSequentially = 0;

// The file is (again) at its first line.
void StartOver(const DataContext& db, int file) {
  db.selection.descriptorLinesRead[file] = 0;
}

void CloseDescriptor(const DataContext& db, int file) {
  CloseFile(db.files, file);
  StartOver(db, file);
}

int16_t LevelDimension(const DataContext& db, int level) {
  const SelectionState& sel = db.selection;
  if (level < 1 || level > kMaxLevels || level > sel.levelCount ||
      static_cast<size_t>(level) >= sel.levelDimension.size())
    Fatal(failure::kSubscriptOutOfRange);
  int16_t dimension = sel.levelDimension[level];
  if (dimension < 1 || static_cast<size_t>(dimension) >= db.definition.dimensions.size())
    Fatal(failure::kSubscriptOutOfRange);
  return dimension;
}

std::string LevelFileName(const DataContext& db, int level) {
  const DatabaseDefinition& d = db.definition;
  return db.state.dataPath + d.dbCode + d.dimensions[LevelDimension(db, level)].dimensionCode +
         DescriptorExtension(d, db.state.textEnglish);
}

bool OpenFirstFlatFile(const DataContext& db) {
  const ProgramState& s = db.state;
  const std::string prefix = s.dataPath + db.definition.dbCode;
  const std::string extension = DescriptorExtension(db.definition, s.textEnglish);
  for (const std::string& base :
       {prefix, prefix + s.activeTableCode, prefix + std::to_string(s.activeTable),
        s.dataPath + s.activeTableCode})
    if (OpenChecked(db.files, base + extension, kFlatDescriptorFile, kReadSequentially) == 0)
      return true;
  return false;
}

}  // namespace

std::string DescriptorExtension(const DatabaseDefinition& d, bool textEnglish) {
  if (d.formatVersion < 9100) return textEnglish ? ".ENG" : ".FRE";
  return textEnglish ? ".EC" : ".FC";
}

void OpenLevelFile(const DataContext& db, int level, bool reopen) {
  const std::string name = LevelFileName(db, level);
  const int file = LevelFileNumber(level);
  DosFiles& files = db.files;
  if (reopen) CloseDescriptor(db, file);
  StartOver(db, file);
  if (IsOpen(files, file)) {
    RewindFile(files, file);
  } else if (int err = OpenFile(files, name, file, FileMode::Input); err != 0) {
    // The list cannot be shown without its file; the program ends saying which one.
    Fatal(err, Tr(db.state, "Cannot open ", "Impossible d'ouvrir ") + name);
  }
}

Result<void> OpenFlatFile(const DataContext& db, bool reopen) {
  DosFiles& files = db.files;
  if (reopen) CloseDescriptor(db, kFlatDescriptorFile);
  StartOver(db, kFlatDescriptorFile);
  if (IsOpen(files, kFlatDescriptorFile)) {
    RewindFile(files, kFlatDescriptorFile);
    return {};
  }
  if (OpenFirstFlatFile(db)) return {};
  // what the program has always said of it, in either language
  return Error{ErrorCode::kCannotOpenFile, "SYST.ERR", "SYST.ERR"};
}

Result<void> ReopenDescriptorFiles(const DataContext& db) {
  Result<void> flat;
  if (IsOpen(db.files, kFlatDescriptorFile)) flat = OpenFlatFile(db, true);
  // Levels are opened in the order the user takes them up, so any of them may be open
  // without level 1; each open one is renamed, the others open in the new language anyway.
  for (int level = 1; level <= db.selection.levelCount && level <= kMaxLevels; ++level)
    if (IsOpen(db.files, LevelFileNumber(level))) OpenLevelFile(db, level, true);
  return flat;
}

std::optional<std::string> ReadDescriptorLine(const DataContext& db, int file, int item) {
  if (file < 1 || file > kLastLevelFile) Fatal(failure::kBadFileNumber);
  DosFiles& files = db.files;
  int32_t& linesRead = db.selection.descriptorLinesRead[file];
  if (item < 1) return std::nullopt;
  if (item <= linesRead) {
    RewindFile(files, file);
    linesRead = 0;
  }
  for (; linesRead < item - 1 && !AtEndOfFile(files, file); ++linesRead) LineInput(files, file);
  if (linesRead < item - 1 || AtEndOfFile(files, file)) return std::nullopt;
  ++linesRead;
  return LineInput(files, file);
}

}  // namespace tbx
