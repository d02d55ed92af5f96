// The Excel workbook (.xlsx): a sheet of the table and a sheet of notes on where it came from.
#pragma once
#include "formats/table_sink.h"

namespace tbx {

TableSink XlsxSink(const SinkFiles& files);

}  // namespace tbx
