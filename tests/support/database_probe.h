// Cells of a database on disk read back through the program's own readers: the definition,
// the code file and the cell reader, as a retrieval reads them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/program.h"
#include "host/headless_backend.h"
#include "support/test_program.h"

namespace tbx {

struct DatabaseProbe {
  // dir ends in "/"; defName is the definition file's base name. Table `table` (1-based) is
  // made active and its geography opened.
  DatabaseProbe(const std::string& dir, const std::string& defName, int table = 1);
  TestProgram t{""};
  Program& p() { return t.program; }

  // The ordinal of an area by its code (without padding); 0 when there is none.
  int32_t Ordinal(const std::string& code);
  // The code and name records of an area, trailing blanks removed.
  std::string Code(int32_t ordinal);
  std::string Name(int32_t ordinal);
  // Items are 1-based, one per dimension of the table (or one characteristic number).
  double Cell(int32_t ordinal, const std::vector<int>& items);
  // The cell type of the area's block for the active table.
  int CellType(int32_t ordinal);
};

}  // namespace tbx
