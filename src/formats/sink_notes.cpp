#include "formats/sink_notes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/contexts.h"
#include "core/not_available.h"
#include "core/worksheet.h"
#include "database/descriptor_files.h"
#include "host/run_clock.h"
#include "machine/cp437.h"
#include "machine/dos_path.h"
#include "retrieval/area_batch.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

const std::string kCharacteristic = "characteristic";

std::string TrimmedLine(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The first line with text of PRODUCT.E or PRODUCT.F on the data path, the one of the text
// language first.
std::string ProductTitle(const ProgramState& s) {
  for (const char extension : std::string(s.textEnglish ? "EF" : "FE")) {
    std::ifstream in(ResolveHostPath(s.dataPath + "PRODUCT." + extension));
    for (std::string line; std::getline(in, line);)
      if (!TrimmedLine(line).empty()) return TrimmedLine(line);
  }
  return "";
}

// The current directory by its name: "" would say nothing once the file is elsewhere.
std::string CurrentDirectory() {
  std::error_code error;
  const std::string path = std::filesystem::current_path(error).string();
  return error ? "" : Cp437(path + "/");
}

SinkNotes CommonNotes(const ProgramState& s, const DatabaseDefinition& definition,
                      std::time_t startedAt) {
  SinkNotes notes;
  notes.databaseCode = definition.dbCode;
  notes.databaseTitle = s.databaseTitle;
  notes.productTitle = ProductTitle(s);
  notes.tableCode = s.activeTableCode;
  notes.tableTitle = s.activeTableTitle;
  notes.dataPath = s.dataPath.empty() ? CurrentDirectory() : s.dataPath;
  notes.textEnglish = s.textEnglish;
  notes.date = LocalDay(startedAt);
  return notes;
}

NotesDimension Characteristics(const SinkNotes& notes) {
  return {kCharacteristic, Cp437(NotesText(notes, "Characteristic", "Caractéristique")), {}, {}};
}

NotesDimension LabelledDimension(const DataContext& data, const CellLabels& labels, int k,
                                 const SinkNotes& notes) {
  const CellOdometer& o = labels.odometer;
  NotesDimension d = Characteristics(notes);
  if (!o.flat) {
    const int dimension = data.selection.levelDimension[o.level[k]];
    d.code = data.definition.dimensions[dimension].dimensionCode;
    d.name = data.definition.dimensions[dimension].dimensionTitle;
  }
  d.itemNumbers.assign(o.items[k].begin(), o.items[k].end());
  d.itemLabels = labels.lines[k];
  return d;
}

// The cell numbers of the selection's characteristics, in the order the cells run.
std::vector<int32_t> SelectedCells(CellOdometer o) {
  size_t count = PositionCount(o) > 0 ? 1 : 0;
  for (int k = 1; k <= PositionCount(o); ++k) count *= o.items[k].size();
  std::vector<int32_t> cells(count);
  RestartOdometer(o);
  TakeCellIndexes(o, cells.data(), static_cast<int>(count));
  return cells;
}

// The item (from 1) of a cell number in a level of this stride and size; 0 for no cell.
int32_t ItemOfCell(int32_t cell, int64_t stride, int size) {
  return cell <= 0 || size <= 0 ? 0 : static_cast<int32_t>((cell - 1) / stride % size + 1);
}

KeyedDimension KeyedLines(const DataContext& data, std::string code, int level) {
  return {std::move(code), DescriptorFileLines(data, level, true),
          DescriptorFileLines(data, level, false)};
}

}  // namespace

CellKeys KeysOfCells(const DataContext& data, std::vector<int32_t> cells) {
  CellKeys keys;
  const SelectionState& sel = data.selection;
  const bool flat = data.definition.dimensionCount == 0;
  if (flat) {
    keys.dimensions.push_back(KeyedLines(data, kCharacteristic, 0));
    keys.items = cells;
  } else {
    const CellOdometer o = NewCellOdometer(sel, false);
    for (int level = 1; level <= sel.levelCount; ++level)
      keys.dimensions.push_back(KeyedLines(
          data, data.definition.dimensions[sel.levelDimension[level]].dimensionCode, level));
    for (const int32_t cell : cells)
      for (int level = 1; level <= sel.levelCount; ++level)
        keys.items.push_back(ItemOfCell(cell, o.stride[level], sel.levelSize[level]));
  }
  keys.cells = std::move(cells);
  return keys;
}

SinkNotes SelectionNotes(const DataContext& data, const ExtractionRun& run, bool nameOrder,
                         std::time_t startedAt) {
  SinkNotes notes = CommonNotes(data.state, data.definition, startedAt);
  notes.areaCount = data.state.geoSelectedCount;
  notes.order = nameOrder ? NotesOrder::Names : NotesOrder::Codes;
  if (!run.labels) return notes;
  for (int k = 1; k <= PositionCount(run.labels->odometer); ++k)
    notes.dimensions.push_back(LabelledDimension(data, *run.labels, k, notes));
  notes.keys = KeysOfCells(data, SelectedCells(run.labels->odometer));
  return notes;
}

SinkNotes WorksheetNotes(const ProgramState& state, const DatabaseDefinition& definition,
                         const Worksheet& w, std::time_t startedAt) {
  SinkNotes notes = CommonNotes(state, definition, startedAt);
  notes.areaCount = w.rowCount;
  notes.order = NotesOrder::Worksheet;
  NotesDimension d = Characteristics(notes);
  for (int c = 1; c <= w.colCount; ++c) {
    d.itemNumbers.push_back(c);
    d.itemLabels.push_back(w.colLabels[c]);
  }
  notes.dimensions.push_back(std::move(d));
  return notes;
}

std::string NotesText(const SinkNotes& notes, const char* english, const char* french) {
  return notes.textEnglish ? english : french;
}

std::vector<NotesLine> NotesLines(const SinkNotes& n, int32_t areasWritten) {
  auto text = [&n](const char* english, const char* french) {
    return NotesText(n, english, french);
  };
  std::vector<NotesLine> lines{
      {"database_code", text("Database code", "Code de la base"), Cp437ToUtf8(n.databaseCode)},
      {"database", text("Database", "Base de données"), Cp437ToUtf8(n.databaseTitle)},
      {"product", text("Product", "Produit"), Cp437ToUtf8(n.productTitle)},
      {"table_code", text("Table code", "Code du tableau"), Cp437ToUtf8(n.tableCode)},
      {"table", text("Table", "Tableau"), Cp437ToUtf8(n.tableTitle)},
      {"data_path", text("Data path", "Chemin des données"), Cp437ToUtf8(n.dataPath)},
      {"language", text("Language", "Langue"), n.textEnglish ? "en" : "fr"}};
  for (const NotesDimension& d : n.dimensions)
    for (const std::string& item : d.itemLabels)
      lines.push_back({"dimension:" + Cp437ToUtf8(d.code), Cp437ToUtf8(d.name), Cp437ToUtf8(item)});
  static constexpr const char* kOrders[][2] = {
      {"Geographic code", "Code géographique"}, {"Name", "Nom"}, {"Worksheet", "Tableur"}};
  const auto* order = kOrders[static_cast<int>(n.order)];
  lines.push_back({"areas", text("Areas", "Lieux"), std::to_string(areasWritten)});
  lines.push_back({"order", text("Order", "Ordre"), text(order[0], order[1])});
  lines.push_back({"date", "Date", n.date});
  return lines;
}

AreaParts SplitAreaLabel(const std::string& label, int codeWidth) {
  size_t width = static_cast<size_t>(std::max(codeWidth, 0));
  if (width == 0) width = std::min(label.find(kAreaNameJoin), label.size());
  std::string rest = TrimmedLine(label.substr(std::min(width, label.size())));
  if (rest.starts_with(kAreaNameJoin)) rest = TrimmedLine(rest.substr(sizeof kAreaNameJoin - 1));
  return {WithoutTrailingBlanks(label.substr(0, width)), rest};
}

std::string UniqueName(const std::string& name, std::unordered_set<std::string>& taken) {
  auto lower = [](std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
  };
  std::string unique = name;
  for (int n = 2; taken.contains(lower(unique)); ++n) unique = name + " " + std::to_string(n);
  taken.insert(lower(unique));
  return unique;
}

bool IsMissingValue(double value) {
  return value == NA || !std::isfinite(value);
}

std::string Utf8Prefix(std::string_view utf8, size_t characters, size_t bytes) {
  size_t end = 0, count = 0;
  while (end < utf8.size() && count < characters) {
    size_t next = end + 1;
    while (next < utf8.size() && (static_cast<uint8_t>(utf8[next]) & 0xC0) == 0x80) ++next;
    if (next > bytes) break;
    end = next;
    ++count;
  }
  return std::string(utf8.substr(0, end));
}

}  // namespace tbx
