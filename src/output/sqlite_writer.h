// The SQLite database: the areas, the characteristics and the cells as tables.
#pragma once
#include "output/table_sink.h"

namespace tbx {

TableSink SqliteSink(DosFiles& files);

}  // namespace tbx
