// The list of databases found on the data path.
#pragma once
#include <string>
#include <vector>

#include "core/database_records.h"
#include "machine/dos_files.h"

namespace tbx {

// Builds the catalogue for dataPath. Returns 0 when at least one database was found; 1 when
// definition files exist but none of a known version; otherwise the directory search's code.
// On failure messageLine gets the message in the interface language.
int ScanDataPath(DosFiles& files, const std::string& dataPath, bool uiEnglish,
                 DatabaseCatalogue& catalogue, std::string& messageLine);

// The database's base name: the first 8 characters of an entry, trailing blanks removed.
std::string CatalogueEntryName(const std::string& entry);

}  // namespace tbx
