#include "output/mapping_output.h"

#include "retrieval/extraction.h"

namespace tbx {

void WriteMappingData(Program& p, int format) {
  const BilingualText graph{"Graphics via MAPVIEWER", "Graphique via MAPVIEWER"};
  const BilingualText map{"Map via MAPVIEWER", "Carte géographique via MAPVIEWER"};
  p.state.messageLine = NotAvailableMessage(p.state, format == kGraphFormat ? graph : map);
}

bool WriteGraphSelection(Program&, OutputRun&) {
  return false;
}

bool WriteMapSelection(Program&, OutputRun&) {
  return false;
}

void WriteWorksheetMapGraph(Program& p) {
  p.state.messageLine =
      NotAvailableMessage(p.state, {"Map/Graph via Mapviewer", "Carte/graph via Mapviewer"});
}

}  // namespace tbx
