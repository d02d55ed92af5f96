// The list of databases found on the data path.
#pragma once
#include <string>
#include <vector>

#include "platform/dos_files.h"

namespace tbx {

constexpr int kMaxCatalogueEntries = 32;
constexpr char kOldFormatMarker = static_cast<char>(255);

struct DatabaseCatalogue {
  // entries[1..count]; each is the base name padded to 9 columns, the format marker
  // (character 255 for an 86xx database, else a blank) and up to 64 characters of title.
  std::vector<std::string> entries = std::vector<std::string>(kMaxCatalogueEntries + 1);
  int count = 0;
};

// Builds the catalogue for dataPath. Returns 0 when at least one database was found; 1 when
// definition files exist but none of a known version; otherwise the directory search's code.
// On failure messageLine gets the message in the interface language.
int ScanDataPath(DosFiles& files, const std::string& dataPath, bool uiEnglish,
                 DatabaseCatalogue& catalogue, std::string& messageLine);

// The database's base name: the first 8 characters of an entry, trailing blanks removed.
std::string CatalogueEntryName(const std::string& entry);

}  // namespace tbx
