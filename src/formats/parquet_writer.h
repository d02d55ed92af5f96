// The Parquet file (format 2): the table in the long layout that data tools read, one row per
// area and characteristic:
//   area_code, area_name           strings: the code as stored (its leading zeros kept), the name
//   per dimension CODE, CODE_label the item's number (INT32) and its label in the text language,
//                                  named by the dimension's code ("characteristic" for a flat
//                                  table), which takes "_dim" after it where a fixed column or
//                                  another dimension has its name
//   cell                           the table's own cell number (INT32), null where the driver
//                                  has none
//   value                          DOUBLE, null where the value is not available
// Strings are UTF-8 and dictionary-encoded, every column chunk is compressed with Zstandard and
// has its statistics, and the footer's key-value metadata says where the table came from (see
// parquet_writer.cpp). The rows are written a row group of a fixed count at a time, so the
// memory a table takes does not grow with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/table_sink.h"

namespace tbx {

// The rows of a row group (the last one may have fewer).
constexpr int32_t kParquetRowGroupRows = 1 << 15;

TableSink ParquetSink(const SinkFiles& files);

// The name of each dimension's columns in the long layout (UTF-8): its code, followed by "_dim"
// while a column before it has the name or the name of its label column (letter case aside,
// as SQL takes names). The frames of the Python module take the same.
std::vector<std::string> DimensionColumnNames(const SinkNotes& notes);

}  // namespace tbx
