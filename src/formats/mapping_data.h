// The graph and map data files of the mapping program, as a format's sink.
#pragma once
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "formats/table_sink.h"

namespace tbx {

// Graph data chart at most this many characteristics per area; map data map one.
constexpr int kGraphColumns = 9;

// Where the rows and the pictures come from: the selection labels an area by its code and sizes
// the values by the run's numbers; the worksheet by the name in its row label, in fixed
// pictures.
enum class MappingSource { Selection, Worksheet };

// Whether a map file's name can stand on its line of the map data: a quote or a control
// character (a line break) would end or split the line the mapping program reads.
bool IsMapFileName(std::string_view name);

// What a map file name the map data cannot carry is refused with.
std::string BadMapFileNameMessage(const ProgramState& state);

// The graph (format 7) or map (format 8) data file as a sink. The map file is the name the
// map data give the mapping program.
TableSink MappingSink(const SinkFiles& files, const ProgramState& state, int format,
                      MappingSource source, const std::string& mapFileName = "");

}  // namespace tbx
