#include "support/independent_reader.h"

#include <cstdlib>
#include <filesystem>

#include "platform/cp437.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

const std::string kReaderDir = std::string(TBX_SOURCE_DIR) + "/tests/readers";

}  // namespace

std::optional<std::string> MissingReader() {
  if (std::system("node --version > /dev/null 2>&1") != 0)
    return "node is not installed, so the files cannot be read by SheetJS";
  if (!std::filesystem::exists(kReaderDir + "/node_modules/xlsx/package.json"))
    return "the xlsx package is missing: npm install --prefix tests/readers xlsx@0.18.5";
  if (std::system("command -v dbview > /dev/null 2>&1") != 0)
    return "dbview is not installed (apt-get install dbview), so no second reader of dBASE";
  return std::nullopt;
}

Rows CsvRows(const std::string& text) {
  Rows rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    std::string& field = rows.back().back();
    if (quoted && ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (ch == '"') {
      quoted = !quoted;
    } else if (!quoted && ch == ',') {
      rows.back().emplace_back();
    } else if (!quoted && ch == '\n') {
      rows.emplace_back(1);
    } else {
      field += ch;
    }
  }
  while (!rows.empty() && rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

Rows ReadBack(const std::string& path, const std::string& options) {
  return CsvRows(
      CommandOutput("node '" + kReaderDir + "/to_csv.js' '" + path + "' " + options).value_or(""));
}

std::string AsReaderSees(const std::string& cp437) {
  std::string utf8;
  for (unsigned char byte : cp437) AppendUtf8(utf8, byte);
  return utf8;
}

}  // namespace tbx
