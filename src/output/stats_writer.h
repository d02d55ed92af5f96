// The statistics packages' files: Stata (.dta) and SPSS (.sav), with their variable labels.
#pragma once
#include <string>
#include <string_view>

#include "core/program.h"
#include "output/table_sink.h"

namespace tbx {

// Asks which package the file is for and sets the default extension (".DTA" or ".SAV");
// false when the user left the choice.
bool AskStatsExtension(Program& program, std::string& extension);

// The file's extension tells the package.
TableSink StatsSink(DosFiles& files, std::string_view fileName);

}  // namespace tbx
