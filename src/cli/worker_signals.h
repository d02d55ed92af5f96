// The signals that end a run (SIGINT, SIGTERM, SIGHUP, SIGQUIT) while child processes share its
// work: held back while the children start, then passed on to each child still running, so
// that each removes what it was writing and ends; the parent ends as the signal would once
// every child has ended.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <array>
#include <optional>

#include "machine/dos_files.h"

namespace tbx {

class SignalsToWorkers {
 public:
  SignalsToWorkers();  // holds the signals back
  ~SignalsToWorkers() { End(); }
  SignalsToWorkers(const SignalsToWorkers&) = delete;
  SignalsToWorkers& operator=(const SignalsToWorkers&) = delete;

  // In a new child, at once: the signals act on it as they did on the parent.
  void InWorker() { held_.reset(); }
  // A child started, before Forward.
  void Started(pid_t pid);
  // From now on, a signal goes to every child started and not yet reaped.
  void Forward();
  // Waits for a child (one whose output has ended) and forgets it.
  void Reap(pid_t pid);
  // The signals act as before; returns the first that came, 0 when none did.
  int End();

 private:
  static constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  std::optional<FatalSignalsHeld> held_;
  std::array<struct sigaction, kSignals.size()> saved_{};
  bool forwarding_ = false;
};

}  // namespace tbx
