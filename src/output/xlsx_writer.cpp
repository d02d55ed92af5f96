/*
 * Makes a default table sink and sets its format to kXlsxFormat.
 */
#include "output/xlsx_writer.h"

#include "retrieval/extraction.h"

namespace tbx {

TableSink XlsxSink(DosFiles&) {
  TableSink sink;
  sink.format = kXlsxFormat;
  return sink;
}

}  // namespace tbx
