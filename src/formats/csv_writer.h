// The CSV for data tools: UTF-8 whatever the text outputs' encoding, a header row, fields
// quoted as RFC 4180 quotes them (only those holding a comma, a quote or a line end, a quote
// inside doubled) and CR LF line ends, so that pandas, R, DuckDB or a spreadsheet read it as
// it is. The comma-delimited file of the disc's time stays as its old readers take it.
#pragma once
#include "formats/table_sink.h"

namespace tbx {

// How the table is laid out, each value in the shortest text that reads back as the same
// number and a value not available an empty field. Wide: a row per area, "code,name" then one
// column per characteristic headed by its full label. Long: a row per area and
// characteristic, in the columns of formats/long_layout.h (a cell number none where the
// driver has none).
enum class CsvLayout { Wide, Long };

TableSink CsvSink(const SinkFiles& files, CsvLayout layout = CsvLayout::Wide);

}  // namespace tbx
