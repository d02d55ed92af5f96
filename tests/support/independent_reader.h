// The programs written without this one that read its files back: SheetJS (the npm package
// xlsx, pinned in tests/readers) through tests/readers/to_csv.js, and Debian's dbview for the
// dBASE tables. Tests skip where one is missing; CI installs both.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tbx {

// Why the readers cannot run here, or nothing when they can.
std::optional<std::string> MissingReader();

using Rows = std::vector<std::vector<std::string>>;

// The reader's CSV: fields in double quotes when they hold commas or quotes ("" for a quote).
Rows CsvRows(const std::string& text);

// Runs SheetJS on a file, with the reader's options ("codepage 437") when given; a failure
// to read it fails the test.
Rows ReadBack(const std::string& path, const std::string& options = "");

// The reader takes the bytes of the files written in code page 437 for Latin-1 and answers in
// UTF-8.
std::string AsReaderSees(const std::string& cp437);

}  // namespace tbx
