// The data file of the active table: where it is found and its opening as file 4.
#pragma once
#include <string>

#include "core/file_numbers.h"
#include "platform/dos_files.h"

namespace tbx {

struct ProgramState;

// The data file's name: dataPath + dbCode + tableCode + ".DAT" when a file of that name opens
// for reading, else the database-wide dataPath + dbCode + ".DAT". File 4 must be free.
std::string DataFileName(DosFiles& files, const std::string& dataPath, const std::string& dbCode,
                         const std::string& tableCode);

// Makes sure the active table's data file is open as file 4 for binary reading; once open it
// stays open for later retrievals until a table change closes it. When it cannot be opened,
// messageLine names the file and false tells the caller to abandon the retrieval.
bool OpenDataFile(DosFiles& files, ProgramState& state, const std::string& dbCode);

// What a run that read cells past the end of the open data file says in place of its
// completion: the file's name and how many cells read as 0.
std::string ShortDataFileMessage(const DosFiles& files, const ProgramState& state,
                                 int64_t cellsPastEnd);

}  // namespace tbx
