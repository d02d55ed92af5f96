#include "database/catalogue.h"

#include <cmath>

#include "core/file_numbers.h"
#include "database/definition.h"
#include "machine/cp437.h"

namespace tbx {
namespace {

constexpr int kCatalogueFile = kWorkFile;
constexpr size_t kNameColumns = 9;
constexpr size_t kTitleColumns = 64;
constexpr size_t kMaxBaseName = 8;
// The status of a scan that found definition files, but none of a known version; otherwise a
// scan that found none has the directory search's code.
constexpr int kNoKnownVersion = 1;

// Base names of the first definition files of the directory, in its order. searchCode is the
// first search's result, which says why nothing was found.
std::vector<std::string> ListDefinitionNames(DosFiles& files, const std::string& dataPath,
                                             int& searchCode) {
  std::vector<std::string> names;
  std::string found = dataPath + "*.DEF";
  searchCode = FindFile(files, found);
  for (int code = searchCode; code == 0; code = FindFile(files, found)) {
    names.push_back(found.substr(0, found.find('.')));
    if (names.size() == kMaxCatalogueEntries) break;
    found.clear();
  }
  return names;
}

// The version the first line begins with; 0 when that is not a whole number.
int LineVersion(const std::string& line) {
  double version = LeadingNumber(line);
  bool whole = version >= 0 && version <= 32767 && version == std::trunc(version);
  return whole ? static_cast<int>(version) : 0;
}

std::string ReadCatalogueTitle(DosFiles& files, int version, bool uiEnglish) {
  int skipped = version >= 8602 && version <= 8605 ? 3 : 1;  // dbCode, and two numbers of 86xx
  for (int k = 0; k < skipped; ++k) InputString(files, kCatalogueFile);
  std::string title = InputString(files, kCatalogueFile);
  if (!uiEnglish) title = InputString(files, kCatalogueFile);
  return title;
}

std::string BuildEntry(const std::string& name, int version, const std::string& title) {
  std::string entry = name;
  entry.resize(kNameColumns, ' ');
  entry += version < 9100 ? kOldFormatMarker : ' ';
  return entry + title.substr(0, kTitleColumns);
}

// The entry of one definition file, or "" when it is not a database this program reads. A name
// longer than a DOS base name could not be opened again from its entry, so it is left out too.
std::string EntryFor(DosFiles& files, const std::string& dataPath, const std::string& name,
                     bool uiEnglish) {
  if (name.size() > kMaxBaseName) return "";
  if (OpenChecked(files, dataPath + name + ".DEF", kCatalogueFile, 0) != 0) return "";
  // An empty file, or one that ends after its first line (a copy cut short), names no
  // database; it is left out like one of an unknown version instead of ending the scan.
  int version = 0;
  if (!AtEndOfFile(files, kCatalogueFile)) version = LineVersion(LineInput(files, kCatalogueFile));
  std::string entry;
  if (IsKnownFormatVersion(version) && !AtEndOfFile(files, kCatalogueFile))
    entry = BuildEntry(name, version, ReadCatalogueTitle(files, version, uiEnglish));
  CloseFile(files, kCatalogueFile);
  return entry;
}

// Why a scan of dataPath that ended with status found no database.
Error NoData(int status, const std::string& dataPath) {
  if (status == kNoKnownVersion)
    return Failure(ErrorCode::kNoDataOnPath,
                   "No data compatible with this software on specified path",
                   "Aucune donnée compatible avec ce logiciel n'a été trouvée");
  return Failure(ErrorCode::kNoDataOnPath, "No data on specified path ",
                 "Aucune donnée n'a été trouvée sur ", dataPath);
}

}  // namespace

Result<void> ScanDataPath(DosFiles& files, const std::string& dataPath, bool uiEnglish,
                          DatabaseCatalogue& catalogue) {
  catalogue = DatabaseCatalogue{};
  int searchCode = 0;
  std::vector<std::string> names = ListDefinitionNames(files, dataPath, searchCode);
  if (names.empty()) return NoData(searchCode, dataPath);
  for (const std::string& name : names) {
    std::string entry = EntryFor(files, dataPath, name, uiEnglish);
    if (!entry.empty()) catalogue.entries[++catalogue.count] = entry;
  }
  if (catalogue.count > 0) return {};
  return NoData(kNoKnownVersion, dataPath);
}

std::string CatalogueEntryName(const std::string& entry) {
  return WithoutTrailingBlanks(entry.substr(0, kMaxBaseName));
}

}  // namespace tbx
