#include "machine/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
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
#include <set>

#include "machine/cp437.h"
#include "machine/dos_path.h"
#include "machine/fatal.h"

namespace tbx {
namespace {

constexpr int kEndOfText = 0x1A;  // DOS text files may end with Ctrl+Z
constexpr size_t kOutputBuffer = 1 << 16;
constexpr std::string_view kReplacementPrefix = ".tbx-";
constexpr size_t kUniquePart = 6;  // the "XXXXXX" of a replacement's name

bool (*fileStepHook)(FileStep) = nullptr;

bool StepFails(FileStep step) {
  if (!fileStepHook || !fileStepHook(step)) return false;
  errno = EIO;
  return true;
}

DosFile* Slot(DosFiles& files, int number) {
  if (number < 1 || number > kMaxFileNumber) Fatal(failure::kBadFileNumber);
  return files.slots[number].get();
}

DosFile& Required(DosFiles& files, int number) {
  DosFile* f = Slot(files, number);
  if (!f) Fatal(failure::kBadFileNumber);
  f->readEnd = -1;  // whatever the caller does may move the stream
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

// fwrite, unless the step hook fails it.
size_t PutBytes(DosFile& f, const void* bytes, size_t count) {
  return StepFails(FileStep::Write) ? 0 : std::fwrite(bytes, 1, count, f.stream);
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

// The signals that end the program; SIGABRT is how an uncaught exception ends it.
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};

void NotePending(int number, const std::string& path) {
  const size_t length = std::min(path.size(), size_t{PATH_MAX - 1});
  std::memcpy(pendingReplacements[number], path.data(), length);
  pendingReplacements[number][length] = '\0';
}

// The process a replacement's name says wrote it (".tbx-<pid>-XXXXXX"); 0 for another name.
pid_t WriterOf(std::string_view name) {
  if (!name.starts_with(kReplacementPrefix)) return 0;
  name.remove_prefix(kReplacementPrefix.size());
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  const std::string_view rest(end, static_cast<size_t>(name.data() + name.size() - end));
  if (ec != std::errc() || pid <= 0 || rest.size() != 1 + kUniquePart || rest[0] != '-') return 0;
  return pid;
}

// Removes from a folder ("" for the working one) the replacements of processes that have
// ended without putting them in place or removing them: runs that were killed.
void RemoveLeftovers(const std::string& folder) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const pid_t pid = WriterOf(e->d_name);
    if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat st;
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

// Creates the replacement of f.finalPath, empty, under a name of its own in the same folder,
// so that renaming it into place never crosses a file system.
int OpenBeside(DosFile& f) {
  // A file that may not be written to is not replaced either, as it would not be truncated.
  if (::access(f.finalPath.c_str(), W_OK) != 0 && errno != ENOENT) return FailureFromErrno(errno);
  const size_t slash = f.finalPath.rfind('/');
  const std::string folder = f.finalPath.substr(0, slash == std::string::npos ? 0 : slash + 1);
  RemoveLeftovers(folder);
  f.path = folder + std::string(kReplacementPrefix) + std::to_string(::getpid()) + "-" +
           std::string(kUniquePart, 'X');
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

// Removes a replacement closed, or what its name holds once it has been put in place.
void Discard(int number, const DosFile& f) {
  if (f.finalPath.empty()) return;
  ::unlink(f.path.c_str());
  pendingReplacements[number][0] = '\0';
}

// fsync, unless the step hook fails it; a file system that cannot sync counts as synced.
bool SyncFails(int fd) {
  return StepFails(FileStep::Sync) || (::fsync(fd) != 0 && errno != EINVAL);
}

// Writes out what is buffered for a replacement and syncs it to its disc; a failure is kept as
// its first.
void SyncReplacement(DosFile& f) {
  errno = 0;
  if (std::fflush(f.stream) != 0) CheckWrite(f, 0, 1);
  if (f.writeError == 0 && SyncFails(::fileno(f.stream))) f.writeError = FailureFromErrno(errno);
}

struct ClosedFile {
  int number;
  std::unique_ptr<DosFile> file;
};

// How a replacement took its file's place, so that it can be taken back.
enum class Placement { Swapped, Added, Overwritten };

struct PlacedFile {
  int number;
  const DosFile* file;
  Placement how;
};

// 0, or the errno of a rename that failed.
int Rename(const std::string& from, const std::string& to, unsigned flags) {
  if (StepFails(FileStep::Rename)) return errno;
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0 ? 0 : errno;
}

// Puts a replacement in its file's place by swapping their names, so that the file replaced
// lies under the replacement's name until the whole set is in place. A file new to its folder
// is renamed into it, and so is a replacement on a file system that cannot swap. 0 or errno.
int Place(const DosFile& f, Placement& how) {
  struct stat st;
  how = ::lstat(f.finalPath.c_str(), &st) == 0 ? Placement::Swapped : Placement::Added;
  const int err = Rename(f.path, f.finalPath, how == Placement::Swapped ? RENAME_EXCHANGE : 0);
  if (how != Placement::Swapped || (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP))
    return err;
  how = Placement::Overwritten;
  return Rename(f.path, f.finalPath, 0);
}

void TakeBack(const PlacedFile& placed) {
  const DosFile& f = *placed.file;
  if (placed.how == Placement::Swapped) Rename(f.path, f.finalPath, RENAME_EXCHANGE);
  if (placed.how == Placement::Added) Rename(f.finalPath, f.path, 0);
}

// Syncs the folders of the files placed, so that their new names last; 0 or errno.
int SyncFolders(const std::vector<PlacedFile>& placed) {
  std::set<std::string> folders;
  for (const PlacedFile& p : placed) {
    const size_t slash = p.file->finalPath.rfind('/');
    folders.insert(slash == std::string::npos ? "." : p.file->finalPath.substr(0, slash + 1));
  }
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;  // a folder that cannot be read cannot be synced either
    const bool failed = SyncFails(fd);
    const int err = errno;
    ::close(fd);
    if (failed) return err;
  }
  return 0;
}

// Puts every replacement closed in its place, in order; when one cannot be, or the folders
// cannot be synced, those placed are taken back in the reverse order.
CommitOutcome PlaceAll(const std::vector<ClosedFile>& closed) {
  std::vector<PlacedFile> placed;
  CommitOutcome outcome;
  for (const ClosedFile& c : closed) {
    if (c.file->finalPath.empty()) continue;
    Placement how = Placement::Added;
    if (const int err = Place(*c.file, how); err != 0) {
      outcome = {FailureFromErrno(err), c.number};
      break;
    }
    placed.push_back({c.number, c.file.get(), how});
  }
  if (outcome.error == 0 && !placed.empty())
    if (const int err = SyncFolders(placed); err != 0)
      outcome = {FailureFromErrno(err), placed.back().number};
  if (outcome.error != 0)
    for (auto p = placed.rbegin(); p != placed.rend(); ++p) TakeBack(*p);
  return outcome;
}

// The signals that end the program, but for SIGABRT (an uncaught exception, which cannot wait).
constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};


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
  {
    const FatalSignalsHeld held;
    files.errorCode = OpenBeside(*f);
    if (files.errorCode != 0) return files.errorCode;
    NotePending(number, f->path);
  }
  files.slots[number] = std::move(f);
  return 0;
}

FatalSignalsHeld::FatalSignalsHeld() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kHeldSignals) sigaddset(&set, sig);
  ::pthread_sigmask(SIG_BLOCK, &set, &before_);
}

FatalSignalsHeld::~FatalSignalsHeld() {
  ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

void RemovePendingReplacements() {
  for (char* path : pendingReplacements)
    if (path[0] != '\0') ::unlink(path);
}

namespace {

std::atomic<void (*)()> beforeRemoving{nullptr};

// Dies of the same signal once the replacements are gone, so that the parent sees how the
// program ended.
extern "C" void RemoveAndDie(int sig) {
  if (void (*first)() = beforeRemoving.load()) first();
  RemovePendingReplacements();
  EndBySignal(sig);
}

}  // namespace

void EndBySignal(int sig) {
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

// The handler runs once: the other signals that end the program wait behind it.
void RemoveReplacementsOnSignal(void (*first)()) {
  beforeRemoving = first;
  struct sigaction action {};
  action.sa_handler = RemoveAndDie;
  sigemptyset(&action.sa_mask);
  for (int sig : kFatalSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kFatalSignals) ::sigaction(sig, &action, nullptr);
}

void WriteInPlace(DosFiles& files, int number) {
  if (!IsOpen(files, number) || files.slots[number]->finalPath.empty()) return;
  DosFile& f = *files.slots[number];
  ::unlink(f.path.c_str());  // before its record goes, so that a signal cannot leave it
  pendingReplacements[number][0] = '\0';
  f.path = std::move(f.finalPath);
  f.finalPath.clear();
}

int FileDescriptor(DosFiles& files, int number) {
  DosFile& f = Required(files, number);
  errno = 0;
  if (std::fflush(f.stream) != 0) CheckWrite(f, 0, 1);
  return ::fileno(f.stream);
}

void NoteWriteFailure(DosFiles& files, int number, int failureNumber) {
  if (IsOpen(files, number) && files.slots[number]->writeError == 0)
    files.slots[number]->writeError = failureNumber;
}

int FlushFile(DosFiles& files, int number) {
  if (!IsOpen(files, number)) return 0;
  DosFile& f = *files.slots[number];
  errno = 0;
  if (std::fflush(f.stream) != 0) CheckWrite(f, 0, 1);
  return f.writeError;
}

int CloseFile(DosFiles& files, int number) {
  if (!IsOpen(files, number)) return 0;
  const std::unique_ptr<DosFile> f = std::move(files.slots[number]);
  const int err = CloseStream(*f);
  Discard(number, *f);
  return err;
}

int CommitFile(DosFiles& files, int number) {
  return CommitFiles(files, {number}).error;
}

CommitOutcome CommitFiles(DosFiles& files, const std::vector<int>& numbers) {
  CommitOutcome outcome;
  std::vector<ClosedFile> closed;
  for (int n : numbers) {
    if (!IsOpen(files, n)) continue;
    ClosedFile c{n, std::move(files.slots[n])};
    if (outcome.error == 0 && !c.file->finalPath.empty()) SyncReplacement(*c.file);
    const int err = CloseStream(*c.file);
    if (outcome.error == 0 && err != 0) outcome = {err, n};
    closed.push_back(std::move(c));
  }
  const FatalSignalsHeld held;
  if (outcome.error == 0) outcome = PlaceAll(closed);
  for (const ClosedFile& c : closed) Discard(c.number, *c.file);
  return outcome;
}

void SetFileStepHook(bool (*hook)(FileStep)) {
  fileStepHook = hook;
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
  return files.errorCode = CheckWrite(f, PutBytes(f, text.data(), text.size()), text.size());
}

int WriteLine(DosFiles& files, int number, std::string_view text) {
  if (int err = WriteText(files, number, text); err != 0) return err;
  return WriteText(files, number, "\r\n");
}

size_t ReadBytesAt(DosFiles& files, int number, int64_t position, void* buffer, size_t count) {
  const DosFile* slot = Slot(files, number);
  const int64_t readEnd = slot ? slot->readEnd : -1;
  DosFile& f = Required(files, number);
  std::memset(buffer, 0, count);
  if (position < 0 || (position != readEnd && ::fseeko(f.stream, position, SEEK_SET) != 0))
    return 0;
  const size_t got = std::fread(buffer, 1, count, f.stream);
  if (got == count) f.readEnd = position + static_cast<int64_t>(count);  // short: at its end
  return got;
}

int WriteBytesAt(DosFiles& files, int number, int64_t position, const void* buffer, size_t count) {
  DosFile& f = Required(files, number);
  errno = 0;
  if (::fseeko(f.stream, position, SEEK_SET) != 0) return CheckWrite(f, 0, count);
  return files.errorCode = CheckWrite(f, PutBytes(f, buffer, count), count);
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
