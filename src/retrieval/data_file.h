// The data file of the active table: where it is found and its opening as file 4.
#pragma once
#include <string>

#include "core/file_numbers.h"
#include "core/result.h"
#include "machine/dos_files.h"

namespace tbx {

struct DatabaseDefinition;
struct ProgramState;

// The data file's name: dataPath + dbCode + tableCode + ".DAT" when a file of that name opens
// for reading, else the database-wide dataPath + dbCode + ".DAT". File 4 must be free.
std::string DataFileName(DosFiles& files, const std::string& dataPath, const std::string& dbCode,
                         const std::string& tableCode);

// Makes sure the active table's data file is open as file 4 for binary reading; once open it
// stays open for later retrievals until a table change closes it. When it cannot be opened
// the error (kCannotOpenFile) names the file, and the retrieval is to be abandoned.
Result<void> OpenDataFile(DosFiles& files, const ProgramState& state, const std::string& dbCode);

// Whether the data files of the definition's tables hold no more than the definition
// describes. Only the fixed blocks of storage mode 0 have a size the definition gives (areas
// times cells times the cells' width), for a table with a data file of its own or the only
// table of its database: a file longer than that belongs to another definition, as when a
// subset written over another was cut off among its files. A shorter one is a data file cut
// short, whose missing cells read as 0 and are reported by the run that reads them.
bool DataFitsDefinition(const std::string& dataPath, const DatabaseDefinition& definition);

// What a run that read cells past the end of the open data file says in place of its
// completion: the file's name and how many cells read as 0 (kShortDataFile).
Error ShortDataFile(const DosFiles& files, int64_t cellsPastEnd);

}  // namespace tbx
