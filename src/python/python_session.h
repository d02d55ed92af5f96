// One session of the Python module on a data path: its own records and session, the texts in
// and out in UTF-8 (the session's are CP437), every failure thrown as a SessionFailure that the
// module raises as the Python exception of its code. Nothing here knows Python: the module
// (python_module.cpp) converts what these return.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/result.h"
#include "session/session.h"
#include "session/session_records.h"

namespace tbx {

// A session's error, with the interface language it is to be shown in, and whether it came
// while an output was written; texts in UTF-8.
struct SessionFailure : std::runtime_error {
  SessionFailure(const Error& error, bool uiEnglish, bool writing = false);
  ErrorCode code;
  std::string english, french;
  bool uiEnglish;
  bool writing;
};

struct ItemInfo {
  int number = 0;
  std::string label;
};

struct TableInfo {
  int number = 0;
  std::string code;
  std::string title;
};

// A database of the catalogue: its definition read, or the failure that kept it from being
// read (the catalogue's title then).
struct DatabaseInfo {
  std::string code;
  std::string title;
  std::vector<TableInfo> tables;
  std::optional<SessionFailure> failure;
};

// A dimension of the marked cells, in the order they run (the first slowest), with its
// marked items.
struct MarkedDimension {
  std::string code;    // "characteristic" for a table without dimensions
  std::string column;  // its columns' name in the long layout (DimensionColumnNames)
  std::string title;
  std::vector<ItemInfo> items;
};

struct AreaInfo {
  std::string code;  // as stored, leading zeros kept
  std::string name;
};

// What the marks select: the dimensions of the cells and the areas, in code order.
struct SelectionContents {
  std::vector<MarkedDimension> dimensions;
  std::vector<AreaInfo> areas;
};

// The cells of a selection read whole: one value per area and characteristic, the areas'
// rows one after the other (N/A as NaN), allocated once at its size.
struct SelectionCells {
  int32_t areas = 0;
  int32_t cellsPerArea = 0;
  std::unique_ptr<double[]> values;  // areas x cellsPerArea
  std::vector<AreaInfo> rows;        // per area, in the order asked for
  std::vector<std::string> labels;   // per characteristic, its full label
  std::vector<int32_t> cells;        // per characteristic, the table's own cell number
  std::vector<MarkedDimension> dimensions;
  std::string note;  // what the run says though it read every cell ("" for nothing)
};

struct WriteRequest {
  std::string path;
  std::string format;  // a name of OutputFormatNames(); "" the one the path's extension names
  bool provenance = false;
  bool utf8Text = false;
  bool nameOrder = false;
};

struct WriteDone {
  std::string fileName;
  int32_t areas = 0;
  std::string note;  // what the run says of the file written ("" for nothing)
};

// The format names write takes, as the command line names them.
std::vector<std::string> OutputFormatNames();
// The extension a file of the format is named with (".csv", ".dif"...).
std::string OutputFormatExtension(const std::string& format);

class PythonSession {
 public:
  // Opens the data path, the texts and messages in English or in French.
  PythonSession(const std::string& dataPath, bool english);

  std::vector<DatabaseInfo> Databases();
  // The catalogue entry of a database name, from 1.
  int FindDatabase(const std::string& name);
  // Returns the table's number.
  int ChooseTable(const std::string& database, const std::string& table);
  void Mark(const std::string& characteristics, const std::string& areas);
  SelectionCounts Counts();

  // What the marks select, no value read past the first area's.
  SelectionContents Contents();
  // Every value of the selection, the areas in code or in name order.
  SelectionCells ReadCells(bool nameOrder);
  // The selection written as the command line writes it (std::invalid_argument for a format
  // not known, or a name whose extension chooses the format's other variant).
  WriteDone Write(const WriteRequest& request);

 private:
  template <typename T>
  T Checked(Result<T> result) const {
    if (!result.ok()) throw SessionFailure(result.error(), records_.state.uiEnglish);
    return std::move(result.value());
  }
  void Checked(const Result<void>& result) const;

  SessionRecords records_;
  Session session_{records_.Context()};
  std::mutex mutex_;  // one thread at a time on the records
};

}  // namespace tbx
