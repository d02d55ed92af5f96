/*
 * Cuts a text into lines and each line into comma-separated fields, stopping at the first
 * malformed record. ParseCsv drops line ends and passes over blank and comment lines, then
 * SplitFields walks the rest once, with two flags for the state of the quoting. After an error the
 * records before it are still returned.
 */
#include "database/csv_records.h"

namespace tbx {
namespace {

// One line's fields; false when a quoted field is malformed.
bool SplitFields(std::string_view line, std::vector<std::string>& fields, std::string& error) {
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      if (ch != '"') {
        field += ch;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (ch == ',') {
      fields.push_back(std::move(field));
      // The string was moved from, so its content is unspecified until it is cleared.
      field.clear();
      wasQuoted = false;
    } else if (ch == '"' && field.find_first_not_of(' ') == std::string::npos && !wasQuoted) {
      // Only spaces came before this quote, and they are dropped; in ab"c the quote is an ordinary
      // character of the field.
      field.clear();
      quoted = wasQuoted = true;
    } else if (wasQuoted && ch != ' ') {
      error = "text after a closing quote";
      return false;
    } else if (!wasQuoted) {
      field += ch;
    }
  }
  if (quoted) {
    error = "a quote is not closed on its line";
    return false;
  }
  // The last field has no comma after it; a line "a," gives two fields, the second empty.
  fields.push_back(std::move(field));
  return true;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

CsvText ParseCsv(std::string_view text, bool skipComments) {
  CsvText csv;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
  int lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before any line is skipped, so that the numbers match the text.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsBlank(line)) continue;
    if (skipComments && line[line.find_first_not_of(" \t")] == '#') continue;
    CsvRecord record{lineNumber, {}};
    if (!SplitFields(line, record.fields, csv.error)) {
      csv.errorLine = lineNumber;
      return csv;
    }
    csv.records.push_back(std::move(record));
  }
  return csv;
}

}  // namespace tbx
