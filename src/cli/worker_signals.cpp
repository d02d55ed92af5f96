#include "cli/worker_signals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

namespace tbx {
namespace {

// What the handler reads. The list changes only while the signals are held back.
std::vector<pid_t> workers;
volatile std::sig_atomic_t firstSignal = 0;

extern "C" void PassOn(int sig) {
  if (firstSignal == 0) firstSignal = sig;
  const int saved = errno;
  for (pid_t pid : workers)
    if (pid > 0) ::kill(pid, sig);
  errno = saved;
}

}  // namespace

SignalsToWorkers::SignalsToWorkers() {
  held_.emplace();
  workers.clear();
  firstSignal = 0;
}

void SignalsToWorkers::Started(pid_t pid) {
  workers.push_back(pid);
}

// Reads and waits go on after the handler: a signal passed on never cuts a child's report
// short.
void SignalsToWorkers::Forward() {
  struct sigaction action {};
  action.sa_handler = PassOn;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (size_t k = 0; k < kSignals.size(); ++k) ::sigaction(kSignals[k], &action, &saved_[k]);
  forwarding_ = true;
  held_.reset();
}

// Held back, so that no signal goes to the number once it is free for another process: a child
// whose output has ended is ending, and the wait is short.
void SignalsToWorkers::Reap(pid_t pid) {
  const FatalSignalsHeld held;
  ::waitpid(pid, nullptr, 0);
  std::replace(workers.begin(), workers.end(), pid, pid_t{0});
}

int SignalsToWorkers::End() {
  {
    const FatalSignalsHeld held;
    if (forwarding_)
      for (size_t k = 0; k < kSignals.size(); ++k) ::sigaction(kSignals[k], &saved_[k], nullptr);
    forwarding_ = false;
    workers.clear();
  }
  held_.reset();  // when Forward never came
  return firstSignal;
}

}  // namespace tbx
