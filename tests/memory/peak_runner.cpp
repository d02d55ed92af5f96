// peak_runner FOLDER PROGRAM [ARGUMENT...]: runs the program in the folder, its standard output
// thrown away, and writes on its own how it ended: its exit status (-1 when it could not run or
// was killed), the processor seconds it took (in the program and in the system for it) and the
// most memory it held, in kilobytes (ru_maxrss). The program's peak counts from the memory of
// the process that forks it, so that process is this small one and not the test or the
// benchmark that asks, which may hold a large table.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_runner FOLDER PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || chdir(argv[1]) != 0) _exit(127);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int raw = 0;
  rusage used{};
  pid_t waited = child;
  while (child > 0 && (waited = wait4(child, &raw, 0, &used)) < 0 && errno == EINTR) {
  }
  const bool ran = child > 0 && waited == child;
  const int status = ran && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::printf("%d %.6f %ld\n", status, Seconds(used.ru_utime) + Seconds(used.ru_stime),
              used.ru_maxrss);
  return 0;
}
