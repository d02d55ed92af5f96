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

// Writes the record of a run whose output (and label file) are still replacements, written
// out in full, as a replacement of its own under kRecordFile, to be put in place with them
// (CommitFiles), so that an output never stands without its record. Does nothing unless
// writeProvenance is set, or when the output went to the printer. A run stopped by Esc wrote
// a file of the areas before it: its record says so ("complete": false) and how many were
// written. Returns 0, or the failure number when the record cannot be written, with
// messageLine saying so.
int WriteProvenanceRecord(Program& program, const OutputRun& run, bool completed);

// Recomputes the hashes a provenance record names and reports each file as matching or not;
// 0 when all match, 1 when some differ or are missing, 2 when the record cannot be read (not a
// regular file, larger than 1 MiB) or is malformed: not a JSON object, no list of inputs, no
// output, an entry whose path is not a string free of NUL characters or whose digest is
// neither a SHA-256 digest nor null. Out says which.
int VerifyProvenance(const std::string& recordPath, std::ostream& out);

}  // namespace tbx
