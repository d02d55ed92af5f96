// The Excel workbook, written by libxlsxwriter into the output's pending file: a sheet named
// after the table, its first row a bold header of "Code", the name and the characteristic
// labels (where a reader of tables looks for the columns' names), with an autofilter on it and
// the panes frozen below it and right of the code and name columns; a row per area with its
// code as text and its name, the values as numbers, each shown with every place it has (and at
// least the run's decimals), and nothing in a not-available cell; then a sheet "Notes" of where
// the table came from, the title among it, and of what a blank cell means. The title and the
// database are the document's title and subject too. The rows go to disk as they come (the
// library's constant-memory mode), so a table of any size takes little memory; the workbook
// itself is put together when the run ends, or when Esc stops it with the areas written so far.
#include "formats/xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "machine/fatal.h"
#include "retrieval/extraction.h"
#include "retrieval/number_text.h"

namespace tbx {
namespace {

constexpr lxw_row_t kHeaderRow = 0;
constexpr lxw_col_t kCodeColumn = 0, kNameColumn = 1, kFirstValueColumn = 2;
constexpr size_t kSheetNameLength = 31;
constexpr double kNarrowest = 8, kWidest = 100;  // a column's width, in characters
constexpr int kMostPlaces = 30;                  // that a number format of Excel shows

size_t Utf8Length(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

double ColumnWidth(size_t characters) {
  return std::clamp(static_cast<double>(characters) + 2, kNarrowest, kWidest);
}

// A name Excel takes for a sheet: none of []:*?/\, no apostrophe at either end, at most 31
// characters; "" when nothing is left.
std::string CleanSheetName(const std::string& utf8) {
  std::string name;
  for (char ch : utf8) name += ch != '\0' && std::strchr("[]:*?/\\", ch) ? ' ' : ch;
  auto trim = [&name] {
    const size_t first = name.find_first_not_of(" '");
    name = first == std::string::npos ? ""
                                      : name.substr(first, name.find_last_not_of(" '") + 1 - first);
  };
  trim();
  name = Utf8Prefix(name, kSheetNameLength, SIZE_MAX);
  trim();
  return name;
}

bool ReservedSheetName(const std::string& name) {
  const std::string upper = UpperAscii(name);
  return upper.empty() || upper == "NOTES" || upper == "HISTORY";
}

// The table's title; its code when the title leaves no name of its own.
std::string DataSheetName(const SinkSetup& setup) {
  for (const std::string& candidate : {setup.title, setup.notes.tableCode}) {
    const std::string name = CleanSheetName(Cp437ToUtf8(candidate));
    if (!ReservedSheetName(name)) return name;
  }
  return "Table";
}

std::string Places(int places) {
  return places > 0 ? "0." + std::string(places, '0') : "0";
}

// The format of a value's cell: as many places as the value has, at least the run's decimals;
// a value of more places than a format shows takes the E form with every digit. Formats are
// told apart by a number: the places shown, or past kMostPlaces the digits of an E form.
int NumberFormatKey(double value, int decimals) {
  const NumberRoom room = NumberRoomOf(value);
  const int places = std::max(room.places, std::clamp(decimals, 0, kMostPlaces));
  return places <= kMostPlaces ? places : kMostPlaces + room.digits;
}

std::string NumberFormatText(int key) {
  return key <= kMostPlaces ? Places(key) : Places(key - kMostPlaces - 1) + "E+00";
}

struct XlsxBook {
  SinkFiles files;
  lxw_workbook* book = nullptr;
  lxw_worksheet* sheet = nullptr;
  lxw_format* bold = nullptr;
  std::map<int, lxw_format*> numbers;  // by NumberFormatKey, made as the values need them
  int decimals = 0;
  lxw_error error = LXW_NO_ERROR;  // the first one
  std::vector<std::string> labels;
  SinkNotes notes;
  int codeWidth = 0;
  lxw_row_t row = kHeaderRow;
  lxw_col_t column = kFirstValueColumn;
  size_t longestName = 0;
  int32_t rowsWritten = 0;
  XlsxBook() = default;
  XlsxBook(const XlsxBook&) = delete;
  XlsxBook& operator=(const XlsxBook&) = delete;
  ~XlsxBook() {
    if (book) lxw_workbook_free(book);  // a run that never finished writes nothing
  }
};

void Check(XlsxBook& b, lxw_error error) {
  if (b.error == LXW_NO_ERROR) b.error = error;
}

void Text(XlsxBook& b, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column,
          const std::string& utf8, lxw_format* format = nullptr) {
  Check(b, worksheet_write_string(sheet, row, column, utf8.c_str(), format));
}

void WriteHeader(XlsxBook& b, const SinkSetup& setup) {
  const SinkNotes& n = setup.notes;
  Text(b, b.sheet, kHeaderRow, kCodeColumn, "Code", b.bold);
  Text(b, b.sheet, kHeaderRow, kNameColumn, NotesText(n, "Name", "Nom"), b.bold);
  Check(b, worksheet_set_column(b.sheet, kCodeColumn, kCodeColumn,
                                ColumnWidth(std::max(setup.codeWidth, 4)), nullptr));
  for (size_t i = 0; i < b.labels.size(); ++i) {
    const auto column = static_cast<lxw_col_t>(kFirstValueColumn + i);
    Text(b, b.sheet, kHeaderRow, column, b.labels[i], b.bold);
    Check(b, worksheet_set_column(b.sheet, column, column, ColumnWidth(Utf8Length(b.labels[i])),
                                  nullptr));
  }
  worksheet_freeze_panes(b.sheet, kHeaderRow + 1, kFirstValueColumn);
}

void Open(XlsxBook& b, const SinkSetup& setup) {
  b.notes = setup.notes;
  b.codeWidth = setup.codeWidth;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.use_zip64 = LXW_TRUE;  // a large table's sheet can pass 4 GB before it is packed
  b.book = workbook_new_opt(b.files.path.c_str(), &options);
  if (b.book) {
    std::string title = Cp437ToUtf8(setup.title), subject = Cp437ToUtf8(b.notes.databaseTitle);
    lxw_doc_properties properties{};
    properties.title = title.data();
    properties.subject = subject.data();
    properties.created = setup.startedAt;
    Check(b, workbook_set_properties(b.book, &properties));
    b.sheet = workbook_add_worksheet(b.book, DataSheetName(setup).c_str());
  }
  if (!b.sheet) {
    Check(b, LXW_ERROR_CREATING_TMPFILE);
    return;
  }
  b.bold = workbook_add_format(b.book);
  format_set_bold(b.bold);
  b.decimals = setup.numbers.decimals;
  WriteHeader(b, setup);
}

void StartRow(XlsxBook& b, const std::string& label) {
  if (!b.sheet) return;
  const AreaParts area = SplitAreaLabel(label, b.codeWidth);
  ++b.row;
  ++b.rowsWritten;
  b.column = kFirstValueColumn;
  const std::string name = Cp437ToUtf8(area.name);
  b.longestName = std::max(b.longestName, Utf8Length(name));
  Text(b, b.sheet, b.row, kCodeColumn, Cp437ToUtf8(area.code));
  Text(b, b.sheet, b.row, kNameColumn, name);
}

lxw_format* NumberCellFormat(XlsxBook& b, double value) {
  const int key = NumberFormatKey(value, b.decimals);
  lxw_format*& format = b.numbers[key];
  if (!format) {
    format = workbook_add_format(b.book);
    format_set_num_format(format, NumberFormatText(key).c_str());
  }
  return format;
}

void WriteValue(XlsxBook& b, double value) {
  if (!b.sheet) return;
  if (!IsMissingValue(value))
    Check(b, worksheet_write_number(b.sheet, b.row, b.column, value, NumberCellFormat(b, value)));
  ++b.column;
}

void WriteNotesSheet(XlsxBook& b) {
  lxw_worksheet* notes = workbook_add_worksheet(b.book, "Notes");
  if (!notes) {
    Check(b, LXW_ERROR_CREATING_TMPFILE);
    return;
  }
  Check(b, worksheet_set_column(notes, 0, 0, 24, nullptr));
  Check(b, worksheet_set_column(notes, 1, 1, 60, nullptr));
  lxw_row_t row = 0;
  std::vector<NotesLine> lines = NotesLines(b.notes, b.rowsWritten);
  lines.push_back({"blank_cell", NotesText(b.notes, "Blank cell", "Cellule vide"),
                   NotesText(b.notes, "Not available", "Non disponible")});
  for (const NotesLine& line : lines) {
    Text(b, notes, row, 0, line.label, b.bold);
    Text(b, notes, row++, 1, line.value);
  }
}

// The workbook put together in the pending file; a failure is the output's write failure.
void Close(XlsxBook& b) {
  if (b.sheet) {
    Check(b, worksheet_set_column(b.sheet, kNameColumn, kNameColumn, ColumnWidth(b.longestName),
                                  nullptr));
    const auto lastColumn = static_cast<lxw_col_t>(kNameColumn + b.labels.size());
    Check(b, worksheet_autofilter(b.sheet, kHeaderRow, kCodeColumn, b.row, lastColumn));
    WriteNotesSheet(b);
  }
  if (b.book) Check(b, workbook_close(b.book));
  b.book = nullptr;
  if (b.error != LXW_NO_ERROR) b.files.output->Fail(failure::kDeviceIoError);
}

}  // namespace

TableSink XlsxSink(const SinkFiles& files) {
  const auto book = std::make_shared<XlsxBook>();
  book->files = files;
  TableSink sink;
  sink.format = kXlsxFormat;
  sink.headerStyle = LabelStyle::Full;
  sink.column = [book](const std::string& label) { book->labels.push_back(Cp437ToUtf8(label)); };
  sink.beforeRows = [book](const SinkSetup& setup) { Open(*book, setup); };
  sink.row = [book](const std::string& label) { StartRow(*book, label); };
  sink.cell = [book](double value, const std::string&) { WriteValue(*book, value); };
  sink.end = [book] { Close(*book); };
  sink.stopped = [book] { Close(*book); };
  return sink;
}

}  // namespace tbx
