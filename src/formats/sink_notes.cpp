/*
 * Gathers what an output file says about its table into a SinkNotes and later turns that into
 * labelled UTF-8 lines. SelectionNotes and WorksheetNotes both start from CommonNotes, which reads
 * the product description on the data path, and then add their own dimensions and cell numbers.
 * NotesLines formats the result separately, because it needs the count of areas written. Database
 * texts stay in CP437 until NotesLines converts them, whereas NotesText gives UTF-8 and so passes
 * through Cp437 before it is stored in a dimension. The remaining functions are helpers for area
 * labels, unique names, missing values and UTF-8 cuts.
 */
#include "formats/sink_notes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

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
  // The carriage return counts as a blank because getline splits at the line feed only, so a line
  // of a CRLF file may still end in one.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The product description on the data path: PRODUCT.E or PRODUCT.F, the one of the text
// language first, or PRODUCT as it stands; its file name and its lines without the blanks at
// their ends.
struct ProductFile {
  std::string name;
  std::vector<std::string> lines;
};

std::optional<ProductFile> ReadProductFile(const ProgramState& s) {
  for (const std::string name :
       {std::string("PRODUCT") + (s.textEnglish ? ".E" : ".F"),
        std::string("PRODUCT") + (s.textEnglish ? ".F" : ".E"), std::string("PRODUCT")}) {
    std::ifstream in(ResolveHostPath(s.dataPath + name));
    // The first name that opens is the one used, even when the file has no text; the later names
    // are tried only after a failure to open.
    if (!in) continue;
    ProductFile file{name, {}};
    for (std::string line; std::getline(in, line);) file.lines.push_back(TrimmedLine(line));
    return file;
  }
  return std::nullopt;
}

// The first line with text.
std::string ProductTitle(const std::optional<ProductFile>& file) {
  if (!file) return "";
  for (const std::string& line : file->lines)
    if (!line.empty()) return line;
  return "";
}

// A source section's heading: "Sources", "SOURCE:", "Source : ..."; the heading's own text
// after it, or nothing when the line is no heading.
std::optional<std::string> SourceHeading(const std::string& line) {
  const std::string upper = UpperAscii(line);
  if (!upper.starts_with("SOURCE")) return std::nullopt;
  // The prefix is recognised in the upper-case copy but cut from the line itself, so the heading's
  // own text keeps its letter case. "Sources: Census" gives "Census" and "SOURCE" alone gives "",
  // while "Sourcebook" leaves "book" without a colon and is no heading.
  std::string rest = line.substr(upper.starts_with("SOURCES") ? 7 : 6);
  rest = TrimmedLine(rest);
  if (rest.starts_with(':')) return TrimmedLine(rest.substr(1));
  return rest.empty() ? std::optional<std::string>("") : std::nullopt;
}

std::string SourceOf(const std::optional<ProductFile>& file) {
  if (!file) return "";
  for (size_t i = 0; i < file->lines.size(); ++i) {
    // An empty string here still means a heading, only one without text of its own; nullopt alone
    // means the line is skipped.
    const std::optional<std::string> heading = SourceHeading(file->lines[i]);
    if (!heading) continue;
    std::vector<std::string> section;
    if (!heading->empty()) section.push_back(*heading);
    // The heading's own text uses up one of the kSourceLines places: with a limit of 4, "Source:
    // X" takes at most three lines below it.
    for (size_t j = i + 1; j < file->lines.size() && !file->lines[j].empty() &&
                           section.size() < static_cast<size_t>(kSourceLines);
         ++j)
      section.push_back(file->lines[j]);
    std::string text;
    for (const std::string& line : section) text += (text.empty() ? "" : " ") + line;
    // A heading followed directly by a blank line or the end of the file yields no text, so the
    // search goes on to the next heading before falling back to the file's name.
    if (!text.empty()) return text;
  }
  return file->name;
}

// The current directory by its name: "" would say nothing once the file is elsewhere.
std::string CurrentDirectory() {
  std::error_code error;
  const std::string path = std::filesystem::current_path(error).string();
  // The closing slash gives the directory the form of a data path, to which file names are
  // appended directly.
  return error ? "" : Cp437(path + "/");
}

SinkNotes CommonNotes(const ProgramState& s, const DatabaseDefinition& definition,
                      std::time_t startedAt) {
  SinkNotes notes;
  notes.databaseCode = definition.dbCode;
  notes.databaseTitle = s.databaseTitle;
  notes.databaseTitles = definition.databaseTitles;
  const std::optional<ProductFile> product = ReadProductFile(s);
  notes.productTitle = ProductTitle(product);
  if (notes.productTitle.empty()) notes.productTitle = s.databaseTitle;  // a disc of no description
  notes.productSource = SourceOf(product);
  notes.tableCode = s.activeTableCode;
  notes.tableTitle = s.activeTableTitle;
  // An activeTable of 0, or one beyond the definition's tables, leaves tableTitles empty instead
  // of indexing outside them.
  if (s.activeTable > 0 && static_cast<size_t>(s.activeTable) < definition.tables.size())
    notes.tableTitles = definition.tables[s.activeTable].tableTitles;
  notes.dataPath = s.dataPath.empty() ? CurrentDirectory() : s.dataPath;
  notes.textEnglish = s.textEnglish;
  notes.date = LocalDay(startedAt);
  return notes;
}

// Serves flat tables and worksheets as it stands, and LabelledDimension as a starting value; the
// item lists are left empty for the caller to fill.
NotesDimension Characteristics(const SinkNotes& notes) {
  return {kCharacteristic, Cp437(NotesText(notes, "Characteristic", "Caractéristique")), {}, {}};
}

NotesDimension LabelledDimension(const DataContext& data, const CellLabels& labels, int k,
                                 const SinkNotes& notes) {
  const CellOdometer& o = labels.odometer;
  NotesDimension d = Characteristics(notes);
  // A position of the odometer leads to a level, and the level to a dimension of the table. A flat
  // table has no dimension to look up, so it keeps the characteristic code and name.
  if (!o.flat) {
    const int dimension = data.selection.levelDimension[o.level[k]];
    d.code = data.definition.dimensions[dimension].dimensionCode;
    d.name = data.definition.dimensions[dimension].dimensionTitle;
  }
  d.itemNumbers.assign(o.items[k].begin(), o.items[k].end());
  d.itemLabels = labels.lines[k];
  return d;
}

// The cell numbers of the run's cells, in the order they come: the odometer turned once round
// from its first cell.
std::vector<int32_t> CellNumbers(const CellOdometer& cells) {
  // Turning the odometer changes it, so this works on a copy and the run's own keeps its position.
  CellOdometer o = cells;
  RestartOdometer(o);
  // The product of the item counts, such as 12 for positions of 3 and 4 items. Without the test,
  // an odometer of no positions would count as one cell, the empty product.
  size_t count = PositionCount(o) > 0 ? 1 : 0;
  for (int k = 1; k <= PositionCount(o); ++k) count *= o.items[k].size();
  std::vector<int32_t> numbers(count);
  TakeCellIndexes(o, numbers.data(), static_cast<int>(count));
  return numbers;
}

// The item (from 1) of a cell number in a level of this stride and size; 0 for no cell.
int32_t ItemOfCell(int32_t cell, int64_t stride, int size) {
  // With stride 4 and size 3, cell 6 gives (6 - 1) / 4 = 1, then 1 % 3 + 1 = item 2. The size test
  // also keeps the remainder from dividing by zero; the stride must not be 0.
  return cell <= 0 || size <= 0 ? 0 : static_cast<int32_t>((cell - 1) / stride % size + 1);
}

KeyedDimension KeyedLines(const DataContext& data, std::string code, int level) {
  return {std::move(code), DescriptorFileLines(data, level, true),
          DescriptorFileLines(data, level, false)};
}

}  // namespace

std::string ProductSource(const ProgramState& s) {
  return SourceOf(ReadProductFile(s));
}

CellKeys KeysOfCells(const DataContext& data, std::vector<int32_t> cells) {
  CellKeys keys;
  const SelectionState& sel = data.selection;
  const bool flat = data.definition.dimensionCount == 0;
  if (flat) {
    keys.dimensions.push_back(KeyedLines(data, kCharacteristic, 0));
    // In a flat table the cell number is itself the item number, 0 included. This has to be a
    // copy, since cells is moved into the keys at the end.
    keys.items = cells;
  } else {
    const CellOdometer o = NewCellOdometer(sel, false);
    for (int level = 1; level <= sel.levelCount; ++level)
      keys.dimensions.push_back(KeyedLines(
          data, data.definition.dimensions[sel.levelDimension[level]].dimensionCode, level));
    // Cells outside and levels inside give the layout CellKeys promises: with 2 dimensions, the
    // items of characteristic 3 (from 0) stand at indexes 6 and 7.
    for (const int32_t cell : cells)
      for (int level = 1; level <= sel.levelCount; ++level)
        keys.items.push_back(ItemOfCell(cell, o.stride[level], sel.levelSize[level]));
  }
  keys.cells = std::move(cells);
  return keys;
}

SinkNotes SelectionNotes(const DataContext& data, const ExtractionRun& run, bool nameOrder,
                         std::time_t startedAt, bool withKeys) {
  SinkNotes notes = CommonNotes(data.state, data.definition, startedAt);
  notes.areaCount = data.selection.geoSelectedCount;
  notes.order = nameOrder ? NotesOrder::Names : NotesOrder::Codes;
  notes.cells = CellNumbers(run.cells);
  // A run without labels still gets its cell numbers, but its dimensions and keys stay empty.
  if (!run.labels) return notes;
  for (int k = 1; k <= PositionCount(run.labels->odometer); ++k)
    notes.dimensions.push_back(LabelledDimension(data, *run.labels, k, notes));
  if (withKeys) notes.keys = KeysOfCells(data, notes.cells);
  return notes;
}

SinkNotes WorksheetNotes(const ProgramState& state, const DatabaseDefinition& definition,
                         const Worksheet& w, std::time_t startedAt) {
  SinkNotes notes = CommonNotes(state, definition, startedAt);
  notes.areaCount = w.rowCount;
  notes.order = NotesOrder::Worksheet;
  NotesDimension d = Characteristics(notes);
  // Columns count from 1, so colLabels must reach index colCount. The item lists count from 0,
  // which puts column c at c - 1.
  for (int c = 1; c <= w.colCount; ++c) {
    d.itemNumbers.push_back(c);
    d.itemLabels.push_back(w.colLabels[c]);
  }
  notes.dimensions.push_back(std::move(d));
  // each column's cell in the table; 0 (none) for a column the worksheet computed
  for (int c = 1; c <= w.colCount; ++c)
    notes.cells.push_back(static_cast<size_t>(c) < w.colCells.size() ? w.colCells[c] : 0);
  return notes;
}

std::string NotesText(const SinkNotes& notes, const char* english, const char* french) {
  return notes.textEnglish ? english : french;
}

std::vector<NotesLine> NotesLines(const SinkNotes& n, int32_t areasWritten) {
  auto text = [&n](const char* english, const char* french) {
    return NotesText(n, english, french);
  };
  // The keys are the same in both languages so that programs can rely on them; the labels follow
  // the notes' language.
  std::vector<NotesLine> lines{
      {"database_code", text("Database code", "Code de la base"), Cp437ToUtf8(n.databaseCode)},
      {"database", text("Database", "Base de données"), Cp437ToUtf8(n.databaseTitle)},
      {"product", text("Product", "Produit"), Cp437ToUtf8(n.productTitle)}};
  if (!n.productSource.empty())  // a data path without a product description names none
    lines.push_back({"source", "Source", Cp437ToUtf8(n.productSource)});
  lines.insert(lines.end(),
               {{"table_code", text("Table code", "Code du tableau"), Cp437ToUtf8(n.tableCode)},
                {"table", text("Table", "Tableau"), Cp437ToUtf8(n.tableTitle)},
                {"data_path", text("Data path", "Chemin des données"), Cp437ToUtf8(n.dataPath)},
                {"language", text("Language", "Langue"), n.textEnglish ? "en" : "fr"}});
  // Each item is a line of its own, so the same "dimension:" key recurs as often as its dimension
  // has items.
  for (const NotesDimension& d : n.dimensions)
    for (const std::string& item : d.itemLabels)
      lines.push_back({"dimension:" + Cp437ToUtf8(d.code), Cp437ToUtf8(d.name), Cp437ToUtf8(item)});
  // Indexed by the value of NotesOrder, so the rows must stay in the order of its enumerators.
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
  // Without a code width the code ends at the join; a label that has no join becomes all code,
  // with an empty name.
  if (width == 0) width = std::min(label.find(kAreaNameJoin), label.size());
  // substr throws when its start lies past the end, so the width is limited to the label's length.
  // With a width of 4, "12  Name" gives "12" and "Name", and "12" gives an empty name.
  std::string rest = TrimmedLine(label.substr(std::min(width, label.size())));
  if (rest.starts_with(kAreaNameJoin)) rest = TrimmedLine(rest.substr(sizeof kAreaNameJoin - 1));
  return {WithoutTrailingBlanks(label.substr(0, width)), rest};
}

std::string LowerCase(std::string text) {
  // tolower is undefined for negative values other than EOF, which bytes above 127 would be where
  // char is signed.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

std::string UniqueName(const std::string& name,
                       const std::function<bool(const std::string&)>& isTaken,
                       std::string_view join, size_t longest, int* next) {
  std::string unique = name.substr(0, longest);
  // Numbering starts at 2 at the lowest, the bare name counting as the first, so a counter
  // starting at 0 works too.
  int n = next != nullptr ? std::max(*next, 2) : 2;
  for (; isTaken(unique); ++n) {
    const std::string suffix = std::string(join) + std::to_string(n);
    // Room for the suffix comes out of the name. For "long_name" with a limit of 7 and join "_",
    // the first try is "long_na"; if taken, the cut leaves "long_", which loses its join and
    // becomes "long_2". The inner min keeps the subtraction from wrapping when the suffix is
    // longer than the limit.
    std::string start = name.substr(0, longest - std::min(longest, suffix.size()));
    if (start.size() < name.size())  // no join doubled where the name was cut
      while (!join.empty() && start.ends_with(join)) start.resize(start.size() - join.size());
    unique = start + suffix;
  }
  // The loop has already stepped past the number it used: after "name 2" is given, next is 3. When
  // the bare name was free, no number was used up.
  if (next != nullptr) *next = n;
  return unique;
}

std::string UniqueName(const std::string& name, std::unordered_set<std::string>& taken) {
  auto isTaken = [&taken](const std::string& candidate) {
    // Only the comparison is in lower case; the name returned keeps its letters. With "area"
    // taken, "Area" becomes "Area 2" and "area 2" is recorded.
    return taken.contains(LowerCase(candidate));
  };
  std::string unique = UniqueName(name, isTaken);
  taken.insert(LowerCase(unique));
  return unique;
}

bool IsMissingValue(double value) {
  return value == NA || !std::isfinite(value);
}

std::string Utf8Prefix(std::string_view utf8, size_t characters, size_t bytes) {
  size_t end = 0, count = 0;
  while (end < utf8.size() && count < characters) {
    // Bytes of the form 10xxxxxx continue a character, so next moves to the start of the following
    // one.
    size_t next = end + 1;
    while (next < utf8.size() && (static_cast<uint8_t>(utf8[next]) & 0xC0) == 0x80) ++next;
    // A character that would pass the byte limit is left out whole: "aéb" in at most 2 bytes gives
    // "a", since é ends at byte 3.
    if (next > bytes) break;
    end = next;
    ++count;
  }
  return std::string(utf8.substr(0, end));
}

}  // namespace tbx
