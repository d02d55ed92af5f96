// Comma-separated records, as the database packer reads its description and tables: one
// record per line, fields separated by commas, a field in double quotes may hold commas and
// doubled quotes ("" for one).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

struct CsvRecord {
  int line = 0;  // 1-based line of the text
  std::vector<std::string> fields;
};

struct CsvText {
  std::vector<CsvRecord> records;
  int errorLine = 0;  // the line of the first malformed record, 0 when there is none
  std::string error;
};

// Lines that are empty (or hold only blanks) give no record; with skipComments neither do
// lines whose first non-blank character is "#". A quote left open at the end of its line is
// an error: a record never runs over two lines.
CsvText ParseCsv(std::string_view text, bool skipComments);

}  // namespace tbx
