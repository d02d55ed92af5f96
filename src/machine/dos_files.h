// Files by number, as the program uses them: sequential text in and out, append, and binary
// access by position. Names are DOS-style ("\" or "/" separators, any letter case).
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

constexpr int kMaxFileNumber = 22;

enum class FileMode { Input, Output, Append, Binary };

struct DosFile {
  std::FILE* stream = nullptr;
  std::unique_ptr<char[]> buffer;  // of a file written to: the stream's, closed before it goes
  FileMode mode = FileMode::Input;
  std::string name;       // as the program gave it (CP437)
  std::string path;       // where it lives on this machine
  pid_t printer = -1;     // print command fed through a pipe (LPT1, LPT2)
  int writeError = 0;     // the first failed write, reported again by CloseFile
  std::string finalPath;  // a replacement's: the file CommitFile puts it over; "" for others
  // Where the last ReadBytesAt left the stream, while nothing else has used it: records read
  // one after another need no seek (one the system is asked for, twice, each time).
  int64_t readEnd = -1;
};

struct DirectorySearch {
  std::vector<std::string> names;  // matches of the last first-search, in name order
  size_t next = 0;
};

struct DosFiles {
  std::array<std::unique_ptr<DosFile>, kMaxFileNumber + 1> slots;  // index = file number
  int errorCode = 0;
  DirectorySearch search;
  // How the outputs meant to be read as text (not the program's own database files) encode
  // their characters: UTF-8, or code page 437 as the formats' old readers expect.
  bool utf8Text = false;
  DosFiles();
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;
};

// The signals a failed write raises: SIGPIPE for a pipe or FIFO whose reader has gone, SIGXFSZ
// for a file grown past the size limit of the process. Ignored, such a write fails as on a full
// disk (and the run says so) rather than killing the program with the terminal still taken and
// the file cut short. Set for the whole process from program entry; a child that runs another
// program sets them back to their defaults (ignored signals are inherited across exec).
inline constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};
void IgnoreWriteSignals();
// In a child, before it runs another program. Safe after fork.
void RestoreWriteSignals();

// Opens a file under a number. mode 0 reads sequentially, > 0 writes a new or truncated file,
// < 0 appends (creating the file when missing). Returns 0, or the failure number (see fatal.h);
// the number stays free on failure. A name beginning "LPT" written to gets one blank line at
// once, so a printer that cannot print fails here.
int OpenChecked(DosFiles& files, std::string_view name, int number, int mode);
// Opens in any mode; returns 0 or the failure number.
int OpenFile(DosFiles& files, std::string_view name, int number, FileMode mode);
// Opens a file the program cannot go on without: a failure is fatal.
void OpenRequired(DosFiles& files, std::string_view name, int number, FileMode mode);

bool IsOpen(const DosFiles& files, int number);
// Opens name for writing (mode Output or Binary) without touching the file of that name yet:
// the bytes go to a new file of a unique name in the same folder (the folder of the file a
// link leads to), which CommitFile puts in its place and CloseFile removes. That name is
// ".tbx-", the number of the process writing it, "-" and six characters; the files so named of
// processes that have ended (a run killed in the middle of its output) are removed from the
// folder first, those of live processes kept. A file that cannot be replaced (the printer, a
// device, a folder) is opened as itself, for output as OpenChecked opens it. Returns 0, or the
// failure number with the number left free.
int OpenReplacement(DosFiles& files, std::string_view name, int number, FileMode mode);
// Removes every replacement not yet committed or closed, in any file table. Safe in a signal
// handler: a program killed in the middle of an output leaves neither the output nor a stray
// replacement behind, the file it was to replace staying as it was.
void RemovePendingReplacements();
// Makes a signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT) remove the
// pending replacements and then end it as that signal would. first, when given, runs before
// them and may do only what a signal handler may (the terminal backend gives the terminal
// back); a later call replaces the first of an earlier one.
void RemoveReplacementsOnSignal(void (*first)() = nullptr);
// Ends the process as sig ends it by default (safe in a signal handler), so that whoever
// started it sees how it ended.
[[noreturn]] void EndBySignal(int sig);
// Holds those signals back for its life, for a step a signal must not cut in two (a
// replacement coming into being or going); one that came meanwhile arrives when it ends.
class FatalSignalsHeld {
 public:
  FatalSignalsHeld();
  ~FatalSignalsHeld();
  FatalSignalsHeld(const FatalSignalsHeld&) = delete;
  FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;

 private:
  sigset_t before_;
};
// Gives up a replacement not yet committed for the file it was to replace, which a library
// then writes where it is (an SQLite database added to through SQLite): the pending file is
// removed, and the number stays open as that file's, CommitFile and CloseFile then closing it
// with nothing renamed or removed. A number that is no replacement is left as it is.
void WriteInPlace(DosFiles& files, int number);
// The file descriptor of a file open for writing, for a stream that writes to it directly
// (host/output_stream.h); what was written through the number before is written out first.
int FileDescriptor(DosFiles& files, int number);
// A failure of writes made past the number (through its descriptor, or by a library that
// writes the file itself), kept as the file's first failed write unless it has one already, so
// that FlushFile, CloseFile and CommitFile report it. A free number is left as it is.
void NoteWriteFailure(DosFiles& files, int number, int failureNumber);
// Writes out what is buffered for a file; returns 0, or the failure number of its first failed
// write. A free number gives 0.
int FlushFile(DosFiles& files, int number);
// Closes a file; returns 0, or the failure number when buffered output or the print command
// failed. A replacement is removed, the file it was to replace staying as it was. Closing a
// free number does nothing.
int CloseFile(DosFiles& files, int number);
// Closes a file as CloseFile does, except that a replacement written and closed without a
// failure then takes the place of the file it replaces. When that cannot be done (its folder
// has gone) the replacement is removed and the failure number returned.
int CommitFile(DosFiles& files, int number);

// The first failure of CommitFiles and the number of the file it came from; 0 and 0 for none.
struct CommitOutcome {
  int error = 0;
  int number = 0;
};
// Puts the files open under numbers in place together, or none of them. Each is written out
// and closed, a replacement synced to its disc (a free number is passed over); only when every
// one is whole do the replacements take the places of their files, one after another in the
// order given and their folders synced, with the signals that end the program (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) held back until the last is in place. When one of those steps
// fails, the replacements already in place are taken back, the files they replaced restored
// (on a file system that cannot swap two names, a file replaced stays replaced). No number is
// left open and no replacement left behind.
CommitOutcome CommitFiles(DosFiles& files, const std::vector<int>& numbers);

// The steps of writing files that can fail: a write, a sync to the disc, a rename. A hook,
// when set, is asked before each; true makes that step fail as a device error would. Tests
// set one to fail or stop a run at each step in turn; nullptr takes it away.
enum class FileStep { Write, Sync, Rename };
void SetFileStepHook(bool (*hook)(FileStep));

// Closes every open file among numbers first..last.
void CloseFiles(DosFiles& files, int first, int last);

// Goes back to the first byte of an open file.
void RewindFile(DosFiles& files, int number);

// Sequential text input. Lines end in CR LF or LF; a lone CR LF pair counts once.
bool AtEndOfFile(DosFiles& files, int number);
// One whole line; reading past the end is fatal.
std::string LineInput(DosFiles& files, int number);
// One item of a comma-separated stream: blanks before it are skipped; a quoted item may hold
// commas; an unquoted one runs to the next comma or line end, trailing blanks dropped.
// Reading past the end is fatal.
std::string InputString(DosFiles& files, int number);
// A numeric item; text that is not a number is fatal, as is a value out of range.
double InputNumber(DosFiles& files, int number);
int16_t InputInt16(DosFiles& files, int number);
int32_t InputInt32(DosFiles& files, int number);

// Output. Each returns 0 or the failure number (a failed write is also kept for CloseFile).
int WriteText(DosFiles& files, int number, std::string_view text);
int WriteLine(DosFiles& files, int number, std::string_view text);  // text + CR LF

// Binary access, positions from 0. Bytes past the end of the file read as zeros; returns the
// number of bytes the file really held.
size_t ReadBytesAt(DosFiles& files, int number, int64_t position, void* buffer, size_t count);
int WriteBytesAt(DosFiles& files, int number, int64_t position, const void* buffer, size_t count);
int64_t FileLength(DosFiles& files, int number);

// Directory search. A non-empty pattern ("dir\*.DEF") starts a search, "" continues it.
// Returns 0 with the name found (name and extension, no directory) put into pattern, or
// 2 (file not found), 3 (path not found), 18 (no more files) with pattern set to "".
// Names match case-insensitively and come in name order; only regular files are listed.
int FindFile(DosFiles& files, std::string& pattern);

}  // namespace tbx
