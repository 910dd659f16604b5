/*
 * Checks how the match counters change and how they reach the feeds. ChangeStatistic is run over a
 * table of additions and settings, each ending in a new value or in a refusal that leaves the
 * statistics as they were. StatisticNamed turns a counter's name into the index that Value and
 * ChangeStatistic take, so the tests look the index up first. The last test fills both teams'
 * counters and searches the JSON texts for them.
 */
#include "match_statistics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "match_feed.h"

namespace velmarch::test {
namespace {

// A change asked of the home team's corners, standing at 5, and what it leaves them at.
struct ChangeCase {
  const char* what;
  int team;
  // True adds value to the counter, false sets the counter to value.
  bool add;
  std::int64_t value;
  std::optional<std::int32_t> after;  // none: refused, the counter unchanged
};

// Names each row by what it shows in test output.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.what; }

class StatisticChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(StatisticChange, StaysWithinItsRangeOrIsRefusedWithNothingChanged) {
  const ChangeCase& c = GetParam();
  MatchStatistics statistics;
  const std::size_t corners = *StatisticNamed("corners");
  statistics.Value(1, corners) = 5;
  // Differs from the home team's 5, so a change made to the wrong team shows: away plus one must
  // give 2, not 6.
  statistics.Value(2, corners) = 1;
  const MatchStatistics before = statistics;
  const Result<void> changed = ChangeStatistic(statistics, c.team, corners, c.add, c.value);
  // Stops the test on a mismatch, so the lines below read the counter only after a change that was
  // made. The rows for teams 0 and 3 return before Value is called with such a team.
  ASSERT_EQ(changed.Ok(), c.after.has_value()) << c.what;
  if (!c.after) {
    EXPECT_EQ(statistics, before);
    return;
  }
  // 3 - team is the other team: 2 for 1, and 1 for 2.
  EXPECT_EQ(statistics.Value(c.team, corners), *c.after);
  // Only the counter asked for moves.
  EXPECT_EQ(statistics.Value(3 - c.team, corners), before.Value(3 - c.team, corners));
}

// Added to 5, the largest number overflows 64 bits, so the range has to be decided without that
// sum. Cut to 32 bits first, these two would become -1 and 0 and pass as 4 and 5, so the check
// must see the full value.
constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kSmallest = std::numeric_limits<std::int64_t>::min();

// The range is 0 to 999 with both ends included: 5 + 994 = 999 is taken and 5 + 995 = 1000
// refused, 5 - 5 = 0 is taken and 5 - 6 = -1 refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticChange,
    ::testing::Values(ChangeCase{"plus one", 1, true, 1, 6}, ChangeCase{"away plus one", 2, true, 1, 2},
                      ChangeCase{"taken back", 1, true, -1, 4}, ChangeCase{"taken back to 0", 1, true, -5, 0},
                      ChangeCase{"below 0", 1, true, -6, std::nullopt},
                      ChangeCase{"up to the highest", 1, true, 994, 999},
                      ChangeCase{"past the highest", 1, true, 995, std::nullopt},
                      ChangeCase{"adding the largest number", 1, true, kLargest, std::nullopt},
                      ChangeCase{"adding the smallest number", 1, true, kSmallest, std::nullopt},
                      ChangeCase{"set to 0", 1, false, 0, 0}, ChangeCase{"set to the highest", 1, false, 999, 999},
                      ChangeCase{"set past the highest", 1, false, 1000, std::nullopt},
                      ChangeCase{"set below 0", 1, false, -1, std::nullopt},
                      ChangeCase{"team 0", 0, true, 1, std::nullopt}, ChangeCase{"team 3", 3, false, 1, std::nullopt}));

TEST(StatisticChange, RefusalNamesTheCounterAndItsRange) {
  MatchStatistics statistics;
  // The counters start at 0, so taking one back is already out of range.
  const Result<void> changed = ChangeStatistic(statistics, 2, *StatisticNamed("shotsOnTarget"), true, -1);
  ASSERT_FALSE(changed);
  EXPECT_EQ(changed.Why().sentence, "Shots on target must stay between 0 and 999.");
}

// The index must be the counter's place in kStatistics. A different case, a missing letter or a
// trailing space finds nothing.
TEST(StatisticNamed, KnowsEveryCounterByItsExactName) {
  for (std::size_t i = 0; i < kStatistics.size(); ++i) EXPECT_EQ(StatisticNamed(kStatistics[i].name), i);
  for (const char* name : {"", "Corners", "corner", "corners ", "goals"}) EXPECT_FALSE(StatisticNamed(name)) << name;
}

// The feeds carry every counter of both teams: the match document as one object, vMix as columns.
TEST(StatisticsFeeds, CarryEveryCounterOfBothTeams) {
  MatchState state;
  // In the order shots, shotsOnTarget, corners, fouls, offsides, saves, home team first. The
  // numbers within a team all differ, so swapped counters would show, and the 0 must be written
  // rather than left out.
  state.statistics.teams = {{{12, 5, 7, 9, 2, 3}, {4, 2, 1, 14, 0, 999}}};
  const MatchSnapshot snapshot{state};
  const std::string expected =
      R"("statistics":{"home":{"shots":12,"shotsOnTarget":5,"corners":7,"fouls":9,"offsides":2,"saves":3},)"
      R"("away":{"shots":4,"shotsOnTarget":2,"corners":1,"fouls":14,"offsides":0,"saves":999}},"events":[])";
  EXPECT_NE(MatchJson(snapshot).find(expected), std::string::npos) << MatchJson(snapshot);
  // The three braces close the away team, the statistics and the object around them, so the
  // statistics come last there, while in the match document the events follow them.
  EXPECT_NE(MatchStreamJson(snapshot).find(R"("saves":999}}})"), std::string::npos) << MatchStreamJson(snapshot);
  const std::string vmix = VmixJson(snapshot);
  EXPECT_NE(vmix.find(R"("shots1":12,"shotsOnTarget1":5,"corners1":7,"fouls1":9,"offsides1":2,"saves1":3)"),
            std::string::npos)
      << vmix;
  EXPECT_NE(vmix.find(R"("shots2":4,"shotsOnTarget2":2,"corners2":1,"fouls2":14,"offsides2":0,"saves2":999)"),
            std::string::npos)
      << vmix;
}

}  // namespace
}  // namespace velmarch::test
