/*
 * Checks the conversion between calendar fields and ticks, which are 100 ns units counted from the
 * start of 1601, in both directions. Fixed anchors and leap years pin the scale first, then come
 * the inputs that must give an empty result, and long walks that split an instant and compose it
 * again. The last test holds the current local time against the C library's.
 */
#include "local_time.h"

#include <gtest/gtest.h>

#include <ctime>

#include "local_instant.h"

namespace velmarch {
namespace {

using test::At;

constexpr LocalTicks kDay = 86'400 * kTicksPerSecond;

TEST(LocalTime, ComposesKnownAnchors) {
  EXPECT_EQ(At(1601, 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(At(1970, 1, 1, 0, 0, 0), 116'444'736'000'000'000);
  EXPECT_EQ(At(1601, 1, 1, 23, 59, 59, 999), kDay - kTicksPerMillisecond);
  EXPECT_EQ(At(1601, 1, 2, 0, 0, 0), kDay);
  // Ten thousand days after the Unix epoch: 1997-05-19.
  EXPECT_EQ(At(1997, 5, 19, 0, 0, 0), 116'444'736'000'000'000 + 10'000 * kDay);
}

TEST(LocalTime, LeapYearsFollowTheCivilCalendar) {
  EXPECT_EQ(At(2000, 3, 1, 0, 0, 0) - At(2000, 2, 28, 0, 0, 0), 2 * kDay);
  EXPECT_EQ(At(2024, 3, 1, 0, 0, 0) - At(2024, 2, 29, 0, 0, 0), kDay);
  for (const int centuryYear : {1700, 1800, 1900, 2100}) {
    // Years divisible by 100 but not by 400 have no 29 February, so 1 March follows the 28th by
    // one day, where 2000 has two.
    SCOPED_TRACE(centuryYear);
    EXPECT_EQ(At(centuryYear, 3, 1, 0, 0, 0) - At(centuryYear, 2, 28, 0, 0, 0), kDay);
  }
}

TEST(LocalTime, RefusesFieldsThatNameNoInstant) {
  struct Case { const char* what; CalendarFields fields; };
  // The third value is the day of the week, left at 0 throughout. Composing does not check it: the
  // leap day below is accepted with 0, although it was a Tuesday.
  const Case cases[] = {
      {"29 February 1900", {1900, 2, 0, 29, 0, 0, 0, 0}},
      {"29 February 2100", {2100, 2, 0, 29, 0, 0, 0, 0}},
      {"month 13", {2026, 13, 0, 1, 0, 0, 0, 0}},
      {"day 0", {2026, 5, 0, 0, 0, 0, 0, 0}},
      {"hour 24", {2026, 5, 0, 16, 24, 0, 0, 0}},
      {"minute 60", {2026, 5, 0, 16, 0, 60, 0, 0}},
      {"second 60", {2026, 5, 0, 16, 0, 0, 60, 0}},
      {"millisecond 1000", {2026, 5, 0, 16, 0, 0, 0, 1000}},
      {"before 1601", {1600, 12, 0, 31, 23, 59, 59, 999}},
      {"after 30827", {30828, 1, 0, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_FALSE(ComposeLocalTicks(c.fields)) << c.what;
  CalendarFields leapDay{2000, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_TRUE(ComposeLocalTicks(leapDay));
}

TEST(LocalTime, SplitsIntoFieldsWithTheDayOfWeek) {
  // Days of the week count from Sunday as 0, so Saturday is 6.
  const CalendarFields expected{2026, 5, 6, 16, 15, 2, 7, 348};  // a Saturday
  EXPECT_EQ(SplitLocalTicks(At(2026, 5, 16, 15, 2, 7, 348)), expected);
  const CalendarFields lastMillisecond{2024, 2, 4, 29, 23, 59, 59, 999};  // a Thursday
  EXPECT_EQ(SplitLocalTicks(At(2024, 2, 29, 23, 59, 59, 999)), lastMillisecond);
  EXPECT_EQ(SplitLocalTicks(At(2024, 2, 29, 23, 59, 59, 999) + kTicksPerMillisecond)->day, 1);
  EXPECT_FALSE(SplitLocalTicks(-1));
  EXPECT_TRUE(SplitLocalTicks(At(30827, 12, 31, 23, 59, 59, 999)));
}

TEST(LocalTime, SplitDropsTicksBelowAMillisecond) {
  // 9,999 ticks is one short of a millisecond; the split cuts it off and does not round up to 5.
  EXPECT_EQ(SplitLocalTicks(At(2026, 5, 16, 1, 2, 3, 4) + 9'999)->milliseconds, 4);
}

TEST(LocalTime, RoundTripsAcrossTheWholeRange) {
  // A step of an odd number of milliseconds, coprime to the day, lands on ever other times of day.
  const LocalTicks last = At(30827, 12, 31, 23, 59, 59, 999);
  // The step is 81 days and 26 min 40.049 s, so the time of day shifts at every turn.
  constexpr LocalTicks step = 7'000'000'049LL * kTicksPerMillisecond;
  int checked = 0;
  for (LocalTicks ticks = 0; ticks <= last; ticks += step) {
    const auto fields = SplitLocalTicks(ticks);
    ASSERT_TRUE(fields) << ticks;
    ASSERT_EQ(ComposeLocalTicks(*fields), ticks);
    ++checked;
  }
  // Guards against a loop that ends early and so proves little; the full range takes about 131,000
  // steps.
  EXPECT_GT(checked, 100'000);
}

TEST(LocalTime, RoundTripsEveryDayOfFourCenturies) {
  const LocalTicks first = At(1900, 1, 1, 0, 0, 0);
  const LocalTicks last = At(2300, 1, 1, 0, 0, 0);
  // The extra millisecond adds up to under two and a half minutes over the 146,097 days, so no day
  // is skipped.
  for (LocalTicks ticks = first; ticks < last; ticks += kDay + kTicksPerMillisecond) {
    const auto fields = SplitLocalTicks(ticks);
    ASSERT_TRUE(fields);
    ASSERT_EQ(ComposeLocalTicks(*fields), ticks);
  }
}

TEST(LocalTime, NowIsTheLocalWallClockOnAWholeMillisecond) {
  // The same clock as ReadLocalNow: std::time may lag it by a tick just after a second begins.
  std::timespec before{};
  std::timespec after{};
  std::timespec_get(&before, TIME_UTC);
  const LocalTicks now = ReadLocalNow();
  std::timespec_get(&after, TIME_UTC);
  EXPECT_EQ(now % kTicksPerMillisecond, 0);

  const auto fields = SplitLocalTicks(now);
  ASSERT_TRUE(fields);
  std::tm local{};
  bool matched = false;
  // The second may turn between the two outer readings, so each second from the first to the last
  // is tried. All fields must match the same one.
  for (std::time_t second = before.tv_sec; second <= after.tv_sec && !matched; ++second) {
    localtime_r(&second, &local);
    matched = fields->year == local.tm_year + 1900 && fields->month == local.tm_mon + 1 &&
              fields->day == local.tm_mday && fields->hour == local.tm_hour && fields->minute == local.tm_min &&
              fields->second == local.tm_sec && fields->dayOfWeek == local.tm_wday;
  }
  EXPECT_TRUE(matched);
}

}  // namespace
}  // namespace velmarch
