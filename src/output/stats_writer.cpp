/*
 * Sets the extension to ".DTA" and makes a TableSink that carries kStatsFormat.
 */
#include "output/stats_writer.h"

#include "retrieval/extraction.h"

namespace tbx {

bool AskStatsExtension(Program&, std::string& extension) {
  extension = ".DTA";
  return true;
}

TableSink StatsSink(DosFiles&, std::string_view) {
  TableSink sink;
  sink.format = kStatsFormat;
  return sink;
}

}  // namespace tbx
