/*
 * Builds a table sink that carries its format, with everything else at its default.
 */
#include "output/jsonstat_writer.h"

#include "retrieval/extraction.h"

namespace tbx {

TableSink JsonStatSink(DosFiles&) {
  TableSink sink;
  sink.format = kJsonStatFormat;
  return sink;
}

}  // namespace tbx
