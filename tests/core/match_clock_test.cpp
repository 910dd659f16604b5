/*
 * Pins the text of the match clock face for fixed start and current instants, and the table of
 * periods behind it. One parameterised test runs over a table whose rows give a period, two
 * instants and the face expected of ClockText. Plain tests then cover spans of thousands of years,
 * the start and end minutes of both halves, and which period numbers count as running. No test
 * here reads the real clock or chooses a match format, so the expectations rest on halves of 0 to
 * 45 and 45 to 90 minutes.
 */
#include "match_clock.h"

#include <gtest/gtest.h>

#include <ostream>

#include "local_instant.h"

namespace velmarch {
namespace {

using test::At;
using test::OnMatchDay;

// Period 0 stands for no period; its rows expect --- whether the start lies before or after the
// current instant.
struct FaceCase {
  const char* what;
  Period period;
  LocalTicks start;
  LocalTicks now;
  const char* face;
};

// Names each row by what it shows in test output.
void PrintTo(const FaceCase& c, std::ostream* out) { *out << c.what; }

class ClockFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(ClockFace, ShowsTheMatchTime) {
  const FaceCase& c = GetParam();
  EXPECT_EQ(ClockText(c.period, c.start, c.now), c.face) << c.what;
}

const LocalTicks kKickOff = OnMatchDay(15, 0, 0);
const LocalTicks kSecondHalf = OnMatchDay(16, 0, 0);

// Half a tenth rounds down: 50 ms shows .0 and 51 ms shows .1. The overtime form begins 1 ms past
// the end, while 44:59.951 still rounds to a plain 45:00.0. Below minute zero the edges sit 1 ms
// further out: at 1 ms there is no sign, 2 and 51 ms show -00:00.0, and 52 ms shows -00:00.1. The
// second half counts from 45:00, so a start 10 minutes ahead reads 35:00.0. A day has 1440
// minutes, which leaves 1395 of overtime.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ClockFace,
    ::testing::Values(
        FaceCase{"no period, any instants", 0, kKickOff, OnMatchDay(15, 12, 34, 567), "---"},
        FaceCase{"no period, start ahead", 0, OnMatchDay(23, 0, 0), kKickOff, "---"},
        FaceCase{"at the start instant", 1, kKickOff, kKickOff, "00:00.0"},
        FaceCase{"50 ms: a half goes down", 1, kKickOff, OnMatchDay(15, 0, 0, 50), "00:00.0"},
        FaceCase{"51 ms", 1, kKickOff, OnMatchDay(15, 0, 0, 51), "00:00.1"},
        FaceCase{"running", 1, kKickOff, OnMatchDay(15, 12, 34, 567), "12:34.6"},
        FaceCase{"last tenth before the end", 1, kKickOff, OnMatchDay(15, 44, 59, 950), "44:59.9"},
        FaceCase{"rounds up to the end", 1, kKickOff, OnMatchDay(15, 44, 59, 951), "45:00.0"},
        FaceCase{"exactly the end minute", 1, kKickOff, OnMatchDay(15, 45, 0, 0), "45:00.0"},
        FaceCase{"1 ms past the end", 1, kKickOff, OnMatchDay(15, 45, 0, 1), "45:00 + 00:00.0"},
        FaceCase{"51 ms past the end", 1, kKickOff, OnMatchDay(15, 45, 0, 51), "45:00 + 00:00.1"},
        FaceCase{"long overtime", 1, kKickOff, OnMatchDay(16, 8, 20, 300), "45:00 + 23:20.3"},
        FaceCase{"a day later: no bound, no wrap", 1, kKickOff, At(2026, 5, 17, 15, 0, 0), "45:00 + 1395:00.0"},
        FaceCase{"start 10 s ahead", 1, OnMatchDay(15, 0, 10), kKickOff, "-00:10.0"},
        FaceCase{"1 ms ahead: no sign", 1, kKickOff, OnMatchDay(14, 59, 59, 999), "00:00.0"},
        FaceCase{"2 ms ahead", 1, kKickOff, OnMatchDay(14, 59, 59, 998), "-00:00.0"},
        FaceCase{"51 ms ahead", 1, kKickOff, OnMatchDay(14, 59, 59, 949), "-00:00.0"},
        FaceCase{"52 ms ahead", 1, kKickOff, OnMatchDay(14, 59, 59, 948), "-00:00.1"},
        FaceCase{"second half at its start", 2, kSecondHalf, kSecondHalf, "45:00.0"},
        FaceCase{"second half at its end", 2, kSecondHalf, OnMatchDay(16, 45, 0), "90:00.0"},
        FaceCase{"1 ms past the second half", 2, kSecondHalf, OnMatchDay(16, 45, 0, 1), "90:00 + 00:00.0"},
        FaceCase{"second half overtime", 2, kSecondHalf, OnMatchDay(16, 46, 10, 250), "90:00 + 01:10.2"},
        FaceCase{"second half, start 10 min ahead", 2, kSecondHalf, OnMatchDay(15, 50, 0), "35:00.0"},
        FaceCase{"second half, 45 min less 1 ms ahead", 2, kSecondHalf, OnMatchDay(15, 14, 59, 999), "00:00.0"},
        FaceCase{"second half, 45 min 1 s ahead", 2, kSecondHalf, OnMatchDay(15, 14, 59, 0), "-00:01.0"},
        FaceCase{"start taken up to the next tenth, seen just before", 1, OnMatchDay(15, 2, 7, 400),
                 OnMatchDay(15, 2, 7, 351), "-00:00.0"},
        FaceCase{"across midnight", 1, OnMatchDay(23, 50, 0), At(2026, 5, 17, 0, 20, 0, 0), "30:00.0"},
        FaceCase{"minutes above 99 keep every digit", 1, OnMatchDay(0, 0, 0), At(2026, 5, 16, 2, 0, 0),
                 "45:00 + 75:00.0"},
        FaceCase{"start far ahead shows every minute", 1, At(2026, 5, 18, 15, 0, 0), kKickOff,
                 "-2880:00.0"}));

TEST(ClockFace, YearsOfOvertimeDoNotOverflow) {
  // The span rounds up to 4417446240 minutes, more than an unsigned 32-bit integer holds; less the
  // 45 of the half, 4417446195 remain as overtime.
  EXPECT_EQ(ClockText(1, At(1601, 1, 1, 0, 0, 0), At(9999, 12, 31, 23, 59, 59, 999)),
            "45:00 + 4417446195:00.0");
  // With the instants swapped no end minute is split off, so the whole count stands behind the
  // sign.
  EXPECT_EQ(ClockText(1, At(9999, 12, 31, 23, 59, 59, 999), At(1601, 1, 1, 0, 0, 0)), "-4417446240:00.0");
}

TEST(PeriodTable, RunsFromMinuteZeroToNinety) {
  EXPECT_EQ(PeriodRow(1).startMinute, 0);
  EXPECT_EQ(PeriodRow(1).endMinute, 45);
  EXPECT_EQ(PeriodRow(2).startMinute, 45);
  EXPECT_EQ(PeriodRow(2).endMinute, 90);
}

// Only the periods with a row run; a journal or a period box can name no other.
TEST(PeriodTable, RunningPeriodsAreThoseWithARow) {
  // The numbers on both sides of the valid range are tried, because 0 means no period and must not
  // pass as a running one.
  EXPECT_EQ(LastPeriod(), 2);
  EXPECT_FALSE(IsRunningPeriod(-1));
  EXPECT_FALSE(IsRunningPeriod(0));
  EXPECT_TRUE(IsRunningPeriod(1));
  EXPECT_TRUE(IsRunningPeriod(2));
  EXPECT_FALSE(IsRunningPeriod(3));
}

}  // namespace
}  // namespace velmarch
