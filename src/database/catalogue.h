// The list of databases found on the data path.
#pragma once
#include <string>
#include <vector>

#include "core/database_records.h"
#include "machine/dos_files.h"

namespace tbx {

// The status of a scan that found definition files, but none of a known version.
constexpr int kNoKnownVersion = 1;

// Builds the catalogue for dataPath. Returns 0 when at least one database was found;
// kNoKnownVersion when definition files exist but none of a known version; otherwise the
// directory search's code. On failure messageLine gets NoDataMessage in the interface language.
int ScanDataPath(DosFiles& files, const std::string& dataPath, bool uiEnglish,
                 DatabaseCatalogue& catalogue, std::string& messageLine);

// Why a scan of dataPath that returned status (not 0) found no database, in a language.
std::string NoDataMessage(int status, const std::string& dataPath, bool english);

// The database's base name: the first 8 characters of an entry, trailing blanks removed.
std::string CatalogueEntryName(const std::string& entry);

}  // namespace tbx
