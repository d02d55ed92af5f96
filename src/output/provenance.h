// The provenance record of an output: with writeProvenance set, every file written gets
// "<name>.provenance.json" beside it, saying what the file holds and where it came from (the
// program's version, the date, the data path, database, table and text language, the
// selection, the format and its options) and the SHA-256 digest of every database file the run
// read and of the files it wrote, so that anyone can check later that nothing has changed.
#pragma once
#include <ostream>
#include <string>

#include "core/program.h"
#include "output/selection_output.h"

namespace tbx {

// Where a run's files will stand once they are put in place: the host paths of the output
// and of its label file ("" for none, and for the printer). Taken while the files are open.
struct OutputTargets {
  std::string output;
  std::string labels;
};
OutputTargets PendingOutputTargets(const DosFiles& files);

// Writes the record of a run whose files have been put in place at targets (a replacement
// until it is whole, as every output is); does nothing unless writeProvenance is set or when
// the output went to the printer. A run stopped by Esc wrote a file of the areas before it:
// its record says so ("complete": false) and how many were written. When the record cannot be
// written, messageLine says so.
void WriteProvenanceRecord(Program& program, const OutputRun& run, const OutputTargets& targets,
                           bool completed);

// Recomputes the hashes a provenance record names and reports each file as matching or not;
// 0 when all match, 1 when some differ or are missing, 2 when the record cannot be read (not a
// regular file, larger than 1 MiB) or is malformed: not a JSON object, no list of inputs, no
// output, an entry whose path is not a string free of NUL characters or whose digest is
// neither a SHA-256 digest nor null. Out says which.
int VerifyProvenance(const std::string& recordPath, std::ostream& out);

}  // namespace tbx
