// The UTC offset of a local wall-clock time around daylight-saving changes, and the system's own
// zone rule read the same way (on Linux with a zone set through TZ).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "clock_source.h"
#include "match_clock.h"
#include "time_zone_test.h"
#include "zone_clock.h"

namespace velmarch::test {
namespace {

// One row of the offset table: a wall-clock time, the offset to favour when the zone rule does not
// settle it, and the offset expected. Offsets are local time minus UTC, in ticks.
struct LocalCase {
  const char* what;
  LocalTicks local;
  LocalTicks preferred;
  LocalTicks offset;
};

// Names each row by what it shows in test output.
void PrintTo(const LocalCase& c, std::ostream* out) { *out << c.what; }

class OffsetAtLocal : public ::testing::TestWithParam<LocalCase> {};

TEST_P(OffsetAtLocal, FollowsTheZoneAndPrefersTheGivenOffsetWhereBothFit) {
  const LocalCase& c = GetParam();
  const ClockSource clock([] { return ClockReading{}; }, BerlinOffset2026);
  EXPECT_EQ(clock.OffsetAtLocal(c.local, c.preferred), c.offset);
}

// An offset fits when the rule, asked at local minus that offset, gives the same offset back. At
// 02:30 on 29 March neither fits: less one hour is 01:30 UTC, already summer; less two is 00:30
// UTC, still winter. At 02:00 on 25 October both fit. The preference decides in either case. The
// other rows prefer the wrong offset, so returning the preference unchecked fails them.
INSTANTIATE_TEST_SUITE_P(
    Berlin2026, OffsetAtLocal,
    ::testing::Values(
        LocalCase{"winter", At(2026, 1, 10, 15, 0, 0), 2 * kHour, kHour},
        LocalCase{"summer", At(2026, 7, 10, 15, 0, 0), kHour, 2 * kHour},
        LocalCase{"last winter minute before spring", At(2026, 3, 29, 1, 59, 59, 999), 2 * kHour, kHour},
        LocalCase{"first summer minute after spring", At(2026, 3, 29, 3, 0, 0), kHour, 2 * kHour},
        LocalCase{"skipped in spring, winter preferred", At(2026, 3, 29, 2, 30, 0), kHour, kHour},
        LocalCase{"skipped in spring, summer preferred", At(2026, 3, 29, 2, 30, 0), 2 * kHour, 2 * kHour},
        LocalCase{"repeated in autumn, summer preferred", At(2026, 10, 25, 2, 59, 1, 700), 2 * kHour, 2 * kHour},
        LocalCase{"repeated in autumn, winter preferred", At(2026, 10, 25, 2, 0, 0), kHour, kHour},
        LocalCase{"after the repeated hour", At(2026, 10, 25, 3, 0, 0), 2 * kHour, kHour}));

TEST(BareWallClock, ReadsAsTheWallClockWithNoZone) {
  const ClockSource clock([] { return At(2026, 5, 16, 15, 0, 0); });
  const ClockReading reading = clock.Read();
  EXPECT_EQ(reading.local, At(2026, 5, 16, 15, 0, 0));
  EXPECT_EQ(reading.utcOffset, 0);
  EXPECT_EQ(reading.monotonic, reading.local);
  // Berlin skips this time, but without a zone rule it is a time like any other and gets offset 0.
  EXPECT_EQ(clock.OffsetAtLocal(At(2026, 3, 29, 2, 30, 0), 0), 0);
}

TEST(SystemClock, ReadingsAgreeWithTheOffsetRule) {
  const ClockReading reading = ReadSystemClock();
  // The rule is asked in UTC, so the reading's own offset comes off its local time first.
  EXPECT_EQ(SystemUtcOffsetAt(reading.local - reading.utcOffset), reading.utcOffset);
  // Today's zones are whole minutes from UTC, at most 14 hours.
  EXPECT_EQ(reading.utcOffset % (60 * kTicksPerSecond), 0);
  EXPECT_LE(std::llabs(reading.utcOffset), 14 * kHour);
}

#ifndef _WIN32

// Puts Central European time, spelt out so that no zone database is needed, for one test.
class CentralEuropeanZone : public TimeZoneTest {
 protected:
  void SetUp() override {
    TimeZoneTest::SetUp();
    // The sign in a POSIX TZ string counts westward, so CET-1 is one hour ahead of UTC. Both
    // changes fall at 01:00 UTC: March's at the default 02:00 winter time, October's at 03:00
    // summer time.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
};

TEST_F(CentralEuropeanZone, SystemRuleChangesAtBothChanges) {
  for (const LocalTicks change : {At(2026, 3, 29, 1, 0, 0), At(2026, 10, 25, 1, 0, 0)}) {
    for (const LocalTicks utc : {change - kTicksPerMillisecond, change, change + kHour}) {
      EXPECT_EQ(SystemUtcOffsetAt(utc), BerlinOffset2026(utc)) << utc;
    }
  }
}

TEST_F(CentralEuropeanZone, FaceRunsOnThroughBothChangesOnTheSystemRule) {
  for (const LocalTicks kickOff : {At(2026, 3, 29, 0, 59, 1), At(2026, 10, 25, 0, 59, 1, 700)}) {
    ZoneClock clock(SystemUtcOffsetAt);
    clock.SetUtc(kickOff);
    const ClockSource source = clock.Source();
    const ClockReading start = source.Read();
    // The 600 tenths make one minute; the change comes 59 s after the spring kick-off and 58.3 s
    // after the autumn one.
    for (int tenth = 0; tenth <= 600; ++tenth) {
      const LocalTicks elapsed = tenth * 100 * kTicksPerMillisecond;
      // Readings are put into the kick-off's offset first; raw local times would make the face
      // jump an hour at the change.
      ASSERT_EQ(ClockText(1, start.local, InOffset(source.Read(), start.utcOffset)), ClockText(1, 0, elapsed))
          << "kick-off " << kickOff << ", " << tenth << " tenths";
      clock.Advance(100 * kTicksPerMillisecond);
    }
  }
}

TEST_F(CentralEuropeanZone, ReadingIsTheUtcTimeInTheZone) {
  const auto before = std::chrono::system_clock::now();
  const ClockReading reading = ReadSystemClock();
  const auto after = std::chrono::system_clock::now();
  constexpr LocalTicks kUnixEpoch = 116'444'736'000'000'000;
  const auto ticks = [](auto at) {
    return kUnixEpoch + std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() *
                            kTicksPerMillisecond;
  };
  EXPECT_EQ(reading.utcOffset, SystemUtcOffsetAt(ticks(before)));
  // The reading may lag the first clock by a millisecond, but must not pass the second.
  EXPECT_GE(reading.local - reading.utcOffset, ticks(before) - kTicksPerMillisecond);
  EXPECT_LE(reading.local - reading.utcOffset, ticks(after));
}

#endif

}  // namespace
}  // namespace velmarch::test
