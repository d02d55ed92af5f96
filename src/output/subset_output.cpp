#include "output/subset_output.h"

#include <algorithm>
#include <optional>

#include "database/descriptor_files.h"
#include "database/subset_writer.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "output/output_menu.h"
#include "retrieval/extraction.h"
#include "ui/progress_notice.h"

namespace tbx {
namespace {

constexpr size_t kMaxDatabaseName = 8;  // what the catalogue takes of a definition's name
constexpr int kReadSequentially = 0;

bool Flat(const Program& p) {
  return p.definition.dimensionCount == 0;
}

std::string RefusalMessage(const ProgramState& s) {
  return Tr(s, "This base may not be subset", "Cette base ne peut être copiée");
}

// The selection's levels as the cells turn, outermost first; the list of a flat table.
CellOdometer Positions(const Program& p) {
  return NewCellOdometer(p.selection, Flat(p));
}

std::string SameCase(const std::string& text) {
  return UpperAscii(Cp437ToUtf8(text));
}

// Whether base names the source database itself: its definition or its files, in its folder.
bool IsSourceDatabase(const Program& p, const std::string& base) {
  const std::string name = SameCase(SubsetDatabaseName(base));
  if (name != SameCase(p.definition.dbCode) && name != SameCase(p.state.activeDatabase))
    return false;
  return FileInDataFolder(p.state, base).has_value();
}

// A base the catalogue lists and opens again: a name of 1 to 8 characters that a definition's
// quoted string can hold, not the source's own.
bool BaseAccepted(Program& p, const std::string& base) {
  const std::string name = SubsetDatabaseName(base);
  if (name.empty() || name.size() > kMaxDatabaseName || name.find('"') != std::string::npos) {
    p.state.messageLine = Tr(p.state, "A database name has 1 to 8 characters",
                             "Le nom d'une base a de 1 à 8 caractères");
    return false;
  }
  if (!IsSourceDatabase(p, base)) return true;
  p.state.messageLine = RefusalMessage(p.state);
  return false;
}

// The source's descriptor file of a level's dimension, or of the flat list (the name its
// reader found), in a language.
std::string SourceDescriptorName(Program& p, int level, bool english) {
  const DatabaseDefinition& d = p.definition;
  const std::string extension = DescriptorExtension(d, english);
  if (level > 0) {
    const int dimension = p.selection.levelDimension[level];
    return p.state.dataPath + d.dbCode + d.dimensions[dimension].dimensionCode + extension;
  }
  if (Result<void> opened = OpenFlatFile(DataOf(p), false); !opened.ok()) {
    p.state.messageLine = opened.error().In(p.state.uiEnglish);
    return "";
  }
  const std::string& found = p.machine.files.slots[kFlatDescriptorFile]->name;
  const std::string own = DescriptorExtension(d, p.state.textEnglish);
  return found.substr(0, found.size() - own.size()) + extension;
}

// The lines of the selected items, in item order; nothing when the file cannot be opened. A
// line the file does not have is copied empty.
std::optional<std::vector<std::string>> SelectedLines(const std::string& name,
                                                      const std::vector<int16_t>& items) {
  DosFiles source;
  if (name.empty() || OpenChecked(source, name, 1, kReadSequentially) != 0) return std::nullopt;
  std::vector<std::string> lines;
  int read = 0;
  std::string line;
  for (int16_t item : items) {
    while (read < item) {
      line = AtEndOfFile(source, 1) ? "" : LineInput(source, 1);
      ++read;
    }
    lines.push_back(line);
  }
  return lines;
}

std::optional<std::vector<SubsetDescriptors>> ReadDescriptors(Program& p,
                                                              const CellOdometer& cells) {
  std::vector<SubsetDescriptors> pairs;
  for (int k = 1; k <= PositionCount(cells); ++k) {
    const int level = Flat(p) ? 0 : cells.level[k];
    SubsetDescriptors pair;
    if (level > 0) {
      const DimensionDef& dimension =
          p.definition.dimensions[static_cast<size_t>(p.selection.levelDimension[level])];
      pair.namePart = dimension.dimensionCode;
      pair.title = dimension.dimensionTitle;
    } else {
      pair.namePart = p.state.activeTableCode;
    }
    std::optional<std::vector<std::string>> english =
        SelectedLines(SourceDescriptorName(p, level, true), cells.items[k]);
    std::optional<std::vector<std::string>> french =
        SelectedLines(SourceDescriptorName(p, level, false), cells.items[k]);
    if (!english || !french) return std::nullopt;
    pair.english = std::move(*english);
    pair.french = std::move(*french);
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

// The areas' indexes in the order of their name records.
std::vector<int> NameOrder(const std::vector<SubsetArea>& areas) {
  std::vector<int32_t> records;
  for (const SubsetArea& area : areas) records.push_back(area.nameRecord);
  return FetchOrder(records);
}

// The selected areas' cells appended to the data file in code order, area by area; stops at
// Esc. Returns the areas copied.
std::vector<SubsetArea> CopyAreas(Program& p, SubsetFiles& out, OutputRun& run) {
  const DataContext data = DataOf(p);
  const int32_t total = p.state.geoSelectedCount;
  const size_t codeWidth = static_cast<size_t>(std::max<int>(p.definition.codeWidth, 0));
  std::vector<SubsetArea> areas;
  ExtractionRun extraction;
  if (Result<void> started = StartExtraction(data, kCodesWithNames, false, extraction);
      !started.ok()) {
    p.state.messageLine = started.error().In(p.state.uiEnglish);
    return areas;
  }
  AreaBatch batch;
  bool firstBatch = true;
  size_t next = 0;
  int32_t position = 1;
  for (int32_t area = 1; area <= total; ++area) {
    if (run.escapePressed && run.escapePressed()) break;
    if (run.progress) run.progress(static_cast<int>(int64_t{area} * 100 / total));
    if (next == batch.entries.size()) {
      const int size = static_cast<int>(std::min<int32_t>(kAreaBatchSize, total - area + 1));
      if (LoadAreaBatch(data, firstBatch, extraction.order, size, batch) == 0) break;
      next = 0;
    }
    const AreaEntry& entry = batch.entries[next++];
    std::string block;
    const int type = ReadAreaCellBytes(data, extraction, entry,
                                       [&](const std::string& bytes) { block += bytes; });
    out.Write(kSubsetData, block);
    SubsetArea copied{entry.areaLabel.substr(0, codeWidth),
                      entry.areaLabel,
                      entry.otherRecord,
                      {position, block.empty() ? 0 : type}};
    if (!p.definition.textGeography)
      copied.name = entry.areaLabel.substr(std::min(entry.areaLabel.size(), codeWidth + 2));
    // An area without data takes no bytes: its position is the next area's.
    position += static_cast<int32_t>(block.size());
    areas.push_back(std::move(copied));
    run.rowsWritten = static_cast<int32_t>(areas.size());
  }
  return areas;
}

}  // namespace

std::vector<std::string> SubsetFileNames(const Program& p, const std::string& base) {
  std::vector<std::string> names{base + ".DEF", base + ".DAT", base + ".GEO"};
  if (!p.definition.textGeography) names.push_back(base + ".LOC");
  const CellOdometer cells = Positions(p);
  for (int k = 1; k <= PositionCount(cells); ++k) {
    const std::string part =
        Flat(p) ? p.state.activeTableCode
                : p.definition.dimensions[p.selection.levelDimension[cells.level[k]]].dimensionCode;
    names.push_back(base + part + ".EC");
    names.push_back(base + part + ".FC");
  }
  return names;
}

bool WriteSubset(Program& p, const std::string& base, OutputRun& run, ExistingFiles existing) {
  ProgramState& s = p.state;
  run.rowsToWrite = s.geoSelectedCount;
  run.rowsWritten = 0;
  if (!BaseAccepted(p, base) || CheckOutputFiles(p, SubsetFileNames(p, base), existing) != 0)
    return false;
  const std::optional<std::vector<SubsetDescriptors>> descriptors =
      ReadDescriptors(p, Positions(p));
  if (!descriptors) {
    s.messageLine = RefusalMessage(s);
    return false;
  }
  SubsetFiles out;
  if (out.Open(base + ".DAT", kSubsetData, FileMode::Binary) != 0) {
    s.messageLine = OpenErrorMessage(s);
    return false;
  }
  SubsetContents contents{p.definition, s, SubsetLayoutOf(p.definition), *descriptors,
                          CopyAreas(p, out, run)};
  if (!s.messageLine.empty() || contents.areas.empty()) return false;  // the data file, or Esc
  if (run.progress) run.progress(kProgressSorting);
  contents.nameOrder = NameOrder(contents.areas);
  int err = WriteSubsetFiles(contents, base, out);
  if (err == 0) err = out.Commit();
  if (err != 0) {
    s.messageLine = WriteErrorMessage(s);
    return false;
  }
  return run.rowsWritten == run.rowsToWrite;
}

void WriteSubsetDatabase(Program& p) {
  ProgramState& s = p.state;
  const std::string answer = AskOutputAnswer(p, false);
  if (IsCancelledAnswer(answer)) {
    s.messageLine.assign(1, ' ');
    return;
  }
  if (answer == "*") {
    s.messageLine = PrinterRefusedMessage(s);
    return;
  }
  const std::string base = SubsetBase(answer);
  if (!BaseAccepted(p, base) ||
      CheckOutputFiles(p, SubsetFileNames(p, base), ExistingFiles::Ask) != 0)
    return;
  OutputRun run;
  run.format = kSubsetFormat;
  run.fileName = base;
  // The subset's files are in place or gone when the run ends: what is left is its message.
  RunOutput(p, run, [&] { return WriteSubset(p, base, run, ExistingFiles::Replace); });
}

}  // namespace tbx
