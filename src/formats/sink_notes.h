// What the workbook, SQLite and JSON-stat files say about a table beyond its cells: the
// database and the table it comes from, the selection per dimension, the areas, the order and
// the day. The drivers fill it in the setup before the rows: the selection from the run's
// characteristic labels (so a sink that reads these must have a column event, which makes the
// run load them), the worksheet from its own columns. Texts are in CP437, as in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/database_records.h"

namespace tbx {

struct DataContext;
struct ExtractionRun;
struct ProgramState;
struct Worksheet;

// One dimension of the cells, in the order the cells run (the first one slowest).
struct NotesDimension {
  std::string code;              // a descriptor file's name part; "characteristic" for a flat table
  std::string name;              // its title, in the text language
  std::vector<int> itemNumbers;  // the selected items' numbers (a worksheet's column numbers)
  std::vector<std::string> itemLabels;
};

enum class NotesOrder { Codes, Names, Worksheet };

// What a file keyed by the table's own cells (the SQLite database) says of each characteristic
// beyond its label: its cell in the table and its item of each of the table's dimensions, with
// the items' lines in both languages, whichever the text language is.
struct KeyedDimension {
  std::string code;                  // as a NotesDimension's
  std::vector<std::string> english;  // every item's line, item k's at k - 1, as the file has them
  std::vector<std::string> french;
};
struct CellKeys {
  std::vector<KeyedDimension> dimensions;  // the table's, in its own order
  // Per characteristic in output order: its cell number in the table, from 1, or 0 for a
  // column the worksheet computed, which no cell of the table holds.
  std::vector<int32_t> cells;
  // Its item of each dimension in turn, from 1 (0 without a cell): for characteristic c and
  // dimension d, items[c * dimensions.size() + d].
  std::vector<int32_t> items;
};

struct SinkNotes {
  std::string databaseCode;
  std::string databaseTitle;
  Titles databaseTitles;  // in both languages
  // The first line of the data path's product description; the database's title without one.
  std::string productTitle;
  std::string productSource;  // where it says the figures come from (ProductSource)
  std::string tableCode;
  std::string tableTitle;
  Titles tableTitles;
  std::string dataPath;
  bool textEnglish = true;
  std::vector<NotesDimension> dimensions;
  // Per characteristic, in the order of a row's values (the dimensions' items turning as the
  // cells do, the last dimension fastest): the table's own cell number, from 1; 0 where the
  // driver has none (a column the worksheet computed).
  std::vector<int32_t> cells;
  int32_t areaCount = 0;
  NotesOrder order = NotesOrder::Codes;
  std::string date;  // the day of the run, YYYY-MM-DD
  CellKeys keys;     // none for a run without characteristic labels
};

// The keys of the active table's characteristics of these cell numbers (0 for none).
CellKeys KeysOfCells(const DataContext& data, std::vector<int32_t> cells);

// The selection's notes, its dimensions from the run's labels (none when it has none), dated
// by the run's time; the cells' keys with withKeys.
SinkNotes SelectionNotes(const DataContext& data, const ExtractionRun& run, bool nameOrder,
                         std::time_t startedAt, bool withKeys = true);
// The worksheet's: one dimension, characteristic, of its columns, each with the cell number it
// was retrieved from (0 for a column the worksheet computed).
SinkNotes WorksheetNotes(const ProgramState& state, const DatabaseDefinition& definition,
                         const Worksheet& worksheet, std::time_t startedAt);

// Where the data path's product description (PRODUCT.E or PRODUCT.F, the text language's
// first) says its figures come from: the first lines of its section headed "Sources" or
// "Source" (in any case, with or without a colon, the heading's own text after it counting as
// the first), up to the blank line that ends the section and at most kSourceLines of them,
// joined by blanks; the product file's name when it has no such section; "" without one.
constexpr int kSourceLines = 4;
std::string ProductSource(const ProgramState& state);

// One line of the notes: a key that programs can look for, its label in the text language and
// its value, both in UTF-8.
struct NotesLine {
  std::string key;
  std::string label;
  std::string value;
};

// The notes as lines, with the areas written (fewer than selected when Esc stopped the run):
// the database, the product and its source (when it has a description), the table, the data
// path, the language, each dimension's items, the number of areas, the order and the date.
std::vector<NotesLine> NotesLines(const SinkNotes& notes, int32_t areasWritten);

// A text of these files in the notes' language, as UTF-8.
std::string NotesText(const SinkNotes& notes, const char* english, const char* french);

// An area label ("code- name", or a text geography's line) as its code (the first codeWidth
// characters, without the blanks after them) and its name.
struct AreaParts {
  std::string code;
  std::string name;
};
AreaParts SplitAreaLabel(const std::string& label, int codeWidth);

// The text with its ASCII letters in lower case, as names are compared letter case aside.
std::string LowerCase(std::string text);

// name, or name with " 2", " 3"... when taken holds it already, letter case aside (taken
// holds the names given so far in lower case); the name given is added to taken.
std::string UniqueName(const std::string& name, std::unordered_set<std::string>& taken);
// The same over names kept elsewhere: name, or name with join and 2, 3... while isTaken holds
// it, cut short before the join where the whole would pass `longest` bytes (names of ASCII).
// With next, the numbers start there, and next is left after the one given: the caller that
// keeps one per name numbers many copies of a name without trying each number again.
std::string UniqueName(const std::string& name,
                       const std::function<bool(const std::string&)>& isTaken,
                       std::string_view join = " ", size_t longest = SIZE_MAX,
                       int* next = nullptr);

// Whether a value is one these files keep as missing (an empty cell, NULL, null, the
// system-missing value): one not available, or an infinity or NaN, which none of them holds.
bool IsMissingValue(double value);

// The longest start of a UTF-8 text that keeps whole characters, at most `characters` of them
// in at most `bytes` bytes.
std::string Utf8Prefix(std::string_view utf8, size_t characters, size_t bytes);

}  // namespace tbx
