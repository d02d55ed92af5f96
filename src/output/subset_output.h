// A smaller database of the same kind, from the selection: the active table with only its
// selected items (or characteristics) and areas, as a database the program opens again. The
// run checks the base, copies the selected items' descriptor lines and the selected areas'
// cells, and database/subset_writer.h writes the subset's files from them.
#pragma once
#include <string>
#include <vector>

#include "core/program.h"
#include "database/subset_writer.h"
#include "formats/selection_output.h"
#include "output/output_file.h"

namespace tbx {

// Format 9 of the output menu: asks for the subset's base (drive, folder and name; anything
// from the name's first "." on is dropped), creating and deleting nothing, and writes it.
// messageLine as WriteSelection leaves it; "*" gets the printer message.
void WriteSubsetDatabase(Program& program);

// The files a subset of the active table's selection under base is made of: the definition,
// data, geography and descriptor files of both languages.
std::vector<std::string> SubsetFileNames(const Program& program, const std::string& base);

// The subset under base, no prompt: its definition (9100 + the source version's kind),
// descriptors of the selected items in both languages, the selected areas' geography in code
// and in name order, and their cells copied byte for byte in the order of the extraction
// (storage mode 1, or 0 as the source's). Every file is written beside its name and all are put
// in place together once all are written whole: a failure leaves none. A base that is the
// source database's own, or a name the catalogue could not list, is refused before anything is
// written; so is a file of the data path's databases, and an existing file unless existing is
// Replace. Esc (run.escapePressed, polled before each area) ends it with a subset of the areas
// written so far, none when it came before the first. Fills run.rowsToWrite and rowsWritten;
// returns whether every area was written; false with messageLine set when it could not.
bool WriteSubset(Program& program, const std::string& base, OutputRun& run, ExistingFiles existing);

}  // namespace tbx
