/*
 * Pins the text that StateText makes of a match state and a local time: both scores, the match
 * time and the overtime in whole seconds, and the additional minutes. A table of states and times
 * runs through one parameterised test, and plain tests add an overtime of centuries and the shape
 * of the text. A second table checks when AdditionalShown gives the announced minutes and when it
 * gives 0.
 */
#include "match_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include <string>

#include "local_instant.h"

namespace velmarch {
namespace {

using test::OnMatchDay;

struct ReportCase {
  const char* what;
  // Rows that list bare values fill period, start, score1, score2 and additionalMinutes in that
  // order, so a field added between these would shift them.
  MatchState state;
  LocalTicks now;
  const char* report;
};

// Names each row by what it shows in test output.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.what; }

class StateReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(StateReport, ListsScoresMatchTimeOvertimeAndAdditionalMinutes) {
  const ReportCase& c = GetParam();
  EXPECT_EQ(StateText(c.state, c.now), c.report) << c.what;
}

const LocalTicks kKickOff = OnMatchDay(15, 0, 0);

// Scores and additional minutes keep their defaults, so in the report of such a state only the
// third and fourth numbers can differ from 0.
MatchState Running(Period period, LocalTicks start) {
  MatchState state;
  state.period = period;
  state.start = start;
  return state;
}

// The time since the start is rounded to the second, an exact half going down: 1500 ms gives 1,
// where rounding halves to even would give 2. Match time then stops at the period's end and the
// rest is overtime: 20:47:10 to 21:35:12.600 is 2882.6 s, rounded to 2883, so the second half
// reports 2700 + 2700 = 5400 and 2883 - 2700 = 183. With the start still ahead the count is one
// second nearer to 0: 10 s ahead gives -9, or 2700 - 9 = 2691 in the second half.
INSTANTIATE_TEST_SUITE_P(
    Examples, StateReport,
    ::testing::Values(
        ReportCase{"nothing published yet", MatchState{}, kKickOff, "0 0 0 0 0"},
        ReportCase{"second half in overtime", {2, OnMatchDay(20, 47, 10), 2, 1, 4}, OnMatchDay(21, 35, 12, 600),
                   "2 1 5400 183 4"},
        ReportCase{"no period ignores the start", {0, OnMatchDay(9, 0, 0), 3, 2, 5}, kKickOff, "3 2 0 0 5"},
        ReportCase{"no period with a start ahead", {0, OnMatchDay(23, 0, 0), 3, 2, 5}, kKickOff, "3 2 0 0 5"},
        ReportCase{"500 ms: a half goes down", Running(1, kKickOff), OnMatchDay(15, 0, 0, 500), "0 0 0 0 0"},
        ReportCase{"501 ms", Running(1, kKickOff), OnMatchDay(15, 0, 0, 501), "0 0 1 0 0"},
        ReportCase{"1500 ms", Running(1, kKickOff), OnMatchDay(15, 0, 1, 500), "0 0 1 0 0"},
        ReportCase{"1501 ms", Running(1, kKickOff), OnMatchDay(15, 0, 1, 501), "0 0 2 0 0"},
        ReportCase{"exactly half a second in ticks", Running(1, kKickOff), kKickOff + 5'000'000, "0 0 0 0 0"},
        ReportCase{"half a second and one tick", Running(1, kKickOff), kKickOff + 5'000'001, "0 0 1 0 0"},
        ReportCase{"rounded with the face at 12:34.6", Running(1, kKickOff), OnMatchDay(15, 12, 34, 567),
                   "0 0 755 0 0"},
        ReportCase{"exactly 2700 s", Running(1, kKickOff), OnMatchDay(15, 45, 0), "0 0 2700 0 0"},
        ReportCase{"half a second past the end", Running(1, kKickOff), OnMatchDay(15, 45, 0, 500),
                   "0 0 2700 0 0"},
        ReportCase{"2701 s", Running(1, kKickOff), OnMatchDay(15, 45, 1), "0 0 2700 1 0"},
        ReportCase{"first half, start 10 s ahead", Running(1, OnMatchDay(15, 0, 10)), kKickOff, "0 0 -9 0 0"},
        ReportCase{"first half, start 1.2 s ahead", Running(1, OnMatchDay(15, 0, 1, 200)), kKickOff,
                   "0 0 0 0 0"},
        ReportCase{"second half, start 10 s ahead", Running(2, OnMatchDay(15, 0, 10)), kKickOff,
                   "0 0 2691 0 0"},
        ReportCase{"second half, start 1.2 s ahead", Running(2, OnMatchDay(15, 0, 1, 200)), kKickOff,
                   "0 0 2700 0 0"},
        ReportCase{"second half at its end", Running(2, kKickOff), OnMatchDay(15, 45, 0), "0 0 5400 0 0"},
        ReportCase{"largest field values", {1, kKickOff, 999, 999, 99}, OnMatchDay(15, 0, 0), "999 999 0 0 99"},
        ReportCase{"negative values as they come", {0, 0, -1, -22, -333}, kKickOff, "-1 -22 0 0 -333"}));

TEST(StateReport, CenturiesOfOvertimeDoNotWrap) {
  // The span is 265046774399 s, less the 2700 s of the half. That is far beyond 32 bits, so the
  // seconds must stay 64-bit from the subtraction to the text.
  const MatchState state = Running(1, test::At(1601, 1, 1, 0, 0, 0));
  EXPECT_EQ(StateText(state, test::At(9999, 12, 31, 23, 59, 59)), "0 0 2700 265046771699 0");
}

TEST(StateReport, IsFiveDecimalNumbersAndFourSpacesOnly) {
  const MatchState state{2, OnMatchDay(16, 0, 0), 12, 345, 7};
  // Before, at and long after the start, so that a match time below 0 and one with overtime are
  // both checked for shape.
  for (const LocalTicks now : {OnMatchDay(15, 0, 0), OnMatchDay(16, 0, 0), OnMatchDay(17, 30, 0)}) {
    const std::string report = StateText(state, now);
    // Has to stop the test here, because back() on an empty string is undefined.
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.back(), ' ');
    EXPECT_NE(report.back(), '\n');
    EXPECT_EQ(report.find_first_not_of("-0123456789 "), std::string::npos) << report;
    // Each space starts another number, so four spaces make five. Reading report[i + 1] stays in
    // bounds even at a final space, since a std::string may be read at its size.
    std::size_t numbers = 1;
    for (std::size_t i = 0; i < report.size(); ++i) {
      if (report[i] != ' ') continue;
      ++numbers;
      EXPECT_NE(report[i + 1], ' ') << report;
    }
    EXPECT_EQ(numbers, 5u) << report;
  }
}

// The minutes announced in a period, and what graphics show as the match goes on: the report's
// last number keeps the minutes whatever the period.
struct ShownCase {
  const char* what;
  Period period;
  // 0 when no period is recorded for the minutes.
  Period announcedIn;
  std::int32_t shown;
};

void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.what; }

class AdditionalOnAir : public ::testing::TestWithParam<ShownCase> {};

TEST_P(AdditionalOnAir, FollowsThePeriodTheMinutesWereAnnouncedIn) {
  const ShownCase& c = GetParam();
  MatchState state{.period = c.period, .start = OnMatchDay(15, 0, 0), .additionalMinutes = 2};
  state.additionalPeriod = c.announcedIn;
  EXPECT_EQ(AdditionalShown(state), c.shown);
  // The space before the 2 makes it the whole last number, so 12 would not pass.
  EXPECT_TRUE(StateText(state, OnMatchDay(15, 1, 0)).ends_with(" 2"));
}

// At the break both periods are 0 and so equal, yet nothing is shown: matching periods alone are
// not enough, one must also be running.
INSTANTIATE_TEST_SUITE_P(
    Periods, AdditionalOnAir,
    ::testing::Values(ShownCase{"while the period they were announced in runs", 1, 1, 2},
                      ShownCase{"at the break", 0, 0, 0},
                      ShownCase{"in the next period", 2, 0, 0},
                      ShownCase{"in a later period that kept another's", 2, 1, 0}));

}  // namespace
}  // namespace velmarch
