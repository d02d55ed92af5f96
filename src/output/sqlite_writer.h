// The SQLite database: the areas, the characteristics and the cells as tables, with the notes
// as metadata. A database the file holds already keeps its tables, the new ones added beside
// them (see sqlite_writer.cpp).
#pragma once
#include "output/table_sink.h"

namespace tbx {

TableSink SqliteSink(DosFiles& files);

}  // namespace tbx
