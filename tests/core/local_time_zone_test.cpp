// The local time follows a change of the system's time zone while the program runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "local_time.h"
#include "time_zone_test.h"

#ifndef _WIN32

namespace velmarch {
namespace {

constexpr LocalTicks kUnixEpoch = 116'444'736'000'000'000;

// How far the local wall clock is ahead of UTC at this moment, in ticks.
LocalTicks LocalOffset() {
  const LocalTicks local = ReadLocalNow();
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto utc = kUnixEpoch + std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() *
                                    kTicksPerMillisecond;
  return local - utc;
}

// Sets TZ for the rest of a test and puts the old value back afterwards.
using ZoneChange = test::TimeZoneTest;

// Regression: the C library reads the zone once, so a zone changed while the program ran (by the
// operator, or by travelling with a laptop) never reached the clock.
TEST_F(ZoneChange, IsSeenByTheLocalTimeWithinAboutASecond) {
  constexpr LocalTicks kFiveHours = 5LL * 3600 * kTicksPerSecond;
  constexpr LocalTicks kSlack = 60 * kTicksPerSecond;
  setenv("TZ", "UTC0", 1);
  tzset();
  ASSERT_LT(std::llabs(LocalOffset()), kSlack);
  // A zone five hours ahead, spelt out so that no zone database is needed.
  setenv("TZ", "<+05>-5", 1);
  bool followed = false;
  for (int attempt = 0; attempt < 50 && !followed; ++attempt) {
    followed = std::llabs(LocalOffset() - kFiveHours) < kSlack;
    if (!followed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(followed);
}

}  // namespace
}  // namespace velmarch

#else

TEST(ZoneChange, IsSeenByTheLocalTimeWithinAboutASecond) {
  GTEST_SKIP() << "Windows takes its time zone from the system settings, which a test cannot change; TZ is ignored";
}

#endif
