// The Parquet file (format 2): the table in the long layout that data tools read
// (formats/long_layout.h): the item numbers and the cell INT32, the value DOUBLE, the codes,
// names and labels strings; the cell null where the driver has none, the value where it is not
// available.
// Strings are UTF-8 and dictionary-encoded, every column chunk is compressed with Zstandard and
// has its statistics, and the footer's key-value metadata says where the table came from (see
// parquet_writer.cpp). The rows are written a row group of a fixed count at a time, so the
// memory a table takes does not grow with it.
#pragma once
#include <cstdint>

#include "formats/table_sink.h"

namespace tbx {

// The rows of a row group (the last one may have fewer).
constexpr int32_t kParquetRowGroupRows = 1 << 15;

TableSink ParquetSink(const SinkFiles& files);


}  // namespace tbx
