// What the work beneath the screens returns (the readers of the database files and of the
// data, the session): a value, or an error with its code and its message in both languages.
// The screens show the message; the command line turns the code into its exit code.
#pragma once
#include <string>
#include <utility>
#include <variant>

#include "machine/fatal.h"

namespace tbx {

enum class ErrorCode {
  kNoDataOnPath,       // the data path holds no database this program reads
  kDatabaseNotFound,   // no database of the catalogue has the name
  kTableNotFound,      // no table of the database has the number or code
  kItemNotFound,       // a characteristic the table has not, or marks not understood
  kAreaNotFound,       // an entry that matches no area, or a form the geography does not take
  kCodeLineTooLong,    // a line of a file of codes longer than a code
  kDamagedDatabase,    // a database file the program cannot go on with
  kNothingSelected,    // no characteristic, or no area, left marked
  kSelectionTooLarge,  // more than an output holds
  kOutOfLabelSpace,    // labels beyond the worksheet's string space
  kCannotOpenFile,     // a file the work needs is missing or cannot be opened
  kUnreadableFile,     // a file that opens but cannot be taken whole
  kWriteError,         // a file being written failed
  kBadExpression,      // a worksheet expression that cannot be computed
  kOutputLocked,       // the database an output adds to is locked by another program
  kPrinterRefused,     // the printer named for a file written byte by byte
  kOutputFileRefused,  // an output named as a file of the databases on the data path
  kCancelled,          // the user gave up before anything was written: a blank, nothing to say
  kInterrupted,        // Esc stopped a run after it wrote an area: the file holds those before
  kShortDataFile,      // the data file ended before the last cells, written as 0
  kNotToStandardOutput,  // a format that cannot go to the standard output (a binary file)
};

// The message comes in CP437, as every text of the program.
struct Error {
  ErrorCode code;
  std::string english;
  std::string french;
  const std::string& In(bool englishWanted) const { return englishWanted ? english : french; }
};

// A value of T or an error. Result<void> carries no value.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : held_(std::move(value)) {}
  Result(Error error) : held_(std::move(error)) {}
  bool ok() const { return held_.index() == 0; }
  const T& value() const { return std::get<0>(held_); }
  T& value() { return std::get<0>(held_); }
  const Error& error() const { return std::get<1>(held_); }

 private:
  std::variant<T, Error> held_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}
  bool ok() const { return !failed_; }
  const Error& error() const { return error_; }

 private:
  Error error_{};
  bool failed_ = false;
};

// An error whose message is a text of the program (UTF-8 source text, put into CP437) followed
// by what it is about (already CP437: a name as given, a file's path).
Error Failure(ErrorCode code, const std::string& english, const std::string& french,
              const std::string& what = "");

// The error of a failure that ends the work: a database file that cannot be read, its line
// (when it has one) before its report, "TS.GEO has too many areas: Error 09 occurred".
Error DamagedDatabase(const FatalError& failure);

}  // namespace tbx
