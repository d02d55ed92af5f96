// The provenance record of an output: with writeProvenance set, every file written gets
// "<name>.provenance.json" beside it, saying what the file holds and where it came from (the
// program's version, the date, the data path, database, table and text language, the
// selection, the format and its options) and the SHA-256 digest of every database file the run
// read and of the files it wrote, so that anyone can check later that nothing has changed.
// The record names each file by its path from the record's own folder (so that the record
// follows its files when they move together) and by its absolute path of the time, and
// carries a digest of its own content, so that a record edited since is told from one that
// was not. That digest is no signature: it shows an edit, not who may have made one.
#pragma once
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "core/contexts.h"
#include "core/result.h"
#include "formats/selection_output.h"

namespace tbx {

// Writes the record of a run whose output (and label file) are still replacements, written
// out in full, as a replacement of its own under kRecordFile, to be put in place with them
// (CommitFiles), so that an output never stands without its record. Does nothing unless
// writeProvenance is set, or when the output went to the printer. A run stopped by Esc wrote
// a file of the areas before it: its record says so ("complete": false) and how many were
// written. Fails with kWriteError when the record cannot be written.
Result<void> WriteProvenanceRecord(const SessionContext& records, const OutputRun& run,
                                   bool completed);

// The member of a record that holds the digest of the rest of it.
inline constexpr char kRecordDigestKey[] = "recordSha256";

// The digest of a record's own content: the SHA-256 of the record without kRecordDigestKey,
// written as nlohmann::json writes a parsed object (members in the order of their names, no
// space between tokens), so that a record read back gives the digest it was written with.
std::string RecordDigest(nlohmann::json record);

// Checks a provenance record: its own digest, then the hash of every file it names, each
// reported as matching or not. A file's path relative to the record's folder is taken from
// that folder (its real one, links followed); when no file stands there, the file is looked
// for at its absolute path of the time (a record moved without the database it read). A
// record written before records carried paths relative to their folder and a digest of their
// own (absolute paths and no digest) is checked file by file as before, with a note that
// nothing shows the record itself was not edited.
// Returns 0 when the record and all its files match, 1 when the record was edited or some
// files differ or are missing, 2 when the record cannot be read (not a regular file, larger
// than 1 MiB) or is malformed: not a JSON object, a member given twice in one object, nested
// deeper than 64 levels, no list of inputs, no output, an entry whose path is not a string
// free of NUL characters or whose digest is neither a SHA-256 digest nor null, a record digest
// that is no SHA-256 digest. Out says which.
int VerifyProvenance(const std::string& recordPath, std::ostream& out);

}  // namespace tbx
