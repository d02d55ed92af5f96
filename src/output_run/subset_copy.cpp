/*
 * Checks a base name, lists the files a subset consists of, and writes them from the current
 * selection. WriteSubset first settles the name, the existing files and the descriptor lines,
 * which are read whole into memory, and only then opens the data file. CopyAreas fills that file
 * and notes each area's position and type; these notes and the descriptors go to WriteSubsetFiles
 * for the rest. Commit comes last, and every earlier return skips it.
 */
#include "output_run/subset_copy.h"

#include <algorithm>
#include <optional>

#include "database/descriptor_files.h"
#include "database/subset_writer.h"
#include "core/progress.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "output_run/output_files.h"
#include "output_run/output_names.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

constexpr size_t kMaxDatabaseName = 8;  // what the catalogue takes of a definition's name
// OpenChecked takes 0 as input, a positive mode as output and a negative one as append.
constexpr int kReadSequentially = 0;

bool Flat(const SessionContext& p) {
  return p.definition.dimensionCount == 0;
}

Error Refusal() {
  return Failure(ErrorCode::kOutputFileRefused, "This base may not be subset",
                 "Cette base ne peut être copiée");
}

// The selection's levels as the cells turn, outermost first; the list of a flat table.
CellOdometer Positions(const SessionContext& p) {
  return NewCellOdometer(p.selection, Flat(p));
}

std::string SameCase(const std::string& text) {
  return UpperAscii(Cp437ToUtf8(text));
}

// Whether base names the source database itself: its definition or its files, in its folder.
bool IsSourceDatabase(const SessionContext& p, const std::string& base) {
  const std::string name = SameCase(SubsetDatabaseName(base));
  // A matching name is not enough for a refusal: the base must also be found in the data folder,
  // so the source's name may be used elsewhere.
  if (name != SameCase(p.definition.dbCode) && name != SameCase(p.state.activeDatabase))
    return false;
  return FileInDataFolder(p.state, base).has_value();
}

// The source's descriptor file of a level's dimension, or of the flat list (the name its
// reader found), in a language.
std::string SourceDescriptorName(const SessionContext& p, int level, bool english) {
  const DatabaseDefinition& d = p.definition;
  const std::string extension = DescriptorExtension(d, english);
  if (level > 0) {
    const int dimension = p.selection.levelDimension[level];
    return p.state.dataPath + d.dbCode + d.dimensions[dimension].dimensionCode + extension;
  }
  // This open fills the slot whose name is read next, so it has to come first.
  if (!OpenFlatFile(DataOf(p), false).ok()) return "";  // refused as a base not to subset
  const std::string& found = p.files.slots[kFlatDescriptorFile]->name;
  // The open file carries the extension of the text language, which is cut off before the wanted
  // one is added. From a name of 12 characters with an extension of 3, the first 9 are kept.
  const std::string own = DescriptorExtension(d, p.state.textEnglish);
  return found.substr(0, found.size() - own.size()) + extension;
}

// The lines of the selected items, in item order; nothing when the file cannot be opened. A
// line the file does not have is copied empty.
std::optional<std::vector<std::string>> SelectedLines(const std::string& name,
                                                      const std::vector<int16_t>& items) {
  // A file table of its own keeps number 1 clear of the run's open files, and its destructor
  // closes the file on each return.
  DosFiles source;
  if (name.empty() || OpenChecked(source, name, 1, kReadSequentially) != 0) return std::nullopt;
  std::vector<std::string> lines;
  int read = 0;
  std::string line;
  for (int16_t item : items) {
    while (read < item) {
      // LineInput treats reading past the end as fatal, so the end is tested first.
      line = AtEndOfFile(source, 1) ? "" : LineInput(source, 1);
      ++read;
    }
    lines.push_back(line);
  }
  return lines;
}

std::optional<std::vector<SubsetDescriptors>> ReadDescriptors(const SessionContext& p,
                                                              const CellOdometer& cells) {
  std::vector<SubsetDescriptors> pairs;
  for (int k = 1; k <= PositionCount(cells); ++k) {
    // Level 0 stands for the flat list, here and in SourceDescriptorName; real levels start at 1.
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
    // Both languages are required: one file that cannot be opened gives up the whole list, which
    // WriteSubset reports as a refusal.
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
Result<std::vector<SubsetArea>> CopyAreas(const SessionContext& p, SubsetFiles& out,
                                          OutputRun& run) {
  const DataContext data = DataOf(p);
  const int32_t total = p.selection.geoSelectedCount;
  // A negative width would become a huge size_t, so it is raised to 0 first.
  const size_t codeWidth = static_cast<size_t>(std::max<int>(p.definition.codeWidth, 0));
  std::vector<SubsetArea> areas;
  ExtractionRun extraction;
  if (Result<void> started = StartExtraction(data, kCodesWithNames, false, extraction);
      !started.ok())
    return started.error();
  AreaBatch batch;
  bool firstBatch = true;
  size_t next = 0;
  // Positions count bytes from 1. Blocks of 10, 0 and 5 bytes get positions 1, 11 and 11.
  int32_t position = 1;
  for (int32_t area = 1; area <= total; ++area) {
    // Stopping here is no error: the areas already copied are returned and make a smaller subset.
    if (run.escapePressed && run.escapePressed()) break;
    // The product is taken in 64 bits because area * 100 would overflow 32 bits from 21,474,837
    // areas on.
    if (run.progress) run.progress(static_cast<int>(int64_t{area} * 100 / total));
    // True on the first pass too, when both are 0, so the first batch is loaded here as well.
    if (next == batch.entries.size()) {
      // The last batch asks only for what is left: at area 201 of 250 that is at most 50.
      const int size = static_cast<int>(std::min<int32_t>(kAreaBatchSize, total - area + 1));
      if (LoadAreaBatch(data, firstBatch, extraction.order, size, batch) == 0) break;
      next = 0;
    }
    const AreaEntry& entry = batch.entries[next++];
    std::string block;
    // The pieces are gathered in one block because its length decides the next position and
    // whether the area has data at all.
    const int type = ReadAreaCellBytes(data, extraction, entry,
                                       [&](const std::string& bytes) { block += bytes; });
    out.Write(kSubsetData, block);
    SubsetArea copied{entry.areaLabel.substr(0, codeWidth),
                      entry.areaLabel,
                      entry.otherRecord,
                      {position, block.empty() ? 0 : type}};
    // The name starts two characters after the code: with a code width of 3 it begins at offset 5.
    // The min keeps substr from throwing on a label shorter than that, which gives an empty name.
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

Result<void> BaseAccepted(const SessionContext& p, const std::string& base) {
  const std::string name = SubsetDatabaseName(base);
  if (name.empty() || name.size() > kMaxDatabaseName || name.find('"') != std::string::npos)
    return Failure(ErrorCode::kOutputFileRefused, "A database name has 1 to 8 characters",
                   "Le nom d'une base a de 1 à 8 caractères");
  if (IsSourceDatabase(p, base)) return Refusal();
  return {};
}

std::vector<std::string> SubsetFileNames(const SessionContext& p, const std::string& base) {
  std::vector<std::string> names{base + ".DEF", base + ".DAT", base + ".GEO"};
  // CopyAreas fills in the areas' names under this same condition.
  if (!p.definition.textGeography) names.push_back(base + ".LOC");
  // Walks the positions as ReadDescriptors does, so each descriptor pair has its two names here.
  // Two positions give four descriptor files, eight files in all with the .LOC.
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

Result<bool> WriteSubset(const SessionContext& p, const std::string& base, OutputRun& run,
                         ExistingFiles existing, const ReplaceQuestion& replace) {
  // Set before the checks, so a refused run shows 0 areas written rather than an earlier count.
  run.rowsToWrite = p.selection.geoSelectedCount;
  run.rowsWritten = 0;
  if (Result<void> accepted = BaseAccepted(p, base); !accepted.ok()) return accepted.error();
  if (Result<void> free = CheckOutputFiles(p, SubsetFileNames(p, base), existing, replace);
      !free.ok())
    return free.error();
  const std::optional<std::vector<SubsetDescriptors>> descriptors =
      ReadDescriptors(p, Positions(p));
  if (!descriptors) return Refusal();
  SubsetFiles out;
  if (out.Open(base + ".DAT", kSubsetData, FileMode::Binary) != 0) return OpenError();
  Result<std::vector<SubsetArea>> copied = CopyAreas(p, out, run);
  if (!copied.ok()) return copied.error();  // the data file
  if (copied.value().empty()) return false;   // Esc before the first area
  // The areas are moved into contents, so from here on they must be read there and not from
  // copied.
  SubsetContents contents{p.definition, p.state, p.selection, SubsetLayoutOf(p.definition), *descriptors,
                          std::move(copied.value())};
  if (run.progress) run.progress(kProgressSorting);
  contents.nameOrder = NameOrder(contents.areas);
  int err = WriteSubsetFiles(contents, base, out);
  // Runs only when every file was written without error; either failure ends as the same write
  // error.
  if (err == 0) err = out.Commit();
  if (err != 0) return WriteError();
  // A subset cut short is still committed: 40 areas of 100 return false, not an error.
  return run.rowsWritten == run.rowsToWrite;
}

}  // namespace tbx
