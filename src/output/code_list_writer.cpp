// The list of the selected areas' geographic codes, one per line in the chosen order: a file
// the geography selection can read back to select the same areas for another table.
#include <algorithm>
#include <string>

#include "output/selection_output.h"
#include "platform/dos_files.h"
#include "retrieval/extraction.h"

namespace tbx {

bool WriteCodeListSelection(Program& p, const OutputRun& run) {
  const size_t codeWidth = static_cast<size_t>(std::max<int16_t>(p.definition.codeWidth, 0));
  ExtractionRequest request;
  request.order = AreaOrderValue(kCodeListFormat, run.nameOrder);
  request.progress = run.progress;
  request.escapePressed = run.escapePressed;
  request.writer.areaLabel = [&](const AreaEntry& area) {
    std::string code = area.areaLabel.substr(0, codeWidth);
    code.erase(code.find_last_not_of(' ') + 1);
    WriteLine(p.machine.files, kOutputFile, code);
  };
  return ExtractSelection(DataOf(p), request) == ExtractionOutcome::Completed;
}

}  // namespace tbx
