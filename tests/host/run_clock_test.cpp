#include "host/run_clock.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace tbx {
namespace {

// SOURCE_DATE_EPOCH stands in for the clock only when it is a whole number of seconds.
TEST(RunClock, SourceDateEpochFixesTheTimeOfARun) {
  {
    const ScopedEnv fixed("SOURCE_DATE_EPOCH", "1718445600");
    EXPECT_EQ(RunClock(), 1718445600);
  }
  for (const char* unusable : {"1718445600x", " 1718445600", "-1718445600", "1.5e9", ""}) {
    const ScopedEnv given("SOURCE_DATE_EPOCH", unusable);
    EXPECT_NE(RunClock(), 1718445600) << '"' << unusable << '"';
  }
}

TEST(RunClock, TheDayOfATimeIsOnTheLocalCalendar) {
  {
    const ScopedEnv zone("TZ", "UTC-14");  // fourteen hours ahead of UTC
    tzset();
    EXPECT_EQ(LocalDay(1718445600), "2024-06-16");  // 10:00 UTC is midnight there
  }
  tzset();
}

}  // namespace
}  // namespace tbx
