// The statistics packages' files: Stata (.dta, release 118, UTF-8) and SPSS (.sav), written
// through ReadStat. One observation (case) per area: the string variables code and name, then
// one numeric variable v1, v2, ... per characteristic with its label as the variable label;
// a cell not available is the system-missing value, and the table's title is the file label.
// Texts are written in UTF-8; a label longer than the package keeps (Stata: 80 characters,
// SPSS: 255 bytes, 64 for the file label) is cut after a whole character, and Stata keeps the
// whole of a variable's label in a note.
#pragma once
#include <string>
#include <string_view>

#include "formats/table_sink.h"

namespace tbx {

// An SPSS file written by ReadStat names its variables in a dictionary of at most 10,000
// entries: the code, the name and 9,998 characteristics.
constexpr int32_t kMaxSpssColumns = 9998;

enum class StatsPackage { Stata, Spss };

// The package a file's name tells: ".SAV" in any letter case is SPSS; ".DTA" and every other
// name Stata, the package offered first.
StatsPackage StatsPackageOf(std::string_view fileName);

// A table that SPSS cannot hold, or a value the package cannot store, fails the file as a write
// error does, so nothing is put in place.
TableSink StatsSink(const SinkFiles& files, StatsPackage package);

}  // namespace tbx
