// tbx-pack DESCRIPTION OUTPUT_DIR
//
// Builds a TBX database from a description file and the comma-separated tables it names (see
// docs/packer.md). Every mistake is reported with its file and line, and nothing is written
// unless the whole input is sound.
#include <cstdio>
#include <string>

#include "database/database_packer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tbx-pack DESCRIPTION OUTPUT_DIR\n");
    return 2;
  }
  tbx::PackOutcome outcome = tbx::PackDatabase(argv[1], argv[2]);
  std::fprintf(outcome.ok ? stdout : stderr, "%s\n", outcome.message.c_str());
  return outcome.ok ? 0 : 1;
}
