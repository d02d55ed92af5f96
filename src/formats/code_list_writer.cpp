// The list of the selected areas' geographic codes, one per line in the chosen order: a file
// the geography selection can read back to select the same areas for another table.
#include <memory>
#include <string>

#include "formats/accents.h"
#include "formats/selection_output.h"
#include "retrieval/extraction.h"

namespace tbx {

TableSink CodeListSink(const SinkFiles& files) {
  const auto codeWidth = std::make_shared<size_t>(0);
  TableSink sink;
  sink.format = kCodeListFormat;
  sink.beforeRows = [codeWidth](const SinkSetup& setup) {
    *codeWidth = static_cast<size_t>(setup.codeWidth);
  };
  sink.row = [files, codeWidth](const std::string& label) {
    std::string code = label.substr(0, *codeWidth);
    code.erase(code.find_last_not_of(' ') + 1);
    WriteOutputText(*files.output, files.utf8Text, code + "\r\n");
  };
  return sink;
}

}  // namespace tbx
