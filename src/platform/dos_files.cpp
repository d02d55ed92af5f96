#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/fatal.h"

namespace tbx {
namespace {

constexpr int kEndOfText = 0x1A;  // DOS text files may end with Ctrl+Z
constexpr size_t kOutputBuffer = 1 << 16;

DosFile* Slot(DosFiles& files, int number) {
  if (number < 1 || number > kMaxFileNumber) Fatal(failure::kBadFileNumber);
  return files.slots[number].get();
}

DosFile& Required(DosFiles& files, int number) {
  DosFile* f = Slot(files, number);
  if (!f) Fatal(failure::kBadFileNumber);
  return *f;
}

// "LPT1" or "LPT2" (an optional ":" allowed): the port number, else 0.
int PrinterPort(std::string_view name) {
  std::string up = UpperAscii(std::string(name));
  if (up == "LPT1" || up == "LPT1:") return 1;
  if (up == "LPT2" || up == "LPT2:") return 2;
  return 0;
}

bool CommandExists(const std::string& command) {
  std::string word = command.substr(0, command.find_first_of(" \t"));
  if (word.empty()) return false;
  if (word.find('/') != std::string::npos) return ::access(word.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t pos = 0;
  while (pos <= dirs.size()) {
    size_t colon = dirs.find(':', pos);
    if (colon == std::string::npos) colon = dirs.size();
    std::string dir = colon > pos ? dirs.substr(pos, colon - pos) : std::string(".");
    if (::access((dir + "/" + word).c_str(), X_OK) == 0) return true;
    pos = colon + 1;
  }
  return false;
}

// The print command of a port (TBX_LPT1, TBX_LPT2; "lp" by default) reading a pipe. Its own
// output goes nowhere so that it cannot scribble over the screen.
int OpenPrinter(DosFile& f, int port) {
  const char* setting = std::getenv(port == 1 ? "TBX_LPT1" : "TBX_LPT2");
  std::string command = setting && *setting ? setting : "lp";
  if (!CommandExists(command)) return failure::kDeviceFault;
  int fds[2];
  if (::pipe(fds) != 0) return failure::kDeviceFault;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return failure::kDeviceFault;
  }
  if (pid == 0) {
    RestoreWriteSignals();
    ::dup2(fds[0], 0);
    int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 1);
    ::dup2(devNull, 2);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  f.stream = ::fdopen(fds[1], "wb");
  f.printer = pid;
  return 0;
}

// A file written to gets a large buffer of its own: given none, the C library keeps its small
// default whatever size is asked for.
void GiveOutputBuffer(DosFile& f) {
  f.buffer = std::make_unique<char[]>(kOutputBuffer);
  std::setvbuf(f.stream, f.buffer.get(), _IOFBF, kOutputBuffer);
}

// A file written from its start or appended to. The open does not wait: a FIFO that nothing
// reads is refused (ENXIO) rather than waited on for ever; its writes then wait as a file's do.
int OpenForWriting(DosFile& f) {
  const bool append = f.mode == FileMode::Append;
  const int fd =
      ::open(f.path.c_str(),
             O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd < 0) return FailureFromErrno(errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  f.stream = ::fdopen(fd, append ? "ab" : "wb");
  if (!f.stream) {
    const int err = errno;
    ::close(fd);
    return FailureFromErrno(err);
  }
  GiveOutputBuffer(f);
  return 0;
}

int OpenHostFile(DosFile& f) {
  if (f.mode == FileMode::Output || f.mode == FileMode::Append) return OpenForWriting(f);
  // Files read, or written at any position: existing files only, binary ones opened read-only
  // when the medium is (a CD-ROM).
  const char* modes[2] = {"rb", nullptr};
  if (f.mode == FileMode::Binary) modes[0] = "r+b", modes[1] = "rb";
  int err = 0;
  for (const char* mode : modes) {
    if (!mode) break;
    f.stream = std::fopen(f.path.c_str(), mode);
    if (f.stream) break;
    err = errno;
  }
  if (!f.stream) return FailureFromErrno(err);
  struct stat st;
  if (::fstat(::fileno(f.stream), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f.stream);
    f.stream = nullptr;
    return failure::kPathFileAccessError;
  }
  return 0;
}

int PeekChar(DosFile& f) {
  int ch = std::getc(f.stream);
  if (ch != EOF) std::ungetc(ch, f.stream);
  return ch == kEndOfText ? EOF : ch;
}

int NextChar(DosFile& f) {
  int ch = std::getc(f.stream);
  if (ch == kEndOfText) {
    std::ungetc(ch, f.stream);
    return EOF;
  }
  return ch;
}

// After an item: blanks, then one comma or one line end.
void SkipDelimiter(DosFile& f) {
  while (PeekChar(f) == ' ' || PeekChar(f) == '\t') NextChar(f);
  int ch = PeekChar(f);
  if (ch == ',') {
    NextChar(f);
  } else if (ch == '\r') {
    NextChar(f);
    if (PeekChar(f) == '\n') NextChar(f);
  } else if (ch == '\n') {
    NextChar(f);
  }
}

DosFile& InputFile(DosFiles& files, int number) {
  DosFile& f = Required(files, number);
  if (f.mode != FileMode::Input) Fatal(failure::kBadFileMode);
  return f;
}

int CheckWrite(DosFile& f, size_t written, size_t wanted) {
  if (written == wanted && !std::ferror(f.stream)) return 0;
  int err = errno ? FailureFromErrno(errno) : failure::kDeviceIoError;
  if (f.writeError == 0) f.writeError = err;
  return err;
}

bool ParseNumber(std::string text, double& value) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) {
    value = 0;  // an empty numeric item reads as 0
    return true;
  }
  text = text.substr(start, text.find_last_not_of(" \t") - start + 1);
  for (char& ch : text)
    if (ch == 'D' || ch == 'd') ch = 'E';  // double-precision exponents
  if (text[0] == '+') text.erase(0, 1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Whether the file at path may be replaced by another: a plain file, or none yet.
bool Replaceable(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

// The file a replacement of path goes over: the one a link leads to, so that the link stays.
std::string ReplacedPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string target = real;
  std::free(real);
  return target;
}

// The permissions of the file a replacement goes over, or those a new file gets.
mode_t ReplacementMode(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The replacements in progress, by file number, kept where a signal handler can reach them
// without allocating: the one process-wide record of the file tables.
char pendingReplacements[kMaxFileNumber + 1][PATH_MAX];

void NotePending(int number, const std::string& path) {
  const size_t length = std::min(path.size(), size_t{PATH_MAX - 1});
  std::memcpy(pendingReplacements[number], path.data(), length);
  pendingReplacements[number][length] = '\0';
}

// Creates the replacement of f.finalPath, empty, under a name of its own in the same folder,
// so that renaming it into place never crosses a file system.
int OpenBeside(DosFile& f) {
  // A file that may not be written to is not replaced either, as it would not be truncated.
  if (::access(f.finalPath.c_str(), W_OK) != 0 && errno != ENOENT) return FailureFromErrno(errno);
  const size_t slash = f.finalPath.rfind('/');
  f.path = f.finalPath.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".tbx-XXXXXX";
  const int fd = ::mkostemp(f.path.data(), O_CLOEXEC);
  if (fd < 0) return FailureFromErrno(errno);
  ::fchmod(fd, ReplacementMode(f.finalPath));
  f.stream = ::fdopen(fd, "w+b");
  if (!f.stream) {
    const int err = errno;
    ::close(fd);
    ::unlink(f.path.c_str());
    return FailureFromErrno(err);
  }
  GiveOutputBuffer(f);
  return 0;
}

// The first failure of a file's writes, its close or its print command.
int CloseStream(DosFile& f) {
  int err = f.writeError;
  if (std::fclose(f.stream) != 0 && err == 0) err = FailureFromErrno(errno);
  if (f.printer > 0) {
    int status = 0;
    if (::waitpid(f.printer, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      err = failure::kDeviceFault;
  }
  return err;
}

// Closes a file. A replacement is renamed over its final name when commit asks for it and
// nothing failed, and is otherwise removed.
int Finish(DosFiles& files, int number, bool commit) {
  if (!IsOpen(files, number)) return 0;
  const std::unique_ptr<DosFile> f = std::move(files.slots[number]);
  if (!f->finalPath.empty()) pendingReplacements[number][0] = '\0';
  int err = CloseStream(*f);
  if (f->finalPath.empty()) return err;
  if (commit && err == 0 && std::rename(f->path.c_str(), f->finalPath.c_str()) != 0)
    err = FailureFromErrno(errno);
  if (!commit || err != 0) ::unlink(f->path.c_str());
  return err;
}

}  // namespace

void IgnoreWriteSignals() {
  for (int sig : kWriteSignals) std::signal(sig, SIG_IGN);
}

void RestoreWriteSignals() {
  for (int sig : kWriteSignals) std::signal(sig, SIG_DFL);
}

// The files' writes fail rather than kill, however the file table came to be made.
DosFiles::DosFiles() {
  IgnoreWriteSignals();
}

DosFiles::~DosFiles() {
  CloseFiles(*this, 1, kMaxFileNumber);
}

int OpenFile(DosFiles& files, std::string_view name, int number, FileMode mode) {
  files.errorCode = 0;
  if (Slot(files, number)) return files.errorCode = failure::kFileAlreadyOpen;
  auto f = std::make_unique<DosFile>();
  f->mode = mode;
  f->name = std::string(name);
  int port = PrinterPort(name);
  if (port && mode != FileMode::Input) {
    files.errorCode = OpenPrinter(*f, port);
  } else {
    f->path = ResolveHostPath(name);
    files.errorCode = f->path.empty() ? failure::kBadFileName : OpenHostFile(*f);
  }
  if (files.errorCode == 0) files.slots[number] = std::move(f);
  return files.errorCode;
}

int OpenChecked(DosFiles& files, std::string_view name, int number, int mode) {
  FileMode fileMode = mode == 0 ? FileMode::Input : mode > 0 ? FileMode::Output : FileMode::Append;
  if (OpenFile(files, name, number, fileMode) != 0) return files.errorCode;
  if (fileMode != FileMode::Input && UpperAscii(std::string(name.substr(0, 3))) == "LPT") {
    int err = WriteLine(files, number, " ");
    if (err == 0 && std::fflush(files.slots[number]->stream) != 0) err = failure::kDeviceFault;
    if (err != 0) {
      CloseFile(files, number);
      return files.errorCode = err;
    }
  }
  return files.errorCode;
}

void OpenRequired(DosFiles& files, std::string_view name, int number, FileMode mode) {
  if (int err = OpenFile(files, name, number, mode); err != 0) Fatal(err);
}

bool IsOpen(const DosFiles& files, int number) {
  return number >= 1 && number <= kMaxFileNumber && files.slots[number] != nullptr;
}

int OpenReplacement(DosFiles& files, std::string_view name, int number, FileMode mode) {
  const std::string path = ResolveHostPath(name);
  if (PrinterPort(name) || path.empty() || !Replaceable(path))
    return mode == FileMode::Output ? OpenChecked(files, name, number, 1)
                                    : OpenFile(files, name, number, mode);
  files.errorCode = 0;
  if (Slot(files, number)) return files.errorCode = failure::kFileAlreadyOpen;
  auto f = std::make_unique<DosFile>();
  f->mode = mode;
  f->name = std::string(name);
  f->finalPath = ReplacedPath(path);
  files.errorCode = OpenBeside(*f);
  if (files.errorCode != 0) return files.errorCode;
  NotePending(number, f->path);
  files.slots[number] = std::move(f);
  return 0;
}

void RemovePendingReplacements() {
  for (char* path : pendingReplacements)
    if (path[0] != '\0') ::unlink(path);
}

namespace {

// The signals that end the program; SIGABRT is how an uncaught exception ends it.
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
std::atomic<void (*)()> beforeRemoving{nullptr};

// Dies of the same signal once the replacements are gone, so that the parent sees how the
// program ended.
extern "C" void RemoveAndDie(int sig) {
  if (void (*first)() = beforeRemoving.load()) first();
  RemovePendingReplacements();
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

}  // namespace

// The handler runs once: the other signals that end the program wait behind it.
void RemoveReplacementsOnSignal(void (*first)()) {
  beforeRemoving = first;
  struct sigaction action {};
  action.sa_handler = RemoveAndDie;
  sigemptyset(&action.sa_mask);
  for (int sig : kFatalSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kFatalSignals) ::sigaction(sig, &action, nullptr);
}

int FlushFile(DosFiles& files, int number) {
  if (!IsOpen(files, number)) return 0;
  DosFile& f = *files.slots[number];
  errno = 0;
  if (std::fflush(f.stream) != 0) CheckWrite(f, 0, 1);
  return f.writeError;
}

int CloseFile(DosFiles& files, int number) {
  return Finish(files, number, false);
}

int CommitFile(DosFiles& files, int number) {
  return Finish(files, number, true);
}

void CloseFiles(DosFiles& files, int first, int last) {
  for (int n = first; n <= last; ++n) CloseFile(files, n);
}

void RewindFile(DosFiles& files, int number) {
  std::rewind(Required(files, number).stream);
}

bool AtEndOfFile(DosFiles& files, int number) {
  return PeekChar(InputFile(files, number)) == EOF;
}

std::string LineInput(DosFiles& files, int number) {
  DosFile& f = InputFile(files, number);
  if (PeekChar(f) == EOF) Fatal(failure::kInputPastEnd);
  std::string line;
  for (int ch = NextChar(f); ch != EOF && ch != '\n'; ch = NextChar(f)) {
    if (ch == '\r') {
      if (PeekChar(f) == '\n') NextChar(f);
      break;
    }
    line += static_cast<char>(ch);
  }
  return line;
}

std::string InputString(DosFiles& files, int number) {
  DosFile& f = InputFile(files, number);
  for (int ch = PeekChar(f); ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; ch = PeekChar(f))
    NextChar(f);
  if (PeekChar(f) == EOF) Fatal(failure::kInputPastEnd);
  std::string item;
  if (PeekChar(f) == '"') {
    NextChar(f);
    for (int ch = NextChar(f); ch != EOF && ch != '"'; ch = NextChar(f))
      item += static_cast<char>(ch);
  } else {
    for (int ch = PeekChar(f); ch != EOF && ch != ',' && ch != '\r' && ch != '\n'; ch = PeekChar(f))
      item += static_cast<char>(NextChar(f));
    item.erase(item.find_last_not_of(" \t") + 1);
  }
  SkipDelimiter(f);
  return item;
}

double InputNumber(DosFiles& files, int number) {
  double value = 0;
  if (!ParseNumber(InputString(files, number), value)) Fatal(failure::kTypeMismatch);
  return value;
}

int16_t InputInt16(DosFiles& files, int number) {
  double value = std::nearbyint(InputNumber(files, number));
  if (value < -32768 || value > 32767) Fatal(failure::kOverflow);
  return static_cast<int16_t>(value);
}

int32_t InputInt32(DosFiles& files, int number) {
  double value = std::nearbyint(InputNumber(files, number));
  if (value < -2147483648.0 || value > 2147483647.0) Fatal(failure::kOverflow);
  return static_cast<int32_t>(value);
}

int WriteText(DosFiles& files, int number, std::string_view text) {
  DosFile& f = Required(files, number);
  if (f.mode == FileMode::Input) Fatal(failure::kBadFileMode);
  errno = 0;
  return files.errorCode =
             CheckWrite(f, std::fwrite(text.data(), 1, text.size(), f.stream), text.size());
}

int WriteLine(DosFiles& files, int number, std::string_view text) {
  if (int err = WriteText(files, number, text); err != 0) return err;
  return WriteText(files, number, "\r\n");
}

size_t ReadBytesAt(DosFiles& files, int number, int64_t position, void* buffer, size_t count) {
  DosFile& f = Required(files, number);
  std::memset(buffer, 0, count);
  if (position < 0 || ::fseeko(f.stream, position, SEEK_SET) != 0) return 0;
  return std::fread(buffer, 1, count, f.stream);
}

int WriteBytesAt(DosFiles& files, int number, int64_t position, const void* buffer, size_t count) {
  DosFile& f = Required(files, number);
  errno = 0;
  if (::fseeko(f.stream, position, SEEK_SET) != 0) return CheckWrite(f, 0, count);
  return files.errorCode = CheckWrite(f, std::fwrite(buffer, 1, count, f.stream), count);
}

int64_t FileLength(DosFiles& files, int number) {
  DosFile& f = Required(files, number);
  std::fflush(f.stream);
  struct stat st;
  return ::fstat(::fileno(f.stream), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

int FindFile(DosFiles& files, std::string& pattern) {
  DirectorySearch& s = files.search;
  if (!pattern.empty()) {
    size_t cut = pattern.find_last_of("\\/:");
    std::string dir = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
    std::string namePattern =
        Cp437ToUtf8(cut == std::string::npos ? pattern : pattern.substr(cut + 1));
    std::string hostDir = ResolveHostPath(dir);
    s = DirectorySearch{};
    DIR* d = ::opendir(hostDir.empty() ? "." : hostDir.c_str());
    if (!d) {
      pattern.clear();
      return files.errorCode = 3;
    }
    while (dirent* e = ::readdir(d)) {
      struct stat st;
      std::string full =
          (hostDir.empty() ? "" : hostDir + (hostDir.ends_with('/') ? "" : "/")) + e->d_name;
      if (MatchesPattern(e->d_name, namePattern) && ::stat(full.c_str(), &st) == 0 &&
          S_ISREG(st.st_mode))
        s.names.push_back(Cp437(e->d_name));
    }
    ::closedir(d);
    std::sort(s.names.begin(), s.names.end(), [](const std::string& a, const std::string& b) {
      return UpperAscii(a) < UpperAscii(b);
    });
    if (s.names.empty()) {
      pattern.clear();
      return files.errorCode = 2;
    }
  }
  if (s.next >= s.names.size()) {
    pattern.clear();
    return files.errorCode = 18;
  }
  pattern = s.names[s.next++];
  return files.errorCode = 0;
}

}  // namespace tbx
