// A smaller database of the same kind, from the selection: the active table with only its
// selected items (or characteristics) and areas, as a database the program opens again. The
// run checks the base, copies the selected items' descriptor lines and the selected areas'
// cells, and database/subset_writer.h writes the subset's files from them.
#pragma once
#include <string>
#include <vector>

#include "core/contexts.h"
#include "core/result.h"
#include "formats/selection_output.h"
#include "output_run/output_files.h"

namespace tbx {

// Whether a subset may be written under base: a name the catalogue lists and opens again (1 to
// 8 characters that a definition's quoted string can hold), not the source database's own
// (kOutputFileRefused).
Result<void> BaseAccepted(const SessionContext& records, const std::string& base);

// The files a subset of the active table's selection under base is made of: the definition,
// data, geography and descriptor files of both languages.
std::vector<std::string> SubsetFileNames(const SessionContext& records, const std::string& base);

// The subset under base, no prompt: its definition (9100 + the source version's kind),
// descriptors of the selected items in both languages, the selected areas' geography in code
// and in name order, and their cells copied byte for byte in the order of the extraction
// (storage mode 1, or 0 as the source's). Every file is written beside its name and all are put
// in place together once all are written whole: a failure leaves none. A base BaseAccepted
// refuses, or a name the catalogue could not list, is refused before anything is written; so
// are the files CheckOutputFiles refuses. Esc (run.escapePressed, polled before each area) ends
// it with a subset of the areas written so far, none when it came before the first. Fills
// run.rowsToWrite and rowsWritten; returns whether every area was written.
Result<bool> WriteSubset(const SessionContext& records, const std::string& base, OutputRun& run,
                         ExistingFiles existing, const ReplaceQuestion& replace = {});

}  // namespace tbx
