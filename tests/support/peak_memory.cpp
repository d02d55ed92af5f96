#include "support/peak_memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define TBX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TBX_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef TBX_ADDRESS_SANITIZER
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif

namespace tbx {
namespace {

#ifdef TBX_ADDRESS_SANITIZER

int64_t heapInUse = 0;  // since the work began: what it freed of older memory is taken off
int64_t heapPeak = 0;

void CountAllocation(const volatile void*, size_t size) {
  heapInUse += static_cast<int64_t>(size);
  heapPeak = std::max(heapPeak, heapInUse);
}

void CountRelease(const volatile void* block) {
  heapInUse -= static_cast<int64_t>(__sanitizer_get_allocated_size(block));
}

int64_t MeasuredPeak(const std::function<bool()>& work) {
  if (__sanitizer_install_malloc_and_free_hooks(CountAllocation, CountRelease) == 0) return -1;
  return work() ? heapPeak : -1;
}

#else

// A size line of /proc/self/status, in bytes; -1 without it.
int64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field + ":")) return std::stoll(line.substr(field.size() + 1)) * 1024;
  return -1;
}

// The peak brought down to the resident size first ("5" to clear_refs), so that the growth of
// the peak is the work's.
int64_t MeasuredPeak(const std::function<bool()>& work) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const int64_t before = StatusBytes("VmHWM");
  if (before < 0 || !work()) return -1;
  return StatusBytes("VmHWM") - before;
}

#endif

}  // namespace

int64_t PeakMemoryOf(const std::function<bool()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    const int64_t peak = MeasuredPeak(work);
    _exit(::write(pipe[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
  }
  ::close(pipe[1]);
  int64_t peak = -1;
  if (child < 0 || ::read(pipe[0], &peak, sizeof peak) != sizeof peak) peak = -1;
  ::close(pipe[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return peak;
}

}  // namespace tbx
