// The database packer: turns a checked description (database/pack_description.h) into the
// files of a 91xx database with indexed geography, and writes them so that a failure leaves
// nothing behind.
#pragma once
#include <string>
#include <vector>

#include "database/pack_description.h"

namespace tbx {

struct PackedFile {
  std::string name;  // without directory
  std::string bytes;
};

struct PackedDatabase {
  int storageMode = 1;  // 1, or 2 when runs of zero cells make the data file smaller
  std::vector<PackedFile> files;
};

// Every file of the database: definition, descriptors of both languages, code and name files,
// hierarchy files when there are levels, and the data file. An area's cells take the
// narrowest type that holds them; on failure (a value that no type tells apart from not
// available) error names it and nothing is returned.
bool PackFiles(const PackDescription& description, PackedDatabase& packed, std::string& error);

struct PackOutcome {
  bool ok = false;
  std::string message;  // the failure, or what was written
  PackedDatabase database;
};

// Reads the description at descriptionPath and writes its database into outputDir (made
// when missing). The files are written into a fresh directory beside them and renamed into
// place only when all are written; hierarchy files of an earlier build that this one no longer
// has are removed.
PackOutcome PackDatabase(const std::string& descriptionPath, const std::string& outputDir);

}  // namespace tbx
