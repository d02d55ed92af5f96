// The list of databases found on the data path.
#pragma once
#include <string>
#include <vector>

#include "core/database_records.h"
#include "core/result.h"
#include "machine/dos_files.h"

namespace tbx {

// Builds the catalogue for dataPath, its titles in the interface language. Fails with
// kNoDataOnPath, the catalogue left empty, when no database was found: its message says
// whether definition files were there, but none of a known version.
Result<void> ScanDataPath(DosFiles& files, const std::string& dataPath, bool uiEnglish,
                          DatabaseCatalogue& catalogue);

// The database's base name: the first 8 characters of an entry, trailing blanks removed.
std::string CatalogueEntryName(const std::string& entry);

}  // namespace tbx
