/*
 * Runs work in a separate process and reports its exit status, processor time and peak memory. A
 * forked function is measured directly by wait4. A program goes through a runner whose report
 * arrives as text on a pipe, and the runner's own exit status only decides whether that report
 * counts.
 */
#include "support/child_usage.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tbx {
namespace {

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

ChildUsage Waited(pid_t child) {
  ChildUsage usage;
  if (child < 0) return usage;
  int raw = 0;
  rusage used{};
  // A signal can interrupt the wait, so EINTR tries again; another error leaves status at -1.
  while (wait4(child, &raw, 0, &used) < 0)
    if (errno != EINTR) return usage;
  usage.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  usage.seconds = Seconds(used.ru_utime) + Seconds(used.ru_stime);
  usage.peakKilobytes = used.ru_maxrss;
  return usage;
}

}  // namespace

ChildUsage RunInChild(const std::function<int()>& work) {
  const pid_t child = fork();
  // _exit skips the exit handlers and stream flushing inherited from the parent, which would
  // otherwise run twice.
  if (child == 0) _exit(work());
  return Waited(child);
}

ChildUsage RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, const std::string& epoch) {
  std::vector<std::string> words{TBX_PEAK_RUNNER, folder, program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must not change from here until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  // An inherited SOURCE_DATE_EPOCH is dropped, so an empty epoch means the program sees none.
  for (char** v = environ; *v != nullptr; ++v)
    if (std::string_view(*v).rfind("SOURCE_DATE_EPOCH=", 0) != 0) variables.emplace_back(*v);
  if (!epoch.empty()) variables.push_back("SOURCE_DATE_EPOCH=" + epoch);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  // The runner's report comes back through a pipe.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, report[1], STDOUT_FILENO);
  pid_t runner = -1;
  const int spawned = posix_spawn(&runner, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its write end, or the read loop below would never reach end of file.
  close(report[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) != 0;)
    if (n > 0)
      text.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  close(report[0]);
  ChildUsage usage;
  // The wait comes after the pipe is drained, so the runner cannot block on a full pipe.
  const bool ended = spawned == 0 && Waited(runner).status == 0;
  if (!ended || std::sscanf(text.c_str(), "%d %lf %ld", &usage.status, &usage.seconds,
                            &usage.peakKilobytes) != 3)
    return {};
  return usage;
}

}  // namespace tbx
