// The files of a subset database: a smaller database of the same kind as its source, written
// from what an output copied of the source's selection (the selected items' descriptor lines,
// the selected areas and their cells' bytes), as a database the program opens again. Every
// file is written beside its name and all are put in place together once all are whole, or
// none of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/database_records.h"
#include "core/program_state.h"
#include "database/geography_files.h"
#include "machine/dos_files.h"

namespace tbx {

// The base of an answer: the answer without what follows the first "." of its file name (a
// point in a folder name stays, and so does a name that starts with its point).
std::string SubsetBase(const std::string& answer);

// The subset's database name: its base's file name.
std::string SubsetDatabaseName(const std::string& base);

// The descriptor files of one of the subset's levels (or of its list), English and French.
struct SubsetDescriptors {
  std::string namePart;  // the subset's dimension code, or the table code of a list
  std::string title;     // the dimension's, in the text language
  std::vector<std::string> english, french;
};

// An area copied, in code order, and what its records need.
struct SubsetArea {
  std::string code;
  std::string name;        // indexed geography; the whole line of a text list
  int32_t nameRecord = 0;  // in the source's name file: its name order
  AreaPointer pointer;     // where its cells start in the subset's data file, and their type
};

// What the copy's data and geography hold, and how its definition describes them.
struct SubsetLayout {
  int formatVersion = 9103;
  int storageMode = 1;
  int widthCode = 0;
};

// The layout of a subset of source: its version keeps the source's kind and its cells' bytes
// keep their meaning (see subset_writer.cpp).
SubsetLayout SubsetLayoutOf(const DatabaseDefinition& source);

// The subset's files are written in a file table of their own, so that every one of them can
// stay a replacement until all are written: the data file first, then the rest, each under a
// number of its own (the two descriptor files of each of up to 9 levels included). The record
// that removes replacements when the program is killed is kept by file number across tables;
// a subset opens nothing in the program's own table, so no number stands for two of them.
constexpr int kSubsetData = 1;

struct SubsetFiles {
  DosFiles table;
  std::vector<int> numbers;  // those opened, each a replacement until committed
  int Open(const std::string& name, int number, FileMode mode);
  int Write(int number, const std::string& bytes) { return WriteText(table, number, bytes); }
  // All put in place once every one is written out whole, or none; 0 or the failure.
  int Commit();
};

// What the subset is made of besides its cells' bytes.
struct SubsetContents {
  const DatabaseDefinition& source;
  const ProgramState& state;  // the active table
  const SelectionState& selection;  // the characteristics selected
  SubsetLayout layout;
  std::vector<SubsetDescriptors> descriptors;  // in the order the cells were written
  std::vector<SubsetArea> areas;
  std::vector<int> nameOrder = {};  // the areas' indexes in their name records' order
};

// Every file but the data file, written beside its name under base: the definition (one table
// over the levels copied, titles in the text language for both), the geography and the
// descriptor files. 0 or the first failure.
int WriteSubsetFiles(const SubsetContents& contents, const std::string& base, SubsetFiles& out);

}  // namespace tbx
