// Graph and map data for the mapping program, from the selection and from the worksheet.
#pragma once
#include "core/program.h"
#include "output/selection_output.h"

namespace tbx {

// The whole output of format 7 (graph) or 8 (map) from the output menu.
void WriteMappingData(Program& program, int format);

// The data into a file already named and opened as the output file.
bool WriteGraphSelection(Program& program, OutputRun& run);
bool WriteMapSelection(Program& program, OutputRun& run);

// Item 6 of the Worksheet to File menu.
void WriteWorksheetMapGraph(Program& program);

}  // namespace tbx
