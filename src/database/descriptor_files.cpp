#include "database/descriptor_files.h"

#include <algorithm>
#include <string_view>

#include "core/contexts.h"
#include "host/bounded_file.h"
#include "machine/dos_path.h"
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

std::string LevelFileName(const DataContext& db, int level, bool english) {
  const DatabaseDefinition& d = db.definition;
  return db.state.dataPath + d.dbCode + d.dimensions[LevelDimension(db, level)].dimensionCode +
         DescriptorExtension(d, english);
}

// Where a flat table's list may be, in the order it is looked for.
std::vector<std::string> FlatFileNames(const DataContext& db, bool english) {
  const ProgramState& s = db.state;
  const std::string prefix = s.dataPath + db.definition.dbCode;
  const std::string extension = DescriptorExtension(db.definition, english);
  return {prefix + extension, prefix + s.activeTableCode + extension,
          prefix + std::to_string(s.activeTable) + extension,
          s.dataPath + s.activeTableCode + extension};
}

bool OpenFirstFlatFile(const DataContext& db) {
  for (const std::string& name : FlatFileNames(db, db.state.textEnglish))
    if (OpenChecked(db.files, name, kFlatDescriptorFile, kReadSequentially) == 0) return true;
  return false;
}

// The lines of a text as a numbered file gives them one by one: each ends at a CR, a CR LF
// or an LF, and the text at a Ctrl+Z.
std::vector<std::string> TextLines(std::string_view text) {
  text = text.substr(0, text.find('\x1A'));
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    lines.emplace_back(text.substr(0, end));
    size_t next = end + 1;
    if (end < text.size() && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    text.remove_prefix(std::min(next, text.size()));
  }
  return lines;
}

}  // namespace

std::string DescriptorExtension(const DatabaseDefinition& d, bool textEnglish) {
  if (d.formatVersion < 9100) return textEnglish ? ".ENG" : ".FRE";
  return textEnglish ? ".EC" : ".FC";
}

void OpenLevelFile(const DataContext& db, int level, bool reopen) {
  const std::string name = LevelFileName(db, level, db.state.textEnglish);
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

std::vector<std::string> DescriptorFileLines(const DataContext& db, int level, bool english) {
  const std::vector<std::string> names =
      level == 0 ? FlatFileNames(db, english) : std::vector{LevelFileName(db, level, english)};
  for (const std::string& name : names) {
    // Descriptor files are short; one this large is no descriptor file.
    const BoundedFile file = ReadBoundedFile(ResolveHostPath(name), kScriptSizeLimit);
    if (file.outcome == FileReadOutcome::kRead) return TextLines(file.text);
  }
  return {};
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
