#include "database/descriptor_files.h"

#include "platform/fatal.h"
#include "startup/program.h"

namespace tbx {
namespace {

constexpr int kReadSequentially = 0;

// The file is (again) at its first line.
void StartOver(Program& p, int file) {
  p.selection.descriptorLinesRead[file] = 0;
}

void CloseDescriptor(Program& p, int file) {
  CloseFile(p.machine.files, file);
  StartOver(p, file);
}

int16_t LevelDimension(const Program& p, int level) {
  const SelectionState& sel = p.selection;
  if (level < 1 || level > kMaxLevels || level > sel.levelCount ||
      static_cast<size_t>(level) >= sel.levelDimension.size())
    Fatal(failure::kSubscriptOutOfRange);
  int16_t dimension = sel.levelDimension[level];
  if (dimension < 1 || static_cast<size_t>(dimension) >= p.definition.dimensions.size())
    Fatal(failure::kSubscriptOutOfRange);
  return dimension;
}

std::string LevelFileName(const Program& p, int level) {
  const DatabaseDefinition& d = p.definition;
  return p.state.dataPath + d.dbCode + d.dimensions[LevelDimension(p, level)].dimensionCode +
         DescriptorExtension(d, p.state.textEnglish);
}

bool OpenFirstFlatFile(Program& p) {
  const ProgramState& s = p.state;
  const std::string db = s.dataPath + p.definition.dbCode;
  const std::string extension = DescriptorExtension(p.definition, s.textEnglish);
  for (const std::string& base : {db, db + s.activeTableCode, db + std::to_string(s.activeTable),
                                  s.dataPath + s.activeTableCode})
    if (OpenChecked(p.machine.files, base + extension, kFlatDescriptorFile, kReadSequentially) == 0)
      return true;
  return false;
}

}  // namespace

std::string DescriptorExtension(const DatabaseDefinition& d, bool textEnglish) {
  if (d.formatVersion < 9100) return textEnglish ? ".ENG" : ".FRE";
  return textEnglish ? ".EC" : ".FC";
}

void OpenLevelFile(Program& p, int level, bool reopen) {
  const std::string name = LevelFileName(p, level);
  const int file = LevelFileNumber(level);
  DosFiles& files = p.machine.files;
  if (reopen) CloseDescriptor(p, file);
  StartOver(p, file);
  if (IsOpen(files, file)) {
    RewindFile(files, file);
  } else if (int err = OpenFile(files, name, file, FileMode::Input); err != 0) {
    // The list cannot be shown without its file; say which one before the program ends.
    p.farewell = Tr(p.state, "Cannot open ", "Impossible d'ouvrir ") + name;
    Fatal(err);
  }
}

bool OpenFlatFile(Program& p, bool reopen) {
  DosFiles& files = p.machine.files;
  if (reopen) CloseDescriptor(p, kFlatDescriptorFile);
  StartOver(p, kFlatDescriptorFile);
  if (IsOpen(files, kFlatDescriptorFile)) {
    RewindFile(files, kFlatDescriptorFile);
    return true;
  }
  if (OpenFirstFlatFile(p)) return true;
  p.state.messageLine = "SYST.ERR";
  return false;
}

void ReopenDescriptorFiles(Program& p) {
  if (IsOpen(p.machine.files, kFlatDescriptorFile)) OpenFlatFile(p, true);
  // Levels are opened in the order the user takes them up, so any of them may be open
  // without level 1; each open one is renamed, the others open in the new language anyway.
  for (int level = 1; level <= p.selection.levelCount && level <= kMaxLevels; ++level)
    if (IsOpen(p.machine.files, LevelFileNumber(level))) OpenLevelFile(p, level, true);
}

std::optional<std::string> ReadDescriptorLine(Program& p, int file, int item) {
  if (file < 1 || file > kLastLevelFile) Fatal(failure::kBadFileNumber);
  DosFiles& files = p.machine.files;
  int32_t& linesRead = p.selection.descriptorLinesRead[file];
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
