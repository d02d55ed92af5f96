// The SQLite database: the areas, the characteristics and the cells as tables keyed by the
// area's code and the table's own cell number, with the notes as metadata. A database the file
// holds already keeps its tables, the new ones added to it in place (see sqlite_writer.cpp). A
// database locked by another program (kOutputLocked), or a file that begins as one but cannot
// be read (kCannotOpenFile), refuses the run at its start.
#pragma once
#include <string>

#include "formats/table_sink.h"

namespace tbx {

// fileName: the output's name as opened, which the refusal of a damaged file gives.
TableSink SqliteSink(const SinkFiles& files, const std::string& fileName);

}  // namespace tbx
