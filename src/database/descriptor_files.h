// The descriptor files of the active table: one line of text per item of a level (a table
// dimension), or per characteristic of a flat table. They stay open between uses and are
// rewound, and are opened again in the other language when the text language changes.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/contexts.h"
#include "core/file_numbers.h"
#include "core/result.h"
#include "database/definition.h"

namespace tbx {

struct DatabaseDefinition;

constexpr int kMaxLevels = kMaxTableLevels;  // level L reads file 10 + L

// ".EC"/".FC" for format 91xx, ".ENG"/".FRE" for format 86xx, by the text language.
std::string DescriptorExtension(const DatabaseDefinition& definition, bool textEnglish);

// Makes the file of a level (1..levelCount) ready to read from its first line: rewound when
// open, else opened. reopen closes it first. A level file that does not exist ends the program
// with a FatalError that names it.
void OpenLevelFile(const DataContext& data, int level, bool reopen);

// The same for a flat table, whose file is looked for as dbCode, dbCode + table code, dbCode +
// table number and the table code alone. Fails with kCannotOpenFile when none exists, its
// message "SYST.ERR".
Result<void> OpenFlatFile(const DataContext& data, bool reopen);

// After a switch of the text language (and the re-read of the definition): every descriptor
// file that is open is opened again under the other extension. The marks are not touched. A
// flat table's list that is not there in the other language fails as OpenFlatFile does.
Result<void> ReopenDescriptorFiles(const DataContext& data);

// Every line of a descriptor file of the active table in either language, whatever the text
// language: a level's (1..levelCount), or with level 0 a flat table's list. The file is read
// whole apart from the numbered ones, which stay as they are; none when it cannot be read.
std::vector<std::string> DescriptorFileLines(const DataContext& data, int level, bool english);

// The line of item k (from 1) of an open descriptor file, or nothing when the file has fewer
// lines. Reading goes on forward from the last line read; an item at or before it rewinds the
// file first. Lines must be read through here (or after the opening routines above) for the
// count of lines read to stay true.
std::optional<std::string> ReadDescriptorLine(const DataContext& data, int fileNumber, int item);

}  // namespace tbx
