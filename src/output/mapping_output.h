// Graph and map data for the mapping program, from the selection and from the worksheet, and
// the mapping program run on them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"
#include "formats/mapping_data.h"
#include "formats/selection_output.h"

namespace tbx {

// The file the mapping program reads from the current directory when it is run from here.
inline constexpr char kPlotsFile[] = "PLOTS.DAT";

// The whole output of format 7 (graph) or 8 (map) of the selection: the file asked for, or with
// launch (the Chart/Map menu) kPlotsFile in the current directory, then for a map the map
// file's name when the geography selection gave none, the run, and with launch the mapping
// program run on the file. messageLine as WriteSelection leaves it.
void WriteMappingData(Program& program, int format, bool launch = false);

// Item 6 of the Worksheet to File menu: the characteristics to chart or map (all of them
// summed, or those marked), the kind of display, the file (kPlotsFile and the mapping program
// run on it when the program was started with a language), and the data. Several marked
// characteristics on a map give one map each, in column order: one run of the mapping program
// each, or files numbered after the name given.
void WriteWorksheetMapGraph(Program& program);

// A word for sh: in single quotes, each quote in it closed, escaped and opened again, so that
// no file name or data can change what the command does.
std::string ShellWord(std::string_view word);

// The command tail that runs the mapping program (TBX_MAPVIEWER, else "MAPVIEWR.EXE" on
// PATH) on arguments, every word quoted.
std::string MappingProgramTail(const std::vector<std::string>& arguments);

// The name of the n-th of several files written for one answer: n after the base name, before
// the extension ("OUT.DAT", 2 gives "OUT2.DAT").
std::string NumberedFileName(std::string_view name, int n);

}  // namespace tbx
