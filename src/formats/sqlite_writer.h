// The SQLite database: the areas, the characteristics and the cells as tables keyed by the
// area's code and the table's own cell number, with the notes as metadata. A database the file holds already keeps its tables, the new ones added to it in
// place (see sqlite_writer.cpp). A database locked by another program, or a file that begins
// as one but cannot be read, refuses the run at its start, messageLine saying so (and the run's
// outputLocked set for the lock).
#pragma once
#include "formats/table_sink.h"

namespace tbx {

struct OutputRun;

TableSink SqliteSink(const SinkFiles& files, ProgramState& state, OutputRun& run);

}  // namespace tbx
