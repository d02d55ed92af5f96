// One run of a writer of a binary format (Lotus, dBASE) with its files opened as the output
// driver opens them: file 5 created, closed and opened again for binary writing, file 6 the
// label file.
#pragma once
#include <string>

#include "core/program.h"
#include "support/fixture_builder.h"
#include "support/writer_fixture.h"

namespace tbx {

// Writes dir + name (and dir + "OUT.TXT" as the label file with labelFile), runs the writer
// with run.fileName = dir + name, closes the files and reads them back.
WrittenFiles RunBinaryWriter(Program& program, const TempDir& dir, const std::string& name,
                             const SelectionWriter& writer, bool labelFile, bool nameOrder = false);

}  // namespace tbx
