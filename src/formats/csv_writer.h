// The CSV for data tools: UTF-8 whatever the text outputs' encoding, a header row, fields
// quoted as RFC 4180 quotes them (only those holding a comma, a quote or a line end, a quote
// inside doubled) and CR LF line ends, so that pandas, R, DuckDB or a spreadsheet read it as
// it is. The comma-delimited file of the disc's time stays as its old readers take it.
#pragma once
#include "formats/table_sink.h"

namespace tbx {

// How the table is laid out. Wide: a row per area, "code,name" then one column per
// characteristic headed by its full label, each value in the shortest text that reads back as
// the same number, a value not available an empty field. (The long layout, a row per area and
// characteristic with the columns of the Parquet file, is to take its place beside it.)
enum class CsvLayout { Wide };

TableSink CsvSink(const SinkFiles& files, CsvLayout layout = CsvLayout::Wide);

}  // namespace tbx
