// The statistics packages' files: Stata (.dta, release 118, UTF-8) and SPSS (.sav), written
// through ReadStat. One observation (case) per area: the string variables code and name,
// labelled in the text language, then one numeric variable per characteristic, named after its
// label (formats/variable_names.h) and with its label as the variable label: a long (Stata) or
// F without places (SPSS) where every value is whole and a long holds it, else a double. A
// cell not available is the system-missing value; the table's title is the file label, and the
// notes say where the file comes from (Stata's notes, SPSS's document lines): the database,
// the product, the table, the data path, the language, each dimension's items, the order and
// the day. Texts are written in UTF-8; a label longer than the package keeps (Stata: 80
// characters, SPSS: 255 bytes, 64 for the file label) is cut after a whole character, and
// Stata keeps the whole of a variable's label in a note.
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
