/*
 * Takes a run's time from the environment or the system clock, and writes a time as a local
 * calendar day.
 */
#include "host/run_clock.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace tbx {

std::time_t RunClock() {
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  if (fixed && *fixed) {
    long long seconds = 0;
    const char* end = fixed + std::strlen(fixed);
    const auto [stop, ec] = std::from_chars(fixed, end, seconds);
    // Text such as "12x" or "-5", or a number too large for long long, falls through to the system
    // clock.
    if (ec == std::errc() && stop == end && seconds >= 0) return static_cast<std::time_t>(seconds);
  }
  return std::time(nullptr);
}

std::string LocalDay(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[16];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d", &local));
}

}  // namespace tbx
