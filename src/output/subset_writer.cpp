#include "output/subset_writer.h"

#include <algorithm>
#include <optional>

#include "database/data_file_writer.h"
#include "database/definition_writer.h"
#include "database/descriptor_files.h"
#include "database/descriptor_writer.h"
#include "database/geography_writer.h"
#include "output/output_menu.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "retrieval/extraction.h"
#include "ui/progress_notice.h"

namespace tbx {
namespace {

constexpr size_t kMaxDatabaseName = 8;  // what the catalogue takes of a definition's name
constexpr int kReadSequentially = 0;

// The subset's files are written in a file table of their own, so that every one of them can
// stay a replacement until all are written: the data file first, then the rest, each under a
// number of its own (the two descriptor files of each of up to 9 levels included). The record
// that removes replacements when the program is killed is kept by file number across tables;
// a subset opens nothing in the program's own table, so no number stands for two of them.
constexpr int kSubsetData = 1, kSubsetDefinition = 2, kSubsetCodes = 3, kSubsetNames = 4,
              kFirstSubsetDescriptor = 5;

bool Flat(const Program& p) {
  return p.definition.dimensionCount == 0;
}

std::string DatabaseName(const std::string& base) {
  return base.substr(FileNamePart(base));
}

std::string RefusalMessage(const ProgramState& s) {
  return Tr(s, "This base may not be subset", "Cette base ne peut être copiée");
}

// The descriptor files of the subset's level k (or of its list), English and French.
struct DescriptorPair {
  std::string namePart;  // the subset's dimension code, or the table code of a list
  std::string title;     // the dimension's, in the text language
  std::vector<std::string> english, french;
};

// The selection's levels as the cells turn, outermost first; the list of a flat table.
CellOdometer Positions(const Program& p) {
  return NewCellOdometer(p.selection, Flat(p));
}

std::string SameCase(const std::string& text) {
  return UpperAscii(Cp437ToUtf8(text));
}

// Whether base names the source database itself: its definition or its files, in its folder.
bool IsSourceDatabase(const Program& p, const std::string& base) {
  const std::string name = SameCase(DatabaseName(base));
  if (name != SameCase(p.definition.dbCode) && name != SameCase(p.state.activeDatabase))
    return false;
  return FileInDataFolder(p.state, base).has_value();
}

// A base the catalogue lists and opens again: a name of 1 to 8 characters that a definition's
// quoted string can hold, not the source's own.
bool BaseAccepted(Program& p, const std::string& base) {
  const std::string name = DatabaseName(base);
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

std::optional<std::vector<DescriptorPair>> ReadDescriptors(Program& p, const CellOdometer& cells) {
  std::vector<DescriptorPair> pairs;
  for (int k = 1; k <= PositionCount(cells); ++k) {
    const int level = Flat(p) ? 0 : cells.level[k];
    DescriptorPair pair;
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

// What the copy's data and geography hold, and how its definition describes them.
struct SubsetLayout {
  int formatVersion = 9103;
  int storageMode = 1;
  int widthCode = 0;
};

// The version keeps the source's kind: a transposed list stays transposed (9102, whatever the
// source's number: 8601 is transposed, 9101 is not), a text list stays a text list, and a flat
// table of the combined-block kind is written 9103, since 9105 reads a table's count as its
// offset in a shared block. The copied bytes keep their meaning: widthCode's sign gives the
// signedness the source's cells were read with (mode 1 reads negative as signed), and a mode-0
// source of unsigned whole numbers, which mode 0 would read as signed, is copied in mode 1.
SubsetLayout Layout(const DatabaseDefinition& d, bool flat) {
  SubsetLayout layout;
  const int kind = d.formatVersion % 100;
  if (d.transposedDatabase)
    layout.formatVersion = 9102;
  else if (d.textGeography)
    layout.formatVersion = 9101;
  else
    layout.formatVersion = kind == 5 && flat ? 9103 : 9100 + kind;
  const bool unsignedIntegers = !d.signedValues && d.widthCode >= -3 && d.widthCode <= -1;
  layout.storageMode = !d.textGeography && (d.storageMode != 0 || unsignedIntegers) ? 1 : 0;
  int w = d.widthCode;
  if (layout.storageMode == 1 && d.signedValues && w >= 0) w = w == 0 ? -1 : -w;
  if (layout.storageMode == 1 && !d.signedValues && w < 0) w = -w;
  layout.widthCode = w;
  return layout;
}

// The areas copied, in code order, and what their records need.
struct CopiedArea {
  std::string code;
  std::string name;        // indexed geography; the whole line of a text list
  int32_t nameRecord = 0;  // in the source's name file: its name order
  AreaPointer pointer;
};

struct SubsetFiles {
  DosFiles table;
  std::vector<int> numbers;  // those opened, each a replacement until committed
  int Open(const std::string& name, int number, FileMode mode) {
    const int err = OpenReplacement(table, name, number, mode);
    if (err == 0) numbers.push_back(number);
    return err;
  }
  int Write(int number, const std::string& bytes) { return WriteText(table, number, bytes); }
  // All put in place once every one is written out whole, or none. A run killed among the
  // renames leaves the definition of the old subset beside files of the new one, which its
  // readers refuse by their sizes: so the code file goes first (its record count tells the
  // sets apart), then the data file (the size of the text form's), and the definition last.
  int Commit() {
    const auto rank = [](int number) {
      return number == kSubsetCodes        ? 0
             : number == kSubsetData       ? 1
             : number == kSubsetDefinition ? 3
                                           : 2;
    };
    std::vector<int> order = numbers;
    std::ranges::stable_sort(order, {}, rank);
    return CommitFiles(table, order).error;
  }
};

// The selected areas' cells appended to the data file in code order, area by area; stops at
// Esc. Returns the areas copied.
std::vector<CopiedArea> CopyAreas(Program& p, SubsetFiles& out, OutputRun& run) {
  const DataContext data = DataOf(p);
  const int32_t total = p.state.geoSelectedCount;
  const size_t codeWidth = static_cast<size_t>(std::max<int>(p.definition.codeWidth, 0));
  std::vector<CopiedArea> areas;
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
    CopiedArea copied{entry.areaLabel.substr(0, codeWidth),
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

// The code file in code order and the name file in the source's name order, each record
// pointing at the other's.
IndexedGeographyBytes Geography(const Program& p, const std::vector<CopiedArea>& areas,
                                const SubsetLayout& layout) {
  std::vector<int32_t> records;
  for (const CopiedArea& area : areas) records.push_back(area.nameRecord);
  const std::vector<int> byName = FetchOrder(records);
  std::vector<int32_t> rank(areas.size());
  IndexedGeographyBytes files;
  for (size_t r = 0; r < byName.size(); ++r) {
    const size_t i = static_cast<size_t>(byName[r]);
    rank[i] = static_cast<int32_t>(r + 1);
    files.nameFile +=
        NameRecordBytes(areas[i].name, p.definition.nameWidth, static_cast<int32_t>(i + 1));
  }
  for (size_t i = 0; i < areas.size(); ++i) {
    const std::string tail =
        layout.storageMode == 0 ? LittleEndianBytes(i + 1, 2) : AreaPointerBytes(areas[i].pointer);
    files.codeFile += CodeRecordBytes(areas[i].code, p.definition.codeWidth, rank[i], tail);
  }
  return files;
}

std::string TextGeography(const std::vector<CopiedArea>& areas) {
  std::string text;
  for (const CopiedArea& area : areas) text += area.name + "\r\n";
  return text;
}

// The subset's definition: one table over dimensions 1..levels in the order the cells were
// written, titles in the text language for both. A transposed database counts its
// characteristics where others count areas, and its areas as the table's count.
std::string Definition(const Program& p, const std::string& base, const SubsetLayout& layout,
                       const std::vector<DescriptorPair>& descriptors, int32_t areas) {
  const DatabaseDefinition& d = p.definition;
  const ProgramState& s = p.state;
  const TableDef& table = d.tables[static_cast<size_t>(s.activeTable)];
  DefinitionRecord record;
  record.formatVersion = layout.formatVersion;
  record.codeWidth = d.codeWidth;
  record.nameWidth = d.nameWidth;
  record.areaCount = d.transposedDatabase ? s.charSelectedCount : areas;
  record.storageMode = layout.storageMode;
  record.widthCode = layout.widthCode;
  record.dbCode = DatabaseName(base);
  record.titleEn = record.titleFr = s.activeTableTitle;
  TableRecord subsetTable{s.activeTableCode, 0, {}, table.tableTitle, table.tableTitle,
                          table.scaleFactor};
  if (d.transposedDatabase)
    subsetTable.cellsPerArea = areas;
  else if (Flat(p))
    subsetTable.cellsPerArea = s.charSelectedCount;
  if (!Flat(p)) {
    for (const DescriptorPair& level : descriptors) {
      record.dimensions.push_back(
          {level.namePart, static_cast<int>(level.english.size()), level.title, level.title});
      subsetTable.dimensions.push_back(static_cast<int>(record.dimensions.size()));
    }
  }
  record.tables = {subsetTable};
  return DefinitionFileText(record);
}

// Every file but the data file, written beside its name; 0 or the first failure.
int WriteTheRest(const Program& p, const std::string& base, SubsetFiles& out,
                 const SubsetLayout& layout, const std::vector<DescriptorPair>& descriptors,
                 const std::vector<CopiedArea>& areas) {
  const auto write = [&](const std::string& name, int number, const std::string& bytes) {
    const int err = out.Open(name, number, FileMode::Binary);
    return err != 0 ? err : out.Write(number, bytes);
  };
  int err = write(base + ".DEF", kSubsetDefinition,
                  Definition(p, base, layout, descriptors, static_cast<int32_t>(areas.size())));
  if (p.definition.textGeography) {
    err = err != 0 ? err : write(base + ".GEO", kSubsetNames, TextGeography(areas));
  } else {
    const IndexedGeographyBytes geography = Geography(p, areas, layout);
    err = err != 0 ? err : write(base + ".LOC", kSubsetCodes, geography.codeFile);
    err = err != 0 ? err : write(base + ".GEO", kSubsetNames, geography.nameFile);
  }
  int number = kFirstSubsetDescriptor;
  for (const DescriptorPair& pair : descriptors) {
    err = err != 0
              ? err
              : write(base + pair.namePart + ".EC", number++, DescriptorFileText(pair.english));
    err = err != 0 ? err
                   : write(base + pair.namePart + ".FC", number++, DescriptorFileText(pair.french));
  }
  return err;
}

}  // namespace

std::string SubsetBase(const std::string& answer) {
  const size_t start = FileNamePart(answer);
  const size_t point = answer.find('.', start);
  return point == std::string::npos || point == start ? answer : answer.substr(0, point);
}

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
  const std::optional<std::vector<DescriptorPair>> descriptors = ReadDescriptors(p, Positions(p));
  if (!descriptors) {
    s.messageLine = RefusalMessage(s);
    return false;
  }
  const SubsetLayout layout = Layout(p.definition, Flat(p));
  SubsetFiles out;
  if (out.Open(base + ".DAT", kSubsetData, FileMode::Binary) != 0) {
    s.messageLine = OpenErrorMessage(s);
    return false;
  }
  const std::vector<CopiedArea> areas = CopyAreas(p, out, run);
  if (!s.messageLine.empty() || areas.empty()) return false;  // the data file, or Esc at once
  if (run.progress) run.progress(kProgressSorting);
  int err = WriteTheRest(p, base, out, layout, *descriptors, areas);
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
