/*
 * Makes a TableSink that carries kSqliteFormat, its other fields left at their defaults.
 */
#include "output/sqlite_writer.h"

#include "retrieval/extraction.h"

namespace tbx {

TableSink SqliteSink(DosFiles&) {
  TableSink sink;
  sink.format = kSqliteFormat;
  return sink;
}

}  // namespace tbx
