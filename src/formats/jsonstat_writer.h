// The JSON-stat 2.0 dataset: the areas and the table's dimensions, and the values in one array.
#pragma once
#include "formats/table_sink.h"

namespace tbx {

TableSink JsonStatSink(const SinkFiles& files);

}  // namespace tbx
