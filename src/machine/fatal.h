// The one failure path that ends the program: "Error NN occurred", after the line that says
// what failed.
#pragma once
#include <string>

namespace tbx {

// Failure numbers, used for the fatal report and returned by the checked services.
namespace failure {
constexpr int kIllegalFunctionCall = 5;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kTypeMismatch = 13;
constexpr int kDeviceFault = 25;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIoError = 57;
constexpr int kBadRecordLength = 59;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace failure

// What ends the program: the failure's number, and the line that says what failed when the
// program knows it (a file it cannot go on without; CP437, in the interface language). Thrown
// by Fatal and caught once, at the top of the program, which gives the terminal back, prints
// the line and then the report, and ends with a nonzero status; the session returns it as an
// error instead. A start-up that finds no database ends on its line alone: number 0, no report.
struct FatalError {
  int code = 0;
  std::string message;
};

[[noreturn]] void Fatal(int code, std::string message = "");

// "Error 53 occurred"
std::string FatalReport(int code);

// A failure number for an errno value.
int FailureFromErrno(int err);

}  // namespace tbx
