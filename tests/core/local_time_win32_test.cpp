// Windows converts local time with SystemTimeToFileTime and FileTimeToSystemTime; these tests hold
// those conversions to the calendar arithmetic that serves every other platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "civil_calendar.h"
#include "local_instant.h"
#include "local_time.h"

namespace velmarch {
namespace {

using test::At;

TEST(LocalTimeOnWindows, SplitsLikeTheCalendarAcrossTheWholeRange) {
  // An odd number of milliseconds, coprime to the day, visits ever other times of day and weekdays.
  const LocalTicks last = At(kLastYear, 12, 31, 23, 59, 59, 999);
  constexpr LocalTicks step = 3'000'000'017LL * kTicksPerMillisecond + 1'234;
  int checked = 0;
  for (LocalTicks ticks = 0; ticks <= last; ticks += step) {
    const auto fields = SplitLocalTicks(ticks);
    ASSERT_EQ(fields, civil::SplitTicks(ticks)) << ticks;
    ASSERT_EQ(ComposeLocalTicks(*fields), civil::ComposeTicks(*fields)) << ticks;
    ++checked;
  }
  EXPECT_GT(checked, 250'000);
}

TEST(LocalTimeOnWindows, RefusesTheSameInstantsOutsideTheRange) {
  const LocalTicks last = At(kLastYear, 12, 31, 23, 59, 59, 999);
  for (const LocalTicks ticks : {LocalTicks{-1}, last + kTicksPerMillisecond, std::numeric_limits<LocalTicks>::max(),
                                 std::numeric_limits<LocalTicks>::min()}) {
    SCOPED_TRACE(ticks);
    EXPECT_FALSE(SplitLocalTicks(ticks));
    EXPECT_FALSE(civil::SplitTicks(ticks));
  }
}

TEST(LocalTimeOnWindows, ComposesAndRefusesTheSameFields) {
  // Every month and day number around the valid ones, in leap and common years and at both ends.
  int checked = 0;
  for (const int year : {1600, 1601, 1900, 1999, 2000, 2024, 2026, 2100, 30827, 30828}) {
    for (int month = 0; month <= 13; ++month) {
      for (int day = 0; day <= 32; ++day) {
        for (const auto& [hour, minute, second, millisecond] :
             {std::array{0, 0, 0, 0}, std::array{23, 59, 59, 999}, std::array{24, 0, 0, 0}, std::array{12, 60, 0, 0},
              std::array{12, 0, 60, 0}, std::array{12, 0, 0, 1000}}) {
          const CalendarFields fields = test::Fields(year, month, day, hour, minute, second, millisecond);
          ASSERT_EQ(ComposeLocalTicks(fields), civil::ComposeTicks(fields))
              << year << '-' << month << '-' << day << ' ' << hour << ':' << minute << ':' << second << '.'
              << millisecond;
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 10 * 14 * 33 * 6);
}

}  // namespace
}  // namespace velmarch
