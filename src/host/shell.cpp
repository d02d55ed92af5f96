#include "host/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "machine/cp437.h"
#include "machine/dos_files.h"

extern char** environ;

namespace tbx {
namespace {

// The interactive shell: COMSPEC as on DOS, else the user's login shell, else sh.
std::string InteractiveShell() {
  for (const char* name : {"COMSPEC", "SHELL"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "/bin/sh";
}

// "/C cmd" (either case, as the command processor reads it) runs cmd; any other text is a
// command too, and "" asks for the interactive shell. The program's text is CP437, the
// system's names UTF-8.
std::vector<std::string> ShellArguments(const std::string& tail) {
  std::string command = tail;
  if (command.size() >= 3 && command[0] == '/' && (command[1] == 'C' || command[1] == 'c') &&
      command[2] == ' ')
    command.erase(0, 3);
  if (command.find_first_not_of(' ') == std::string::npos) return {InteractiveShell()};
  return {"/bin/sh", "-c", Cp437ToUtf8(command)};
}

// With no terminal (a key script) the child reads nothing and its output goes nowhere, so
// it can neither wait for a person nor mix its text into the program's own output.
void DetachFromTerminal(posix_spawn_file_actions_t& actions) {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                     fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
}

// While the child runs, Ctrl+C and Ctrl+\ are its own (as system() does), and Ctrl+Z stops
// the program together with it, so the job can be continued as a whole.
struct ChildSignals {
  struct sigaction interrupt {
  }, quit{}, stop{};
  ChildSignals() {
    struct sigaction ignore {
    }, fallback{};
    ignore.sa_handler = SIG_IGN;
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGINT, &ignore, &interrupt);
    sigaction(SIGQUIT, &ignore, &quit);
    sigaction(SIGTSTP, &fallback, &stop);
  }
  ~ChildSignals() {
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGQUIT, &quit, nullptr);
    sigaction(SIGTSTP, &stop, nullptr);
  }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;
};

void ShowBanner(std::string_view banner) {
  const std::string line = "\033[H\033[2J\033[1;37;44m" + Cp437ToUtf8(banner) + "\033[K\033[0m\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

int Spawn(const std::vector<std::string>& arguments, bool haveTerminal) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!haveTerminal) DetachFromTerminal(actions);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP, SIGWINCH, SIGCONT})
    sigaddset(&defaults, sig);
  for (int sig : kWriteSignals) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  int failed = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

int RunShell(Machine& machine, const std::string& commandTail) {
  return RunShell(machine, commandTail, "");
}

int RunShell(Machine& machine, const std::string& commandTail, std::string_view banner) {
  const bool haveTerminal = machine.backend && machine.backend->HasTerminal();
  if (machine.backend) machine.backend->Suspend();
  if (haveTerminal && !banner.empty()) ShowBanner(banner);
  int status;
  {
    ChildSignals whileChildRuns;
    status = Spawn(ShellArguments(commandTail), haveTerminal);
  }
  // Taking the terminal again paints the whole screen at the next wait for a key.
  if (machine.backend) machine.backend->Resume();
  return status;
}

}  // namespace tbx
